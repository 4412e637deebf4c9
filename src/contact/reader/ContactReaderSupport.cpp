#include "contact/reader/ContactReaderSupport.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>

#include "vobject/ParsedProperty.h"
#include "vobject/ValueDecoder.h"

namespace contact_reader {

CStringArray BuildParamTexts(const CParsedProperty& prop) {
    CStringArray params;
    for (int i = 0; i < prop.GetSize(); ++i) params.Add(prop.GetEntry(i)->m_strValue);
    return params;
}

void FillParamTexts(const CParsedProperty& prop, CStringArray& params) {
    // Assigning into the strings already there keeps their storage.
    params.SetSize(prop.GetSize());
    for (int i = 0; i < prop.GetSize(); ++i) params.ElementAt(i) = prop.GetEntry(i)->m_strValue;
}

CString BaseName(const CParsedProperty& prop) {
    CString name = prop.GetName();
    int dot = name.ReverseFind('.');
    if (dot < 0 || dot + 1 >= name.GetLength()) return name;
    return name.Mid(dot + 1);
}

CString Component(const CParsedProperty& prop, int n) { return prop.m_arrValues.GetAt(n); }

namespace {

// Whether key is among the parameter texts after the name, skipping those
// equal to `before` (the decoder takes such a text for the first key only).
bool HasKey(const CStringArray& params, const char* key, const char* before) {
    for (int i = 1; i < params.GetSize(); ++i) {
        const std::string& text = params.ElementAt(i).str();
        if (before && text == before) continue;
        if (text == key) return true;
    }
    return false;
}

}  // namespace

bool TryDecode(const CStringArray& params, const char* key1, const char* key2, const CString& raw, CString& out) {
    // Most tries of a rule table do not match; answering those here spares
    // the decoder's copies of the keys and the value.
    const char* first = key1 ? key1 : "";
    const char* second = key2 ? key2 : "";
    if (*first && !HasKey(params, first, nullptr)) return false;
    if (*second && !HasKey(params, second, first)) return false;
    return MatchParamsAndDecode(params, CString(first), CString(second), raw, out) == 1;
}

DateTimeValue ReadBirthday(const CString& raw) {
    CString text = raw;
    text.Remove('-');
    int year = 0, month = 0, day = 0;
    DateTimeValue birthday(0.0, DateTimeValue::invalid);
    // "%04d%02d%02d" reads eight digits as year, month and day. With fewer
    // digits before the first other character it would take digits of the
    // day for the month ("2024-1-15" read as 2024-11-05), so such a text is
    // no date.
    for (int i = 0; i < 8; ++i)
        if (!std::isdigit(static_cast<unsigned char>(text.GetAt(i)))) return birthday;
    if (std::sscanf(text.GetString(), "%04d%02d%02d", &year, &month, &day) != 3) return birthday;
    // A day the month does not have stays invalid: the platform's conversion
    // would roll February 30 into March, a birthday the phone never held.
    birthday.SetDateTimeStrict(std::uint16_t(year), std::uint16_t(month), std::uint16_t(day), 0, 0, 0);
    return birthday;
}

}  // namespace contact_reader
