#include "datetime/RecurrenceCodec.h"

#include <climits>
#include <string>
#include <string_view>

#include "datetime/DateTimeForms.h"
#include "datetime/KeywordTables.h"
#include "models/ConfigA.h"

namespace {

// Recurrence types of the record.
enum : std::int32_t {
    RECUR_NONE = 0,
    RECUR_DAILY = 1,
    RECUR_WEEKLY = 2,
    RECUR_MONTHLY_DAY = 3,
    RECUR_MONTHLY_POSITION = 4,
    RECUR_YEARLY_DAY = 5,
    RECUR_YEARLY_MONTH = 6,
    RECUR_EVERY_WEEKDAY = 7,
};

constexpr std::int32_t kLastWeek = 5;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

// Decimal digits at the start of text + first, like atoi but saturating at
// the 32-bit range so that a phone's "D99999999999" cannot overflow.
std::int32_t LeadingNumber(const CString& text, int first = 0) {
    long long v = 0;
    for (int i = first; i < text.GetLength() && IsDigit(text[i]); ++i) {
        v = v * 10 + (text[i] - '0');
        if (v > INT_MAX) return INT_MAX;
    }
    return std::int32_t(v);
}

std::int32_t ClampToInt32(std::int64_t v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return std::int32_t(v);
}

PHONE_MODEL_ CurrentFamily(bool* hasModel = nullptr) {
    const CConfigA* model = GetCurrentModel();
    if (hasModel) *hasModel = model != nullptr;
    return model ? model->m_nPhoneModel : PHONE_MODEL_(0);
}

bool CurrentFullApply() {
    const CConfigA* model = GetCurrentModel();
    return model && CConfigA::ISRRuleEnc_FullApply(model->m_nPhoneModel, model->m_strModelName);
}

CString PositionText(std::int32_t weekOfMonth) {
    CString s;
    if (weekOfMonth == kLastWeek)
        s = "1-";
    else
        s.Format("%d+", int(weekOfMonth));
    return s;
}

// The interval token of a weekly rule is its first token: "W1" in
// "W1 MO TU WE TH FR #0". Only that token is swapped, so "W12 ..." keeps its
// interval of 12.
void SwapIntervalToken(CString& value, const char* from, const char* to) {
    if (value == from || value.Left(3) == CString(from) + " ") value = CString(to) + value.Mid(2);
}

// Weekday index of a token's first two letters, -1 when they are no code.
int WeekdayIndexOf(const CString& token) {
    if (token.GetLength() < 2) return -1;
    const CString code = token.Left(2);
    for (int i = 0; i < kWeekdayCodeCount; ++i)
        if (code == g_strWeekdayCodes[i]) return i;
    return -1;
}

bool IsDateTimeToken(const CString& token) { return token.GetLength() >= 15 && token[8] == 'T'; }

// An end given as a day alone ("20240315", as several phone tools write it)
// is that day at the start's time of day, so that the occurrence on that day
// is the last one. false when the token is no such day.
bool ReadDateOnlyEnd(const CString& token, const DateTimeValue& start, DateTimeValue& end) {
    if (token.GetLength() != 8) return false;
    for (int i = 0; i < 8; ++i)
        if (!IsDigit(token[i])) return false;
    const DateTimeValue day = ParseDateTimeColumns(token);
    if (!day.IsValid()) return false;
    const bool timed = start.IsValid();
    DateTimeValue v;
    v.SetDateTimeStrict(std::uint16_t(day.GetYear()), std::uint16_t(day.GetMonth()), std::uint16_t(day.GetDay()),
                        std::uint16_t(timed ? start.GetHour() : 0), std::uint16_t(timed ? start.GetMinute() : 0),
                        std::uint16_t(timed ? start.GetSecond() : 0));
    if (!v.IsValid()) return false;
    end = v;
    return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The text without the blanks at either end, as CString::Trim leaves it.
std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Splits "D1 #5 20081231T000000" into the first token and the rest. The
// tokens are cut from views of the value: only the tokens are copied.
void SplitTokens(const CString& value, CString& first, CStringArray& rest) {
    const std::string_view v = Trimmed(value.str());
    const std::size_t space = v.find(' ');
    first = CString(v.substr(0, space));
    if (space == std::string_view::npos) return;
    const std::string_view tail = Trimmed(v.substr(space + 1));
    std::size_t pos = 0;
    while (pos < tail.size()) {
        std::size_t next = tail.find(' ', pos);
        if (next == std::string_view::npos) next = tail.size();
        const std::string_view token = Trimmed(tail.substr(pos, next - pos));
        if (!token.empty()) rest.Add(CString(token));
        pos = next + 1;
    }
}

// The frequency token: type and interval. Letters then digits: "D2",
// "W1", "MP1", "MD1", "YM1". Returns RECUR_NONE for anything else.
std::int32_t FrequencyForModel(const CString& token, std::int32_t& interval) {
    const char c0 = token[0], c1 = token[1], c2 = token[2];
    interval = 0;
    if (c0 == 'D' && IsDigit(c1)) {
        interval = LeadingNumber(token, 1);
        return RECUR_DAILY;
    }
    if (token == "W0") return RECUR_EVERY_WEEKDAY;
    if (c0 == 'W' && IsDigit(c1)) {
        interval = LeadingNumber(token, 1);
        return RECUR_WEEKLY;
    }
    if (c0 == 'M') {
        if (IsDigit(c1)) {
            interval = LeadingNumber(token, 1);
            return RECUR_MONTHLY_DAY;
        }
        if (IsUpper(c1) && IsDigit(c2)) {
            interval = LeadingNumber(token, 2);
            return c1 == 'P' ? RECUR_MONTHLY_POSITION : RECUR_MONTHLY_DAY;
        }
        return RECUR_NONE;
    }
    if (c0 == 'Y') {
        if (IsDigit(c1)) {
            interval = LeadingNumber(token, 1);
            return RECUR_YEARLY_DAY;
        }
        if ((c1 == 'D' || c1 == 'M') && IsDigit(c2)) {
            interval = LeadingNumber(token, 2);
            return c1 == 'D' ? RECUR_YEARLY_DAY : RECUR_YEARLY_MONTH;
        }
    }
    return RECUR_NONE;
}

// The profile form: "D", "W", "M" and "Y", at most one further letter for
// "M" (P: by position) and "Y", then a digit. "W0" is a weekly rule here.
std::int32_t FrequencyForProfile(const CString& token, std::int32_t& interval) {
    const char c0 = token[0], c1 = token[1];
    interval = 0;
    int digits = 1;
    std::int32_t type = RECUR_NONE;
    switch (c0) {
    case 'D':
        type = RECUR_DAILY;
        break;
    case 'W':
        type = RECUR_WEEKLY;
        break;
    case 'M':
        type = RECUR_MONTHLY_DAY;
        if (c1 == 'P') type = RECUR_MONTHLY_POSITION;
        if (IsUpper(c1)) digits = 2;
        break;
    case 'Y':
        type = RECUR_YEARLY_DAY;
        if (IsUpper(c1)) digits = 2;
        break;
    default:
        return RECUR_NONE;
    }
    if (!IsDigit(token[digits])) return RECUR_NONE;
    interval = LeadingNumber(token, digits);
    return type;
}

bool ReadCount(const CString& token, CCalendarItem& record) {
    if (token[0] != '#' || !IsDigit(token[1])) return false;
    record.m_nOccurrences = LeadingNumber(token, 1);
    return true;
}

// A week position "2+" (second) or "1-" (last); 0 when the token is none.
// Weeks 1 to 5 only: another digit would give the record a week that does
// not exist.
int PositionDigit(const CString& token, char sign) {
    if (token.GetLength() < 2 || token[1] != sign || token[0] < '1' || token[0] > '5') return 0;
    return token[0] - '0';
}

// A day of the month ("15", "15+") or a month ("6") of a rule, 0 when the
// token is none. Phones also send numbers the record has no member for: the
// last days counted back ("1-" in "MD1 1-") and days of the year ("141" in
// "YD1 141 #17"); taking those as a day or a month would store a date the
// user never chose, so they are left out.
int NumberInRange(const CString& token, int highest) {
    int end = 0;
    while (IsDigit(token[end])) ++end;
    if (end == 0 || end > 3) return 0;
    if (end < token.GetLength() && !(token[end] == '+' && end + 1 == token.GetLength())) return 0;
    const int n = LeadingNumber(token);
    return n >= 1 && n <= highest ? n : 0;
}

// Whether a count token holds more occurrences than the record's count can.
bool CountTooLarge(const CString& token) {
    long long v = 0;
    for (int i = 1; i < token.GetLength() && IsDigit(token[i]); ++i) {
        v = v * 10 + (token[i] - '0');
        if (v > INT_MAX) return true;
    }
    return false;
}

// Parts of a rule the record has no member for: a week counted back other
// than the last ("2-" in "MP1 2- FR"), a second week position, a day of the
// month counted back ("1-" in "MD1 1-"), a second day of the month, or a
// count past the record's range. Reading such a rule as another one would
// send the phone a rule the user never chose, so it is not read at all.
bool HoldsNoRule(std::int32_t type, const CStringArray& tokens) {
    int positions = 0, days = 0;
    for (int i = 0; i < tokens.GetSize(); ++i) {
        const CString& token = tokens.ElementAt(i);
        if (token[0] == '#' && IsDigit(token[1])) {
            if (CountTooLarge(token)) return true;
            continue;
        }
        if (type == RECUR_MONTHLY_POSITION && token.GetLength() == 2 && IsDigit(token[0]) &&
            (token[1] == '+' || token[1] == '-')) {
            if (token[1] == '-' && token[0] != '1') return true;
            if (++positions > 1) return true;
        }
        if (type == RECUR_MONTHLY_DAY && IsDigit(token[0]) && token.GetLength() <= 4 &&
            token[token.GetLength() - 1] == '-')
            return true;
        if (type == RECUR_MONTHLY_DAY && NumberInRange(token, 31) && ++days > 1) return true;
    }
    return false;
}

// The record's rule members as a record without a rule has them.
void ClearRule(CCalendarItem& record) {
    const CCalendarItem none;
    record.m_bIsRecurring = none.m_bIsRecurring;
    record.m_nRecurrenceType = none.m_nRecurrenceType;
    record.m_nInterval = none.m_nInterval;
    record.m_nOccurrences = none.m_nOccurrences;
    record.m_dtPatternEnd = none.m_dtPatternEnd;
    record.m_nDayOfWeekMask = none.m_nDayOfWeekMask;
    record.m_nInstance = none.m_nInstance;
    record.m_nMonthOfYear = none.m_nMonthOfYear;
    record.m_nDayOfMonth = none.m_nDayOfMonth;
}

int MonthKey(const DateTimeValue& v) { return v.GetYear() * 12 + v.GetMonth(); }

CString DurationText(std::int32_t unit, std::int32_t lead) {
    CString s;
    switch (unit) {
    case 1:
        s.Format("-PT%dM", int(lead));
        break;
    case 2:
        s.Format("-PT%dH", int(lead));
        break;
    case 3:
        s.Format("-P%dD", int(lead));
        break;
    case 4:
        s.Format("-P%dW", int(lead));
        break;
    default:
        break;
    }
    return s;
}

DateTimeSpan LeadSpan(std::int32_t unit, std::int32_t lead) {
    DateTimeSpan span;
    switch (unit) {
    case 1:
        span.Set(0, 0, lead, 0);
        break;
    case 2:
        span.Set(0, lead, 0, 0);
        break;
    case 3:
        span.Set(lead, 0, 0, 0);
        break;
    case 4:
        // A week count past the 32-bit day range is far outside the span range.
        if (lead <= INT_MAX / 7 && lead >= INT_MIN / 7)
            span.Set(lead * 7, 0, 0, 0);
        else
            span = DateTimeSpan(double(lead) * 7.0);
        break;
    default:
        break;
    }
    return span;
}

// Unit and count of a duration "-PT15M", "-P2W": the last letter gives the
// unit, the count follows the prefix ("PT" for minutes and hours, "P" for
// days and weeks), 1 when the prefix is missing.
void ReadDuration(const CString& duration, std::int32_t& unit, std::int32_t& lead);

// A lead time of several parts ("-PT1H30M", "-P1DT12H") in the largest of
// the record's units that holds it exactly; unit 0 when the text is no such
// duration or needs seconds. A single part ("-PT15M") reads as before.
void ReadExactDuration(const CString& duration, std::int32_t& unit, std::int32_t& lead) {
    const std::string& s = duration.str();
    size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    if (i >= s.size() || s[i] != 'P') return ReadDuration(duration, unit, lead);
    ++i;
    long long minutes = 0;
    int parts = 0;
    bool time = false, seconds = false;
    while (i < s.size()) {
        if (s[i] == 'T') {
            time = true;
            ++i;
            continue;
        }
        long long n = 0;
        size_t start = i;
        while (i < s.size() && IsDigit(s[i]) && n <= INT_MAX) n = n * 10 + (s[i++] - '0');
        if (i == start || i >= s.size() || n > INT_MAX) return ReadDuration(duration, unit, lead);
        const char u = s[i++];
        ++parts;
        if (!time && u == 'W')
            minutes += n * 7 * 24 * 60;
        else if (!time && u == 'D')
            minutes += n * 24 * 60;
        else if (time && u == 'H')
            minutes += n * 60;
        else if (time && u == 'M')
            minutes += n;
        else if (time && u == 'S')
            seconds = seconds || n != 0;
        else
            return ReadDuration(duration, unit, lead);
    }
    if (parts <= 1 && !seconds) return ReadDuration(duration, unit, lead);
    unit = 0;
    lead = 0;
    if (seconds) return;
    const struct {
        std::int32_t unit;
        long long minutes;
    } kUnits[] = {{4, 7 * 24 * 60}, {3, 24 * 60}, {2, 60}, {1, 1}};
    for (const auto& u : kUnits) {
        if (minutes % u.minutes == 0 && minutes / u.minutes <= INT_MAX) {
            unit = u.unit;
            lead = std::int32_t(minutes / u.minutes);
            return;
        }
    }
}

void ReadDuration(const CString& duration, std::int32_t& unit, std::int32_t& lead) {
    const char last = duration[duration.GetLength() - 1];
    const char* prefix = nullptr;
    switch (last) {
    case 'M':
        unit = 1;
        prefix = "PT";
        break;
    case 'H':
        unit = 2;
        prefix = "PT";
        break;
    case 'D':
        unit = 3;
        prefix = "P";
        break;
    case 'W':
        unit = 4;
        prefix = "P";
        break;
    default:
        unit = 0;
        break;
    }
    const int at = prefix ? duration.Find(prefix) : -1;
    lead = at < 0 ? 1 : LeadingNumber(duration, at + int(std::char_traits<char>::length(prefix)));
}

}  // namespace

CString WeekdayMaskToList(std::int32_t mask) {
    CString s;
    for (int i = 0; i < kWeekdayCodeCount; ++i) {
        if (mask & (1 << i)) {
            if (!s.IsEmpty()) s += ' ';
            s += g_strWeekdayCodes[i];
        }
    }
    return s;
}

CString RuleCountText(std::int32_t occurrences) {
    CString count;
    count.Format("#%d", occurrences > 0 ? int(occurrences) : 0);
    return count;
}

const CCalendarItem& WeeklyFormOfEveryWeekday(const CCalendarItem& record, CCalendarItem& scratch) {
    if (record.m_nRecurrenceType != RECUR_EVERY_WEEKDAY) return record;
    scratch = record;
    scratch.m_nRecurrenceType = RECUR_WEEKLY;
    scratch.m_nInterval = 1;
    scratch.m_nDayOfWeekMask = 0x3E;  // MO TU WE TH FR
    return scratch;
}

namespace {

// A weekly rule: Monday to Friday every week is sent as "every weekday"
// (W0), except to the models that want it spelled as a weekly rule.
CString WeeklyRule(PHONE_MODEL_ family, int n, const CString& days, const CString& end) {
    CString value;
    if (family == PHONE_FAMILY_0)
        value.Format("W%d %s", n, end.GetString());
    else
        value.Format("W%d %s %s", n, days.GetString(), end.GetString());
    const bool mondayToFriday = days == "MO TU WE TH FR";
    if (mondayToFriday) SwapIntervalToken(value, "W1", "W0");
    if (mondayToFriday && (family == PHONE_FAMILY_0 || family == PHONE_FAMILY_1 || family == PHONE_FAMILY_4) &&
        IsCurrentModelIn(ModelGroup::WeekdayW1Models))
        SwapIntervalToken(value, "W0", "W1");
    return value;
}

// The rule again with its end as the count, for the models that take one;
// a type without a counted form keeps value.
void FormatCountedRule(const CCalendarItem& record, int n, const CString& days, const CString& count, CString& value) {
    switch (record.m_nRecurrenceType) {
    case RECUR_DAILY:
        value.Format("D%d %s", n, count.GetString());
        break;
    case RECUR_WEEKLY:
        value.Format("W%d %s %s", n, days.GetString(), count.GetString());
        break;
    case RECUR_MONTHLY_DAY:
        value.Format("MD%d %s", n, count.GetString());
        break;
    case RECUR_MONTHLY_POSITION:
        value.Format("MP%d %s %s %s", n, PositionText(record.m_nInstance).GetString(), days.GetString(),
                     count.GetString());
        break;
    case RECUR_YEARLY_DAY:
    case RECUR_YEARLY_MONTH:
        value.Format("YD%d %s", n, count.GetString());
        break;
    default:
        break;
    }
}

}  // namespace

CString BuildRRuleForModel(const CCalendarItem& original) {
    CCalendarItem scratch;
    const CCalendarItem& record = WeeklyFormOfEveryWeekday(original, scratch);
    const PHONE_MODEL_ family = CurrentFamily();
    const bool fullApply = CurrentFullApply();
    const int n = record.m_nInterval;
    const CString days = WeekdayMaskToList(record.m_nDayOfWeekMask);
    const CString count = RuleCountText(record.m_nOccurrences);
    const CString end =
        record.m_dtPatternEnd.m_dt != kNoDateValue ? FormatDateTimeForModel(record.m_dtPatternEnd) : count;
    CString value;
    switch (record.m_nRecurrenceType) {
    case RECUR_DAILY:
        value.Format("D%d %s", n, end.GetString());
        break;
    case RECUR_WEEKLY:
        value = WeeklyRule(family, n, days, end);
        break;
    case RECUR_MONTHLY_DAY:
        if (fullApply)
            value.Format("MD%d %d %s", n, int(record.m_nDayOfMonth), end.GetString());
        else
            value.Format("MD%d %s", n, end.GetString());
        break;
    case RECUR_MONTHLY_POSITION:
        if (fullApply)
            value.Format("MP%d %s %s %s", n, PositionText(record.m_nInstance).GetString(), days.GetString(),
                         end.GetString());
        else
            value.Format("MD%d %s", n, end.GetString());
        break;
    case RECUR_YEARLY_DAY:
    case RECUR_YEARLY_MONTH:
        value.Format("YD%d %s", n, end.GetString());
        break;
    default:
        break;
    }
    // These models take the end as a count whenever there is one.
    if (IsCurrentModelIn(ModelGroup::ClassAndCountModels) && record.m_nOccurrences > 0)
        FormatCountedRule(record, n, days, count, value);
    return value;
}

CString BuildRRuleForProfile(const CCalendarItem& record, int toUtc) {
    const int n = record.m_nInterval;
    const CString days = WeekdayMaskToList(record.m_nDayOfWeekMask);
    const CString until = (record.m_dtPatternEnd.m_dt != kNoDateValue && record.m_dtPatternEnd.IsValid())
                              ? FormatDateTimeForProfile(record.m_dtPatternEnd, toUtc)
                              : CString();
    // The count is the rule's end only when there is no end date; beside
    // one it stands as the record has it.
    CString count;
    if (until.IsEmpty())
        count = RuleCountText(record.m_nOccurrences);
    else
        count.Format("#%d", int(record.m_nOccurrences));
    CString value;
    switch (record.m_nRecurrenceType) {
    case RECUR_DAILY:
        value.Format("D%d %s %s", n, until.GetString(), count.GetString());
        break;
    case RECUR_WEEKLY:
        value.Format("W%d %s %s %s", n, days.GetString(), until.GetString(), count.GetString());
        break;
    case RECUR_MONTHLY_DAY:
        value.Format("MD%d %d %s %s", n, int(record.m_nDayOfMonth), until.GetString(), count.GetString());
        break;
    case RECUR_MONTHLY_POSITION:
        value.Format("MP%d %s %s %s %s", n, PositionText(record.m_nInstance).GetString(), days.GetString(),
                     until.GetString(), count.GetString());
        break;
    case RECUR_YEARLY_DAY:
    case RECUR_YEARLY_MONTH:
        value.Format("YM%d %d %s %s", n, int(record.m_nMonthOfYear), until.GetString(), count.GetString());
        break;
    default:
        break;
    }
    return value;
}

CString BuildEventAlarmForModel(const CCalendarItem& record) {
    if (!record.m_bReminderSet) return CString();
    const std::int32_t unit = record.m_nReminderUnit, lead = record.m_nReminderLead;
    const CString runTime = FormatDateTimeForModel(record.m_dtStart - LeadSpan(unit, lead));
    const PHONE_MODEL_ family = CurrentFamily();
    if (family == PHONE_FAMILY_0 || family == PHONE_FAMILY_1 || family == PHONE_FAMILY_3)
        return runTime + ";" + DurationText(unit, lead) + ";1;";
    return runTime + ";;1;";
}

CString BuildEventAlarmForProfile(const DateTimeValue& start, std::int32_t unit, std::int32_t lead, int withDuration,
                                  int toUtc) {
    const CString runTime = FormatDateTimeForProfile(start - LeadSpan(unit, lead), toUtc);
    if (withDuration) return runTime + ";" + DurationText(unit, lead) + ";1;";
    return runTime + ";;1;";
}

CString BuildTaskAlarmForModel(const CTaskItem& task, bool* pbWriteDAlarm) {
    if (pbWriteDAlarm) *pbWriteDAlarm = false;
    if (!task.m_bReminderSet) return CString();
    const CString runTime = FormatDateTimeForModel(task.m_dtReminder);
    if (CurrentFamily() == PHONE_FAMILY_2 && IsCurrentModelIn(ModelGroup::TaskDAlarmModels)) {
        if (pbWriteDAlarm) *pbWriteDAlarm = true;
        return runTime + ";;;";
    }
    return runTime + ";;1;";
}

int DayShiftOf(const DateTimeValue& start, const DateTimeValue& shiftedStart) {
    if (!start.IsValid() || !shiftedStart.IsValid()) return 0;
    const std::int64_t a = std::int64_t(start.GetYear()) * 10000 + start.GetMonth() * 100 + start.GetDay();
    const std::int64_t b =
        std::int64_t(shiftedStart.GetYear()) * 10000 + shiftedStart.GetMonth() * 100 + shiftedStart.GetDay();
    return b > a ? 1 : (b < a ? -1 : 0);
}

namespace {

// How far the start moved when it was read in the phone's zone: by days,
// and whether into a later or an earlier month.
struct StartShift {
    int days;
    bool laterMonth, earlierMonth;
};

// A token of a weekly or monthly-by-position rule: the week of the month
// ("1+", "1-") or a weekday, moved with the start.
void ReadWeekToken(const CString& token, std::int32_t type, const StartShift& shift, CCalendarItem& record) {
    if (type == RECUR_MONTHLY_POSITION) {
        if (int d = PositionDigit(token, '+')) {
            record.m_nInstance = shift.laterMonth ? kLastWeek : d;
            return;
        }
        if (int d = PositionDigit(token, '-')) {
            record.m_nInstance = shift.earlierMonth ? d : kLastWeek;
            return;
        }
    }
    const int day = WeekdayIndexOf(token);
    if (day < 0) return;
    int moved = day + shift.days;
    if (moved < 0) moved += 7;
    if (moved > 6) moved -= 7;
    record.m_nDayOfWeekMask |= 1 << moved;
    // A weekday that crosses the week's edge moves the week of the
    // month with it; the week stays within 1 (first) and 5 (last).
    if (type == RECUR_MONTHLY_POSITION) {
        if (day + shift.days < 0 && record.m_nInstance > 1) record.m_nInstance -= 1;
        if (day + shift.days > 6 && record.m_nInstance < kLastWeek) record.m_nInstance += 1;
    }
}

}  // namespace

void ParseRRuleForModel(const CString& value, CCalendarItem& record, const DateTimeValue& shiftedStart) {
    record.m_dtPatternEnd = DateTimeValue(kNoDateValue);
    record.m_bIsRecurring = 1;
    CString first;
    CStringArray tokens;
    SplitTokens(value, first, tokens);
    std::int32_t interval = 0;
    const std::int32_t type = FrequencyForModel(first, interval);
    record.m_nRecurrenceType = type;
    if (type == RECUR_NONE) {
        record.m_bIsRecurring = 0;
        return;
    }
    if (HoldsNoRule(type, tokens)) {
        ClearRule(record);
        return;
    }
    record.m_nInterval = interval;

    const int days = DayShiftOf(record.m_dtStart, shiftedStart);
    const StartShift shift{days, days != 0 && MonthKey(shiftedStart) > MonthKey(record.m_dtStart),
                           days != 0 && MonthKey(shiftedStart) < MonthKey(record.m_dtStart)};
    for (int i = 0; i < tokens.GetSize(); ++i) {
        const CString& token = tokens.ElementAt(i);
        if (ReadCount(token, record)) continue;
        if (IsDateTimeToken(token)) {
            record.m_dtPatternEnd = ParseDateTimeForModel(token);
            continue;
        }
        if (ReadDateOnlyEnd(token, record.m_dtStart, record.m_dtPatternEnd)) continue;
        switch (type) {
        case RECUR_WEEKLY:
        case RECUR_MONTHLY_POSITION:
            ReadWeekToken(token, type, shift, record);
            break;
        case RECUR_MONTHLY_DAY:
            if (int day = NumberInRange(token, 31)) record.m_nDayOfMonth = day;
            break;
        case RECUR_YEARLY_DAY:
        case RECUR_YEARLY_MONTH:
            if (int month = NumberInRange(token, 12)) record.m_nMonthOfYear = month;
            break;
        default:
            break;
        }
    }
}

int ParseRRuleForProfile(const CString& value, CCalendarItem& record, int fromUtc) {
    record.m_dtPatternEnd = DateTimeValue(kNoDateValue);
    CString first;
    CStringArray tokens;
    SplitTokens(value, first, tokens);
    std::int32_t interval = 0;
    const std::int32_t type = FrequencyForProfile(first, interval);
    record.m_nRecurrenceType = type;
    if (type == RECUR_NONE) {
        record.m_bIsRecurring = 0;
        return 0;
    }
    if (HoldsNoRule(type, tokens)) {
        ClearRule(record);
        return 0;
    }
    record.m_bIsRecurring = 1;
    record.m_nInterval = interval;
    for (int i = 0; i < tokens.GetSize(); ++i) {
        const CString& token = tokens.ElementAt(i);
        if (ReadCount(token, record)) continue;
        if (IsDateTimeToken(token)) {
            record.m_dtPatternEnd = ParseDateTimeForProfile(token, fromUtc);
            continue;
        }
        if (ReadDateOnlyEnd(token, record.m_dtStart, record.m_dtPatternEnd)) continue;
        if (type == RECUR_MONTHLY_POSITION) {
            if (int d = PositionDigit(token, '+')) {
                record.m_nInstance = d;
                continue;
            }
            if (PositionDigit(token, '-')) {
                record.m_nInstance = kLastWeek;
                continue;
            }
        }
        if (type == RECUR_WEEKLY || type == RECUR_MONTHLY_POSITION) {
            const int day = WeekdayIndexOf(token);
            if (day >= 0) record.m_nDayOfWeekMask |= 1 << day;
            continue;
        }
        if (type == RECUR_MONTHLY_DAY)
            if (int day = NumberInRange(token, 31)) record.m_nDayOfMonth = day;
        if (type == RECUR_YEARLY_DAY)
            if (int month = NumberInRange(token, 12)) record.m_nMonthOfYear = month;
    }
    return 1;
}

void ParseAlarmForModel(const CStringArray& components, CVCalItem& item) {
    ParseAlarmForModel(components.GetAt(0), components.GetAt(1), item);
}

void ParseAlarmForModel(const CString& runTimeText, const CString& duration, CVCalItem& item) {
    const std::int32_t category = item.m_nCategory;
    const bool isTask = category == CATEGORY_TASK;
    const bool isEvent = category == CATEGORY_NONE || category == CATEGORY_APPOINTMENT ||
                         category == CATEGORY_ANNIVERSARY ||
                         (category >= CATEGORY_HOLIDAY && category <= CATEGORY_X_ANNIVERSARY) ||
                         category == CATEGORY_IMPORTANT || category == CATEGORY_PRIVATE;
    if (!isTask && !isEvent) return;
    const DateTimeValue runTime = ParseDateTimeForModel(runTimeText);
    if (isTask) {
        // An unreadable run time is no reminder: storing it would give the
        // task a reminder at no real time.
        if (!runTime.IsValid()) return;
        item.m_task.m_bReminderSet = 1;
        item.m_task.m_dtReminder = runTime;
        return;
    }
    CCalendarItem& event = item.m_calendar;
    if (!duration.IsEmpty()) {
        // A lead time in no unit of the record ("-PT30S") is no reminder the
        // record can hold: the event is read without it.
        std::int32_t unit = 0, lead = 0;
        ReadExactDuration(duration, unit, lead);
        if (unit == 0) return;
        event.m_bReminderSet = 1;
        event.m_nReminderUnit = unit;
        event.m_nReminderLead = lead;
        return;
    }
    if (event.m_dtStart.m_dt == kNoDateValue) {
        event.m_bReminderSet = 1;
        event.m_nReminderUnit = 1;
        return;
    }
    // Without a duration the lead time is the distance from the run time to
    // the start; with no readable run time there is none.
    if (!runTime.IsValid() || !event.m_dtStart.IsValid()) return;
    event.m_bReminderSet = 1;
    event.m_nReminderUnit = 1;
    event.m_nReminderLead = ClampToInt32((event.m_dtStart - runTime).GetTotalMinutes());
}

int ParseAlarmForProfile(const CString& runTime, const CString& duration, const DateTimeValue& start, int fromUtc,
                         CReminderValue& reminder) {
    reminder.m_dtRunTime = ParseDateTimeForProfile(runTime, fromUtc);
    if (duration.IsEmpty()) {
        if (start.m_dt == kNoDateValue) return 0;
        if (!reminder.m_dtRunTime.IsValid() || !start.IsValid()) return 0;
        reminder.m_nUnit = 1;
        reminder.m_nLead = ClampToInt32((start - reminder.m_dtRunTime).GetTotalMinutes());
        return 1;
    }
    ReadExactDuration(duration, reminder.m_nUnit, reminder.m_nLead);
    return reminder.m_nUnit == 0 ? 0 : 1;
}
