// Records read from real phone texts, whatever they hold (long values,
// stray bytes, line breaks), written back by every layout: the writers
// finish, and the text keeps its frame and its CR LF line structure.
// Skips when the corpus folder is absent.
#include <gtest/gtest.h>

#include "WriterTestSupport.h"
#include "support/Files.h"

using namespace writertest;

namespace {

using testsupport::ReadFile;
using testsupport::WithCrLf;

// Every line ends in CR LF; no CR or LF stands anywhere else.
bool WellFramed(const std::string& text) {
    if (text.rfind("BEGIN:VCARD\r\nVERSION:2.1\r\n", 0) != 0) return false;
    const std::string end = "END:VCARD\r\n";
    if (text.size() < end.size() || text.compare(text.size() - end.size(), end.size(), end) != 0) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')) return false;
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
    }
    return true;
}

const Phone kPhones[] = {
    {PHONE_FAMILY_0, {ModelGroup::EarlyBirthdayModels, ModelGroup::MessengerModels}},
    {PHONE_FAMILY_1, {}, {ModelPredicate::IsTarn3OfQuillBased}},
    {PHONE_FAMILY_2, {ModelGroup::SlotEmailModels, ModelGroup::PhoneticNameModels}},
    {PHONE_FAMILY_3,
     {ModelGroup::HomeSlotEmailModels, ModelGroup::PhoneticNameModels, ModelGroup::TypedUrlModels,
      ModelGroup::SplitMailboxModels},
     {},
     1},
    {PHONE_FAMILY_4, {ModelGroup::ExtendedCardModels}},
    {PHONE_FAMILY_4},
    {PHONE_FAMILY_5, {ModelGroup::DepartmentWritingModels, ModelGroup::VideoPhoneModels}},
    {PHONE_MODEL_HSP},
};

}  // namespace

TEST(ContactWriterCorpus, RecordsFromPhoneTextsWriteBackWellFramed) {
    const auto files = testsupport::CorpusFiles({"vcard21", "other"});
    if (files.empty()) GTEST_SKIP() << "no corpus at " << PIMCONV_CORPUS_DIR;
    for (const auto& file : files) {
        const std::string stored = ReadFile(file);
        for (const std::string& text : {stored, WithCrLf(stored)}) {
            for (const Phone& phone : kPhones) {
                SCOPED_TRACE(file.filename().string() + " family " + std::to_string(int(phone.family)));
                PhoneScope scope(phone);
                CVCardParser parser;
                parser.SetCapability(BuildCap(FullCap()));
                CContactItem item;
                if (parser.ParseToContact(CString(text), &item) != 0) continue;
                CString out;
                const int rc = phone.family == PHONE_MODEL_HSP ? parser.ContactToVCard_HSP(&item, out)
                                                               : parser.ContactToVCard(&item, out);
                EXPECT_EQ(rc, 0);
                EXPECT_TRUE(WellFramed(out.str())) << out.str();
            }
        }
    }
}
