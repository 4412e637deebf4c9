// Helpers of the date-time tests: a fixed host zone, a current model with
// its predicates and groups, and a readable text of a date-time value.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>

#include "datetime/DateTimeValue.h"
#include "models/ConfigA.h"
#include "platform/Time.h"

namespace dttest {

// The host zones the tests use, as a Windows host reports them.
inline TIME_ZONE_INFORMATION BerlinZone() {  // UTC+01:00, last Sunday of March to last Sunday of October
    return platform::MakeZone(-60, -60, platform::ZoneRule(3, 5, 0, 2), platform::ZoneRule(10, 5, 0, 3));
}
inline TIME_ZONE_INFORMATION NewYorkZone() {  // UTC-05:00, second Sunday of March to first Sunday of November
    return platform::MakeZone(300, -60, platform::ZoneRule(3, 2, 0, 2), platform::ZoneRule(11, 1, 0, 2));
}
inline TIME_ZONE_INFORMATION SydneyZone() {  // UTC+10:00, first Sunday of October to first Sunday of April
    return platform::MakeZone(-600, -60, platform::ZoneRule(10, 1, 0, 2), platform::ZoneRule(4, 1, 0, 3));
}
inline TIME_ZONE_INFORMATION TokyoZone() {  // UTC+09:00, no daylight time
    return platform::MakeZone(-540, 0, platform::ZoneRule(0, 0, 0, 0), platform::ZoneRule(0, 0, 0, 0));
}
inline TIME_ZONE_INFORMATION UtcZone() {
    return platform::MakeZone(0, 0, platform::ZoneRule(0, 0, 0, 0), platform::ZoneRule(0, 0, 0, 0));
}

// Fixes the host zone for a scope; the system zone (TZ=UTC in tests) after.
class ScopedZone {
public:
    explicit ScopedZone(const TIME_ZONE_INFORMATION& tzi) { platform::SetFixedZone(tzi); }
    ~ScopedZone() { platform::UseSystemZone(); }
    ScopedZone(const ScopedZone&) = delete;
    ScopedZone& operator=(const ScopedZone&) = delete;
};

// Selects a tzdata zone for a scope, then returns to UTC.
class ScopedSystemZone {
public:
    explicit ScopedSystemZone(const char* name) { m_ok = platform::SetSystemZoneName(name); }
    ~ScopedSystemZone() { platform::SetSystemZoneName("UTC"); }
    ScopedSystemZone(const ScopedSystemZone&) = delete;
    ScopedSystemZone& operator=(const ScopedSystemZone&) = delete;
    bool Ok() const { return m_ok; }

private:
    bool m_ok = false;
};

// The model names the tests configure.
constexpr const char* kUtcModel = "Utc-Model";
constexpr const char* kLocalModel = "Local-Model";
constexpr const char* kFullApplyModel = "FullApply-Model";
constexpr const char* kUtcFullApplyModel = "UtcFullApply-Model";
constexpr const char* kW1Model = "W1-Model";
constexpr const char* kCountModel = "Count-Model";
constexpr const char* kDAlarmModel = "DAlarm-Model";
constexpr const char* kCapabilityLessModel = "CapabilityLess-Model";

// A configuration holding every test model in its predicates and groups,
// and a current model of the given family and name, for a scope.
class ScopedModel {
public:
    ScopedModel(PHONE_MODEL_ family, const char* name) : m_config(family, name) {
        auto config = std::make_shared<ModelConfiguration>();
        auto predicate = [&](ModelPredicate p, std::initializer_list<const char*> names) {
            for (const char* n : names) config->predicates[size_t(p)].insert(n);
        };
        auto group = [&](ModelGroup g, std::initializer_list<const char*> names) {
            for (const char* n : names) config->groups[size_t(g)].insert(n);
        };
        predicate(ModelPredicate::IsUseUTCA, {kUtcModel, kUtcFullApplyModel, kCapabilityLessModel, kDAlarmModel});
        predicate(ModelPredicate::ISRRuleEnc_FullApply, {kFullApplyModel, kUtcFullApplyModel, kCountModel});
        group(ModelGroup::WeekdayW1Models, {kW1Model});
        group(ModelGroup::ClassAndCountModels, {kCountModel});
        group(ModelGroup::TaskDAlarmModels, {kDAlarmModel});
        group(ModelGroup::CapabilityLessModels, {kCapabilityLessModel});
        SetModelConfiguration(config);
        SetCurrentModel(&m_config);
    }
    ~ScopedModel() {
        SetCurrentModel(nullptr);
        SetModelConfiguration(std::make_shared<ModelConfiguration>());
    }
    ScopedModel(const ScopedModel&) = delete;
    ScopedModel& operator=(const ScopedModel&) = delete;

private:
    CConfigA m_config;
};

inline DateTimeValue Date(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    DateTimeValue v;
    v.SetDateTime(std::uint16_t(y), std::uint16_t(mo), std::uint16_t(d), std::uint16_t(h), std::uint16_t(mi),
                  std::uint16_t(s));
    return v;
}

// "2008-07-01 12:00:00", or "invalid" / "null" for a value that is not valid.
inline std::string Text(const DateTimeValue& v) {
    if (v.m_status == DateTimeValue::invalid) return "invalid";
    if (v.m_status == DateTimeValue::null) return "null";
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", int(v.GetYear()), int(v.GetMonth()),
                  int(v.GetDay()), int(v.GetHour()), int(v.GetMinute()), int(v.GetSecond()));
    return buf;
}

}  // namespace dttest
