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
struct VOBJ_PARAM;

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

    // Tokenizes the text under the decode mode of the running parse
    // (GetDecodeMode) into m_listProperty: one property per line of the last
    // item in the text. 0 success, 1 when the tokenizer reported an error.
    int Parse(CString strText);

    // The tokenizer's callbacks (user data = this parser object).
    void OnPropertyBegin(const char* pszName, const VOBJ_PARAM* pParams);
    void OnPropertyValue(const char* pBytes, int nLength);

    // Parse entries (0 success, non-zero failure). The model-driven entry
    // parses with decode mode '0'; the profile-driven one with the device
    // profile's character and fails without a profile.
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

    // Per-parse state: the item-ended flag (set by the END of the frame,
    // cleared by its BEGIN) and the value-stored flag (0 until the current
    // property's value is stored, then 1, or 2 for an empty value).
    std::int32_t m_bItemEnded = 0;
    std::int32_t m_nValueStored = 0;
};
