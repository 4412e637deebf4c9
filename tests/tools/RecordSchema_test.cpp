// The published record schemas (config/schema/) describe exactly the keys
// the record JSON has, in member order, with a matching kind for each.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "pimconv/RecordJson.h"

namespace {

using nlohmann::json;
using pimconv::ItemKind;

json LoadSchema(const char* name)
{
    std::ifstream in(std::string(PIMCONV_SOURCE_DIR) + "/config/schema/" + name + ".schema.json");
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str(), nullptr, false);
}

TEST(RecordSchema, KeysAndKindsAreThoseOfTheRecordJson)
{
    for (const ItemKind kind : {ItemKind::Contact, ItemKind::Event, ItemKind::Task, ItemKind::Memo}) {
        const char* name = pimconv::ItemKindName(kind);
        // Property order in the file is member order; read it unsorted.
        std::ifstream in(std::string(PIMCONV_SOURCE_DIR) + "/config/schema/" + name + ".schema.json");
        std::stringstream text;
        text << in.rdbuf();
        const nlohmann::ordered_json schema = nlohmann::ordered_json::parse(text.str(), nullptr, false);
        ASSERT_TRUE(schema.is_object()) << name << ": schema missing or not JSON";
        EXPECT_EQ(false, schema["additionalProperties"]) << name;
        EXPECT_FALSE(schema.contains("required")) << name << ": export takes partial records";

        const nlohmann::ordered_json record = pimconv::DefaultRecordJson(kind);
        std::vector<std::string> recordKeys, schemaKeys;
        for (auto it = record.begin(); it != record.end(); ++it) recordKeys.push_back(it.key());
        for (auto it = schema["properties"].begin(); it != schema["properties"].end(); ++it)
            schemaKeys.push_back(it.key());
        EXPECT_EQ(recordKeys, schemaKeys) << name;

        for (auto it = record.begin(); it != record.end(); ++it) {
            const json& property = schema["properties"][it.key()];
            const std::string ref = property.value("$ref", "");
            if (it->is_number_integer())
                EXPECT_TRUE(ref == "#/$defs/int32" || ref == "#/$defs/int64") << name << "/" << it.key();
            else if (it->is_null())
                EXPECT_EQ("#/$defs/date", ref) << name << "/" << it.key();
            else
                EXPECT_TRUE(ref == "#/$defs/date" || property.value("type", "") == "string")
                    << name << "/" << it.key();
        }
    }
}

// The 64-bit member is the only one declared wider than 32 bits.
TEST(RecordSchema, CalendarStore3IsTheSixtyFourBitMember)
{
    const json schema = LoadSchema("event");
    EXPECT_EQ("#/$defs/int64", schema["properties"]["store3"]["$ref"]);
    EXPECT_EQ("#/$defs/int32", schema["properties"]["interval"]["$ref"]);
    EXPECT_EQ(-2147483648LL, schema["$defs"]["int32"]["minimum"].get<long long>());
}

}  // namespace
