// Arbitrary bytes through the vObject text layer. A hash of the input
// (TextSelector.h) gives the setting: its byte 0 picks the decode mode and
// the phone family (or no current model), byte 1 where the text is cut into
// two tokenizer feeds. The whole input is the text, given to both parser
// objects, to the tokenizer in two pieces, and to the value decoders.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "TextSelector.h"
#include "capability/QuotedPrintable.h"
#include "models/ConfigA.h"
#include "vobject/DecodeMode.h"
#include "vobject/SplitValue.h"
#include "vobject/Tokenizer.h"
#include "vobject/VCalParser.h"
#include "vobject/VCardParser.h"
#include "vobject/ValueDecoder.h"

namespace {

const char kModes[] = {'0', 'P', 'A', 'C', 'M'};
const int kFamilies[] = {
    0, PHONE_FAMILY_0, PHONE_FAMILY_1, PHONE_FAMILY_2, PHONE_FAMILY_3, PHONE_FAMILY_4, PHONE_FAMILY_5, PHONE_MODEL_HSP};
constexpr std::size_t kModeCount = sizeof(kModes);
constexpr std::size_t kFamilyCount = sizeof(kFamilies) / sizeof(kFamilies[0]);

// The parameter-text array a reader builds from a parsed property.
CStringArray ParamTexts(const CParsedProperty& prop) {
    CStringArray texts;
    for (int i = 0; i < prop.GetSize(); ++i) texts.Add(CString(prop.GetEntry(i)->m_strValue));
    return texts;
}

void DecodeEveryValue(const CParsedPropertyList& list) {
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const auto* prop = static_cast<const CParsedProperty*>(list.GetNext(pos));
        const CStringArray texts = ParamTexts(*prop);
        for (int i = 0; i < prop->m_arrValues.GetSize(); ++i) {
            CString out;
            MatchParamsAndDecode(texts, "CELL", "", prop->m_arrValues[i], out);
            MatchParamsAndDecode12(texts, "", "", prop->m_arrValues[i], out);
            DecodeCalendarValue(texts, prop->m_arrValues[i], out);
            DecodeCalendarValue12(texts, prop->m_arrValues[i], out);
        }
    }
}

struct Counter {
    std::size_t bytes = 0;
    static void OnProperty(void* p, const char* pszName, const VOBJ_PARAM* pParams) {
        auto* c = static_cast<Counter*>(p);
        c->bytes += std::string(pszName).size();
        for (; pParams->pszName; ++pParams) c->bytes += pParams->pszValue ? 1 : 0;
    }
    static void OnValue(void* p, const char* pBytes, int nLength) {
        auto* c = static_cast<Counter*>(p);
        // Touch every byte the tokenizer claims to hand over.
        for (int i = 0; pBytes && i < nLength; ++i) c->bytes += static_cast<unsigned char>(pBytes[i]) & 1;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzzsetup::TextSelector pick = fuzzsetup::SelectorOf(data, size);
    const std::size_t setting = pick[0] % (kModeCount * kFamilyCount);
    const char mode = kModes[setting % kModeCount];
    const int family = kFamilies[setting / kModeCount];
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::unique_ptr<CConfigA> model;
    if (family) model = std::make_unique<CConfigA>(PHONE_MODEL_(family), CString("Fuzz"));
    SetCurrentModel(model.get());
    SetDecodeMode(mode);

    CVCardParser card;
    card.Parse(CString(text));
    DecodeEveryValue(card.m_listProperty);
    CVCalParser cal;
    cal.Parse(CString(text));
    DecodeEveryValue(cal.m_listProperty);

    // The tokenizer fed in two pieces, each up to its own terminating zero.
    const std::size_t cut = text.empty() ? 0 : pick[1] % (text.size() + 1);
    const std::string first = text.substr(0, cut), second = text.substr(cut);
    if (VOBJ_TOKENIZER* t = VObjTokenizerNew(mode)) {
        Counter counter;
        VObjSetUserData(t, &counter);
        VObjSetPropertyHandler(t, &Counter::OnProperty);
        VObjSetValueHandler(t, &Counter::OnValue);
        if (VObjParse(t, first.c_str(), int(first.size()), 0)) VObjParse(t, second.c_str(), int(second.size()), 1);
        VObjTokenizerFree(t);
    }

    CStringArray components;
    SplitValue(CString(text), components);
    SplitValueByModel(CString(text), components);
    DecodeQP(CString(text));
    Latin1ToUtf8(CString(text));
    EncodeQP(CString(text));
    EncodeQPByMode(CString(text), mode);

    SetCurrentModel(nullptr);
    SetDecodeMode('0');
    return 0;
}
