#include "datetime/DateTimeForms.h"

#include <cctype>
#include <cstdlib>

#include "datetime/TimeZone.h"
#include "manager/ConfigA.h"
#include "platform/Time.h"

namespace {

CString FormatFields(const DateTimeValue& v, const char* format) {
    CString s;
    s.Format(format, int(v.GetYear()), int(v.GetMonth()), int(v.GetDay()), int(v.GetHour()), int(v.GetMinute()),
             int(v.GetSecond()));
    return s;
}

constexpr const char* kUtcForm = "%04d%02d%02dT%02d%02d%02dZ";
constexpr const char* kLocalForm = "%04d%02d%02dT%02d%02d%02d";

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

}  // namespace

CString FormatDateTimeForModel(const DateTimeValue& value) {
    const CConfigA* model = GetCurrentModel();
    if (!model) return CString();
    if (CConfigA::IsUseUTCA(model->m_nPhoneModel, model->m_strModelName))
        return FormatFields(LocalToUtc(value), kUtcForm);
    switch (model->m_nPhoneModel) {
    case PHONE_FAMILY_0:
    case PHONE_FAMILY_1:
    case PHONE_FAMILY_4:
        return FormatFields(value, kLocalForm);
    default:
        return CString();
    }
}

CString FormatDateTimeForProfile(const DateTimeValue& value, int toUtc) {
    return FormatFields(toUtc ? LocalToUtc(value) : value, kUtcForm);
}

DateTimeValue ParseDateTimeColumns(const CString& text) {
    const int fields[6] = {ColumnValue(text, 0, 4),  ColumnValue(text, 4, 2),  ColumnValue(text, 6, 2),
                           ColumnValue(text, 9, 2),  ColumnValue(text, 11, 2), ColumnValue(text, 13, 2)};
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

DateTimeValue ParseDateTimeForModel(const CString& text) {
    DateTimeValue v = ParseDateTimeColumns(text);
    const CConfigA* model = GetCurrentModel();
    if (!model || !CConfigA::IsUseUTCA(model->m_nPhoneModel, model->m_strModelName)) return v;
    // The capability-less model sends UTC without the "Z".
    if (LastIsZ(text) ||
        (model->m_nPhoneModel == PHONE_FAMILY_0 &&
         IsInModelGroup(ModelGroup::CapabilityLessModels, model->m_strModelName)))
        v = UtcToLocal(v);
    return v;
}

DateTimeValue ParseDateTimeForProfile(const CString& text, int fromUtc) {
    DateTimeValue v = ParseDateTimeColumns(text);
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
