/*
 * Checks the values of the record types and the exported helper classes: what a new record holds,
 * what a CVCalItem takes from its source record, which member names belong to the item store, and
 * how folders, filters and the sync item behave when copied, cleared or listed. The tests build
 * their own objects and pass no state to each other. The FilterApply calls need the item store's
 * side linked in; the test support supplies one that returns 1.
 */
#include "records/ItemRecords.h"

#include <gtest/gtest.h>

#include "manager/ExportedHelpers.h"
#include "records/RecordMembers.h"

namespace {

// m_dtBirthday is valid by status while it holds kNoDateValue, so the status alone does not tell
// that no date was set.
TEST(ItemRecords, ConstructorValues) {
    CContactItem contact;
    EXPECT_EQ(kNoDateValue, contact.m_dtBirthday.m_dt);
    EXPECT_EQ(0.0, contact.m_dtItemTime.m_dt);
    EXPECT_EQ(DateTimeValue::valid, contact.m_dtBirthday.m_status);
    CCalendarItem calendar;
    EXPECT_EQ(0.0, calendar.m_dtStart.m_dt);
    EXPECT_EQ(kNoDateValue, calendar.m_dtEnd.m_dt);
    EXPECT_EQ(kNoDateValue, calendar.m_dtPatternEnd.m_dt);
    // A new item starts at -1, not 0; testsupport::SetRule writes 0 for a rule without a count.
    EXPECT_EQ(-1, calendar.m_nOccurrences);
    CTaskItem task;
    EXPECT_EQ(kNoDateValue, task.m_dtStart.m_dt);
    EXPECT_EQ(kNoDateValue, task.m_dtDue.m_dt);
    EXPECT_EQ(kNoDateValue, task.m_dtReminder.m_dt);
    EXPECT_EQ(kNoDateValue, task.m_dtCompleted.m_dt);
    CVCalItem item;
    EXPECT_EQ(-1, item.m_nCategory);
}

// The working object copies the source record by its code: 0 and 1 a
// calendar item, 2 a task, 3 a memo, any other code nothing (the source may
// then be null). The store-only members travel with the copy.
TEST(ItemRecords, VCalItemCopiesThePartOfItsCode) {
    CCalendarItem calendar;
    calendar.m_strSubject = "Meeting";
    calendar.m_strStore2 = "store";
    // Needs more than 32 bits, so a copy through a narrower integer would change it.
    calendar.m_nStore3 = 1234567890123LL;
    for (int code : {0, 1}) {
        CVCalItem item(code, &calendar);
        EXPECT_EQ(code, item.m_nCategory);
        EXPECT_EQ(CString("Meeting"), item.m_calendar.m_strSubject);
        EXPECT_EQ(CString("store"), item.m_calendar.m_strStore2);
        EXPECT_EQ(1234567890123LL, item.m_calendar.m_nStore3);
    }
    CTaskItem task;
    task.m_strSubject = "Task";
    task.m_nStore5 = 7;
    CVCalItem fromTask(2, &task);
    EXPECT_EQ(CString("Task"), fromTask.m_task.m_strSubject);
    EXPECT_EQ(7, fromTask.m_task.m_nStore5);
    // Only the part that belongs to the code is filled; the others keep their constructor values.
    EXPECT_TRUE(fromTask.m_calendar.m_strSubject.IsEmpty());
    CMemoItem memo;
    memo.m_strText = "Memo";
    memo.m_dtStore4 = DateTimeValue(5.5);
    CVCalItem fromMemo(3, &memo);
    EXPECT_EQ(CString("Memo"), fromMemo.m_memo.m_strText);
    EXPECT_EQ(5.5, fromMemo.m_memo.m_dtStore4.m_dt);
    // One code below the range, one just above it and one far above: each is still stored in
    // m_nCategory.
    for (int code : {-1, 4, 16}) {
        CVCalItem none(code, nullptr);
        EXPECT_EQ(code, none.m_nCategory);
    }
}

// Every member the table names store-like is the item store's, and no
// other: the head, then storeN of every record.
TEST(RecordMembers, StoreMembersAreTheHeadAndTheStoreN) {
    const auto check = [](const auto& members) {
        for (const auto& m : members) {
            const std::string_view name = m.name;
            // The prefix test is looser than IsStoreMember: a table member named "storeX" would
            // count here, be refused there, and so fail the test.
            const bool store = name == "itemKey" || name == "itemTime" || name.substr(0, 5) == "store";
            EXPECT_EQ(store, IsStoreMember(name)) << name;
        }
    };
    check(kContactMembers);
    check(kCalendarMembers);
    check(kTaskMembers);
    check(kMemoMembers);
    // Near misses: no number, a letter for the number, a letter after it, a capital, and only the
    // start of "itemKey".
    for (const char* name : {"store", "storeX", "store1a", "Store1", "item"}) EXPECT_FALSE(IsStoreMember(name)) << name;
}

TEST(ExportedHelpers, EMailFolderCopiesAndInit) {
    EMailFolder folder;
    folder.m_strText1 = "Inbox";
    folder.m_nNumber1 = 3;
    folder.m_strText3 = "x";
    EMailFolder copy(folder);
    EXPECT_EQ(CString("Inbox"), copy.m_strText1);
    EXPECT_EQ(3, copy.m_nNumber1);
    EMailFolder assigned;
    assigned = folder;
    EXPECT_EQ(CString("x"), assigned.m_strText3);
    // Init runs on a folder that already holds values; on a new one the checks below would prove
    // nothing.
    assigned.Init();
    EXPECT_TRUE(assigned.m_strText1.IsEmpty());
    EXPECT_EQ(0, assigned.m_nNumber1);
    EXPECT_TRUE(assigned.m_strText3.IsEmpty());
}

// The list owns its folders (the sanitizer build reports them otherwise).
TEST(ExportedHelpers, EMailFolderListOwnsItsElements) {
    auto* list = new EMailFolderList;
    auto* a = new EMailFolder;
    a->m_strText1 = "A";
    auto* b = new EMailFolder;
    b->m_strText1 = "B";
    list->AddTail(a);
    // Added second but at the head, so the order is b, a.
    list->AddHead(b);
    EXPECT_EQ(b, list->GetHead());
    EXPECT_EQ(a, list->GetTail());
    // GetNext returns the element at pos and then moves pos on, which leaves it null after the
    // last one.
    POSITION pos = list->GetHeadPosition();
    EXPECT_EQ(b, list->GetNext(pos));
    EXPECT_EQ(a, list->GetNext(pos));
    EXPECT_EQ(nullptr, pos);
    delete list;
}

TEST(ExportedHelpers, FiltersCopyEveryMember) {
    CCalendarFilter calendar;
    calendar.m_nValue[0] = 1;
    calendar.m_nValue[2] = 3;
    CCalendarFilter calendarCopy(calendar);
    EXPECT_EQ(3, calendarCopy.m_nValue[2]);
    CTaskFilter task;
    task.m_nValue[3] = 9;
    CTaskFilter taskCopy;
    taskCopy = task;
    EXPECT_EQ(9, taskCopy.m_nValue[3]);
    CEMailFilter email;
    // Nine different values, 0 to 16, so a shifted or swapped element shows in the copy.
    for (int i = 0; i < 9; ++i) email.m_nValue[i] = i * 2;
    CEMailFilter emailCopy(email);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(i * 2, emailCopy.m_nValue[i]);
    CContactFilter contact;
    CContactFilter contactCopy(contact);
    CMemoFilter memo;
    CMemoFilter memoCopy = memo;
    // The item store decides; the test store lets everything pass.
    EXPECT_EQ(1, contactCopy.FilterApply(nullptr, nullptr));
    EXPECT_EQ(1, memoCopy.FilterApply(nullptr, nullptr));
}

TEST(ExportedHelpers, SyncItemIsACObject) {
    CSyncItemA item;
    EXPECT_EQ(0, item.m_nCounter);
    EXPECT_TRUE(item.m_strText[7].IsEmpty());
    CObject* object = &item;
    // Called through the base pointer, GetRuntimeClass still gives CObject's name, so the class
    // declares no runtime class of its own.
    EXPECT_STREQ(CObject().GetRuntimeClass()->m_lpszClassName, object->GetRuntimeClass()->m_lpszClassName);
}

}  // namespace
