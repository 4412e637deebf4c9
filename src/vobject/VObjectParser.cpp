#include "vobject/VObjectParser.h"

#include <cstdint>
#include <cstring>

#include <string>
#include <string_view>
#include <utility>

#include "capability/ContentsCap.h"
#include "platform/CodePage.h"
#include "vobject/DecodeMode.h"
#include "vobject/TakeRecord.h"
#include "vobject/Tokenizer.h"
#include "vobject/ValueDecoder.h"

namespace {

// Entry 0 names the property; a parameter without a value is bare. The
// tokenizer hands over names and parameters in upper case, in one part that
// the property copies whole; the entries are views into the copy.
// "TYPE=WORK,VOICE" counts as TYPE=WORK and TYPE=VOICE.
// A UTF-8 byte-order mark that starts a line (files joined into one keep
// each one's mark) is no part of the name after it.
std::size_t MarkLength(const char* pszName) { return std::strncmp(pszName, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0; }

void SetNameAndParams(CParsedProperty& prop, const char* pszName, const VOBJ_PARAM* pParams) {
    int count = 1;
    const VOBJ_PARAM* pEnd = pParams;
    for (; pEnd->pszName; ++pEnd) ++count;
    prop.Reserve(count);
    const std::size_t mark = MarkLength(pszName);
    const char* const pszPart = pszName + mark;
    prop.SetPart(pszPart, std::size_t(pEnd->nValue) - mark);
    const auto at = [pszPart](const char* p) { return std::size_t(p - pszPart); };
    prop.AddEntry(0, 0, 0, std::size_t(pEnd->nName) - mark, 1);
    for (const VOBJ_PARAM* p = pParams; p != pEnd; ++p) {
        const std::size_t nName = std::size_t(p->nName);
        if (!p->pszValue) {
            prop.AddEntry(0, 0, at(p->pszName), nName, 1);
            continue;
        }
        const std::string_view name(p->pszName, nName);
        std::string_view value(p->pszValue, std::size_t(p->nValue));
        if (name == std::string_view("TYPE")) {
            for (std::size_t comma; (comma = value.find(',')) != std::string_view::npos; value.remove_prefix(comma + 1))
                if (comma > 0) prop.AddEntry(at(p->pszName), nName, at(value.data()), comma, 0);
        }
        // The decoders know a charset by its parameter text alone; a name
        // only the C library knows is looked up here, once. The two usual
        // ones are in the table the decoders read.
        if (name == std::string_view("CHARSET") && value != std::string_view("UTF-8") &&
            value != std::string_view("ISO-8859-1"))
            CodePageFromCharsetName(value);
        prop.AddEntry(at(p->pszName), nName, at(value.data()), value.size(), 0);
    }
}

constexpr std::size_t kAdoptedValueSize = 1024 * 1024;

// The frame word of BEGIN and END in any case, followed by nothing but the
// ':' and blanks some tools leave ("BEGIN:VCALENDAR:", "END:VCARD ").
bool IsFrame(const char* pBytes, std::size_t nLength, const char* pszFrame) {
    std::string_view value(pBytes, nLength);
    while (!value.empty() && (value.back() == ':' || value.back() == ' ' || value.back() == '\t'))
        value.remove_suffix(1);
    return SameShortTextNoCase(value, pszFrame);
}

}  // namespace

CVObjectParser::~CVObjectParser() {
    delete m_pCap;
    VObjTokenizerFree(m_pTokenizer);
}

void CVObjectParser::SetCapability(CContentsCap* pCap) {
    if (pCap == m_pCap) return;
    delete m_pCap;
    m_pCap = pCap;
}

void CVObjectParser::OnPropertyBegin(const char* pszName, const VOBJ_PARAM* pParams) {
    m_bBegin = 0;
    m_bEnd = 0;
    if (*pszName == '\xEF' && MarkLength(pszName) && pszName[3] != '\0') {
        // BEGIN and END behind a mark are frame lines all the same.
        if (std::strcmp(pszName + 3, "BEGIN") == 0 || std::strcmp(pszName + 3, "END") == 0)
            return OnPropertyBegin(pszName + 3, pParams);
    }
    // The tokenizer hands names over in upper case. Most names start with
    // neither letter; the comparison is skipped then.
    if (*pszName == 'B' && std::strcmp(pszName, "BEGIN") == 0) {
        m_bBegin = 1;
        return;
    }
    if (*pszName == 'E' && std::strcmp(pszName, "END") == 0) {
        m_bEnd = 1;
        return;
    }
    if (m_bItemEnded || m_nNested > 0) {
        // A line after the item's end, or of an item nested in it: nothing
        // of the item's record.
        if (m_pTake && m_pTokenizer)
            m_pTake->Dropped(m_pTokenizer->nNameAt, m_nNested > 0 ? TAKE_NO_MEMBER : TAKE_DROPPED);
        return;
    }
    SetNameAndParams(m_listProperty.Next(), pszName, pParams);
    m_bPending = 1;
    m_nValueStored = 0;
}

// Appends the property the last name part filled, with its value, to the
// list; a value without a name part before it gets an empty property.
void CVObjectParser::StoreValue(const char* pBytes, std::size_t nLength) {
    CParsedProperty& prop = m_bPending ? m_listProperty.Pending() : m_listProperty.Next();
    m_bPending = 0;
    m_bLastEmpty = nLength == 0;
    if (m_pTake) m_pTake->Property(m_pTokenizer ? m_pTokenizer->nNameAt : 0);
    const bool bByModel = GetDecodeMode() == '0';
    CString converted;
    if (DecodeBeforeSplit(prop, pBytes, nLength, bByModel, converted)) {
        prop.m_arrValues.Assign(converted.GetString(), std::size_t(converted.GetLength()), bByModel);
        m_listProperty.Append();
        return;
    }
    // A large value of components is held in the tokenizer's own block
    // rather than copied: its components are read from there on demand.
    if (nLength >= kAdoptedValueSize && m_pTokenizer && std::memchr(pBytes, ';', nLength)) {
        if (char* pBlock = VObjTakeValueBuffer(m_pTokenizer)) {
            prop.m_arrValues.Adopt(pBlock, nLength, bByModel);
            m_listProperty.Append();
            return;
        }
    }
    prop.m_arrValues.Assign(pBytes, nLength, bByModel);
    m_listProperty.Append();
}

void CVObjectParser::OnPropertyValue(const char* pBytes, int nLength) {
    // A decoded zero byte ends the value. Only the tokenizer's decoding can
    // make one: the text it reads ends at its first zero byte.
    const bool bDecoded = m_pTokenizer && (m_pTokenizer->nEncoding == VOBJ_ENCODING_BASE64 || m_pTokenizer->nDecodeQP);
    const std::size_t n =
        (pBytes && nLength > 0) ? (bDecoded ? strnlen(pBytes, std::size_t(nLength)) : std::size_t(nLength)) : 0;
    if (m_bBegin) {
        // BEGIN:VEVENT and BEGIN:VTODO inside a vCalendar leave no trace.
        if (n > 0 && IsFrame(pBytes, n, m_pszFrame)) {
            // The value of an empty line before it ("AGENT:"): an item
            // nested in this one, whose lines are not the item's own, and
            // after whose end the item goes on.
            if (m_nNested > 0 || (!m_bItemEnded && m_bLastEmpty && !m_listProperty.IsEmpty())) {
                ++m_nNested;
                return;
            }
            if (m_pTake) m_pTake->ListCleared();
            m_listProperty.ClearPropertyList();
            m_bPending = 0;
            m_bItemEnded = 0;
            m_bLastEmpty = 0;
        }
        return;
    }
    if (m_bEnd) {
        if (n > 0 && IsFrame(pBytes, n, m_pszFrame)) {
            if (m_nNested > 0)
                --m_nNested;
            else
                m_bItemEnded = 1;
        }
        return;
    }
    if (m_bItemEnded || m_nNested > 0) return;
    if (n > 0) {
        StoreValue(pBytes, n);
        m_nValueStored = 1;
        // A decoded zero byte cut the value: what came after it is lost.
        if (m_pTake && n < std::size_t(nLength)) m_pTake->ValueCut(std::size_t(nLength));
    } else if (m_nValueStored == 0) {
        StoreValue(pBytes, 0);
        m_nValueStored = 2;
        if (m_pTake && pBytes && nLength > 0) m_pTake->ValueCut(std::size_t(nLength));
    }
}

void CVObjectParser::OnLineDropped(std::size_t nOffset) {
    if (m_pTake && !m_bItemEnded && m_nNested == 0) m_pTake->Dropped(nOffset);
    // A property whose value could not be read is not stored.
    m_bPending = 0;
}

int CVObjectParser::Parse(const CString& strText) {
    m_listProperty.ClearPropertyList();
    m_bPending = 0;
    m_bBegin = 0;
    m_bEnd = 0;
    m_bItemEnded = 0;
    m_nValueStored = 0;
    m_nNested = 0;
    m_bLastEmpty = 0;
    if (m_pTake) m_pTake->Begin(std::string_view(strText.GetString(), std::size_t(strText.GetLength())));

    // The tokenizer and its buffers serve item after item; the decode mode
    // is fixed for a tokenizer's life, so another mode takes a new one.
    const char cMode = GetDecodeMode();
    if (m_pTokenizer && m_pTokenizer->cDecodeMode != cMode) {
        VObjTokenizerFree(m_pTokenizer);
        m_pTokenizer = nullptr;
    }
    if (m_pTokenizer) {
        VObjTokenizerRestart(m_pTokenizer);
    } else {
        m_pTokenizer = VObjTokenizerNew(cMode);
        if (!m_pTokenizer) return 1;
        VObjSetUserData(m_pTokenizer, this);
        VObjSetPropertyHandler(m_pTokenizer, [](void* p, const char* pszName, const VOBJ_PARAM* pParams) {
            static_cast<CVObjectParser*>(p)->OnPropertyBegin(pszName, pParams);
        });
        VObjSetValueHandler(m_pTokenizer, [](void* p, const char* pBytes, int nLength) {
            static_cast<CVObjectParser*>(p)->OnPropertyValue(pBytes, nLength);
        });
        VObjSetDropHandler(m_pTokenizer, [](void* p, std::size_t nOffset) {
            static_cast<CVObjectParser*>(p)->OnLineDropped(nOffset);
        });
    }
    int ok = 1;
    if (!strText.IsEmpty()) ok = VObjParse(m_pTokenizer, strText.GetString(), strText.GetLength(), 0);
    if (ok) ok = VObjParse(m_pTokenizer, "", 0, 1);
    if (!ok) {
        // A tokenizer that failed may have lost its buffer half-way.
        VObjTokenizerFree(m_pTokenizer);
        m_pTokenizer = nullptr;
    }
    return ok ? 0 : 1;
}
