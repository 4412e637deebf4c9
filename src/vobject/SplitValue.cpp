/*
 * Cuts a value into components through a temporary CValueComponents, so both entry points follow
 * the property list's rules and differ only in the flag they pass. Components are added after what
 * the array already holds; an empty value adds one empty component.
 */
#include "vobject/SplitValue.h"

#include "vobject/ParsedProperty.h"

namespace {

// The split of the property list, all components at once.
void SplitAll(const CString& strValue, bool bByModel, CStringArray& arrComponents) {
    CValueComponents components;
    components.Assign(strValue.GetString(), std::size_t(strValue.GetLength()), bByModel);
    const int n = components.GetSize();
    arrComponents.Reserve(arrComponents.GetSize() + n);
    for (int i = 0; i < n; ++i) arrComponents.Add(components.GetAt(i));
}

}  // namespace

void SplitValue(const CString& strValue, CStringArray& arrComponents) { SplitAll(strValue, false, arrComponents); }

void SplitValueByModel(const CString& strValue, CStringArray& arrComponents) {
    SplitAll(strValue, true, arrComponents);
}
