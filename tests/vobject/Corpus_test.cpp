// Real phone texts, as stored and with CR LF line ends, through both parser
// objects under every decode mode and family that changes the tokenizer or
// the splitter. Skipped when the corpus is not there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PropertyDump.h"
#include "support/Files.h"
#include "vobject/VCalParser.h"
#include "vobject/VCardParser.h"

using vobject_test::ModeScope;
using vobject_test::Render;

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> CorpusFiles() { return testsupport::CorpusFiles({"vcard21", "vcal10", "other"}); }

using testsupport::ReadFile;
using testsupport::WithCrLf;

struct Setting {
    int family;
    char mode;
};

const Setting kSettings[] = {
    {0, '0'},
    {PHONE_FAMILY_0, '0'},
    {PHONE_FAMILY_1, '0'},
    {PHONE_FAMILY_2, '0'},
    {PHONE_FAMILY_3, '0'},
    {PHONE_FAMILY_4, '0'},
    {PHONE_FAMILY_5, '0'},
    {PHONE_MODEL_HSP, '0'},
    {PHONE_FAMILY_2, 'P'},
    {PHONE_FAMILY_2, 'A'},
};

TEST(Corpus, EveryTextParsesInEverySetting) {
    const auto files = CorpusFiles();
    if (files.empty()) GTEST_SKIP() << "no corpus at " << PIMCONV_CORPUS_DIR;
    for (const fs::path& file : files) {
        const std::string stored = ReadFile(file);
        for (const std::string& text : {stored, WithCrLf(stored)}) {
            for (const Setting& s : kSettings) {
                SCOPED_TRACE(file.filename().string() + " family " + std::to_string(s.family) + " mode " + s.mode);
                ModeScope scope(s.family, s.mode);
                CVCardParser card;
                CVCalParser cal;
                int r1 = card.Parse(CString(text));
                int r2 = cal.Parse(CString(text));
                EXPECT_TRUE(r1 == 0 || r1 == 1);
                EXPECT_TRUE(r2 == 0 || r2 == 1);
                // Every stored property has a name entry and a component.
                for (const CParsedPropertyList* list : {&card.m_listProperty, &cal.m_listProperty}) {
                    for (POSITION pos = list->GetHeadPosition(); pos;) {
                        auto* prop = static_cast<const CParsedProperty*>(list->GetNext(pos));
                        ASSERT_GE(prop->GetSize(), 1);
                        ASSERT_GE(prop->m_arrValues.GetSize(), 1);
                    }
                }
            }
        }
    }
}

// A real photo card: a Base64 JPEG folded over many lines, then the empty
// line and END. Both line-end forms give the same properties and a decoded
// JPEG start (FF D8 FF E0, then a zero byte ends the stored value).
TEST(Corpus, PhotoCardDecodesItsFoldedBase64) {
    const fs::path file = fs::path(PIMCONV_CORPUS_DIR) / "vcard21" / "gammu-vcards-photo.vcf";
    if (!fs::exists(file)) GTEST_SKIP() << "no corpus file " << file;
    ModeScope scope(PHONE_FAMILY_2, '0');
    for (const std::string& text : {ReadFile(file), WithCrLf(ReadFile(file))}) {
        CVCardParser card;
        ASSERT_EQ(card.Parse(CString(text)), 0);
        std::vector<std::string> rendered = Render(card.m_listProperty);
        ASSERT_EQ(rendered.size(), 6u);
        EXPECT_EQ(std::vector<std::string>(rendered.begin(), rendered.begin() + 5),
                  (std::vector<std::string>{"VERSION:[2.1]", "N:[Amore][]", "TEL;CELL:[+393123456789]",
                                            "BDAY:[19770324]", "X-IRMC-LUID:[000200000012]"}));
        EXPECT_EQ(rendered[5], "PHOTO;ENCODING=BASE64;TYPE=JPEG:[\\xFF\\xD8\\xFF\\xE0]");
    }
}

}  // namespace
