// Contacts through CSMLParseManager::LoadDataFromOutlook: item types 1 and 5
// give the vCard of the current family's writer, and a manager without a
// vCard capability converts nothing.
#include <gtest/gtest.h>

#include "WriterTestSupport.h"
#include "manager/SMLParseManager.h"
#include "support/TraceCapture.h"

using namespace writertest;

namespace {

// Runs one contact through the manager and collects the return code, the output text and the trace
// lines, so that a test can compare all three at once. One test goes through three phones and both
// contact item types with full capabilities, the other through two ways of having no vCard
// capability.
struct Export {
    int rc = -1;
    std::string text;
    std::vector<std::string> trace;
};

// The phone scope is declared before the manager, which is given a pointer to its model, and so is
// destroyed after it. A null cap leaves the manager with no capability set.
Export ExportThroughManager(const Phone& phone, CContentsCap* cap, SYNC_ITEM_TYPE type, CContactItem& item) {
    PhoneScope scope(phone);
    CSMLParseManager manager;
    manager.SetModelInfo(&scope.Model());
    if (cap) manager.SetContentsCapablity(cap);
    CPtrArray records;
    records.Add(&item);
    // A start value that is not empty lets a test tell an untouched output from a cleared one.
    CString out = "previous";
    // Starts after the set-up calls, so their trace lines stay out of the result.
    TraceCapture trace;
    Export e;
    e.rc = manager.LoadDataFromOutlook(type, records, out);
    e.text = out.str();
    e.trace = trace.Lines();
    return e;
}

void Sample(CContactItem& c) {
    c.m_strLastName = "Doe";
    c.m_strBusinessPhone = "0303";
    c.m_dtBirthday = DateTimeValue(OleDate(1999, 12, 31));
}

}  // namespace

TEST(ContactManagerExport, ItemTypesOneAndFiveWriteTheFamilyCard) {
    const struct {
        const char* name;
        Phone phone;
        std::string text;
        const char* trace;
    } rows[] = {
        {"Family4",
         {PHONE_FAMILY_4},
         Card({"N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Doe;;;;", "TEL;WORK:0303", "BDAY:19991231"}),
         "Tessaly : ContactToVCard"},
        {"General",
         {PHONE_FAMILY_2},
         Card({"N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Doe;;;;", "TEL;TYPE=WORK;VOICE:0303", "BDAY:19991231"}),
         "Tessaly : ContactToVCard"},
        {"HSP",
         {PHONE_MODEL_HSP},
         Card({"N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Doe;;;;", "TEL;WORK;VOICE:0303", "BDAY:1999-12-31"}),
         "Tessaly : ContactToVCard_HSP"},
    };
    for (const auto& row : rows) {
        for (SYNC_ITEM_TYPE type : {SYNC_ITEM_CONTACT, SYNC_ITEM_CONTACT2}) {
            SCOPED_TRACE(std::string(row.name) + " type " + std::to_string(int(type)));
            CContactItem item;
            Sample(item);
            // The contact and the capability are built anew for each run, so nothing carries over
            // between item types.
            const Export e = ExportThroughManager(row.phone, BuildCap(FullCap()), type, item);
            EXPECT_EQ(e.rc, 1);
            EXPECT_EQ(e.text, row.text);
            EXPECT_EQ(e.trace, std::vector<std::string>{row.trace});
        }
    }
}

TEST(ContactManagerExport, WithoutVCardCapabilityConvertsNothing) {
    auto* calendarOnly = new CContentsCap;
    calendarOnly->m_strContentType = "text/x-vcalendar";
    // The cast gives both list elements the same type, which the loop over a braced list needs.
    for (CContentsCap* cap : {static_cast<CContentsCap*>(nullptr), calendarOnly}) {
        CContactItem item;
        Sample(item);
        const Export e = ExportThroughManager({PHONE_FAMILY_2}, cap, SYNC_ITEM_CONTACT, item);
        EXPECT_EQ(e.rc, 0);
        EXPECT_EQ(e.text, "previous");
        // The writer is still entered and traced; only the conversion is left out.
        EXPECT_EQ(e.trace, std::vector<std::string>{"Tessaly : ContactToVCard"});
    }
}
