// Records read from real phone texts, whatever they hold (long values,
// stray bytes, line breaks), written back by every layout: the writers
// finish, and the text keeps its frame and its CR LF line structure.
// Skips when the corpus folder is absent.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "WriterTestSupport.h"

using namespace writertest;

namespace {

std::vector<std::filesystem::path> CorpusCards() {
    std::vector<std::filesystem::path> files;
    const std::filesystem::path root(PIMCONV_CORPUS_DIR);
    for (const char* folder : {"vcard21", "other"}) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(root / folder, ec))
            if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string WithCrLf(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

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
    const auto files = CorpusCards();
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
