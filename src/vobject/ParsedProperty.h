// One parsed property line: entry 0 names the property, then the parameters
// in text order; the value components split at unescaped ';'. The list holds
// the properties of the last parsed item in text order. Both own what they
// hold.
#pragma once

#include <cstdint>

#include "platform/Collections.h"
#include "platform/CString.h"

struct PARAM_ENTRY {
    CString m_strName;   // empty for entry 0 and for a bare parameter
    CString m_strValue;  // the property name (entry 0), the bare text, or pvalue
    std::int32_t m_bBare = 1;
};

class CParsedProperty : public CPtrArray {
public:
    CParsedProperty() = default;
    ~CParsedProperty() override { ClearProperty(); }
    CParsedProperty(const CParsedProperty&) = delete;
    CParsedProperty& operator=(const CParsedProperty&) = delete;

    PARAM_ENTRY* GetEntry(int i) const { return static_cast<PARAM_ENTRY*>(GetAt(i)); }
    // The property name (entry 0's value), empty when there is no entry.
    CString GetName() const { return GetSize() > 0 ? GetEntry(0)->m_strValue : CString(); }

    void ClearProperty() {
        for (int i = 0; i < GetSize(); ++i) delete GetEntry(i);
        RemoveAll();
        m_arrValues.RemoveAll();
    }

    CStringArray m_arrValues;
};

class CParsedPropertyList : public CPtrList {
public:
    CParsedPropertyList() : CPtrList(10) {}
    ~CParsedPropertyList() override { ClearPropertyList(); }

    void ClearPropertyList() {
        while (!IsEmpty()) delete static_cast<CParsedProperty*>(RemoveHead());
    }
};
