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

    // Parse entries (0 success, non-zero failure).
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
};
