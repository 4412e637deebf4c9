// Contacts through the exported entry: ParseDataToOutlook for item types 1
// and 5 hands back a filled record, or 0 and no record.
#include <gtest/gtest.h>

#include <memory>

#include "contact/reader/ReaderHarness.h"
#include "manager/SMLParseManager.h"
#include "support/TraceCapture.h"

using namespace reader_test;

namespace {

// Runs one import and takes ownership of the record it hands back. The pointer starts as null, so
// a call that sets no record yields an empty unique_ptr, which callers must test before they
// dereference it.
std::unique_ptr<CContactItem> Import(CSMLParseManager& manager, SYNC_ITEM_TYPE type, const std::string& text,
                                     int* result) {
    void* record = nullptr;
    *result = manager.ParseDataToOutlook(type, CString(text), &record);
    // The cast from void* is unchecked, so type must be one of the two contact types; a calendar
    // or task import hands back a different record class.
    return std::unique_ptr<CContactItem>(static_cast<CContactItem*>(record));
}

TEST(ManagerContact, BothContactTypesFillARecord) {
    for (SYNC_ITEM_TYPE type : {SYNC_ITEM_CONTACT, SYNC_ITEM_CONTACT2}) {
        // Declared before the manager and the trace, so it is destroyed last in each pass: the
        // model configuration stays installed until both are gone.
        ModelScope scope(PHONE_FAMILY_3, kDepartment);
        CSMLParseManager manager;
        TraceCapture trace;
        int result = 0;
        auto item =
            Import(manager, type, Card("N:Doe;Jane\nORG:Acme;Sales\nTEL;CELL:+15550199\nBDAY:1999-12-31"), &result);
        ASSERT_EQ(1, result) << type;
        ASSERT_TRUE(item);
        // Compares every text member, so a value that strays into another field fails too. The
        // birthday is not a text member and needs its own checks below.
        EXPECT_EQ((Fields{{"LastName", "Doe"},
                          {"FirstName", "Jane"},
                          {"Company", "Acme"},
                          {"Department", "Sales"},
                          {"MobilePhone", "+15550199"}}),
                  NonEmptyFields(*item));
        // Dates count in days with 1900-01-01 as 2.0. The 100 years from there hold 36524 days,
        // which makes 2000-01-01 day 36526 and the day before it 36525. No fraction means
        // midnight.
        EXPECT_EQ(36525.0, item->m_dtBirthday.GetValue());
        EXPECT_EQ(DateTimeValue::valid, item->m_dtBirthday.GetStatus());
        EXPECT_EQ((std::vector<std::string>{"Tessaly : ParseDataToOutlook", "Tessaly : PostParseProcess(Vcard)",
                                            "Tessaly : ~PostParseProcess(Vcard)", "Tessaly : ~ParseDataToOutlook"}),
                  trace.Lines());
    }
}

TEST(ManagerContact, HSPFamilyRunsItsOwnReader) {
    ModelScope scope(PHONE_MODEL_HSP, kPlain);
    CSMLParseManager manager;
    TraceCapture trace;
    int result = 0;
    auto item = Import(manager, SYNC_ITEM_CONTACT, Card("N:Doe\nFN:Jane Doe\nTEL;HOME:1\nTEL;HOME;VOICE:2"), &result);
    ASSERT_EQ(1, result);
    // No FN; TEL;HOME, which the tries leave over, takes the home phone
    // first, and the later home phone spills into the primary phone.
    EXPECT_EQ((Fields{{"LastName", "Doe"}, {"HomePhone", "1"}, {"PrimaryPhone", "2"}}), NonEmptyFields(*item));
    // The record shows only the outcome; the _HSP pair in the trace shows which branch ran.
    EXPECT_EQ((std::vector<std::string>{"Tessaly : ParseDataToOutlook", "Tessaly : PostParseProcess_HSP(Vcard)",
                                        "Tessaly : ~PostParseProcess_HSP(Vcard)", "Tessaly : ~ParseDataToOutlook"}),
              trace.Lines());
}

TEST(ManagerContact, ALineThatDoesNotParseCostsThatLineOnly) {
    const struct {
        const char* line;
        Fields kept;  // what the line gives besides the card's own N and TEL;CELL
    } broken[] = {
        // An empty parameter is skipped: a TEL without kind, read as VOICE.
        {"TEL;:123", {{"PrimaryPhone", "123"}}},
        {"TEL;TYPE=:123", {{"PrimaryPhone", "123"}}},  // empty parameter value: the same
        {"PHOTO;ENCODING=BASE64:AB*D\n", {}},          // character outside the Base64 alphabet
        {"X;Y", {}},                                   // no ':' before the line end
    };
    for (const auto& c : broken) {
        ModelScope scope(PHONE_FAMILY_2, kPlain);
        CSMLParseManager manager;
        int result = -1;
        // The broken line sits between two good ones, so a reader that gave up there would lose
        // the mobile number.
        auto item = Import(manager, SYNC_ITEM_CONTACT, Card(std::string("N:Doe\n") + c.line + "\nTEL;CELL:1"), &result);
        EXPECT_EQ(1, result) << c.line;
        // Must stop the test on an empty pointer, because the comparison below dereferences it.
        ASSERT_TRUE(item) << c.line;
        Fields want{{"LastName", "Doe"}, {"MobilePhone", "1"}};
        // insert never overwrites an existing key, so a row may only name members other than
        // LastName and MobilePhone. The first row gives three expected members, with PrimaryPhone
        // 123 added.
        want.insert(c.kept.begin(), c.kept.end());
        EXPECT_EQ(want, NonEmptyFields(*item)) << c.line;
    }
}

TEST(ManagerContact, SeveralCardsInOneTextGiveTheLastOne) {
    ModelScope scope(PHONE_FAMILY_2, kPlain);
    CSMLParseManager manager;
    int result = 0;
    auto item =
        Import(manager, SYNC_ITEM_CONTACT,
               Card("N:First;Card\nTEL;CELL:1\nNOTE:only in the first") + Card("N:Second;Card\nTEL;HOME:2"), &result);
    ASSERT_EQ(1, result);
    // MobilePhone and Note are missing on purpose: values of the first card must not survive into
    // the record of the second.
    EXPECT_EQ((Fields{{"LastName", "Second"}, {"FirstName", "Card"}, {"HomePhone", "2"}}), NonEmptyFields(*item));
}

TEST(ManagerContact, ABadLineInOneCardLeavesTheOthers) {
    ModelScope scope(PHONE_FAMILY_2, kPlain);
    CSMLParseManager manager;
    int result = -1;
    auto item =
        Import(manager, SYNC_ITEM_CONTACT, Card("N:First") + Card("N:Broken\nTEL;:1") + Card("N:Third"), &result);
    EXPECT_EQ(1, result);
    ASSERT_TRUE(item);
    // The middle card's number, read as a voice number, must not show up here as PrimaryPhone.
    EXPECT_EQ((Fields{{"LastName", "Third"}}), NonEmptyFields(*item));
}

TEST(ManagerContact, EachImportStartsFromAnEmptyRecord) {
    ModelScope scope(PHONE_FAMILY_2, kSlot);
    CSMLParseManager manager;
    int result = 0;
    auto first = Import(manager, SYNC_ITEM_CONTACT, Card("N:A\nEMAIL;WORK;INTERNET:a@x.example"), &result);
    ASSERT_EQ(1, result);
    // The slot flags belong to one reading: the next card's address takes
    // e-mail 1 again.
    auto second = Import(manager, SYNC_ITEM_CONTACT, Card("N:B\nEMAIL;WORK;INTERNET:b@x.example"), &result);
    ASSERT_EQ(1, result);
    EXPECT_EQ((Fields{{"LastName", "B"}, {"Email1", "b@x.example"}}), NonEmptyFields(*second));
    // Checked after the second import, to show that the manager did not write into a record it had
    // already handed over.
    EXPECT_EQ((Fields{{"LastName", "A"}, {"Email1", "a@x.example"}}), NonEmptyFields(*first));
}

TEST(ManagerContact, OrderedListBelongsToOneReading) {
    // The last argument turns on the ordered e-mail setting, which is 0 by default.
    ModelScope scope(PHONE_FAMILY_2, kHomeSlot, 1);
    CSMLParseManager manager;
    int result = 0;
    auto first = Import(manager, SYNC_ITEM_CONTACT, Card("EMAIL;INTERNET:a\nEMAIL;INTERNET:b"), &result);
    auto second = Import(manager, SYNC_ITEM_CONTACT, Card("EMAIL;INTERNET:c"), &result);
    ASSERT_TRUE(second);
    // Had a and b stayed in the list, c would not be the only address in the record.
    EXPECT_EQ((Fields{{"Email1", "c"}}), NonEmptyFields(*second));
}

}  // namespace
