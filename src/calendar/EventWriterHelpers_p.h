// Helpers of the event and task writers (CVCalParser::CalItemToVCal and
// CalItemToVCal_HSP) that the readers and tests also reach: the text escape
// and cut of a value, the task date form, the anniversary rewrite of the
// capability-less models and the test for writing an anniversary's summary
// under DESCRIPTION. All of them read the current model.
#pragma once

#include "platform/DateTimeValue.h"
#include "platform/CString.h"

// The UTF-8 text cut to at most `limit` characters (UTF-16 code units, never
// leaving a broken sequence or half a surrogate pair), then escaped for the
// current family by kEventEscapeRows (capability/ClampAndEscape.cpp):
// family 4 puts a backslash before ':', ';', ',' and '\'; families 0 and 1
// before ';' (not on the Tarn-based models); families 2, 3, 5 and HSP leave
// the text; any other family (or no current model) gives an empty text.
CString EscapeForModel(const CString& text, int limit);

// Whether an event's DTSTART or DTEND holds a date of the record: not the
// no-date value (an end never set) and not 0.0 (a start never set, which is
// 30 December 1899), each as a valid value. A date the record does not hold
// is not written, and no reminder is timed from such a start.
bool IsEventDateHeld(const DateTimeValue& value);

// A task's DTSTART / DUE value: the local fields as "YYYYMMDDTHHMMSS" on
// family 4, otherwise the same local fields followed by "Z" (no conversion to
// UTC), with the time written as zeros when dateOnly is non-zero.
CString FormatTaskDate(const DateTimeValue& value, int dateOnly);

// Whether the current model writes an anniversary's (and a miscellaneous
// item's, and a task's) summary under the name DESCRIPTION: family 4 outside
// the extended-card models, and families 0 and 1 for DescriptionSwapModels.
bool IsAnniversaryAsDescription();

// Rewrites a finished anniversary object for the capability-less models:
// DTSTART becomes today at an hour derived from the host's UTC offset, DTEND
// today (or tomorrow when the zone has daylight saving) at the current local
// time, and the RRULE value "-1" (inserted before END:VEVENT when absent).
void ApplyAnniversaryRewrite(CString& text);
