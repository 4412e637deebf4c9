// The vCard parser object, one per manager. It owns the vCard capability the
// manager hands it, parses a phone's vCard text into its property list, and
// carries the contact writers and readers as its operations (defined in
// contact/writer/ and contact/reader/).
#pragma once

#include <cstdint>

#include "platform/CString.h"
#include "vobject/ParsedProperty.h"

class CContentsCap;
class CContactItem;
class CDeviceProfile;

class CVCardParser {
public:
    CVCardParser();
    virtual ~CVCardParser();
    CVCardParser(const CVCardParser&) = delete;
    CVCardParser& operator=(const CVCardParser&) = delete;

    // Takes ownership of the capability. A different object replaces and
    // deletes the one held; the same pointer again changes nothing.
    void SetCapability(CContentsCap* pCap);
    CContentsCap* GetCapability() const { return m_pCap; }

    // Writers (0 written, non-zero failure).
    int ContactToVCard(CContactItem* pItem, CString& strOut);
    int ContactToVCard_HSP(CContactItem* pItem, CString& strOut);
    int ContactToVCard12(CContactItem* pItem, CString& strOut);

    // Parse entries (0 success, non-zero failure).
    int ParseToContact(CString strText, CContactItem* pItem);
    int ParseToContact12(CString strText, CContactItem* pItem);

    // Readers of the parsed property list (0 filled, non-zero failure);
    // defined in contact/reader/.
    int PostParseProcess(CContactItem* pItem);
    int PostParseProcess_HSP(CContactItem* pItem);
    int PostParseProcess12(CContactItem* pItem);

    CContentsCap* m_pCap = nullptr;
    std::int32_t m_bBegin = 0;
    std::int32_t m_bEnd = 0;
    CParsedProperty m_curProperty;
    CParsedPropertyList m_listProperty;
    CDeviceProfile* m_pProfile = nullptr;
};
