// The vCalendar parser object, one per manager. It owns the vCalendar
// capability, parses a phone's vCalendar text into its property list, and
// carries the event and task writers and readers as its operations (defined
// in calendar/).
#pragma once

#include <cstdint>

#include "platform/CString.h"
#include "vobject/VObjectParser.h"

class CVCalItem;

class CVCalParser : public CVObjectParser {
public:
    CVCalParser();
    ~CVCalParser() override;

    // Writers (0 written, non-zero failure); they append to the output.
    int CalItemToVCal(CVCalItem* pItem, CString& strOut);
    int CalItemToVCal_HSP(CVCalItem* pItem, CString& strOut);
    int CalItemToVCal12(CVCalItem* pItem, CString& strOut);

    // Parse entries (0 success, non-zero failure). The model-driven entry
    // parses with decode mode '0'; the profile-driven one with the device
    // profile's character and fails without a profile. Defined beside the
    // readers (calendar/EventParseEntry.cpp), which they choose from.
    int ParseToCalendar(const CString& strText, CVCalItem* pItem);
    int ParseToCalendar12(const CString& strText, CVCalItem* pItem);

    // Readers of the parsed property list (0 filled, non-zero failure);
    // defined in calendar/. The HSP twin runs before the ordinary reader.
    int PostParseProcess(CVCalItem* pItem);
    int PostParseProcess_HSP(CVCalItem* pItem);
    int PostParseProcess12(CVCalItem* pItem);
};
