/*
 * Checks CSMLParseManager, which takes its limits and category codes from the current phone model
 * instead of a device profile. PhoneScope sets up a model with chosen family, groups and
 * predicates, and the test then drives the manager or calls CategoryCodeForModel directly.
 * Capabilities are handed over as heap objects: the manager owns those it accepts, and a refused
 * one stays with the caller. Conversions return 1 when done and 0 when not, and the order of their
 * checks (model and type, then empty array, then capability) decides between a 0 and an exception.
 */
#include "manager/SMLParseManager.h"

#include <gtest/gtest.h>

#include "capability/ContentsCap.h"
#include "platform/Exceptions.h"
#include "records/ItemRecords.h"
#include "support/PhoneScope.h"
#include "support/TraceCapture.h"

using testsupport::Phone;
using testsupport::PhoneScope;

namespace {

// Allocated on the heap because a parser that accepts the capability deletes it later. The caller
// deletes it only when SetContentsCapablity returns 0.
CContentsCap* NewCap(const char* contentType) {
    auto* cap = new CContentsCap;
    cap->m_strContentType = contentType;
    return cap;
}

TEST(SMLParseManager, ConversionsWithoutCurrentModelAreNotDone) {
    testsupport::CurrentModelScope none;
    CSMLParseManager manager;
    // A memo can be written without a capability, so the absent model is the only cause of the 0.
    CMemoItem memo;
    memo.m_strText = "text";
    CPtrArray items;
    items.Add(&memo);
    CString out("unchanged");
    EXPECT_EQ(0, manager.LoadDataFromOutlook(SYNC_ITEM_MEMO, items, out));
    EXPECT_EQ(CString("unchanged"), out);
    void* record = nullptr;
    EXPECT_EQ(0, manager.ParseDataToOutlook(SYNC_ITEM_MEMO, CString("x"), &record));
    EXPECT_EQ(nullptr, record);
}

TEST(SMLParseManager, SetModelInfoNullKeepsCurrentModel) {
    PhoneScope model(Phone(PHONE_FAMILY_4, {}, {}, 0, "M"));
    CSMLParseManager manager;
    EXPECT_EQ(0, manager.SetModelInfo(nullptr));
    EXPECT_EQ(&model.Model(), GetCurrentModel());
    CConfigA other(PHONE_FAMILY_1, CString("Other"));
    // The manager and the global current model both take this very pointer, not a copy, so the
    // object has to outlive their use of it.
    EXPECT_EQ(1, manager.SetModelInfo(&other));
    EXPECT_EQ(&other, GetCurrentModel());
    EXPECT_EQ(&other, manager.m_pConfig);
}

TEST(SMLParseManager, CapabilityGoesToTheParserOfItsContentType) {
    CSMLParseManager manager;
    CContentsCap* vcard = NewCap("text/x-vcard");
    CContentsCap* vcal = NewCap("text/x-vcalendar");
    EXPECT_EQ(1, manager.SetContentsCapablity(vcard));
    EXPECT_EQ(1, manager.SetContentsCapablity(vcal));
    EXPECT_EQ(vcard, manager.m_vCard.m_pCap);
    EXPECT_EQ(vcal, manager.m_vCal.m_pCap);

    // Differs from the accepted type only in one capital letter. It is refused, and the capability
    // set before stays in place.
    CContentsCap* otherCase = NewCap("text/x-vCard");
    EXPECT_EQ(0, manager.SetContentsCapablity(otherCase));
    EXPECT_EQ(vcard, manager.m_vCard.m_pCap);
    delete otherCase;  // not taken: still the caller's
}

// A second capability of the same content type replaces the first, which is
// deleted (the sanitizer build reports the leak otherwise); the same pointer
// again is kept and not deleted.
TEST(SMLParseManager, ReplacedCapabilityIsDeletedAndSamePointerKept) {
    CSMLParseManager manager;
    CContentsCap* first = NewCap("text/x-vcard");
    EXPECT_EQ(1, manager.SetContentsCapablity(first));
    // Passing the held pointer again must not delete it; otherwise the parser would keep a
    // dangling pointer and the read of m_strContentType below would touch freed memory.
    EXPECT_EQ(1, manager.SetContentsCapablity(first));
    EXPECT_EQ(first, manager.m_vCard.m_pCap);
    EXPECT_EQ(first->m_strContentType, CString("text/x-vcard"));  // still alive
    CContentsCap* second = NewCap("text/x-vcard");
    // Deletes `first`, which must not be read from here on.
    EXPECT_EQ(1, manager.SetContentsCapablity(second));
    EXPECT_EQ(second, manager.m_vCard.m_pCap);
}

TEST(SMLParseManager, ItemTypeOutsideRangeIsNotDone) {
    PhoneScope model(Phone(PHONE_FAMILY_4, {}, {}, 0, "M"));
    CSMLParseManager manager;
    // Left empty on purpose: the type is checked before the array, so these calls return 0 where a
    // valid type would raise CInvalidArgException.
    CPtrArray items;
    CString out("x");
    void* record = nullptr;
    for (int type : {0, 6, -1}) {
        EXPECT_EQ(0, manager.LoadDataFromOutlook(SYNC_ITEM_TYPE(type), items, out)) << type;
        EXPECT_EQ(0, manager.ParseDataToOutlook(SYNC_ITEM_TYPE(type), CString("x"), &record)) << type;
    }
    EXPECT_EQ(CString("x"), out);
    EXPECT_EQ(nullptr, record);
}

// No capability is set either, yet all five types throw: the empty array is noticed before the
// missing capability, which alone would give 0.
TEST(SMLParseManager, EmptyRecordArrayRaisesInvalidArgument) {
    PhoneScope model(Phone(PHONE_FAMILY_4, {}, {}, 0, "M"));
    CSMLParseManager manager;
    CPtrArray items;
    CString out;
    for (SYNC_ITEM_TYPE type :
         {SYNC_ITEM_CONTACT, SYNC_ITEM_CALENDAR, SYNC_ITEM_TASK, SYNC_ITEM_MEMO, SYNC_ITEM_CONTACT2})
        EXPECT_THROW(manager.LoadDataFromOutlook(type, items, out), CInvalidArgException) << type;
}

struct MemoRow {
    const char* name;
    // An initializer_list only refers to its elements. Those of `rows` live as long as that array,
    // so a row must not be kept beyond it.
    std::initializer_list<ModelGroup> groups;
    int limit;
};

// The first group tested wins: 300, then 200, then 1000; any other model 100.
TEST(SMLParseManager, MemoIsCutToTheModelGroupLimit) {
    // The last two rows list their groups against the order of precedence: {200, 300} still gives
    // 300, so the order in the list does not matter.
    const MemoRow rows[] = {
        {"no group", {}, 100},
        {"300", {ModelGroup::Memo300Models}, 300},
        {"200", {ModelGroup::Memo200Models}, 200},
        {"1000", {ModelGroup::Memo1000Models}, 1000},
        {"300 before 200", {ModelGroup::Memo200Models, ModelGroup::Memo300Models}, 300},
        {"200 before 1000", {ModelGroup::Memo1000Models, ModelGroup::Memo200Models}, 200},
    };
    // Longer than the largest limit of 1000, so every row really cuts. The text is plain ASCII, so
    // bytes and characters give the same length.
    const std::string longText(1500, 'a');
    for (const MemoRow& row : rows) {
        PhoneScope model(Phone(PHONE_FAMILY_4, row.groups, {}, 0, "Memo-Model"));
        CSMLParseManager manager;
        CMemoItem memo;
        memo.m_strText = CString(longText.c_str());
        CMemoItem second;
        second.m_strText = "second record is ignored";
        CPtrArray items;
        items.Add(&memo);
        items.Add(&second);
        // Must be replaced, not added to: appending would give 108 instead of 100 for the first
        // row.
        CString out("previous");
        EXPECT_EQ(1, manager.LoadDataFromOutlook(SYNC_ITEM_MEMO, items, out)) << row.name;
        EXPECT_EQ(row.limit, out.GetLength()) << row.name;
    }
}

TEST(SMLParseManager, MemoIsCutByCharactersNotBytes) {
    PhoneScope model(Phone(PHONE_FAMILY_4, {}, {}, 0, "M"));
    CSMLParseManager manager;
    std::string text;
    for (int i = 0; i < 150; ++i) text += "\xC3\xA4";  // ä, two bytes each
    CMemoItem memo;
    memo.m_strText = CString(text.c_str());
    CPtrArray items;
    items.Add(&memo);
    CString out;
    ASSERT_EQ(1, manager.LoadDataFromOutlook(SYNC_ITEM_MEMO, items, out));
    // The model is in no memo group, so the limit is 100. Of 150 two-byte letters 100 remain,
    // which are 200 bytes; a cut by bytes would leave only 50 letters.
    EXPECT_EQ(CString(text.substr(0, 200).c_str()), out);
}

TEST(SMLParseManager, ParsedMemoKeepsTheTextByteForByte) {
    PhoneScope model(Phone(PHONE_FAMILY_4, {}, {}, 0, "M"));
    CSMLParseManager manager;
    std::string text(5000, 'x');
    // Adds a line break, a four-byte character, something that looks like quoted-printable and a
    // vCard start, none of which may be decoded. With 5000 bytes before it, the text is also
    // beyond every memo limit, so reading does not cut.
    text += "\r\n\xF0\x9F\x98\x80 =0D=0A BEGIN:VCARD";
    TraceCapture trace;
    void* record = nullptr;
    ASSERT_EQ(1, manager.ParseDataToOutlook(SYNC_ITEM_MEMO, CString(text.data(), int(text.size())), &record));
    auto* memo = static_cast<CMemoItem*>(record);
    EXPECT_EQ(text, memo->m_strText.str());
    delete memo;
    // This manager traces one line for a memo parse, where CSMLParseManager12 traces none.
    EXPECT_EQ(std::vector<std::string>{"Tessaly : ~ParseDataToOutlook"}, trace.Lines());
}

// No SetContentsCapablity call is made, so each writer returns 0 although its record has text.
// Memos are left out because they are written without a capability.
TEST(SMLParseManager, WritersWithoutCapabilityAreNotDone) {
    PhoneScope model(Phone(PHONE_FAMILY_4, {}, {}, 0, "M"));
    CSMLParseManager manager;
    CContactItem contact;
    contact.m_strLastName = "Name";
    CCalendarItem calendar;
    calendar.m_strSubject = "Subject";
    CTaskItem task;
    task.m_strSubject = "Task";
    for (auto [type, record] : {std::pair<SYNC_ITEM_TYPE, void*>{SYNC_ITEM_CONTACT, &contact},
                                {SYNC_ITEM_CONTACT2, &contact},
                                {SYNC_ITEM_CALENDAR, &calendar},
                                {SYNC_ITEM_TASK, &task}}) {
        CPtrArray items;
        items.Add(record);
        CString out;
        EXPECT_EQ(0, manager.LoadDataFromOutlook(type, items, out)) << type;
    }
}

TEST(SMLParseManager, CalendarCategoryTextIsUpperCasedInTheHostRecord) {
    PhoneScope model(Phone(PHONE_FAMILY_4, {}, {}, 0, "M"));
    CSMLParseManager manager;
    CCalendarItem calendar;
    calendar.m_strCategories = "anniversary";
    CPtrArray items;
    items.Add(&calendar);
    CString out;
    // The result is not checked: without a capability nothing is written, but the category text in
    // the caller's record has been changed by then.
    manager.LoadDataFromOutlook(SYNC_ITEM_CALENDAR, items, out);
    EXPECT_EQ(CString("ANNIVERSARY"), calendar.m_strCategories);
}

struct CategoryRow {
    const char* name;
    PHONE_MODEL_ family;
    std::initializer_list<ModelGroup> groups;
    std::initializer_list<ModelPredicate> predicates;
    const char* text;
    int code;
};

// Shows which rule wins for a model. A predicate can override its family, as ANNIVERSARY falls
// from 1 to -1 for family 0 with IsTarn3OfQuillBased, and the meeting default group comes before
// the holiday group, so HOLIDAY gives 7 when a model is in both.
TEST(CategoryCodeForModel, FamilyTable) {
    using G = ModelGroup;
    using P = ModelPredicate;
    // Empty text has its own result in each branch: 5 for family 0, 7 with the meeting default
    // group, 0 with the holiday group and 6 for family 3 without either. The last row shows that a
    // list is not split: "MEETING;ANNIVERSARY" gives 6, not the 7 of MEETING or the 1 of
    // ANNIVERSARY.
    const CategoryRow rows[] = {
        {"f0 anniversary", PHONE_FAMILY_0, {}, {}, "ANNIVERSARY", 1},
        {"f1 misc", PHONE_FAMILY_1, {}, {}, "MISCELLANEOUS", 6},
        {"f0 empty -> personal", PHONE_FAMILY_0, {}, {}, "", 5},
        {"f0 tarn3", PHONE_FAMILY_0, {}, {P::IsTarn3OfQuillBased}, "ANNIVERSARY", -1},
        {"f1 tarn25", PHONE_FAMILY_1, {}, {P::IsTarn25OfQuillBased}, "ANNIVERSARY", -1},
        {"f2 plain", PHONE_FAMILY_2, {}, {}, "ANNIVERSARY", -1},
        {"f2 plain empty", PHONE_FAMILY_2, {}, {}, "", -1},
        {"f2 extended travel", PHONE_FAMILY_2, {G::ExtendedCategoryModels}, {}, "TRAVEL", 14},
        {"f2 extended phone call", PHONE_FAMILY_2, {G::ExtendedCategoryModels}, {}, "PHONE CALL", 12},
        {"f2 extended anniversary", PHONE_FAMILY_2, {G::ExtendedCategoryModels}, {}, "ANNIVERSARY", -1},
        {"f3 meeting default", PHONE_FAMILY_3, {G::MeetingDefaultCategoryModels}, {}, "", 7},
        {"f4 meeting default anniversary", PHONE_FAMILY_4, {G::MeetingDefaultCategoryModels}, {}, "ANNIVERSARY", 1},
        {"f4 meeting before holiday",
         PHONE_FAMILY_4,
         {G::HolidayCategoryModels, G::MeetingDefaultCategoryModels},
         {},
         "HOLIDAY",
         7},
        {"f3 holiday", PHONE_FAMILY_3, {G::HolidayCategoryModels}, {}, "PRIVATE", 16},
        {"f4 holiday empty", PHONE_FAMILY_4, {G::HolidayCategoryModels}, {}, "", 0},
        {"f4 other meeting", PHONE_FAMILY_4, {}, {}, "MEETING", 7},
        {"f3 other empty", PHONE_FAMILY_3, {}, {}, "", 6},
        {"f4 other anniversary", PHONE_FAMILY_4, {}, {}, "ANNIVERSARY", 1},
        {"f5 any", PHONE_FAMILY_5, {}, {}, "ANNIVERSARY", 0},
        {"hsp anniversary", PHONE_MODEL_HSP, {}, {}, "ANNIVERSARY", 1},
        {"hsp important", PHONE_MODEL_HSP, {}, {}, "IMPORTANT", 15},
        {"hsp empty", PHONE_MODEL_HSP, {}, {}, "", 0},
        {"unknown family", PHONE_MODEL_(0x60000), {}, {}, "ANNIVERSARY", 0},
        {"whole text only", PHONE_FAMILY_4, {}, {}, "MEETING;ANNIVERSARY", 6},
    };
    for (const CategoryRow& row : rows) {
        // Family and name must match those passed to the call below, so that the row's groups and
        // predicates belong to the model asked about.
        PhoneScope model(Phone(row.family, row.groups, row.predicates, 0, "Cat-Model"));
        EXPECT_EQ(row.code, CategoryCodeForModel(row.family, CString("Cat-Model"), CString(row.text))) << row.name;
    }
}

}  // namespace
