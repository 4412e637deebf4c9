/*
 * Exercises a Phone from set-up to destruction: it is built from options, exports JSON records to
 * text, imports text back, and makes its model the one GetCurrentModel returns. That current model
 * is shared by all phones, so several cases check that it follows the phone in use, is null for a
 * phone without a model, and is cleared when its phone goes away. Failed set-ups are checked for
 * which option they blame and how their message starts.
 */
#include "pimconv/Phone.h"

#include <gtest/gtest.h>

#include "ToolTestSupport.h"

namespace {

using nlohmann::json;
using pimconv::ItemKind;

class PhoneSetup : public tooltest::PhoneTest {};

TEST_F(PhoneSetup, ProfileDrivenPhoneWritesWithTheProfile) {
    pimconv::Phone phone;
    SetUpPhone(phone, tooltest::ProfilePhone("example-0.json", "PHONE_FAMILY_0", "Profile-0"));
    EXPECT_TRUE(phone.UsesProfile());
    EXPECT_TRUE(phone.HasModel());
    std::string text, error;
    // An assertion, because the text produced here is read back by the same phone further down.
    ASSERT_TRUE(
        phone.Export(ItemKind::Contact, json::parse(R"({"firstName": "Anna", "email1": "a@b.c"})"), "", text, error))
        << error;
    EXPECT_EQ("BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8:;Anna;;;\r\nEMAIL;INTERNET:a@b.c\r\nEND:VCARD\r\n", text);
    nlohmann::ordered_json record;
    ASSERT_TRUE(phone.Import(ItemKind::Contact, text, record));
    EXPECT_EQ("Anna", record["firstName"]);
    EXPECT_EQ("a@b.c", record["email1"]);

    // The profile's memo limit (100), not a model group's.
    ASSERT_TRUE(phone.Export(ItemKind::Memo, json{{"text", std::string(150, 'm')}}, "", text, error)) << error;
    EXPECT_EQ(std::string(100, 'm'), text);
}

// Decode mode '0' follows the current model: without one a contact is not
// read, while a memo needs no model.
TEST_F(PhoneSetup, ProfileWithoutModelLeavesNoCurrentModel) {
    pimconv::Phone phone;
    SetUpPhone(phone, tooltest::ProfilePhone("example-0.json"));
    EXPECT_FALSE(phone.HasModel());
    phone.Activate();
    // Activating a phone that has no model must leave null, not the model of some phone used
    // earlier.
    EXPECT_EQ(nullptr, GetCurrentModel());
    nlohmann::ordered_json record;
    EXPECT_FALSE(phone.Import(ItemKind::Contact, "BEGIN:VCARD\r\nN:A;B\r\nEND:VCARD\r\n", record));
    ASSERT_TRUE(phone.Import(ItemKind::Memo, "note", record));
    EXPECT_EQ("note", record["text"]);
}

// A file's error names the file; an option's error names the option
// without "--", so that each front end names it its own way.
TEST_F(PhoneSetup, ErrorsNameTheFileOrTheOptionAndWhatIsWrong) {
    // option is empty when the error concerns a file or no option in particular. noPhone is true
    // just for the case where neither family nor model is given, so a front end can tell it from a
    // wrong value.
    struct Row {
        const char* name;
        pimconv::PhoneOptions options;
        std::string option;
        std::string message;  // its start
        bool noPhone;
    };
    // The family is valid, so the unreadable profile is the one thing that can stop the set-up.
    pimconv::PhoneOptions missingProfile = tooltest::ExamplePhone("PHONE_FAMILY_0", "X");
    missingProfile.profilePath = "/nonexistent/p.json";
    const Row rows[] = {
        {"profile file missing", missingProfile, "", "/nonexistent/p.json: cannot read", false},
        {"no family and no model", tooltest::ExamplePhone("", ""), "",
         "no phone given: a family, or a model of the configuration's \"models\"", true},
        {"unknown family", tooltest::ExamplePhone("PHONE_FAMILY_7", "X"), "family",
         "unknown family \"PHONE_FAMILY_7\" (PHONE_FAMILY_0 ... PHONE_FAMILY_5, PHONE_MODEL_HSP or a number such as "
         "0x50004)",
         false},
        {"model not listed", tooltest::ExamplePhone("", "Nope"), "model",
         "\"Nope\" is not in the configuration's \"models\"; give --family", false},
    };
    for (const Row& row : rows) {
        pimconv::Phone phone;
        std::vector<std::string> warnings;
        pimconv::PhoneSetupError error;
        EXPECT_FALSE(phone.Setup(row.options, warnings, error)) << row.name;
        EXPECT_EQ(error.option, row.option) << row.name;
        // rfind with position 0 can match only at the very start, so the result is 0 exactly when
        // the message begins with the expected text. The rest, such as the system's reason for an
        // unreadable file, is left open.
        EXPECT_EQ(0u, error.message.rfind(row.message, 0)) << row.name << ": " << error.message;
        EXPECT_EQ(error.noPhone, row.noPhone) << row.name;
    }
}

// convert keeps two phones in one run: each conversion must follow its own
// phone's model, whichever phone was used last.
TEST_F(PhoneSetup, TwoPhonesInOneRunEachUseTheirOwnModel) {
    pimconv::Phone short200, long1000;
    SetUpPhone(short200, tooltest::ExamplePhone("", "Sample-Memo200"));
    SetUpPhone(long1000, tooltest::ExamplePhone("", "Sample-Memo1000"));
    // Longer than both limits, so the exported length, 200 or 1000, shows which model was applied.
    const json memo{{"text", std::string(1200, 'x')}};
    std::string text, error;
    // The second round uses the first phone again after the other one has exported, not merely
    // after it was set up.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(short200.Export(ItemKind::Memo, memo, "", text, error)) << error;
        EXPECT_EQ(200u, text.size());
        ASSERT_TRUE(long1000.Export(ItemKind::Memo, memo, "", text, error)) << error;
        EXPECT_EQ(1000u, text.size());
    }
}

TEST_F(PhoneSetup, DestroyedPhoneLeavesNoDanglingCurrentModel) {
    {
        pimconv::Phone phone;
        SetUpPhone(phone, tooltest::ExamplePhone("", "Sample-Memo200"));
        // The current model points into the phone itself, so it must be reset before the phone's
        // memory goes.
        EXPECT_EQ(&phone.Config(), GetCurrentModel());
    }
    EXPECT_EQ(nullptr, GetCurrentModel());
}

}  // namespace
