#include "pimconv/RecordJson.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

TEST(RecordJson, DatesAsLocalTextNullAndStatusWords)
{
    EXPECT_EQ(json("2024-05-01T09:30:00"), json(pimconv::DateToJson(DateTimeValue(45413.3958333333333))));
    EXPECT_EQ(json(nullptr), json(pimconv::DateToJson(DateTimeValue(kNoDateValue))));
    EXPECT_EQ(json("invalid"), json(pimconv::DateToJson(DateTimeValue(0.0, DateTimeValue::invalid))));
    EXPECT_EQ(json("empty"), json(pimconv::DateToJson(DateTimeValue(0.0, DateTimeValue::null))));

    DateTimeValue v;
    std::string reason;
    ASSERT_TRUE(pimconv::DateFromJson("1899-12-29T06:00:00", v, reason));
    EXPECT_DOUBLE_EQ(-1.25, v.m_dt);
    ASSERT_TRUE(pimconv::DateFromJson(nullptr, v, reason));
    EXPECT_EQ(kNoDateValue, v.m_dt);
    ASSERT_TRUE(pimconv::DateFromJson("empty", v, reason));
    EXPECT_EQ(DateTimeValue::null, v.m_status);
    for (const char* bad : {"2024-02-30T00:00:00", "2024-05-01 09:30", "2024-13-01T00:00:00", "0099-01-01T00:00:00",
                            "2024-05-01T09:30:00Z"})
        EXPECT_FALSE(pimconv::DateFromJson(bad, v, reason)) << bad;
}

TEST(RecordJson, ContactKeysInMemberOrderAndRoundTrip)
{
    CContactItem item;
    item.m_strFirstName = "Anna";
    item.m_strStore3 = "kept";
    item.m_nSensitivity = 2;
    const auto j = pimconv::RecordToJson(item);
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    ASSERT_EQ(48u, keys.size());
    EXPECT_EQ("itemKey", keys[0]);
    EXPECT_EQ("itemTime", keys[1]);
    EXPECT_EQ("store1", keys[2]);
    EXPECT_EQ("firstName", keys[4]);
    EXPECT_EQ("sensitivity", keys.back());
    EXPECT_EQ(json(nullptr), json(j["birthday"]));

    CContactItem back;
    std::string error;
    ASSERT_TRUE(pimconv::RecordFromJson(json::parse(j.dump()), "", back, error)) << error;
    EXPECT_EQ(CString("Anna"), back.m_strFirstName);
    EXPECT_EQ(CString("kept"), back.m_strStore3);
    EXPECT_EQ(2, back.m_nSensitivity);
}

TEST(RecordJson, ExportAcceptsPartialRecordsAndFlagsAsBooleans)
{
    CCalendarItem item;
    std::string error;
    ASSERT_TRUE(pimconv::RecordFromJson(json::parse(R"({"subject": "S", "reminderSet": true, "store3": 5000000000})"),
                                        "", item, error))
        << error;
    EXPECT_EQ(CString("S"), item.m_strSubject);
    EXPECT_EQ(1, item.m_bReminderSet);
    EXPECT_EQ(5000000000LL, item.m_nStore3);
    EXPECT_EQ(-1, item.m_nOccurrences);  // constructor value kept
    EXPECT_EQ(kNoDateValue, item.m_dtEnd.m_dt);
}

TEST(RecordJson, RejectsUnknownKeysAndWrongTypesWithThePath)
{
    struct Row {
        const char* json;
        const char* error;
    } rows[] = {
        {R"({"subjekt": "S"})", "/3/subjekt: unknown key"},
        // A key is a JSON pointer token in the path, as in every loader.
        {R"({"sub/ject~": "S"})", "/3/sub~1ject~0: unknown key"},
        {R"({"subject": 5})", "/3/subject: expected a string"},
        {R"({"priority": "high"})", "/3/priority: expected an integer in range"},
        {R"({"priority": 3000000000})", "/3/priority: expected an integer in range"},
        {R"({"due": "tomorrow"})", "/3/due: expected a date as YYYY-MM-DDTHH:MM:SS"},
        {R"([1])", "/3: expected a record object"},
    };
    for (const Row& row : rows) {
        CTaskItem item;
        std::string error;
        EXPECT_FALSE(pimconv::RecordFromJson(json::parse(row.json), "/3", item, error)) << row.json;
        EXPECT_EQ(row.error, error) << row.json;
    }
}

}  // namespace
