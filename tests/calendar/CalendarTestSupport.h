// Helpers of the calendar tests: a phone model with its group memberships
// and predicates, a fixed host zone and clock, a vCalendar capability built
// from a short description, record dates, and the text expected from a list
// of property lines. Every scope puts back what was there before.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "capability/ContentsCap.h"
#include "models/ConfigA.h"
#include "records/ItemRecords.h"
#include "platform/Time.h"

namespace caltest {

// The phone of one test: the family and the model name "M" in the given
// groups and predicates.
struct Phone {
    Phone(PHONE_MODEL_ f, std::vector<ModelGroup> g = {}, std::vector<ModelPredicate> p = {})
        : family(f), groups(std::move(g)), predicates(std::move(p)) {}
    PHONE_MODEL_ family = PHONE_FAMILY_2;
    std::vector<ModelGroup> groups;
    std::vector<ModelPredicate> predicates;
};

class PhoneScope {
public:
    explicit PhoneScope(const Phone& phone)
        : m_previousConfig(std::make_shared<ModelConfiguration>(GetModelConfiguration())),
          m_previousModel(GetCurrentModel()),
          m_model(phone.family, "M")
    {
        auto config = std::make_shared<ModelConfiguration>();
        for (ModelGroup g : phone.groups) config->groups[size_t(g)].insert("M");
        for (ModelPredicate p : phone.predicates) config->predicates[size_t(p)].insert("M");
        SetModelConfiguration(config);
        SetCurrentModel(&m_model);
    }
    ~PhoneScope()
    {
        SetCurrentModel(m_previousModel);
        SetModelConfiguration(m_previousConfig);
    }
    PhoneScope(const PhoneScope&) = delete;
    PhoneScope& operator=(const PhoneScope&) = delete;

    CConfigA& Model() { return m_model; }

private:
    std::shared_ptr<const ModelConfiguration> m_previousConfig;
    CConfigA* m_previousModel;
    CConfigA m_model;
};

// Host zones of the tests.
inline TIME_ZONE_INFORMATION UtcZone() { return platform::MakeZone(0, 0, SYSTEMTIME{}, SYSTEMTIME{}); }
// UTC+09:00 without daylight saving.
inline TIME_ZONE_INFORMATION TokyoZone() { return platform::MakeZone(-540, 0, SYSTEMTIME{}, SYSTEMTIME{}); }
// UTC+01:00, daylight saving from the last Sunday of March 02:00 to the last
// Sunday of October 03:00.
inline TIME_ZONE_INFORMATION BerlinZone()
{
    return platform::MakeZone(-60, -60, platform::ZoneRule(3, 5, 0, 2), platform::ZoneRule(10, 5, 0, 3));
}
// UTC-05:00, daylight saving from the second Sunday of March 02:00 to the
// first Sunday of November 02:00.
inline TIME_ZONE_INFORMATION NewYorkZone()
{
    return platform::MakeZone(300, -60, platform::ZoneRule(3, 2, 0, 2), platform::ZoneRule(11, 1, 0, 2));
}
// A zone of a whole-hour offset without daylight saving (east positive).
inline TIME_ZONE_INFORMATION OffsetZone(int hoursEast)
{
    return platform::MakeZone(-60 * hoursEast, 0, SYSTEMTIME{}, SYSTEMTIME{});
}

class ZoneScope {
public:
    explicit ZoneScope(const TIME_ZONE_INFORMATION& tzi) { platform::SetFixedZone(tzi); }
    ~ZoneScope() { platform::UseSystemZone(); }
    ZoneScope(const ZoneScope&) = delete;
    ZoneScope& operator=(const ZoneScope&) = delete;
};

// Fixes "now" at a UTC instant.
class NowScope {
public:
    NowScope(int y, int mo, int d, int h, int mi, int s)
    {
        platform::SetFixedNow(platform::DaysFromCivil(y, unsigned(mo), unsigned(d)) * 86400 + h * 3600 + mi * 60 + s);
    }
    ~NowScope() { platform::UseSystemClock(); }
    NowScope(const NowScope&) = delete;
    NowScope& operator=(const NowScope&) = delete;
};

inline DateTimeValue Dt(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    DateTimeValue v;
    v.SetDateTime(std::uint16_t(y), std::uint16_t(mo), std::uint16_t(d), std::uint16_t(h), std::uint16_t(mi),
                  std::uint16_t(s));
    return v;
}

inline std::string Fields(const DateTimeValue& v)
{
    if (v.GetValue() == kNoDateValue && v.IsValid()) return "none";
    if (!v.IsValid()) return "invalid";
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", v.GetYear(), v.GetMonth(), v.GetDay(),
                  v.GetHour(), v.GetMinute(), v.GetSecond());
    return text;
}

// A declared parameter: bare, or with values.
struct Param {
    Param(const char* n, std::vector<std::string> v = {}) : name(n), values(std::move(v)) {}
    std::string name;
    std::vector<std::string> values;
};

// A declared property; size > 0 sets m_nSize and m_bSizeSet.
struct Prop {
    Prop(const char* n, UINT s = 0, std::vector<Param> p = {}) : name(n), size(s), params(std::move(p)) {}
    std::string name;
    UINT size = 0;
    std::vector<Param> params;
};

using Cap = std::vector<Prop>;

inline CContentsCap* BuildCap(const Cap& cap)
{
    auto* result = new CContentsCap;
    result->m_strContentType = "text/x-vcalendar";
    for (const Prop& p : cap) {
        auto* prop = new CContentsProperty;
        prop->m_strName = p.name.c_str();
        if (p.size > 0) {
            prop->m_nSize = p.size;
            prop->m_bSizeSet = 1;
        }
        for (const Param& q : p.params) {
            auto* param = new CContentsParam;
            param->m_strName = q.name.c_str();
            for (const auto& v : q.values) param->m_arrValEnum.Add(v.c_str());
            prop->m_listParam.AddTail(param);
        }
        result->m_listProperty.AddTail(prop);
    }
    return result;
}

// Every vCalendar property the writers can write, bare.
inline Cap FullCap()
{
    Cap cap;
    for (const char* name : {"CATEGORIES", "DTSTART", "DTEND", "DESCRIPTION", "DALARM", "AALARM", "PRIORITY", "DUE",
                             "SUMMARY", "LOCATION", "RRULE", "STATUS", "CLASS", "COMPLETED", "TRANSP"})
        cap.push_back({name});
    return cap;
}

// The writer's object around these property lines (each without CR LF).
inline std::string VCal(const std::vector<std::string>& lines)
{
    std::string text = "BEGIN:VCALENDAR\r\nPROGID:TESSALY SYNCML BRANTIS\r\nVERSION:1.0\r\n";
    for (const auto& line : lines) text += line + "\r\n";
    return text + "END:VCALENDAR\r\n";
}

// The UTF-8 text of `count` copies of `unit`.
inline std::string Repeat(const std::string& unit, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) text += unit;
    return text;
}

}  // namespace caltest
