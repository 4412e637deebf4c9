// Date-time, RRULE, AALARM and DALARM texts from a phone, read by every
// reader of the date and rule codec under a chosen zone and model, then
// written again. Input layout: byte 0 picks the zone (bits 0-1), the UTC
// flag of the profile forms (bit 2) and the day shift (bits 3-4); byte 1 the
// family (mod 7) and the model (bits 4-6); bytes 2-9 the arguments of one
// DaylightTransitionDate call; the rest is the text. Checks that a date read
// as valid is a real date that writes and reads back to itself, and that the
// rule readers leave the recurrence members within their ranges.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "datetime/DateTimeForms.h"
#include "datetime/RecurrenceCodec.h"
#include "datetime/TimeZone.h"
#include "models/ConfigA.h"
#include "platform/Time.h"

namespace {

const char* const kModels[] = {"Local", "Utc", "FullApply", "W1", "Count", "DAlarm", "CapabilityLess", "Local"};

void Configure() {
    static bool done = false;
    if (done) return;
    done = true;
    auto config = std::make_shared<ModelConfiguration>();
    config->predicates[size_t(ModelPredicate::IsUseUTCA)] = {"Utc", "DAlarm", "CapabilityLess"};
    config->predicates[size_t(ModelPredicate::ISRRuleEnc_FullApply)] = {"FullApply", "Count"};
    config->groups[size_t(ModelGroup::WeekdayW1Models)] = {"W1"};
    config->groups[size_t(ModelGroup::ClassAndCountModels)] = {"Count"};
    config->groups[size_t(ModelGroup::TaskDAlarmModels)] = {"DAlarm"};
    config->groups[size_t(ModelGroup::CapabilityLessModels)] = {"CapabilityLess"};
    SetModelConfiguration(config);
}

TIME_ZONE_INFORMATION ZoneOf(unsigned i) {
    using platform::MakeZone;
    using platform::ZoneRule;
    switch (i & 3) {
    case 0:
        return MakeZone(-60, -60, ZoneRule(3, 5, 0, 2), ZoneRule(10, 5, 0, 3));
    case 1:
        return MakeZone(300, -60, ZoneRule(3, 2, 0, 2), ZoneRule(11, 1, 0, 2));
    case 2:
        return MakeZone(-600, -60, ZoneRule(10, 1, 0, 2), ZoneRule(4, 1, 0, 3));
    default:
        return MakeZone(-540, 0, ZoneRule(0, 0, 0, 0), ZoneRule(0, 0, 0, 0));
    }
}

void CheckDate(const DateTimeValue& v) {
    if (!v.IsValid()) return;
    const int y = v.GetYear(), mo = v.GetMonth(), d = v.GetDay(), h = v.GetHour(), mi = v.GetMinute(),
              s = v.GetSecond();
    if (y < 100 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 ||
        s > 59)
        std::abort();
    // Written without zone conversion, it reads back to the same fields.
    const DateTimeValue back = ParseDateTimeForProfile(FormatDateTimeForProfile(v, 0), 0);
    if (!back.IsValid() || back.GetYear() != y || back.GetMonth() != mo || back.GetDay() != d || back.GetHour() != h ||
        back.GetMinute() != mi || back.GetSecond() != s)
        std::abort();
}

void CheckRule(const CCalendarItem& r) {
    if (r.m_bIsRecurring == 0 && r.m_nRecurrenceType != 0) std::abort();
    if (r.m_bIsRecurring != 0 && (r.m_nRecurrenceType < 1 || r.m_nRecurrenceType > 7)) std::abort();
    if (r.m_nInterval < 0 || r.m_nDayOfWeekMask < 0 || r.m_nDayOfWeekMask > 0x7F) std::abort();
    if (r.m_nInstance < 0 || r.m_nInstance > 5) std::abort();
    if (r.m_nDayOfMonth < 0 || r.m_nDayOfMonth > 31 || r.m_nMonthOfYear < 0 || r.m_nMonthOfYear > 12) std::abort();
    CheckDate(r.m_dtPatternEnd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size < 10) return 0;
    Configure();
    const unsigned control = data[0];
    platform::SetFixedZone(ZoneOf(control));
    const int flag = (control >> 2) & 1;
    static const PHONE_MODEL_ kFamilies[] = {PHONE_FAMILY_0, PHONE_FAMILY_1, PHONE_FAMILY_2, PHONE_FAMILY_3,
                                             PHONE_FAMILY_4, PHONE_FAMILY_5, PHONE_MODEL_HSP};
    CConfigA model(kFamilies[data[1] % 7], kModels[(data[1] >> 4) & 7]);
    SetCurrentModel(&model);

    const DateTimeValue transition = DaylightTransitionDate(int(data[2] | (data[3] << 8)), data[4] % 16, data[5] % 8,
                                                            data[6] % 9, data[7] % 26, data[8] % 61, data[9] % 61);
    CheckDate(transition);

    const CString text(reinterpret_cast<const char*>(data + 10), int(size - 10));

    CheckDate(ParseDateTimeColumns(text));
    CheckDate(ParseDateTimeForModel(text));
    CheckDate(ParseDateTimeForProfile(text, flag));

    // A start near midnight, and the phone's start a day to either side.
    CCalendarItem record;
    record.m_dtStart.SetDateTime(2008, 7, 12, 23, 30, 0);
    DateTimeValue shifted = record.m_dtStart;
    const unsigned shift = (control >> 3) & 3;
    if (shift == 1) shifted += DateTimeSpan(1.0 / 24);
    if (shift == 2) shifted -= DateTimeSpan(1.0);
    ParseRRuleForModel(text, record, shifted);
    CheckRule(record);
    (void)BuildRRuleForModel(record);
    (void)BuildRRuleForProfile(record, flag);

    CCalendarItem profileRecord;
    const int recognised = ParseRRuleForProfile(text, profileRecord, flag);
    if (recognised != (profileRecord.m_nRecurrenceType != 0 ? 1 : 0)) std::abort();
    CheckRule(profileRecord);
    (void)BuildRRuleForProfile(profileRecord, flag);

    // The alarm's components as the tokenizer splits them.
    CStringArray components;
    int from = 0;
    for (int i = 0; i <= text.GetLength(); ++i) {
        if (i == text.GetLength() || text[i] == ';') {
            components.Add(text.Mid(from, i - from));
            from = i + 1;
        }
    }
    for (std::int32_t category : {-1, 0, 2, 3, 9}) {
        CVCalItem item;
        item.m_nCategory = category;
        item.m_calendar.m_dtStart = record.m_dtStart;
        ParseAlarmForModel(components, item);
        CheckDate(item.m_task.m_dtReminder);
        (void)BuildEventAlarmForModel(item.m_calendar);
        (void)BuildTaskAlarmForModel(item.m_task);
    }
    CReminderValue reminder;
    ParseAlarmForProfile(components.GetAt(0), components.GetAt(1), record.m_dtStart, flag, reminder);
    CheckDate(reminder.m_dtRunTime);
    (void)BuildEventAlarmForProfile(record.m_dtStart, reminder.m_nUnit, reminder.m_nLead, flag, flag);

    SetCurrentModel(nullptr);
    return 0;
}
