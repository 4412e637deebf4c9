// The vCalendar date-time texts. Written: "20080701T100000Z" (UTC) or
// "20080701T120000" (local). Read by fixed columns: year 0-3, month 4-5,
// day 6-7, hour 9-10, minute 11-12, second 13-14.
#pragma once

#include <string>

#include "platform/DateTimeValue.h"
#include "platform/CString.h"

// The current model decides: a UTC model gets the UTC form, the families
// 0x50000, 0x50001 and 0x50004 the local form, every other model "".
CString FormatDateTimeForModel(const DateTimeValue& value);
// The same text appended to `out`.
void AppendDateTimeForModel(std::string& out, const DateTimeValue& value);
// Whether FormatDateTimeForModel gives the current model any text at all: a
// model outside IsUseUTCA on a family without the local form gets none, and
// a line of it would carry an empty date.
bool ModelWritesDates();
// Always ends in "Z"; converted to UTC only when toUtc is non-zero.
CString FormatDateTimeForProfile(const DateTimeValue& value, int toUtc);

// A local value from a phone's date-time text; invalid when the text names
// no real date or time (month 13, day 32, February 30, hour 25). A numeric
// offset after the time ("20240301T120000-0400", "+05:30", "-03") names an
// instant on every model and both paths: it is converted to local time by
// the host's zone. A bare "Z" is the model's or the profile's to read.
DateTimeValue ParseDateTimeForModel(const CString& text);
// What ParseDateTimeForModel asks of the current model, asked once for all
// the dates of one item.
struct DATE_READING {
    bool bUtc = false;          // the model sends UTC
    bool bUtcWithoutZ = false;  // ... and marks it with no "Z"
};
DATE_READING DateReadingForModel();
DateTimeValue ParseDateTimeForModel(const CString& text, const DATE_READING& reading);
DateTimeValue ParseDateTimeForProfile(const CString& text, int fromUtc);

// The fixed-column reading shared by both: the value as the text states it,
// without any zone conversion.
DateTimeValue ParseDateTimeColumns(const CString& text);

// The host's standard offset from UTC for the TZ property: "+09:00",
// "-05:00", "-00:00" for UTC; daylight saving is not applied.
CString FormatUtcOffset();
