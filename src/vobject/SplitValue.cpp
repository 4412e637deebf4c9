#include "vobject/SplitValue.h"

#include "manager/ConfigA.h"

void SplitValue(const CString& strValue, CStringArray& arrComponents) {
    std::string component;
    bool bEscape = false;
    for (char c : strValue.str()) {
        if (c == '\\') {
            if (bEscape) component += '\\';
            bEscape = !bEscape;
        } else if (c == ';') {
            if (bEscape) component += ';';
            else {
                arrComponents.Add(CString(std::move(component)));
                component.clear();
            }
            bEscape = false;
        } else {
            component += c;
            bEscape = false;
        }
    }
    arrComponents.Add(CString(std::move(component)));
}

void SplitValueByModel(const CString& strValue, CStringArray& arrComponents) {
    const CConfigA* pModel = GetCurrentModel();
    if (!pModel || (pModel->m_nPhoneModel != PHONE_FAMILY_0 && pModel->m_nPhoneModel != PHONE_FAMILY_1)) {
        SplitValue(strValue, arrComponents);
        return;
    }
    // Families 0 and 1 send backslashes as text ("C:\dir"); only "\;"
    // carries a ';' inside a component.
    const std::string& s = strValue.str();
    std::string component;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '\\' && i + 1 < s.size() && s[i + 1] == ';') {
            component += ';';
            ++i;
        } else if (c == ';') {
            arrComponents.Add(CString(std::move(component)));
            component.clear();
        } else {
            component += c;
        }
    }
    arrComponents.Add(CString(std::move(component)));
}
