// Helpers of the date-time tests: the models the date forms depend on, a
// scope that makes one of them current, and a readable text of a date-time
// value; zones and dates of tests/support.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>

#include "platform/DateTimeValue.h"
#include "models/ConfigA.h"
#include "platform/Time.h"
#include "support/DateTimes.h"
#include "support/PhoneScope.h"
#include "support/Zones.h"

namespace dttest {

using testsupport::BerlinZone;
using testsupport::Dt;
using testsupport::NewYorkZone;
using testsupport::SydneyZone;
using testsupport::SystemZoneScope;
using testsupport::TokyoZone;
using testsupport::UtcZone;
using testsupport::ZoneScope;

// The model names the tests configure.
constexpr const char* kUtcModel = "Utc-Model";
constexpr const char* kLocalModel = "Local-Model";
constexpr const char* kFullApplyModel = "FullApply-Model";
constexpr const char* kUtcFullApplyModel = "UtcFullApply-Model";
constexpr const char* kW1Model = "W1-Model";
constexpr const char* kCountModel = "Count-Model";
constexpr const char* kDAlarmModel = "DAlarm-Model";
constexpr const char* kCapabilityLessModel = "CapabilityLess-Model";

// A configuration holding every test model in its predicates and groups.
inline std::shared_ptr<const ModelConfiguration> DateTimeModels() {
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
    return config;
}

// That configuration and a current model of the given family and name;
// puts back what was there.
class ModelScope : public testsupport::PhoneScope {
public:
    ModelScope(PHONE_MODEL_ family, const char* name)
        : PhoneScope(testsupport::Phone(family, {}, {}, 0, name), DateTimeModels()) {}
};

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
