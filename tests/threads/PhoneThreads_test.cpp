// Many phones at once: each thread converts for its own phone (family,
// model, groups and predicates, zone, fixed clock, trace sink) under a
// CPhoneScope, and every result equals the one of a single-threaded run of
// that phone. This test also runs in the ThreadSanitizer build.
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "../../bench/CorpusGenerator.h"
#include "calendar/CalendarTestSupport.h"
#include "capability/BuiltInCapability.h"
#include "manager/PhoneScope.h"
#include "manager/SMLParseManager.h"
#include "support/Files.h"
#include "support/Zones.h"

namespace {

using testsupport::Phone;

// Adds to a Phone the two settings it lacks; Convert hands all of them to one CPhoneScope. now is
// in UTC seconds since 1970.
struct PhoneUnderTest {
    Phone phone;
    TIME_ZONE_INFORMATION zone;
    __time64_t now;
};

// A UTC instant: At(2020, 1, 1, 0) is 18262 days * 86400 = 1577836800.
__time64_t At(int y, int mo, int d, int h) {
    return platform::DaysFromCivil(y, unsigned(mo), unsigned(d)) * 86400 + h * 3600;
}

// Eight phones, no two alike in family, model, zone or clock.
std::vector<PhoneUnderTest> Phones() {
    using G = ModelGroup;
    using P = ModelPredicate;
    // Some clocks sit on an edge: 2015-03-08 06:00 UTC is 01:00 in New York, an hour before
    // daylight time starts; 2027-03-28 01:00 UTC is the moment it starts in Berlin; 2020-02-29 is
    // a leap day. The two phones of PHONE_FAMILY_4 differ in groups and predicates, so family
    // alone does not decide their results.
    return {
        {Phone(PHONE_FAMILY_0, {G::MiscDefaultModels}, {P::IsUseUTCA}, 0, "F0-utc"), testsupport::BerlinZone(),
         At(2008, 6, 10, 18)},
        {Phone(PHONE_FAMILY_1, {G::ClassAndCountModels}, {P::IsTarn3OfQuillBased}, 1, "F1-tarn3"),
         testsupport::TokyoZone(), At(2011, 1, 3, 7)},
        {Phone(PHONE_FAMILY_2, {G::ExtendedCategoryModels}, {P::IsUseTimeZoneProperty}, 0, "F2-tz"),
         testsupport::NewYorkZone(), At(2015, 3, 8, 6)},
        {Phone(PHONE_FAMILY_3, {G::HolidayCategoryModels}, {}, 0, "F3"), testsupport::OffsetZone(-3),
         At(2019, 11, 3, 1)},
        {Phone(PHONE_FAMILY_4, {G::ShortNameModels, G::MessengerModels}, {P::ISRRuleEnc_FullApply}, 1, "F4-a"),
         testsupport::UtcZone(), At(2020, 2, 29, 12)},
        {Phone(PHONE_FAMILY_4, {G::TypedUrlModels}, {P::IsTarn25OfQuillBased, P::IsUseUTCA}, 0, "F4-b"),
         testsupport::OffsetZone(5), At(2024, 10, 27, 1)},
        {Phone(PHONE_FAMILY_5, {}, {P::ISTaskHaveDesc, P::IsAbleToTaskNoDateEnc}, 0, "F5"), testsupport::OffsetZone(10),
         At(2001, 7, 1, 0)},
        {Phone(PHONE_MODEL_HSP, {G::TaskTodayModels}, {P::IsUseTimeZoneProperty}, 0, "HSP"), testsupport::BerlinZone(),
         At(2027, 3, 28, 1)},
    };
}

struct Texts {
    std::vector<std::string> contacts;
    std::vector<std::string> calendars;
};

// The shared corpus as stored and with CR LF, and generated items.
const Texts& Inputs() {
    // Built once, on the first call, and only read afterwards, so the threads can share it without
    // a lock.
    static const Texts texts = [] {
        Texts t;
        // Without the corpus this loop and the next add nothing, and the generated items below are
        // the whole input.
        for (const auto& file : testsupport::CorpusFiles({"vcard21"})) {
            const std::string stored = testsupport::ReadFile(file);
            t.contacts.push_back(stored);
            t.contacts.push_back(testsupport::WithCrLf(stored));
        }
        for (const auto& file : testsupport::CorpusFiles({"vcal10"})) {
            const std::string stored = testsupport::ReadFile(file);
            t.calendars.push_back(stored);
            t.calendars.push_back(testsupport::WithCrLf(stored));
        }
        for (std::string& text : benchcorpus::Contacts(27, 100)) t.contacts.push_back(std::move(text));
        for (std::string& text : benchcorpus::Events(27, 100)) t.calendars.push_back(std::move(text));
        return t;
    }();
    return texts;
}

// R must be the record class that the parser creates for type, since the cast from void* checks
// nothing. A failure does not fail the test but becomes a marker line in out, so a text refused in
// the single run must be refused in the threads too.
template <class R>
void ReadAndWrite(CSMLParseManager& manager, SYNC_ITEM_TYPE type, const std::string& text, std::string& out) {
    void* item = nullptr;
    if (manager.ParseDataToOutlook(type, CString(text.c_str()), &item) != 1) {
        out += "<not read>\n";
        return;
    }
    // Takes over the parsed record and frees it on return; items holds only the bare pointer, so
    // the record has to live until the writing is done.
    std::unique_ptr<R> record(static_cast<R*>(item));
    CPtrArray items;
    items.Add(record.get());
    CString written;
    out += manager.LoadDataFromOutlook(type, items, written) == 1 ? written.str() : std::string("<not written>");
    out += "\n";
}

// Every text read and written back by one phone on the calling thread,
// with the trace lines the thread wrote, as one text.
std::string Convert(const PhoneUnderTest& p) {
    std::string out;
    // Declared before the scope and so destroyed after it: the settings keep a bare pointer to
    // this model.
    CConfigA model(p.phone.family, CString(p.phone.model.c_str()), p.phone.orderedEmail);
    PhoneSettings settings;
    settings.model = &model;
    settings.configuration = testsupport::ConfigurationOf(p.phone);
    settings.zone = p.zone;
    settings.now = p.now;
    size_t traceLines = 0;
    // Only the number of trace lines enters the result, not their text. The counter is captured by
    // reference and has to outlive the scope.
    settings.trace = [&traceLines](const char*) { ++traceLines; };
    // From here to the return, the calling thread converts with this phone's model, configuration,
    // zone, clock and trace sink.
    CPhoneScope scope(std::move(settings));

    CSMLParseManager manager;
    manager.SetModelInfo(&model);
    CContentsCap* vcard = CreateBuiltInVCardCapability();
    vcard->m_strContentType = "text/x-vcard";
    manager.SetContentsCapablity(vcard);
    manager.SetContentsCapablity(caltest::BuildCap(caltest::FullCap()));
    for (const std::string& text : Inputs().contacts) ReadAndWrite<CContactItem>(manager, SYNC_ITEM_CONTACT, text, out);
    // Each calendar text is read both as an event and as a task, whatever it holds; a refusal just
    // adds its marker.
    for (const std::string& text : Inputs().calendars) {
        ReadAndWrite<CCalendarItem>(manager, SYNC_ITEM_CALENDAR, text, out);
        ReadAndWrite<CTaskItem>(manager, SYNC_ITEM_TASK, text, out);
    }
    out += "trace lines: " + std::to_string(traceLines) + "\n";
    return out;
}

TEST(PhoneThreads, EachThreadConvertsAsItsPhoneAloneWould) {
    const std::vector<PhoneUnderTest> phones = Phones();
    std::vector<std::string> alone;
    // The single runs come first, on this thread, and give the expected texts; they also build
    // Inputs() before any thread starts.
    for (const PhoneUnderTest& p : phones) alone.push_back(Convert(p));
    // If the settings had no effect, all results would be equal and the comparison below could not
    // notice threads mixing up their phones.
    for (size_t i = 1; i < alone.size(); ++i) EXPECT_NE(alone[i], alone[0]) << "phone " << i << " is like phone 0";

    constexpr int kRounds = 3;
    // Sized before the threads start, so each thread appends only to its own inner vector and the
    // outer one never moves.
    std::vector<std::vector<std::string>> together(phones.size());
    std::vector<std::thread> threads;
    for (size_t i = 0; i < phones.size(); ++i)
        threads.emplace_back([&, i] {
            for (int round = 0; round < kRounds; ++round) together[i].push_back(Convert(phones[i]));
        });
    // The results may be read only after every thread has ended.
    for (std::thread& t : threads) t.join();
    // Compared as a bool, so a mismatch prints the phone and the round instead of two very long
    // texts.
    for (size_t i = 0; i < phones.size(); ++i)
        for (int round = 0; round < kRounds; ++round)
            EXPECT_TRUE(together[i][size_t(round)] == alone[i]) << "phone " << i << " round " << round;
}

// A thread without a scope reads the process-wide settings; a scope wins on
// its own thread only, nests, and leaves the thread as it found it.
TEST(PhoneThreads, ScopeWinsOnItsThreadAndRestores) {
    // The lines below change process-wide settings. This puts the model and the configuration
    // back, zone does the same for the time zone, and the trace sink is restored by hand.
    testsupport::SavedModelState saved;
    CConfigA processModel(PHONE_FAMILY_2, CString("process"));
    SetCurrentModel(&processModel);
    auto processConfig = std::make_shared<ModelConfiguration>();
    processConfig->groups[size_t(ModelGroup::Memo300Models)].insert("process");
    SetModelConfiguration(processConfig);
    testsupport::ZoneScope zone(testsupport::TokyoZone());
    std::vector<std::string> processTrace;
    TraceSink previous = SetTraceSink([&](const char* line) { processTrace.push_back(line); });

    CConfigA threadModel(PHONE_MODEL_HSP, CString("thread"));
    std::vector<std::string> threadTrace;
    // This thread waits in join() meanwhile, so the lambda can use the locals by reference without
    // a lock.
    std::thread([&] {
        EXPECT_EQ(GetCurrentModel(), &processModel);
        {
            PhoneSettings s;
            s.model = &threadModel;
            auto config = std::make_shared<ModelConfiguration>();
            // Only "thread" is in this configuration. It replaces the process-wide one rather than
            // adding to it: the limit of "process" is 100 inside the scope and 300 outside.
            config->groups[size_t(ModelGroup::Memo1000Models)].insert("thread");
            s.configuration = config;
            s.zone = testsupport::BerlinZone();
            s.trace = [&](const char* line) { threadTrace.push_back(line); };
            CPhoneScope scope(std::move(s));
            EXPECT_EQ(GetCurrentModel(), &threadModel);
            EXPECT_EQ(MemoLimitForModel(CString("thread")), 1000);
            EXPECT_EQ(MemoLimitForModel(CString("process")), 100);
            TIME_ZONE_INFORMATION tzi{};
            GetTimeZoneInformation(&tzi);
            // Bias is the minutes added to local time to get UTC: -60 for Berlin here, -540 for
            // Tokyo in the process.
            EXPECT_EQ(tzi.Bias, -60);
            {
                // An inner scope that sets only the clock keeps the rest.
                PhoneSettings inner;
                // Members left unset fall back to the enclosing scope, not to the process: the
                // model and the zone stay as set above.
                inner.now = At(2020, 1, 1, 0);
                CPhoneScope innerScope(std::move(inner));
                EXPECT_EQ(GetCurrentModel(), &threadModel);
                EXPECT_EQ(_time64(nullptr), At(2020, 1, 1, 0));
                GetTimeZoneInformation(&tzi);
                EXPECT_EQ(tzi.Bias, -60);
                // The inner scope sets no sink, so the line goes to the outer scope's threadTrace.
                OutputDebugStringA("inner");
            }
            // SetModelInfo in a scope sets the thread's current model.
            CSMLParseManager manager;
            CConfigA other(PHONE_FAMILY_4, CString("other"));
            manager.SetModelInfo(&other);
            EXPECT_EQ(GetCurrentModel(), &other);
            OutputDebugStringA("outer");
        }
        // The end of the scope also undoes the model that SetModelInfo set inside it.
        EXPECT_EQ(GetCurrentModel(), &processModel);
        TIME_ZONE_INFORMATION tzi{};
        GetTimeZoneInformation(&tzi);
        EXPECT_EQ(tzi.Bias, -540);
        OutputDebugStringA("after");
    }).join();
    // Put back before processTrace goes out of scope, as the installed sink refers to it.
    SetTraceSink(std::move(previous));
    // SetModelInfo in the thread's scope did not reach the process-wide model.
    EXPECT_EQ(GetCurrentModel(), &processModel);
    EXPECT_EQ(MemoLimitForModel(CString("process")), 300);
    EXPECT_EQ(threadTrace, (std::vector<std::string>{"inner", "outer"}));
    EXPECT_EQ(processTrace, (std::vector<std::string>{"after"}));
}

}  // namespace
