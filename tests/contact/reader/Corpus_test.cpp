// Real phone and desktop vCards through the manager, for every family and a
// few model groups, as stored and with CR LF line ends. Skipped when the
// corpus folder is absent.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "contact/reader/ReaderHarness.h"
#include "manager/SMLParseManager.h"

using namespace reader_test;
namespace fs = std::filesystem;

namespace {

const fs::path kCorpus = PIMCONV_CORPUS_DIR;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<fs::path> CorpusCards() {
    std::vector<fs::path> files;
    for (const char* folder : {"vcard21", "other"}) {
        if (!fs::is_directory(kCorpus / folder)) continue;
        for (const auto& entry : fs::directory_iterator(kCorpus / folder))
            if (entry.path().extension() == ".vcf") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Imports one text; the record, or null when the manager reported 0.
std::unique_ptr<CContactItem> Import(PHONE_MODEL_ family, const char* model, std::int32_t ordered,
                                     const std::string& text, int* result = nullptr) {
    ModelScope scope(family, model, ordered);
    CSMLParseManager manager;
    void* record = nullptr;
    int r = manager.ParseDataToOutlook(SYNC_ITEM_CONTACT, CString(text), &record);
    if (result) *result = r;
    if (r == 0) {
        EXPECT_EQ(nullptr, record);
    }
    return std::unique_ptr<CContactItem>(static_cast<CContactItem*>(record));
}

TEST(ContactCorpus, EveryCardEveryFamilyWithoutHarm) {
    auto files = CorpusCards();
    if (files.empty()) GTEST_SKIP() << "no corpus at " << kCorpus;
    const PHONE_MODEL_ families[] = {PHONE_FAMILY_0, PHONE_FAMILY_1, PHONE_FAMILY_2, PHONE_FAMILY_3,
                                     PHONE_FAMILY_4, PHONE_FAMILY_5, PHONE_MODEL_HSP};
    const struct {
        const char* model;
        std::int32_t ordered;
    } models[] = {{kPlain, 0}, {kSlot, 0}, {kHomeSlot, 1}, {kExtendedCard, 0}, {kNoRegion, 0}};
    for (const auto& file : files) {
        const std::string stored = ReadFile(file);
        for (const std::string& text : {stored, WithCrLf(stored)}) {
            for (PHONE_MODEL_ family : families)
                for (const auto& m : models) Import(family, m.model, m.ordered, text);
        }
    }
}

std::string Corpus(const char* name) {
    fs::path path = kCorpus / "vcard21" / name;
    if (!fs::exists(path)) return {};
    return ReadFile(path);
}

TEST(ContactCorpus, SonyEricssonCard) {
    const std::string stored = Corpus("gammu-vcards-se-1.vcf");
    if (stored.empty()) GTEST_SKIP() << "no corpus";
    const Fields common = {
        {"LastName", "Laurent"},
        {"FirstName", "Yves"},
        {"Company", "CNRS"},
        {"HomePhone", "+33476629472"},
        {"BusinessPhone", "+33476514460"},
        {"MobilePhone", "+33608270080"},
        {"BusinessFax", "+33476635611"},
        {"Email1", "yves@yclaurent.fr"},  // untyped addresses overwrite e-mail 1
        {"BusinessUrl", "http://www.yclaurent.fr"},
        {"HomeStreet", "5, Chemin du Marais"},
        {"HomeCity", "Grenoble"},
        {"HomePostalCode", "38100"},
        {"HomeCountry", "France"},
    };
    // With bare line feeds or CR LF the soft break of the work address
    // joins its two lines alike.
    Fields crlf = common;
    crlf["BusinessStreet"] = "100 rue des Maths";
    crlf["BusinessCity"] = "Saint Martin d'H\xC3\xA8res";
    crlf["BusinessPostalCode"] = "38402";
    for (const std::string& text : {stored, WithCrLf(stored)}) {
        auto joined = Import(PHONE_FAMILY_2, kPlain, 0, text);
        ASSERT_TRUE(joined);
        EXPECT_EQ(crlf, NonEmptyFields(*joined));
        EXPECT_EQ(19835.0, joined->m_dtBirthday.GetValue());
        EXPECT_EQ(DateTimeValue::valid, joined->m_dtBirthday.GetStatus());
    }

    // An ordered-list model keeps all three addresses in text order.
    auto ordered = Import(PHONE_FAMILY_2, kHomeSlot, 1, WithCrLf(stored));
    ASSERT_TRUE(ordered);
    EXPECT_EQ(CString("Yves.Laurent@ujf-grenoble.fr"), ordered->m_strEmail1);
    EXPECT_EQ(CString("Yvalb.Laurent@free.fr"), ordered->m_strEmail2);
    EXPECT_EQ(CString("yves@yclaurent.fr"), ordered->m_strEmail3);
}

// A Sony Ericsson card with one address and two empty EMAIL entries.
TEST(ContactCorpus, EmptyEmailEntriesKeepTheAddress) {
    const std::string stored = Corpus("gammu-vcards-bug-779.vcf");
    if (stored.empty()) GTEST_SKIP() << "no corpus";
    const struct {
        PHONE_MODEL_ family;
        const char* model;
        std::int32_t ordered;
        const char* field;
    } cases[] = {
        {PHONE_FAMILY_2, kPlain, 0, "Email1"},
        {PHONE_FAMILY_3, kInternetSlot, 0, "Email3"},
        {PHONE_FAMILY_3, kCellSlot, 1, "Email1"},
        {PHONE_FAMILY_5, kMailService, 0, "Email1"},
    };
    for (const auto& c : cases) {
        auto item = Import(c.family, c.model, c.ordered, WithCrLf(stored));
        ASSERT_TRUE(item) << c.model;
        Fields fields = NonEmptyFields(*item);
        EXPECT_EQ((Fields{{"LastName", "DECHAMBRE"},
                          {"FirstName", "Christelle"},
                          {"MobilePhone", "+33685733244"},
                          {c.field, "christelle.dechambre@intervet.com"}}),
                  fields)
            << c.model;
    }
}

TEST(ContactCorpus, TypedTelephonesAndBirthday) {
    const std::string stored = Corpus("gammu-vcards-types2.vcf");
    if (stored.empty()) GTEST_SKIP() << "no corpus";
    for (const std::string& text : {stored, WithCrLf(stored)}) {
        auto item = Import(PHONE_FAMILY_1, kPlain, 0, text);
        ASSERT_TRUE(item);
        EXPECT_EQ((Fields{{"LastName", "Nikdo"},
                          {"FirstName", "Nikdovic"},
                          {"MobilePhone", "0544813780"},
                          {"HomePhone", "039562544"},
                          {"BusinessPhone", "0549979552"}}),
                  NonEmptyFields(*item));
        EXPECT_EQ(25856.0, item->m_dtBirthday.GetValue());
        EXPECT_EQ(DateTimeValue::valid, item->m_dtBirthday.GetStatus());
    }
}

TEST(ContactCorpus, QuotedPrintableUtf8Name) {
    const std::string stored = Corpus("gammu-vcards-quoted-printable-normal.vcf");
    if (stored.empty()) GTEST_SKIP() << "no corpus";
    for (PHONE_MODEL_ family : {PHONE_FAMILY_0, PHONE_FAMILY_4, PHONE_MODEL_HSP}) {
        auto item = Import(family, kPlain, 0, WithCrLf(stored));
        ASSERT_TRUE(item);
        EXPECT_EQ(CString("Bc. Zden\xC4\x9Bk \xC5\xBD\xC3\xA1k"), item->m_strLastName) << family;
    }
}

}  // namespace

namespace {

// A KDE address-book card on the HSP family: typed parameters in lower
// case ("TYPE=work") read as upper case, a TEL with only HOME or WORK sets
// nothing there, and the last FAX number wins. The KEY value ends in "=="
// right before the N line; it is no quoted-printable value, so N is a line
// of its own and the card has its name.
TEST(ContactCorpus, DesktopCardOnHsp) {
    const std::string stored = Corpus("os-kdepim-umlaute-2.1.vcf");
    if (stored.empty()) GTEST_SKIP() << "no corpus";
    auto item = Import(PHONE_MODEL_HSP, kPlain, 0, stored);
    ASSERT_TRUE(item);
    Fields fields = NonEmptyFields(*item);
    fields.erase("Note");
    EXPECT_EQ((Fields{{"BusinessCity", "locale2"},
                      {"BusinessCountry", "Germany"},
                      {"BusinessFax", "fax"},
                      {"BusinessPostalCode", "postalcode2"},
                      {"BusinessRegion", "region2"},
                      {"BusinessStreet", "Street1 work"},
                      {"Company", "organization"},
                      {"FirstName", "givenname"},
                      {"HomeCity", "local1"},
                      {"HomeCountry", "Germany"},
                      {"HomePostalCode", "postalcode1"},
                      {"HomeRegion", "region1"},
                      {"HomeStreet", "HomeAddress1\r\nmultine"},
                      {"LastName", "familynames"},
                      {"MobilePhone", "mobilephone"}}),
              fields);
    EXPECT_EQ(0, item->m_strNote.Find("This is a multine note! \xC3\xB6\xC3\xA4\xC3\xA4"));
    EXPECT_EQ(38409.0, item->m_dtBirthday.GetValue());
    EXPECT_EQ(DateTimeValue::valid, item->m_dtBirthday.GetStatus());
}

}  // namespace
