// Helpers of the contact writer tests: a phone model with its group
// memberships (installed for the scope of a test and restored afterwards), a
// capability built from a short description, and the vCard text expected
// from a list of property lines.
#pragma once

#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "capability/ContentsCap.h"
#include "models/ConfigA.h"
#include "platform/Time.h"
#include "records/ItemRecords.h"
#include "support/PhoneScope.h"
#include "vobject/VCardParser.h"

namespace writertest {

// The phone of one test and its scope, which puts back what was there.
using testsupport::Phone;
using testsupport::PhoneScope;

// A declared parameter: bare (no values) or with values; size when > 0.
struct Param {
    Param(std::string n, std::vector<std::string> v = {}, UINT s = 0)
        : name(std::move(n)), values(std::move(v)), size(s) {}
    std::string name;
    std::vector<std::string> values;
    UINT size = 0;
};

// A declared property.
struct Prop {
    Prop(std::string n, std::vector<Param> p = {}, UINT s = 0, std::string type = "", std::vector<std::string> e = {})
        : name(std::move(n)), params(std::move(p)), size(s), dataType(std::move(type)), valEnum(std::move(e)) {}
    std::string name;
    std::vector<Param> params;
    UINT size = 0;  // > 0: m_nSize with m_bSizeSet
    std::string dataType;
    std::vector<std::string> valEnum;
};

using Cap = std::vector<Prop>;

inline CContentsCap* BuildCap(const Cap& cap) {
    auto* result = new CContentsCap;
    result->m_strContentType = "text/x-vcard";
    for (const Prop& p : cap) {
        auto* prop = new CContentsProperty;
        prop->m_strName = p.name.c_str();
        prop->m_strDataType = p.dataType.c_str();
        for (const auto& v : p.valEnum) prop->m_arrValEnum.Add(v.c_str());
        if (p.size > 0) {
            prop->m_nSize = p.size;
            prop->m_bSizeSet = 1;
        }
        for (const Param& q : p.params) {
            auto* param = new CContentsParam;
            param->m_strName = q.name.c_str();
            for (const auto& v : q.values) param->m_arrValEnum.Add(v.c_str());
            if (q.size > 0) {
                param->m_nSize = q.size;
                param->m_bSizeSet = 1;
            }
            prop->m_listParam.AddTail(param);
        }
        result->m_listProperty.AddTail(prop);
    }
    return result;
}

// The vCard text of these property lines, in the writer's frame.
inline std::string Card(std::initializer_list<const char*> lines) {
    std::string text = "BEGIN:VCARD\r\nVERSION:2.1\r\n";
    for (const char* line : lines) text += std::string(line) + "\r\n";
    return text + "END:VCARD\r\n";
}

inline std::string Card(const std::vector<std::string>& lines) {
    std::string text = "BEGIN:VCARD\r\nVERSION:2.1\r\n";
    for (const auto& line : lines) text += line + "\r\n";
    return text + "END:VCARD\r\n";
}

enum class Writer { Model, HSP };

struct Result {
    int rc = -1;
    std::string text;
};

// Writes the record for the phone with a capability built from `cap`.
inline Result Write(const Phone& phone, const Cap& cap, CContactItem& item, Writer writer = Writer::Model) {
    PhoneScope scope(phone);
    CVCardParser parser;
    parser.SetCapability(BuildCap(cap));
    CString out;
    Result r;
    r.rc = writer == Writer::HSP ? parser.ContactToVCard_HSP(&item, out) : parser.ContactToVCard(&item, out);
    r.text = out.str();
    return r;
}

// An OLE date of a calendar day at midnight.
inline double OleDate(int year, int month, int day) {
    SYSTEMTIME st{};
    st.wYear = WORD(year);
    st.wMonth = WORD(month);
    st.wDay = WORD(day);
    double value = 0;
    SystemTimeToVariantTime(&st, &value);
    return value;
}

// Every property a writer asks for, with bare parameters and the TYPE=
// forms, no sizes and no encoding or charset of its own.
inline Cap FullCap() {
    return {
        {"N"},
        {"SOUND"},
        {"FN"},
        {"TEL",
         {{"TYPE", {"HOME", "WORK", "CELL"}}, {"HOME"}, {"WORK"}, {"CELL"}, {"VOICE"}, {"FAX"}, {"PREF"}},
         0,
         "",
         {"HOME"}},
        {"EMAIL", {{"HOME"}, {"WORK"}, {"INTERNET"}, {"PREF"}, {"CELL"}}},
        {"URL", {{"HOME"}, {"WORK"}}},
        {"ORG"},
        {"TITLE"},
        {"NICKNAME"},
        {"ADR", {{"HOME"}, {"WORK"}}},
        {"BDAY"},
        {"NOTE"},
        {"X-KORVEL-MESSENGER"},
    };
}

// One row of a writer table: the phone, its capability, the record's
// fields and the exact property lines expected between VERSION and END.
struct Case {
    const char* name;
    Phone phone;
    Cap cap;
    std::function<void(CContactItem&)> fill;
    std::vector<std::string> lines;
    Writer writer = Writer::Model;
};

inline void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
inline std::string CaseName(const testing::TestParamInfo<Case>& info) { return info.param.name; }

inline void ExpectCase(const Case& c) {
    CContactItem item;
    if (c.fill) c.fill(item);
    const Result r = Write(c.phone, c.cap, item, c.writer);
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.text, Card(c.lines));
}

inline std::string Repeat(char ch, int n) { return std::string(size_t(n), ch); }

}  // namespace writertest
