#include "vobject/ParsedProperty.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "models/ConfigA.h"

namespace {

// Values and entry tables above these sizes are released when the list is
// emptied; the usual ones are kept for the next item.
constexpr std::size_t kKeptValueCapacity = 64 * 1024;
constexpr std::size_t kKeptEntries = 256;
constexpr std::size_t kKeptProperties = 1024;

// The first ';' at or after pos, or the end.
std::size_t NextSemicolon(std::string_view s, std::size_t pos) {
    // pos may equal the size, which searches nothing and gives the end; a larger pos would wrap
    // the length.
    const void* p = std::memchr(s.data() + pos, ';', s.size() - pos);
    return p ? std::size_t(static_cast<const char*>(p) - s.data()) : s.size();
}

// The first backslash in [pos, end), or end.
std::size_t NextBackslash(std::string_view s, std::size_t pos, std::size_t end) {
    const void* p = std::memchr(s.data() + pos, '\\', end - pos);
    return p ? std::size_t(static_cast<const char*>(p) - s.data()) : end;
}

}  // namespace

void CValueComponents::FreeBlock::operator()(char* p) const { std::free(p); }

void CValueComponents::RemoveAll() {
    // The old text stays in m_strValue, hidden by m_bHasValue, so that its room serves the next
    // value.
    m_pBlock.reset();
    m_nBlock = 0;
    m_bHasValue = false;
    m_split = Split::Whole;
    m_nCount = -1;
    m_nCursor = 0;
    m_nCursorPos = 0;
}

void CValueComponents::Assign(const char* pBytes, std::size_t nLength, bool bByModel) {
    RemoveAll();
    // A null pointer stores an empty value, which still counts as one empty component; only
    // RemoveAll leaves none. The bytes must not lie in this object's adopted block, which was
    // released just above.
    m_strValue.str().assign(pBytes ? pBytes : "", pBytes ? nLength : 0);
    m_bHasValue = true;
    ChooseSplit(bByModel);
}

void CValueComponents::Adopt(char* pBlock, std::size_t nLength, bool bByModel) {
    RemoveAll();
    // Text() falls back to m_strValue when the block is null, so it must not still hold the
    // previous value.
    m_strValue.Empty();
    m_pBlock.reset(pBlock);
    m_nBlock = nLength;
    m_bHasValue = true;
    ChooseSplit(bByModel);
}

void CValueComponents::ChooseSplit(bool bByModel) {
    const std::string_view s = Text();
    const bool bSemicolon = s.find(';') != std::string_view::npos;
    if (s.find('\\') == std::string_view::npos) {
        if (bSemicolon) {
            m_split = Split::Semicolons;
            return;
        }
        m_nCount = 1;
        if (m_pBlock) {
            // A whole value is handed out as it is held.
            m_strValue.str().assign(s);
            // Only after the copy, because s is a view into this block.
            m_pBlock.reset();
        }
        return;
    }
    // Families 0 and 1 send backslashes as text ("C:\dir") in the
    // model-driven parse; only "\;" carries a ';' inside a component.
    const CConfigA* pModel = bByModel ? GetCurrentModel() : nullptr;
    // With this mode "C:\new" stays as it is; under Escapes it would become "C:", a line break and
    // "ew".
    const bool semicolonOnly =
        pModel && (pModel->m_nPhoneModel == PHONE_FAMILY_0 || pModel->m_nPhoneModel == PHONE_FAMILY_1);
    m_split = semicolonOnly ? Split::SemicolonOnly : Split::Escapes;
}

void CValueComponents::Shrink() {
    // Swapping with an empty string gives the memory back, which clearing would not. The flags and
    // count stay, so the value must be reset before it is read again; Next does that through
    // ClearProperty.
    if (m_strValue.str().capacity() > kKeptValueCapacity) std::string().swap(m_strValue.str());
    if (m_strComponent.str().capacity() > kKeptValueCapacity) std::string().swap(m_strComponent.str());
    m_pBlock.reset();
}

std::size_t CValueComponents::ReadComponent(std::size_t pos, std::string* pOut) const {
    const std::string_view s = Text();
    std::size_t semicolon = NextSemicolon(s, pos);
    if (m_split == Split::Semicolons) {
        if (pOut) pOut->append(s.data() + pos, semicolon - pos);
        // A ';' at the very end returns the size, not npos, so "a;" has a second, empty component.
        return semicolon < s.size() ? semicolon + 1 : std::string::npos;
    }
    if (m_split == Split::SemicolonOnly) {
        for (std::size_t i = pos; i < s.size();) {
            const std::size_t end = NextBackslash(s, i, semicolon);
            if (pOut) pOut->append(s.data() + i, end - i);
            i = end;
            if (i == s.size()) break;
            if (s[i] == ';') return i + 1;
            // A backslash: "\;" is a ';' of the component, any other stays.
            if (i + 1 < s.size() && s[i + 1] == ';') {
                if (pOut) *pOut += ';';
                i += 2;
                // The ';' found earlier was the escaped one just consumed, so the next separator
                // has to be looked up again.
                semicolon = NextSemicolon(s, i);
            } else {
                if (pOut) *pOut += '\\';
                ++i;
            }
        }
        return std::string::npos;
    }
    // A backslash escapes the next backslash or ';', "\n" and "\N" are a
    // line break (CR LF), and a backslash is dropped before any other
    // character.
    bool bEscape = false;
    // Traced on "x\Ny\;z;w": the first component is "x", CR LF, "y;z", and the next starts at "w".
    // A lone backslash at the end of the value is dropped.
    for (std::size_t i = pos; i < s.size();) {
        const std::size_t end = NextBackslash(s, i, semicolon);
        if (end > i) {
            if (bEscape && (s[i] == 'n' || s[i] == 'N')) {
                if (pOut) *pOut += "\r\n";
                ++i;
            }
            if (pOut) pOut->append(s.data() + i, end - i);
            bEscape = false;
            i = end;
            continue;
        }
        if (s[i] == '\\') {
            if (bEscape && pOut) *pOut += '\\';
            bEscape = !bEscape;
        } else if (bEscape) {  // "\;"
            if (pOut) *pOut += ';';
            bEscape = false;
            semicolon = NextSemicolon(s, i + 1);
        } else {
            return i + 1;
        }
        ++i;
    }
    return std::string::npos;
}

int CValueComponents::GetSize() const {
    if (!m_bHasValue) return 0;
    if (m_nCount < 0 && m_split == Split::Semicolons) {
        const std::string_view s = Text();
        const std::size_t n = std::size_t(std::count(s.begin(), s.end(), ';')) + 1;
        // Clamped so that the count fits an int.
        m_nCount = n < std::size_t(INT_MAX) ? int(n) : INT_MAX;
    }
    if (m_nCount < 0) {
        int n = 1;
        for (std::size_t pos = ReadComponent(0, nullptr); pos != std::string::npos; pos = ReadComponent(pos, nullptr))
            ++n;
        m_nCount = n;
    }
    return m_nCount;
}

CString CValueComponents::GetAt(int i) const {
    if (!m_bHasValue) return CString();
    if (m_split == Split::Whole) return i == 0 ? m_strValue : CString();
    std::string component;
    Build(i, component);
    return CString(std::move(component));
}

void CValueComponents::Build(int i, std::string& out) const {
    if (i < 0 || i >= GetSize()) return;
    // After the last component the cursor equals the count and its position is npos. A valid index
    // is smaller, so this rewind keeps npos from being read as a position.
    if (i < m_nCursor) {
        m_nCursor = 0;
        m_nCursorPos = 0;
    }
    while (m_nCursor < i) {
        m_nCursorPos = ReadComponent(m_nCursorPos, nullptr);
        ++m_nCursor;
    }
    // Leaves the cursor on the following component: after component 1, asking for 2 skips nothing,
    // while asking for 0 starts over.
    m_nCursorPos = ReadComponent(m_nCursorPos, &out);
    ++m_nCursor;
}

const CString& CValueComponents::Ref(int i) const {
    if (m_bHasValue && m_split == Split::Whole && i == 0) return m_strValue;
    // Built in place, so the room of the last component is reused.
    m_strComponent.Empty();
    if (m_bHasValue && m_split != Split::Whole) Build(i, m_strComponent.str());
    return m_strComponent;
}

void CParsedProperty::ClearProperty() {
    // The old entries stay in the vector and their views may be stale, but the count hides them
    // until AddEntry overwrites them.
    m_nEntries = 0;
    m_arrValues.RemoveAll();
}

void CParsedProperty::AddEntry(std::size_t nNameAt, std::size_t nName, std::size_t nValueAt, std::size_t nValue,
                               int bBare) {
    if (std::size_t(m_nEntries) == m_entries.size()) m_entries.emplace_back();
    PARAM_ENTRY& e = m_entries[std::size_t(m_nEntries++)];
    // The offsets refer to the copy made by SetPart, which must therefore come first; setting the
    // part again invalidates the views. An offset past its end throws, while a length past it is
    // cut.
    const std::string_view part = m_strPart;
    e.m_strName = part.substr(nNameAt, nName);
    e.m_strValue = part.substr(nValueAt, nValue);
    e.m_bBare = bBare;
}

void CParsedProperty::Shrink() {
    m_arrValues.Shrink();
    if (m_entries.size() > kKeptEntries) std::vector<PARAM_ENTRY>().swap(m_entries);
    if (m_strPart.capacity() > kKeptValueCapacity) std::string().swap(m_strPart);
}

void CParsedPropertyList::ClearPropertyList() {
    for (int i = 0; i < m_nCount; ++i) m_pool[std::size_t(i)]->Shrink();
    // Destroys the properties beyond the limit, so pointers to them end here: a pool of 3000 drops
    // 1976.
    if (m_pool.size() > kKeptProperties) m_pool.resize(kKeptProperties);
    m_nCount = 0;
}

CParsedProperty& CParsedPropertyList::Next() {
    if (std::size_t(m_nCount) == m_pool.size()) m_pool.push_back(std::make_unique<CParsedProperty>());
    CParsedProperty& p = *m_pool[std::size_t(m_nCount)];
    p.ClearProperty();
    p.SetIndex(m_nCount);
    return p;
}
