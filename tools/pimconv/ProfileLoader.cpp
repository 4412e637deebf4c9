/*
 * Turns the JSON text of a device profile into a CDeviceProfile, or into a one-line error with the
 * caller's object untouched. The text is parsed first, while a callback watches for repeated keys
 * and deep nesting. ReadProfile then walks the tree, passing nested sections to their own readers
 * together with the JSON path reached so far. A reader that meets a wrong value throws through
 * Fail, and ParseDeviceProfileJson catches that and joins file name, path and reason. Reading goes
 * into a local profile, and only a complete one is moved to the caller.
 */
#include "pimconv/ProfileLoader.h"

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "pimconv/InputFile.h"
#include "pimconv/JsonPath.h"

namespace pimconv {
namespace {

using nlohmann::json;

// Thrown inside the reader and turned into the one-line error at the top.
struct ProfileError {
    std::string path;
    std::string what;
};

// The thrown type derives from nothing, so a handler for std::exception lets it pass; it has to be
// caught by its own name, as ParseDeviceProfileJson does.
[[noreturn]] void Fail(const std::string& path, const std::string& what) { throw ProfileError{path, what}; }

const json& ExpectObject(const json& value, const std::string& path) {
    if (!value.is_object()) Fail(path, "expected an object");
    return value;
}

// Requires lo at or below zero and hi at or above it: the unsigned branch compares with hi alone,
// and hi is cast to unsigned there. A number such as 5.0 is stored as a float and is refused, even
// though its value is whole.
std::int64_t ReadInteger(const json& value, const std::string& path, std::int64_t lo, std::int64_t hi,
                         const char* kind) {
    if (!value.is_number_integer()) Fail(path, "expected an integer");
    bool inRange;
    std::int64_t n = 0;
    if (value.is_number_unsigned()) {
        // A value above the signed 64-bit maximum would turn negative if read as signed, so it is
        // compared before the cast. With hi at 32767, 40000 fails here; -1 for a flag takes the
        // other branch and fails against lo 0.
        const std::uint64_t u = value.get<std::uint64_t>();
        inRange = u <= std::uint64_t(hi);
        n = inRange ? std::int64_t(u) : 0;
    } else {
        n = value.get<std::int64_t>();
        inRange = n >= lo && n <= hi;
    }
    if (!inRange)
        Fail(path,
             std::string("out of range (") + kind + ", " + std::to_string(lo) + " to " + std::to_string(hi) + ")");
    return n;
}

std::int16_t ReadInt16(const json& value, const std::string& path) {
    return std::int16_t(ReadInteger(value, path, std::numeric_limits<std::int16_t>::min(),
                                    std::numeric_limits<std::int16_t>::max(), "signed 16-bit"));
}

std::int32_t ReadInt32(const json& value, const std::string& path) {
    return std::int32_t(ReadInteger(value, path, std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::max(), "signed 32-bit"));
}

std::int32_t ReadEncoding(const json& value, const std::string& path) {
    return std::int32_t(ReadInteger(value, path, 0, 3, "encoding"));
}

std::int32_t ReadCharset(const json& value, const std::string& path) {
    return std::int32_t(ReadInteger(value, path, 0, 2, "charset"));
}

// JSON true and false are not integers to the library, so a flag has to be written as 0 or 1.
std::int32_t ReadFlag(const json& value, const std::string& path) {
    if (!value.is_number_integer()) Fail(path, "expected an integer");
    return std::int32_t(ReadInteger(value, path, 0, 1, "flag"));
}

CString ReadString(const json& value, const std::string& path) {
    if (!value.is_string()) Fail(path, "expected a string");
    return CString(value.get<std::string>());
}

// TABLE: at most 7 pairs [code, name]; the entries not given stay (0, "").
void ReadTable(const json& value, const std::string& path, DEV_PROPERTY_TABLE& table) {
    if (!value.is_array()) Fail(path, "expected an array of [code, name] pairs");
    // Must come before the loop, which uses the position in the JSON array directly as index into
    // the fixed table.
    if (value.size() > size_t(kDevPropertyTableSize))
        Fail(path, "too many entries (" + std::to_string(value.size()) + ", at most " +
                       std::to_string(kDevPropertyTableSize) + ")");
    table = DEV_PROPERTY_TABLE();
    for (size_t i = 0; i < value.size(); ++i) {
        const json& pair = value[i];
        const std::string where = JsonChild(path, i);
        if (!pair.is_array() || pair.size() != 2) Fail(where, "expected a [code, name] pair");
        table.m_entries[i].m_nCode = ReadInt32(pair[0], JsonChild(where, size_t(0)));
        table.m_entries[i].m_strName = ReadString(pair[1], JsonChild(where, size_t(1)));
    }
}

// A key that is absent leaves its member as the caller's object had it; an empty object is
// therefore valid and changes nothing.
void ReadLine(const json& value, const std::string& path, DEV_LINE_ENTRY& line) {
    for (const auto& [key, member] : ExpectObject(value, path).items()) {
        const std::string where = JsonChild(path, key);
        if (key == "size")
            line.m_nSize = ReadInt32(member, where);
        else if (key == "name")
            line.m_strName = ReadString(member, where);
        else if (key == "param1")
            line.m_strParam1 = ReadString(member, where);
        else if (key == "param2")
            line.m_strParam2 = ReadString(member, where);
        else if (key == "valueKind")
            line.m_strValueKind = ReadString(member, where);
        else if (key == "encoding")
            line.m_nEncoding = ReadEncoding(member, where);
        else if (key == "charset")
            line.m_nCharset = ReadCharset(member, where);
        else
            Fail(where, "unknown key");
    }
}

void ReadField(const json& value, const std::string& path, DEV_FIELD_DESCRIPTOR& field) {
    for (const auto& [key, member] : ExpectObject(value, path).items()) {
        const std::string where = JsonChild(path, key);
        if (key == "name")
            field.m_strName = ReadString(member, where);
        else if (key == "group")
            field.m_strGroup = ReadString(member, where);
        else if (key == "param1")
            field.m_strParam1 = ReadString(member, where);
        else if (key == "param2")
            field.m_strParam2 = ReadString(member, where);
        else if (key == "dataType")
            field.m_strDataType = ReadString(member, where);
        else if (key == "capacity")
            field.m_nCapacity = ReadInt32(member, where);
        else if (key == "encoding")
            field.m_nEncoding = ReadEncoding(member, where);
        else if (key == "charset")
            field.m_nCharset = ReadCharset(member, where);
        else
            Fail(where, "unknown key");
    }
}

// Reads an object whose keys name entries of an array of lines (by the
// line's vCalendar property name).
template <int N, class KEY>
void ReadLines(const json& value, const std::string& path, DEV_LINE_ENTRY (&lines)[N], const char* (*keyOf)(KEY)) {
    // The array length N is deduced, so that calendar and task lines share this code; keyOf has to
    // give a name for each index from 0 to N - 1.
    for (const auto& [key, member] : ExpectObject(value, path).items()) {
        int index = -1;
        for (int i = 0; i < N; ++i)
            if (key == keyOf(KEY(i))) index = i;
        if (index < 0) Fail(JsonChild(path, key), "unknown property");
        ReadLine(member, JsonChild(path, key), lines[index]);
    }
}

// JSON role names of the contact field descriptors, in DEV_CONTACT_FIELD order.
const char* const kFieldRoles[DEV_FIELD_COUNT] = {
    "email1",    "email2",   "email3",   "otherPhone",  "mobilePhone", "workMobile",  "homePhone",
    "workPhone", "fax",      "fullName", "homeFax",     "name",        "workWebPage", "homeWebPage",
    "company",   "jobTitle", "nickname", "homeAddress", "workAddress", "birthday",    "note",
};

// The position of a name in kFieldRoles is also the position of its descriptor: "fax" is found at
// 8 and fills m_contactFields[8]. Moving a name without moving its DEV_CONTACT_FIELD value would
// fill another field with no error.
void ReadContactFields(const json& value, const std::string& path, CDeviceProfile& profile) {
    for (const auto& [key, member] : ExpectObject(value, path).items()) {
        int index = -1;
        for (int i = 0; i < DEV_FIELD_COUNT; ++i)
            if (key == kFieldRoles[i]) index = i;
        if (index < 0) Fail(JsonChild(path, key), "unknown field");
        ReadField(member, JsonChild(path, key), profile.m_contactFields[index]);
    }
}

// The parts are told apart by position only, so a shorter array is refused rather than taken as a
// start. The message names the six parts and has to follow a change of DEV_ADR_PART_COUNT.
void ReadAddressCapacities(const json& value, const std::string& path, std::int16_t (&parts)[DEV_ADR_PART_COUNT]) {
    if (!value.is_array() || value.size() != size_t(DEV_ADR_PART_COUNT))
        Fail(path, "expected an array of 6 integers (extended, street, city, region, postal code, country)");
    for (size_t i = 0; i < value.size(); ++i) parts[i] = ReadInt16(value[i], JsonChild(path, i));
}

void ReadContactCapacities(const json& value, const std::string& path, DEV_CONTACT_CAPACITIES& caps) {
    // Maps a JSON key to a pointer to the member it fills, so a new single capacity needs one more
    // row. The string_view keys may refer to the literals because those live as long as the
    // program.
    const std::map<std::string_view, std::int16_t DEV_CONTACT_CAPACITIES::*> singles = {
        {"familyName", &DEV_CONTACT_CAPACITIES::m_nFamilyName},
        {"givenName", &DEV_CONTACT_CAPACITIES::m_nGivenName},
        {"fullName", &DEV_CONTACT_CAPACITIES::m_nFullName},
        {"pager", &DEV_CONTACT_CAPACITIES::m_nPager},
        {"homeFax", &DEV_CONTACT_CAPACITIES::m_nHomeFax},
        {"fax", &DEV_CONTACT_CAPACITIES::m_nFax},
        {"workPhone", &DEV_CONTACT_CAPACITIES::m_nWorkPhone},
        {"homePhone", &DEV_CONTACT_CAPACITIES::m_nHomePhone},
        {"mobilePhone", &DEV_CONTACT_CAPACITIES::m_nMobilePhone},
        {"workMobile", &DEV_CONTACT_CAPACITIES::m_nWorkMobile},
        {"otherPhone", &DEV_CONTACT_CAPACITIES::m_nOtherPhone},
        {"company", &DEV_CONTACT_CAPACITIES::m_nCompany},
        {"department", &DEV_CONTACT_CAPACITIES::m_nDepartment},
    };
    for (const auto& [key, member] : ExpectObject(value, path).items()) {
        const std::string where = JsonChild(path, key);
        if (auto it = singles.find(key); it != singles.end())
            caps.*(it->second) = ReadInt16(member, where);
        else if (key == "homeAddress")
            ReadAddressCapacities(member, where, caps.m_nHomeAddress);
        else if (key == "workAddress")
            ReadAddressCapacities(member, where, caps.m_nWorkAddress);
        else
            Fail(where, "unknown key");
    }
}

// Categories are held under their upper-case names (the lookup upper-cases
// the wanted text), so a name with lower-case letters could never be found.
void ReadScheduleCategories(const json& value, const std::string& path, CDeviceProfile& profile) {
    for (const auto& [key, member] : ExpectObject(value, path).items()) {
        const std::string where = JsonChild(path, key);
        CString upper(key);
        upper.MakeUpper();
        if (upper != CString(key)) Fail(where, "category name is not upper case");
        // Held by a unique_ptr while its table is read, since ReadTable may throw; ownership
        // passes on only at release, once the category is complete. An empty object gives a
        // category with its table as constructed.
        auto category = std::make_unique<CDevSchCategory>();
        for (const auto& [field, table] : ExpectObject(member, where).items()) {
            if (field == "properties")
                ReadTable(table, JsonChild(where, field), category->m_tableProperties);
            else
                Fail(JsonChild(where, field), "unknown key");
        }
        profile.AddScheduleCategory(CString(key), category.release());
    }
}

// The object iterates in key order, not file order, so with several errors the alphabetically
// first key is reported: a bad "calendarUtc" comes before a bad "taskUtc".
void ReadProfile(const json& root, CDeviceProfile& profile) {
    ExpectObject(root, "/");
    bool haveDecodeMode = false;
    bool haveMemoLimit = false;
    for (const auto& [key, member] : root.items()) {
        const std::string where = JsonChild("/", key);
        if (key == "decodeMode") {
            // The size counts bytes, so a character that UTF-8 stores in two or more, such as an
            // accented letter, is refused too.
            if (!member.is_string() || member.get_ref<const std::string&>().size() != 1)
                Fail(where, "expected a string of one character");
            profile.m_cDecodeMode = member.get_ref<const std::string&>()[0];
            haveDecodeMode = true;
        } else if (key == "memoLengthLimit") {
            profile.m_nMemoLengthLimit = ReadInt16(member, where);
            haveMemoLimit = true;
        } else if (key == "defaultScheduleCategory") {
            profile.m_strDefaultScheduleCategory = ReadString(member, where);
        } else if (key == "scheduleCategories") {
            ReadScheduleCategories(member, where, profile);
        } else if (key == "taskProperties") {
            ReadTable(member, where, profile.m_tableTaskProperties);
        } else if (key == "calendarUtc") {
            profile.m_bCalendarUtc = ReadFlag(member, where);
        } else if (key == "taskUtc") {
            profile.m_bTaskUtc = ReadFlag(member, where);
        } else if (key == "calendarLines") {
            ReadLines(member, where, profile.m_calendarLines, &DevCalLineKey);
        } else if (key == "taskLines") {
            ReadLines(member, where, profile.m_taskLines, &DevTaskLineKey);
        } else if (key == "contactCapacities") {
            ReadContactCapacities(member, where, profile.m_contactCapacities);
        } else if (key == "contactFields") {
            ReadContactFields(member, where, profile);
        } else {
            Fail(where, "unknown key");
        }
    }
    if (!haveDecodeMode) Fail("/", "missing \"decodeMode\"");
    if (!haveMemoLimit) Fail("/", "missing \"memoLengthLimit\"");
}

// Moves a profile read in full into the caller's; the schedule categories
// change owner.
void MoveProfile(CDeviceProfile& from, CDeviceProfile& to) {
    // Copies member by member: a member added to CDeviceProfile and read above but not listed here
    // would be lost without an error.
    to.m_cDecodeMode = from.m_cDecodeMode;
    to.m_nMemoLengthLimit = from.m_nMemoLengthLimit;
    to.m_strDefaultScheduleCategory = from.m_strDefaultScheduleCategory;
    // The target's own categories go first, or names from an earlier profile would remain beside
    // the new ones.
    to.RemoveAllScheduleCategories();
    for (const auto& [name, category] : from.m_mapScheduleCategories.Items())
        to.AddScheduleCategory(name, static_cast<CDevSchCategory*>(category));
    // The target now owns the categories, so the source's map gives up its pointers here;
    // otherwise both profiles would refer to the same ones.
    from.m_mapScheduleCategories.RemoveAll();
    to.m_tableTaskProperties = from.m_tableTaskProperties;
    to.m_bCalendarUtc = from.m_bCalendarUtc;
    to.m_bTaskUtc = from.m_bTaskUtc;
    for (int i = 0; i < DEV_CAL_LINE_COUNT; ++i) to.m_calendarLines[i] = from.m_calendarLines[i];
    for (int i = 0; i < DEV_TASK_LINE_COUNT; ++i) to.m_taskLines[i] = from.m_taskLines[i];
    to.m_contactCapacities = from.m_contactCapacities;
    for (int i = 0; i < DEV_FIELD_COUNT; ++i) to.m_contactFields[i] = from.m_contactFields[i];
}

// Finds a key given twice in one object, which the JSON reader would
// otherwise resolve silently by keeping the last value.
class DuplicateKeyCheck {
public:
    // A profile is a few levels deep; the paths kept per level would make a
    // deeply nested text cost time and memory by the square of its depth.
    static constexpr int kMaxDepth = 64;

    bool operator()(int depth, json::parse_event_t event, json& parsed) {
        switch (event) {
        case json::parse_event_t::object_start:
        case json::parse_event_t::array_start:
            // The outermost container has depth 0, so 64 levels (0 to 63) are accepted and the
            // 65th is refused.
            if (depth >= kMaxDepth) Fail(ChildPath(), "nested more than 64 levels deep");
            m_frames.push_back(Frame{event == json::parse_event_t::array_start, ChildPath(), {}, 0, {}});
            break;
        case json::parse_event_t::object_end:
        case json::parse_event_t::array_end:
            // The pop comes first, so that Advance counts the finished container in its parent. In
            // [[1,2],[3]] the end of the first inner array moves the outer index from 0 to 1, and
            // the second is reached as element 1.
            m_frames.pop_back();
            Advance();
            break;
        case json::parse_event_t::key: {
            Frame& frame = m_frames.back();
            frame.key = parsed.get<std::string>();
            if (!frame.keys.insert(frame.key).second) Fail(JsonChild(frame.path, frame.key), "key given twice");
            break;
        }
        case json::parse_event_t::value:
            Advance();
            break;
        }
        return true;
    }

private:
    // One open object or array. An array uses index, the position of its next element; an object
    // uses keys and key, the last key read.
    struct Frame {
        bool isArray;
        std::string path;
        std::set<std::string> keys;
        size_t index;
        std::string key;
    };

    // The path of the value about to start, built from the innermost open container; with none
    // open it is the root.
    std::string ChildPath() const {
        if (m_frames.empty()) return "/";
        const Frame& parent = m_frames.back();
        return parent.isArray ? JsonChild(parent.path, parent.index) : JsonChild(parent.path, parent.key);
    }

    void Advance() {
        if (!m_frames.empty() && m_frames.back().isArray) ++m_frames.back().index;
    }

    std::vector<Frame> m_frames;
};

}  // namespace

bool ParseDeviceProfileJson(const std::string& text, const std::string& nameForErrors, CDeviceProfile& out,
                            std::string& error) {
    json root;
    try {
        // DuplicateKeyCheck throws out of the running parse, hence a try block around it; on a
        // plain false return, error stays as ParseJsonText left it.
        if (!ParseJsonText(text, nameForErrors, root, error, DuplicateKeyCheck())) return false;
    } catch (const ProfileError& e) {
        error = nameForErrors + ": " + e.path + ": " + e.what;
        return false;
    }
    CDeviceProfile profile;
    try {
        ReadProfile(root, profile);
    } catch (const ProfileError& e) {
        error = nameForErrors + ": " + e.path + ": " + e.what;
        return false;
    }
    // Reached only after the whole tree was read, which is what leaves out unchanged on an error.
    MoveProfile(profile, out);
    return true;
}

bool LoadDeviceProfileFile(const std::string& path, CDeviceProfile& out, std::string& error) {
    std::string text;
    if (!ReadSettingsFile(path, text, error)) return false;
    return ParseDeviceProfileJson(text, path, out, error);
}

}  // namespace pimconv
