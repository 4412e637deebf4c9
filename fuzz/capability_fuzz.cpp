// A capability declared from fuzz bytes, then asked and used the way the
// writers do: FindProperty, GetFieldSize, both line builders and both
// telephone filters. The input is split at zero bytes: segment 0 holds
// control bytes, then come the texts of the declaration, and the last five
// segments are the query (name, value, parameter 1, parameter 2, the value
// to write). Checks that a built line is one line: the value can never
// bring a line break of its own into the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "capability/ContentsCap.h"
#include "models/ConfigA.h"

namespace {

bool HasBreak(const CString& s) { return s.FindOneOf("\r\n") >= 0; }

// The built text must end with the line's CR LF and hold no other break.
void CheckOneLine(const CString& line) {
    const int n = line.GetLength();
    if (n < 2 || line.GetAt(n - 2) != '\r' || line.GetAt(n - 1) != '\n') std::abort();
    if (HasBreak(line.Left(n - 2))) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            parts.emplace_back();
        else
            parts.back() += char(data[i]);
    }
    if (parts.size() < 6) return 0;
    const std::string control = parts[0];
    auto ctl = [&](size_t i) -> unsigned { return i < control.size() ? std::uint8_t(control[i]) : 0u; };

    static const PHONE_MODEL_ kFamilies[] = {PHONE_FAMILY_0, PHONE_FAMILY_1, PHONE_FAMILY_2, PHONE_FAMILY_3,
                                             PHONE_FAMILY_4, PHONE_FAMILY_5, PHONE_MODEL_HSP};
    CConfigA model(kFamilies[ctl(0) % 7], "Fuzz");
    SetCurrentModel(&model);

    // Declaration: each text of the middle segments becomes a property or,
    // by the control bits, a parameter (bare or valued) or a value of the
    // last one declared.
    CContentsCap cap;
    CContentsProperty* prop = nullptr;
    CContentsParam* param = nullptr;
    const size_t queryStart = parts.size() - 5;
    for (size_t i = 1; i < queryStart; ++i) {
        const unsigned kind = (ctl(1 + i) >> 0) & 3;
        const CString text(parts[i]);
        if (kind == 0 || !prop) {
            prop = new CContentsProperty;
            prop->m_strName = text;
            prop->m_strDataType = (ctl(1 + i) & 4) ? "tel" : "chr";
            prop->m_nSize = ctl(1 + i) * 7;
            prop->m_bSizeSet = (ctl(1 + i) >> 3) & 1;
            cap.m_listProperty.AddTail(prop);
            param = nullptr;
        } else if (kind == 1) {
            prop->m_arrValEnum.Add(text);
        } else if (kind == 2 || !param) {
            param = new CContentsParam;
            param->m_strName = text;
            param->m_nSize = ctl(1 + i) * 3;
            param->m_bSizeSet = (ctl(1 + i) >> 4) & 1;
            prop->m_listParam.AddTail(param);
        } else {
            param->m_arrValEnum.Add(text);
        }
    }

    const CString name(parts[queryStart]);
    const CString value(parts[queryStart + 1]);
    const CString param1(parts[queryStart + 2]);
    const CString param2(parts[queryStart + 3]);
    const CString written(parts[queryStart + 4]);

    CString dataType;
    UINT fieldSize = 0;
    CONTENTS_ENCODING_TYPE encoding;
    CONTENTS_CHARSET_TYPE charset;
    const int found = cap.FindProperty(name, value, param1, param2, dataType, fieldSize, encoding, charset);
    if (found != 0 && found != 1) std::abort();
    if (encoding < 0 || encoding > 2 || charset < 0 || charset > 1) std::abort();
    cap.GetFieldSize(name, param1, param2, 100);

    const auto chosenEncoding = CONTENTS_ENCODING_TYPE(ctl(1) % 4);
    const auto chosenCharset = CONTENTS_CHARSET_TYPE((ctl(1) >> 2) % 3);
    const CString kind = (ctl(1) & 0x10) ? "tel" : dataType;
    const bool plainHead = !HasBreak(name) && !HasBreak(param1) && !HasBreak(param2);

    CString line;
    cap.MakePropertyLine(line, written, name, "", param1, param2, kind, fieldSize, chosenEncoding, chosenCharset);
    if (plainHead) CheckOneLine(line);

    static const char kModes[] = {'0', 'P', 'A', 'C', 'M'};
    CString line12;
    cap.MakePropertyLine12(kModes[(ctl(1) >> 5) % 5], line12, written, name, "", param1, param2, kind, fieldSize,
                           chosenEncoding, chosenCharset);
    if (plainHead) CheckOneLine(line12);

    // The short filter keeps only dialling characters; the full one copies
    // a bracketed part as it stands, which the line builders then carry.
    if (HasBreak(CContentsCap::FilterTelNumberShort(written))) std::abort();
    CContentsCap::FilterTelNumber(written);

    SetCurrentModel(nullptr);
    return 0;
}
