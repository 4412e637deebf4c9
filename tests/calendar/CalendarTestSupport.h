// Helpers of the calendar tests: a vCalendar capability built from a short
// description, record dates, and the text expected from a list of property
// lines; the phone, zone and clock scopes of tests/support.
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "capability/ContentsCap.h"
#include "models/ConfigA.h"
#include "platform/Time.h"
#include "records/ItemRecords.h"
#include "support/DateTimes.h"
#include "support/PhoneScope.h"
#include "support/Zones.h"

namespace caltest {

// The phone, its scope, the named zones and the zone and clock scopes are
// the shared ones.
using testsupport::BerlinZone;
using testsupport::Dt;
using testsupport::NewYorkZone;
using testsupport::NowScope;
using testsupport::OffsetZone;
using testsupport::Phone;
using testsupport::PhoneScope;
using testsupport::TokyoZone;
using testsupport::UtcZone;
using testsupport::ZoneScope;

inline std::string Fields(const DateTimeValue& v) {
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

inline CContentsCap* BuildCap(const Cap& cap) {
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
inline Cap FullCap() {
    Cap cap;
    for (const char* name : {"CATEGORIES", "DTSTART", "DTEND", "DESCRIPTION", "DALARM", "AALARM", "PRIORITY", "DUE",
                             "SUMMARY", "LOCATION", "RRULE", "STATUS", "CLASS", "COMPLETED", "TRANSP"})
        cap.push_back({name});
    return cap;
}

// The writer's object around these property lines (each without CR LF).
inline std::string VCal(const std::vector<std::string>& lines) {
    std::string text = "BEGIN:VCALENDAR\r\nPROGID:TESSALY SYNCML BRANTIS\r\nVERSION:1.0\r\n";
    for (const auto& line : lines) text += line + "\r\n";
    return text + "END:VCALENDAR\r\n";
}

// The UTF-8 text of `count` copies of `unit`.
inline std::string Repeat(const std::string& unit, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += unit;
    return text;
}

}  // namespace caltest
