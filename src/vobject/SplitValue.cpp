#include "vobject/SplitValue.h"

#include <cstring>

#include "models/ConfigA.h"

namespace {

// The end of the run of ordinary characters (neither backslash nor ';')
// that starts at i; such runs are copied whole.
size_t EndOfRun(const std::string& s, size_t i) {
    // Two vectorised scans: to the next ';', then for a backslash before it.
    const char* const p = s.data();
    const char* end = p + s.size();
    if (const void* semicolon = std::memchr(p + i, ';', s.size() - i)) end = static_cast<const char*>(semicolon);
    if (const void* backslash = std::memchr(p + i, '\\', size_t(end - (p + i))))
        end = static_cast<const char*>(backslash);
    return size_t(end - p);
}

// Room for every component the value can have: one more than its ';'.
void ReserveComponents(const std::string& s, CStringArray& arrComponents) {
    int separators = 0;
    const char* p = s.data();
    const char* const end = p + s.size();
    while ((p = static_cast<const char*>(std::memchr(p, ';', size_t(end - p))))) {
        ++separators;
        ++p;
    }
    arrComponents.Reserve(arrComponents.GetSize() + separators + 1);
}

}  // namespace

void SplitValue(const CString& strValue, CStringArray& arrComponents) {
    const std::string& s = strValue.str();
    ReserveComponents(s, arrComponents);
    std::string component;
    bool bEscape = false;
    for (size_t i = 0; i < s.size();) {
        size_t end = EndOfRun(s, i);
        if (end > i) {
            if (bEscape && (s[i] == 'n' || s[i] == 'N')) {
                // "\n" is a line break, written as the line breaks of
                // quoted-printable values read.
                component += "\r\n";
                ++i;
            }
            component.append(s, i, end - i);
            bEscape = false;
            i = end;
            continue;
        }
        if (s[i] == '\\') {
            if (bEscape) component += '\\';
            bEscape = !bEscape;
        } else if (bEscape) {  // "\;"
            component += ';';
            bEscape = false;
        } else {
            arrComponents.Add(CString(std::move(component)));
            component.clear();
        }
        ++i;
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
    ReserveComponents(s, arrComponents);
    std::string component;
    for (size_t i = 0; i < s.size();) {
        size_t end = EndOfRun(s, i);
        if (end > i) {
            component.append(s, i, end - i);
            i = end;
            continue;
        }
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == ';') {
            component += ';';
            i += 2;
        } else if (s[i] == '\\') {
            component += '\\';
            ++i;
        } else {
            arrComponents.Add(CString(std::move(component)));
            component.clear();
            ++i;
        }
    }
    arrComponents.Add(CString(std::move(component)));
}
