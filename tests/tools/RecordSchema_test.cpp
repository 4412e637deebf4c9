// The published record schemas (config/schema/) describe exactly the keys
// the record JSON has, in member order, with a matching kind for each.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "datetime/KeywordTables.h"
#include "datetime/RecurrenceCodec.h"
#include "pimconv/RecordJson.h"

namespace {

using nlohmann::json;
using pimconv::ItemKind;

// Holds the published schema files against the record JSON and the library's keyword tables. The
// key test walks the four item kinds and compares each schema's property names and kinds with the
// default record; it parses into ordered_json itself, because plain json sorts object keys and
// would lose the member order. The later tests come through this loader, as they only look members
// up by name. They check the integer widths, the listed codes with their descriptions, and the
// words and bits quoted in description texts. An unreadable or malformed file gives a discarded
// value here instead of an exception.
json LoadSchema(const char* name) {
    std::ifstream in(std::string(PIMCONV_SOURCE_DIR) + "/config/schema/" + name + ".schema.json");
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str(), nullptr, false);
}

TEST(RecordSchema, KeysAndKindsAreThoseOfTheRecordJson) {
    for (const ItemKind kind : {ItemKind::Contact, ItemKind::Event, ItemKind::Task, ItemKind::Memo}) {
        const char* name = pimconv::ItemKindName(kind);
        // Property order in the file is member order; read it unsorted.
        std::ifstream in(std::string(PIMCONV_SOURCE_DIR) + "/config/schema/" + name + ".schema.json");
        std::stringstream text;
        text << in.rdbuf();
        const nlohmann::ordered_json schema = nlohmann::ordered_json::parse(text.str(), nullptr, false);
        // ASSERT leaves the whole test, not just this round of the loop, so the kinds after an
        // unusable schema are not looked at. The lookups below need an object.
        ASSERT_TRUE(schema.is_object()) << name << ": schema missing or not JSON";
        // With additional properties refused, a record key that the schema does not list would
        // make the record invalid, which is why the key lists below must agree completely.
        EXPECT_EQ(false, schema["additionalProperties"]) << name;
        EXPECT_FALSE(schema.contains("required")) << name << ": export takes partial records";

        const nlohmann::ordered_json record = pimconv::DefaultRecordJson(kind);
        // Vector equality covers order and length as well as names, so two swapped members fail
        // just as a missing or an extra one does.
        std::vector<std::string> recordKeys, schemaKeys;
        for (auto it = record.begin(); it != record.end(); ++it) recordKeys.push_back(it.key());
        for (auto it = schema["properties"].begin(); it != schema["properties"].end(); ++it)
            schemaKeys.push_back(it.key());
        EXPECT_EQ(recordKeys, schemaKeys) << name;

        for (auto it = record.begin(); it != record.end(); ++it) {
            // schema is an ordered_json, so this makes a temporary json by conversion; the const
            // reference keeps it alive until the end of the loop body.
            const json& property = schema["properties"][it.key()];
            // A property that gives its type inline has no $ref and reads as empty text here,
            // which leads to the "type" check in the last branch.
            const std::string ref = property.value("$ref", "");
            // The default value's JSON type picks the rule: an integer may have either width, a
            // null has to be a date reference, and anything else may be a date reference or an
            // inline string.
            if (it->is_number_integer())
                EXPECT_TRUE(ref == "#/$defs/int32" || ref == "#/$defs/int64") << name << "/" << it.key();
            else if (it->is_null())
                EXPECT_EQ("#/$defs/date", ref) << name << "/" << it.key();
            else
                EXPECT_TRUE(ref == "#/$defs/date" || property.value("type", "") == "string") << name << "/" << it.key();
        }
    }
}

// The 64-bit member is the only one declared wider than 32 bits.
TEST(RecordSchema, CalendarStore3IsTheSixtyFourBitMember) {
    const json schema = LoadSchema("event");
    EXPECT_EQ("#/$defs/int64", schema["properties"]["store3"]["$ref"]);
    EXPECT_EQ("#/$defs/int32", schema["properties"]["interval"]["$ref"]);
    // The bound is -(2^31), read and compared as long long so that no narrowing takes part in the
    // comparison.
    EXPECT_EQ(-2147483648LL, schema["$defs"]["int32"]["minimum"].get<long long>());
}

// Every coded integer lists its codes, each with what it means; an open
// code (any other value) is one more branch with its own description.
TEST(RecordSchema, CodedIntegersGiveTheMeaningOfEveryCode) {
    struct Row {
        const char* schema;
        const char* key;
        // Listed in the order of the schema's branches, since the codes found are collected in
        // that order and compared as a vector.
        std::vector<int> codes;
        bool anyOther;  // a last branch for every value not listed
    } rows[] = {
        {"event", "recurrenceType", {0, 1, 2, 3, 4, 5, 6, 7}, false},
        {"event", "instance", {0, 1, 2, 3, 4, 5}, false},
        {"event", "monthOfYear", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, false},
        {"event", "reminderUnit", {0, 1, 2, 3, 4}, false},
        {"event", "occurrences", {-1}, true},
        {"event", "sensitivity", {0, 1}, true},
        {"task", "sensitivity", {0, 1}, true},
        {"task", "priority", {0}, true},
        {"contact", "sensitivity", {0, 1}, true},
    };
    for (const Row& row : rows) {
        // Copied by value: the document LoadSchema returns is a temporary that is gone after this
        // statement, and a reference into it would dangle.
        const json property = LoadSchema(row.schema)["properties"][row.key];
        const std::string name = std::string(row.schema) + "/" + row.key;
        EXPECT_EQ("#/$defs/int32", property.value("$ref", "")) << name;
        EXPECT_FALSE(property.value("description", "").empty()) << name;
        ASSERT_TRUE(property.contains("oneOf")) << name;
        std::vector<int> codes;
        bool anyOther = false;
        for (const json& branch : property["oneOf"]) {
            EXPECT_FALSE(branch.value("description", "").empty()) << name << ": " << branch.dump();
            // A branch without "const" counts as the open one only if it has a "not" whose "enum"
            // is as long as the list of codes collected so far. For sensitivity, codes 0 and 1
            // come first, so the enum must hold two entries; placed after code 0 alone, that same
            // branch would not count.
            if (branch.contains("const"))
                codes.push_back(branch["const"].get<int>());
            else
                anyOther = branch.contains("not") && branch["not"]["enum"].size() == codes.size();
        }
        EXPECT_EQ(row.codes, codes) << name;
        EXPECT_EQ(row.anyOther, anyOther) << name;
    }
    // Every integer member says what it holds.
    for (const char* schema : {"contact", "event", "task", "memo"}) {
        const json properties = LoadSchema(schema)["properties"];
        for (auto it = properties.begin(); it != properties.end(); ++it) {
            const std::string ref = it->value("$ref", "");
            // rfind with start position 0 can match only at the beginning, so this is a prefix
            // test: "store3" gives 0 and is excused from having a description.
            if ((ref == "#/$defs/int32" || ref == "#/$defs/int64") && it.key().rfind("store", 0) != 0) {
                EXPECT_FALSE(it->value("description", "").empty()) << schema << "/" << it.key();
            }
        }
    }
}

// The words and bits the schemas name are the library's own tables.
TEST(RecordSchema, CategoryStatusAndWeekdayNamesAreTheKeywordTables) {
    const json event = LoadSchema("event");
    const std::string categories = event["properties"]["categories"]["description"];
    // Built as one text, "0 word, 1 word, ...", and searched for as a whole, so numbers, words,
    // order and separators must all match, while the description may say more before and after it.
    std::string listed;
    for (int i = 0; i < kCategoryWordCount; ++i)
        listed += (i ? ", " : "") + std::to_string(i) + " " + g_strCategoryWords[i].str();
    EXPECT_NE(std::string::npos, categories.find(listed)) << categories;

    std::vector<std::string> words;
    for (int i = 0; i < kStatusWordCount; ++i) words.push_back(g_strStatusWords[i].str());
    // The examples must be the complete status table in table order; a subset or another order
    // fails.
    EXPECT_EQ(json(words), LoadSchema("task")["properties"]["status"]["examples"]);

    const json mask = event["properties"]["dayOfWeekMask"];
    const std::string bits = mask["description"];
    // Each bit as "VALUE Dayname (CODE)", the code as the writers spell it.
    for (int i = 0; i < kWeekdayCodeCount; ++i) {
        const std::size_t code = bits.find("(" + WeekdayMaskToList(1 << i).str() + ")");
        ASSERT_NE(std::string::npos, code) << bits;
        // code is the position of "(", and code - 1 that of the blank before it. Searching
        // backwards from code - 2, the last letter of the day name, finds the blank between the
        // value and the name.
        const std::size_t name = bits.rfind(' ', code - 2);
        const std::string value = std::to_string(1 << i);
        ASSERT_NE(std::string::npos, name) << bits;
        ASSERT_GE(name, value.size()) << bits;
        // The piece compared starts one character before the value and includes the blank there.
        // Without that blank, bit value 4 would also be accepted at the end of 64.
        EXPECT_EQ(" " + value, bits.substr(name - value.size() - 1, value.size() + 1)) << bits << ": bit " << value;
    }
    EXPECT_EQ(0, mask["minimum"]);
    // 127 is 1 + 2 + 4 + 8 + 16 + 32 + 64, the seven lowest bits together.
    EXPECT_EQ(127, mask["maximum"]);
}

}  // namespace
