#include "datetime/DateTimeForms.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include "datetime/TimeZone.h"
#include "models/ConfigA.h"
#include "platform/Time.h"

namespace {

constexpr const char* kUtcForm = "%04d%02d%02dT%02d%02d%02dZ";
constexpr const char* kLocalForm = "%04d%02d%02dT%02d%02d%02d";

// "00" to "99": two digits per lookup instead of a division per digit.
constexpr struct DigitPairs {
    constexpr DigitPairs() {
        for (int i = 0; i < 100; ++i) {
            text[2 * i] = char('0' + i / 10);
            text[2 * i + 1] = char('0' + i % 10);
        }
    }
    char text[200] = {};
} kDigitPairs;

// A value of 0 to 99 as two digits.
void PutTwoDigits(char* out, int value) {
    out[0] = kDigitPairs.text[2 * value];
    out[1] = kDigitPairs.text[2 * value + 1];
}

// The two forms above appended to `out`, written digit by digit when every
// field fits its width as printf would write it; any other value (an
// invalid one gives fields of -1) takes printf itself.
void AppendFields(std::string& out, const DateTimeValue& v, const char* format) {
    // One conversion for the six fields; a value without fields gives -1 in
    // each, as its getters do.
    SYSTEMTIME st{};
    const bool known = v.m_status == DateTimeValue::valid && VariantTimeToSystemTime(v.m_dt, &st) != 0;
    int fields[6] = {-1, -1, -1, -1, -1, -1};
    if (known) {
        fields[0] = st.wYear;
        fields[1] = st.wMonth;
        fields[2] = st.wDay;
        fields[3] = st.wHour;
        fields[4] = st.wMinute;
        fields[5] = st.wSecond;
    }
    bool plain = fields[0] >= 0 && fields[0] <= 9999;
    for (int i = 1; i < 6; ++i) plain = plain && fields[i] >= 0 && fields[i] <= 99;
    if (plain && (format == kUtcForm || format == kLocalForm)) {
        // Written in place at the end of `out`: a copy from a local array
        // would read back bytes the moment they are stored one by one.
        const size_t at = out.size();
        out.resize(at + (format == kUtcForm ? 16 : 15));
        char* text = &out[at];
        PutTwoDigits(text, fields[0] / 100);
        PutTwoDigits(text + 2, fields[0] % 100);
        PutTwoDigits(text + 4, fields[1]);
        PutTwoDigits(text + 6, fields[2]);
        text[8] = 'T';
        PutTwoDigits(text + 9, fields[3]);
        PutTwoDigits(text + 11, fields[4]);
        PutTwoDigits(text + 13, fields[5]);
        if (format == kUtcForm) text[15] = 'Z';
        return;
    }
    CString s;
    s.Format(format, fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]);
    out += s.str();
}

CString FormatFields(const DateTimeValue& v, const char* format) {
    CString result;
    AppendFields(result.str(), v, format);
    return result;
}

// One fixed column read like atoi: leading blanks, an optional sign, then
// digits up to the column's end; anything else gives 0. Columns past the end
// of the text are empty.
int ColumnValue(const CString& text, int first, int count) {
    const int len = text.GetLength();
    int i = first;
    const int stop = first + count < len ? first + count : len;
    while (i < stop && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < stop && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int v = 0;
    for (; i < stop && text[i] >= '0' && text[i] <= '9'; ++i) v = v * 10 + (text[i] - '0');
    return negative ? -v : v;
}

bool LastIsZ(const CString& text) { return !text.IsEmpty() && text[text.GetLength() - 1] == 'Z'; }

bool IsDigitAt(const std::string& s, size_t i) { return i < s.size() && s[i] >= '0' && s[i] <= '9'; }

// The numeric UTC offset that follows the seconds: "+HH", "+HHMM" or
// "+HH:MM" (or "-"), east of UTC in minutes. false when the text has none
// there, or anything after it, or an hour or minute no zone has.
bool ReadUtcOffset(const CString& text, int& minutes) {
    const std::string& s = text.str();
    constexpr size_t kAt = 15;  // just after "YYYYMMDDTHHMMSS"
    if (s.size() < kAt + 3 || (s[kAt] != '+' && s[kAt] != '-')) return false;
    if (!IsDigitAt(s, kAt + 1) || !IsDigitAt(s, kAt + 2)) return false;
    const int hours = (s[kAt + 1] - '0') * 10 + (s[kAt + 2] - '0');
    int mins = 0;
    size_t end = kAt + 3;
    if (end < s.size()) {
        if (s[end] == ':') ++end;
        if (!IsDigitAt(s, end) || !IsDigitAt(s, end + 1) || end + 2 != s.size()) return false;
        mins = (s[end] - '0') * 10 + (s[end + 1] - '0');
    }
    if (hours > 23 || mins > 59) return false;
    minutes = (s[kAt] == '-' ? -1 : 1) * (hours * 60 + mins);
    return true;
}

// The local value of a text whose fields are given at a numeric offset, or
// false (value untouched) when the text carries none.
bool ReadAtOffset(const CString& text, DateTimeValue& value) {
    int offset = 0;
    if (!ReadUtcOffset(text, offset)) return false;
    if (value.IsValid()) value = UtcToLocal(value - DateTimeSpan(offset / 1440.0));
    return true;
}

}  // namespace

void AppendDateTimeForModel(std::string& out, const DateTimeValue& value) {
    const CConfigA* model = GetCurrentModel();
    if (!model) return;
    if (CConfigA::IsUseUTCA(model->m_nPhoneModel, model->m_strModelName)) {
        AppendFields(out, LocalToUtc(value), kUtcForm);
        return;
    }
    switch (model->m_nPhoneModel) {
    case PHONE_FAMILY_0:
    case PHONE_FAMILY_1:
    case PHONE_FAMILY_4:
        AppendFields(out, value, kLocalForm);
        return;
    default:
        return;
    }
}

bool ModelWritesDates() {
    const CConfigA* model = GetCurrentModel();
    if (!model) return false;
    if (CConfigA::IsUseUTCA(model->m_nPhoneModel, model->m_strModelName)) return true;
    return model->m_nPhoneModel == PHONE_FAMILY_0 || model->m_nPhoneModel == PHONE_FAMILY_1 ||
           model->m_nPhoneModel == PHONE_FAMILY_4;
}

CString FormatDateTimeForModel(const DateTimeValue& value) {
    CString text;
    AppendDateTimeForModel(text.str(), value);
    return text;
}

CString FormatDateTimeForProfile(const DateTimeValue& value, int toUtc) {
    return FormatFields(toUtc ? LocalToUtc(value) : value, kUtcForm);
}

// The columns of "20080701T120000" when all fourteen are digits, the form
// nearly every phone sends: each column is then its number.
bool ReadDigitColumns(const CString& text, int fields[6]) {
    const std::string& s = text.str();
    if (s.size() < 15) return false;
    int digits[15];
    for (int i = 0; i < 15; ++i) {
        digits[i] = s[std::size_t(i)] - '0';
        if (i != 8 && (digits[i] < 0 || digits[i] > 9)) return false;
    }
    fields[0] = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
    fields[1] = digits[4] * 10 + digits[5];
    fields[2] = digits[6] * 10 + digits[7];
    fields[3] = digits[9] * 10 + digits[10];
    fields[4] = digits[11] * 10 + digits[12];
    fields[5] = digits[13] * 10 + digits[14];
    return true;
}

DateTimeValue ParseDateTimeColumns(const CString& text) {
    int fields[6];
    if (!ReadDigitColumns(text, fields)) {
        const int columns[6][2] = {{0, 4}, {4, 2}, {6, 2}, {9, 2}, {11, 2}, {13, 2}};
        for (int i = 0; i < 6; ++i) fields[i] = ColumnValue(text, columns[i][0], columns[i][1]);
    }
    DateTimeValue v;
    for (int f : fields) {
        if (f < 0) {  // "-1" in a column: no field takes it
            v.m_status = DateTimeValue::invalid;
            return v;
        }
    }
    // A phone's text naming a day the month does not have (February 30) is
    // not a date; rolling it into March would store a date nobody entered.
    v.SetDateTimeStrict(std::uint16_t(fields[0]), std::uint16_t(fields[1]), std::uint16_t(fields[2]),
                        std::uint16_t(fields[3]), std::uint16_t(fields[4]), std::uint16_t(fields[5]));
    return v;
}

DATE_READING DateReadingForModel() {
    DATE_READING reading;
    const CConfigA* model = GetCurrentModel();
    if (!model || !CConfigA::IsUseUTCA(model->m_nPhoneModel, model->m_strModelName)) return reading;
    reading.bUtc = true;
    // The capability-less model sends UTC without the "Z".
    reading.bUtcWithoutZ = model->m_nPhoneModel == PHONE_FAMILY_0 &&
                           IsInModelGroup(ModelGroup::CapabilityLessModels, model->m_strModelName);
    return reading;
}

DateTimeValue ParseDateTimeForModel(const CString& text, const DATE_READING& reading) {
    DateTimeValue v = ParseDateTimeColumns(text);
    if (ReadAtOffset(text, v)) return v;
    if (reading.bUtc && (LastIsZ(text) || reading.bUtcWithoutZ)) v = UtcToLocal(v);
    return v;
}

DateTimeValue ParseDateTimeForModel(const CString& text) { return ParseDateTimeForModel(text, DateReadingForModel()); }

DateTimeValue ParseDateTimeForProfile(const CString& text, int fromUtc) {
    DateTimeValue v = ParseDateTimeColumns(text);
    if (ReadAtOffset(text, v)) return v;
    if (fromUtc && LastIsZ(text)) v = UtcToLocal(v);
    return v;
}

CString FormatUtcOffset() {
    TIME_ZONE_INFORMATION tzi{};
    GetTimeZoneInformation(&tzi);
    const long b = tzi.Bias;
    const long a = b < 0 ? -b : b;
    CString s;
    s.Format(b < 0 ? "+%02ld:%02ld" : "-%02ld:%02ld", (a / 60) % 24, a % 60);
    return s;
}
