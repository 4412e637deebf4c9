// Every vCalendar text of the shared phone corpus, as stored and with CR LF
// line ends, through the manager for every family as a calendar item and as
// a task, and the record written back. Skipped when the corpus is absent.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CalendarRecordText.h"
#include "CalendarTestSupport.h"
#include "manager/SMLParseManager.h"
#include "support/Files.h"

using namespace caltest;
namespace fs = std::filesystem;

namespace {

// Every file of vcal10, and the calendar texts among the others.
std::vector<fs::path> CorpusCalendars() {
    std::vector<fs::path> files = testsupport::CorpusFiles({"vcal10"});
    for (const fs::path& file : testsupport::CorpusFiles({"other"}, {".vcs", ".ics"})) files.push_back(file);
    std::sort(files.begin(), files.end());
    return files;
}

using testsupport::ReadFile;
using testsupport::WithCrLf;

const PHONE_MODEL_ kFamilies[] = {PHONE_FAMILY_0, PHONE_FAMILY_1, PHONE_FAMILY_2, PHONE_FAMILY_3,
                                  PHONE_FAMILY_4, PHONE_FAMILY_5, PHONE_MODEL_HSP};

TEST(CalendarCorpus, EveryTextThroughEveryFamilyBothWays) {
    const std::vector<fs::path> files = CorpusCalendars();
    if (files.empty()) GTEST_SKIP() << "no corpus at " << PIMCONV_CORPUS_DIR;
    ZoneScope zone(BerlinZone());
    NowScope now(2008, 6, 10, 18, 30, 40);
    for (const fs::path& file : files) {
        const std::string stored = ReadFile(file);
        for (const std::string& text : {stored, WithCrLf(stored)}) {
            for (PHONE_MODEL_ family : kFamilies) {
                for (SYNC_ITEM_TYPE type : {SYNC_ITEM_CALENDAR, SYNC_ITEM_TASK}) {
                    PhoneScope phone(Phone(family, {ModelGroup::MiscDefaultModels, ModelGroup::ClassAndCountModels},
                                           {ModelPredicate::IsUseTimeZoneProperty}));
                    CSMLParseManager manager;
                    manager.SetModelInfo(&phone.Model());
                    manager.SetContentsCapablity(BuildCap(FullCap()));
                    void* record = nullptr;
                    const int parsed = manager.ParseDataToOutlook(type, text.c_str(), &record);
                    ASSERT_TRUE(parsed == 0 || parsed == 1) << file;
                    if (parsed == 0) continue;
                    CPtrArray records;
                    records.Add(record);
                    CString out;
                    EXPECT_EQ(manager.LoadDataFromOutlook(type, records, out), 1)
                        << file << " family " << std::hex << family << " type " << type;
                    EXPECT_EQ(out.Find("BEGIN:VCALENDAR"), 0) << file;
                    if (type == SYNC_ITEM_TASK)
                        delete static_cast<CTaskItem*>(record);
                    else
                        delete static_cast<CCalendarItem*>(record);
                }
            }
        }
    }
}

// A KOrganizer rule of the corpus: every third month on the second-last
// Friday, 17 times. The position "2-" is read as the last week.
TEST(CalendarCorpus, MonthlyByPositionRuleOfKOrganizer) {
    const fs::path file = fs::path(PIMCONV_CORPUS_DIR) / "vcal10" / "kcal-vCalTestCase01.vcs";
    std::error_code ec;
    if (!fs::exists(file, ec)) GTEST_SKIP() << "no corpus at " << PIMCONV_CORPUS_DIR;
    PhoneScope phone{Phone(PHONE_FAMILY_1)};
    ZoneScope zone(UtcZone());
    CSMLParseManager manager;
    manager.SetModelInfo(&phone.Model());
    void* record = nullptr;
    ASSERT_EQ(manager.ParseDataToOutlook(SYNC_ITEM_CALENDAR, WithCrLf(ReadFile(file)).c_str(), &record), 1);
    auto* calendar = static_cast<CCalendarItem*>(record);
    Members expected = CalendarMembers(CCalendarItem());
    for (const auto& [key, value] :
         Members{{"cal.start", "2005-05-20 17:00:00"},
                 {"cal.end", "2005-05-20 18:00:00"},
                 {"cal.subject", "20. Mai 2005, 19-20 Uhr, alle 3 Monate am -2. Fr, 17 mal"}})
        expected[key] = value;
    EXPECT_EQ(CalendarMembers(*calendar), expected);
    delete calendar;
}

}  // namespace
