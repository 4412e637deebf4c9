#include "calendar/EventWriterHelpers_p.h"

#include <cstdlib>
#include <string>
#include <utility>

#include "capability/ClampAndEscape.h"
#include "models/ConfigA.h"
#include "models/ModelGroups.h"
#include "platform/Time.h"

namespace {

// Index of the first line of `text` that holds the property `name` (the name
// followed by ':' or ';' at a line start), or -1.
int FindPropertyLine(const CString& text, const char* name) {
    const CString key(name);
    int pos = 0;
    while (pos < text.GetLength()) {
        if (text.Mid(pos, key.GetLength()) == key) {
            const char next = text[pos + key.GetLength()];
            if (next == ':' || next == ';') return pos;
        }
        const int eol = text.Find('\n', pos);
        if (eol < 0) break;
        pos = eol + 1;
    }
    return -1;
}

// Replaces the whole line at `pos` (through its CR LF) with `line` + CR LF.
void ReplaceLine(CString& text, int pos, const CString& line) {
    int eol = text.Find('\n', pos);
    const int end = eol < 0 ? text.GetLength() : eol + 1;
    text.Delete(pos, end - pos);
    text.Insert(pos, line + "\r\n");
}

}  // namespace

CString EscapeForModel(const CString& text, int limit) {
    return ClampAndEscape(text, limit, EventEscapeSet(GetCurrentModel()));
}

bool IsEventDateHeld(const DateTimeValue& value) {
    return !value.IsValid() || (value.GetValue() != kNoDateValue && value.GetValue() != 0.0);
}

CString FormatTaskDate(const DateTimeValue& value, int dateOnly) {
    const CConfigA* model = GetCurrentModel();
    CString out;
    if (model != nullptr && model->m_nPhoneModel == PHONE_FAMILY_4) {
        out.Format("%04d%02d%02dT%02d%02d%02d", value.GetYear(), value.GetMonth(), value.GetDay(), value.GetHour(),
                   value.GetMinute(), value.GetSecond());
        return out;
    }
    if (dateOnly == 1)
        out.Format("%04d%02d%02dT%02d%02d%02dZ", value.GetYear(), value.GetMonth(), value.GetDay(), 0, 0, 0);
    else
        out.Format("%04d%02d%02dT%02d%02d%02dZ", value.GetYear(), value.GetMonth(), value.GetDay(), value.GetHour(),
                   value.GetMinute(), value.GetSecond());
    return out;
}

bool IsAnniversaryAsDescription() {
    const CConfigA* model = GetCurrentModel();
    if (model == nullptr) return false;
    switch (model->m_nPhoneModel) {
    case PHONE_FAMILY_4:
        return !IsInModelGroup(ModelGroup::ExtendedCardModels, model->m_strModelName);
    case PHONE_FAMILY_0:
    case PHONE_FAMILY_1:
        return IsInModelGroup(ModelGroup::DescriptionSwapModels, model->m_strModelName);
    default:
        return false;
    }
}

void ApplyAnniversaryRewrite(CString& text) {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    TIME_ZONE_INFORMATION tzi{};
    GetTimeZoneInformation(&tzi);

    // The start hour is the host's whole-hour offset from UTC plus 10 (23 for
    // UTC-11). Offsets beyond -11..+12 (UTC+13, UTC+14, UTC-12) continue the
    // same count around the clock, so the hour always stays within 0..23.
    const int offsetHours = -tzi.Bias / 60;
    const int startHour = ((offsetHours + 10) % 24 + 24) % 24;

    CString start;
    start.Format("DTSTART:%04d%02d%02dT%02d0000Z", now.wYear, now.wMonth, now.wDay, startHour);

    // The end date is tomorrow on a host whose zone knows daylight saving.
    DateTimeValue endDate;
    endDate.SetDateTime(now.wYear, now.wMonth, now.wDay, 0, 0, 0);
    if (tzi.DaylightBias != 0) endDate += DateTimeSpan(1.0);
    CString end;
    end.Format("DTEND:%04d%02d%02dT%02d%02d%02dZ", endDate.GetYear(), endDate.GetMonth(), endDate.GetDay(), now.wHour,
               now.wMinute, now.wSecond);

    int pos = FindPropertyLine(text, "DTSTART");
    if (pos >= 0) ReplaceLine(text, pos, start);
    pos = FindPropertyLine(text, "DTEND");
    if (pos >= 0) ReplaceLine(text, pos, end);
    pos = FindPropertyLine(text, "RRULE");
    if (pos >= 0) {
        ReplaceLine(text, pos, "RRULE:-1");
    } else {
        pos = text.Find("END:VEVENT");
        if (pos >= 0) text.Insert(pos, "RRULE:-1\r\n");
    }
}
