// The vCalendar parser object, one per manager. It owns the vCalendar
// capability, parses a phone's vCalendar text into its property list, and
// carries the event and task writers and readers as its operations (defined
// in calendar/).
#pragma once

#include <cstdint>

#include "platform/CString.h"
#include "vobject/ParsedProperty.h"

class CContentsCap;
class CVCalItem;
class CDeviceProfile;
struct VOBJ_PARAM;

class CVCalParser {
public:
    CVCalParser();
    virtual ~CVCalParser();
    CVCalParser(const CVCalParser&) = delete;
    CVCalParser& operator=(const CVCalParser&) = delete;

    // Takes ownership, as CVCardParser::SetCapability.
    void SetCapability(CContentsCap* pCap);
    CContentsCap* GetCapability() const { return m_pCap; }

    // Writers (0 written, non-zero failure); they append to the output.
    int CalItemToVCal(CVCalItem* pItem, CString& strOut);
    int CalItemToVCal_HSP(CVCalItem* pItem, CString& strOut);
    int CalItemToVCal12(CVCalItem* pItem, CString& strOut);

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
    int ParseToCalendar(CString strText, CVCalItem* pItem);
    int ParseToCalendar12(CString strText, CVCalItem* pItem);

    // Readers of the parsed property list (0 filled, non-zero failure);
    // defined in calendar/. The HSP twin runs before the ordinary reader.
    int PostParseProcess(CVCalItem* pItem);
    int PostParseProcess_HSP(CVCalItem* pItem);
    int PostParseProcess12(CVCalItem* pItem);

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
