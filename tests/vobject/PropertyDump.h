// Test helpers of the vObject text layer: a readable rendering of a parsed
// property list, and a scope that fixes the current model and the decode
// mode for one test.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/PhoneScope.h"
#include "vobject/DecodeMode.h"
#include "vobject/ParsedProperty.h"

namespace vobject_test {

// Bytes as C-like text: CR, LF and bytes outside printable ASCII escaped.
inline std::string Escape(const std::string& s) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c < 0x20 || c >= 0x7F) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else
            out += char(c);
    }
    return out;
}

// "TEL;CELL;TYPE=HOME:[1][2]": entry 0, then each parameter (bare ones as
// their text, named ones as name=value), then each component in brackets.
// An entry whose fields disagree with its bare flag shows as ";?name?value?".
inline std::string Render(const CParsedProperty& prop) {
    std::string out;
    for (int i = 0; i < prop.GetSize(); ++i) {
        const PARAM_ENTRY* e = prop.GetEntry(i);
        if (i > 0) out += ';';
        if (e->m_bBare == 1 && e->m_strName.empty())
            out += Escape(std::string(e->m_strValue));
        else if (e->m_bBare == 0 && i > 0)
            out += Escape(std::string(e->m_strName)) + "=" + Escape(std::string(e->m_strValue));
        else
            out += "?" + Escape(std::string(e->m_strName)) + "?" + Escape(std::string(e->m_strValue)) + "?";
    }
    out += ':';
    for (int i = 0; i < prop.m_arrValues.GetSize(); ++i) out += "[" + Escape(prop.m_arrValues[i].str()) + "]";
    return out;
}

inline std::vector<std::string> Render(const CParsedPropertyList& list) {
    std::vector<std::string> out;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        out.push_back(Render(*static_cast<const CParsedProperty*>(list.GetNext(pos))));
    return out;
}

// Fixes the current model (family 0: none) and the decode mode of a parse;
// puts both back. (The phone of the other tests is testsupport::PhoneScope.)
class ModeScope {
public:
    ModeScope(int family, char mode, const char* name = "Test-Phone")
        : m_model(family ? std::make_unique<testsupport::CurrentModelScope>(PHONE_MODEL_(family), name)
                         : std::make_unique<testsupport::CurrentModelScope>()),
          m_previousMode(GetDecodeMode()) {
        SetDecodeMode(mode);
    }
    ~ModeScope() { SetDecodeMode(m_previousMode); }
    ModeScope(const ModeScope&) = delete;
    ModeScope& operator=(const ModeScope&) = delete;

private:
    std::unique_ptr<testsupport::CurrentModelScope> m_model;
    char m_previousMode;
};

}  // namespace vobject_test
