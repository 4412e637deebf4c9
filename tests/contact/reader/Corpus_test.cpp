// Real phone and desktop vCards through the manager, for every family and a
// few model groups, as stored and with CR LF line ends. Skipped when the
// corpus folder is absent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>

#include "contact/reader/ReaderHarness.h"
#include "manager/SMLParseManager.h"

using namespace reader_test;
namespace fs = std::filesystem;

namespace {

const fs::path kCorpus = PIMCONV_CORPUS_DIR;

using testsupport::ReadFile;

std::vector<fs::path> CorpusCards() { return testsupport::CorpusFiles({"vcard21", "other"}, {".vcf"}); }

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
        // The untyped addresses: the first into e-mail 1, the others into
        // the next free e-mail members.
        {"Email1", "Yves.Laurent@ujf-grenoble.fr"},
        {"Email2", "Yvalb.Laurent@free.fr"},
        {"Email3", "yves@yclaurent.fr"},
        {"PrimaryPhone", "+33950326470"},  // the untyped TEL, read as VOICE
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
                          // The second WORK number finds the business phone
                          // taken and goes to the primary phone.
                          {"BusinessPhone", "037679552"},
                          {"PrimaryPhone", "0549979552"}}),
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
// case ("TYPE=work") read as upper case, a TEL with only HOME or WORK is the
// home or business phone, the first number of a type the tries do not know
// (MSG) the primary phone, the untyped addresses e-mail 1 and 2, and the
// three FAX numbers fill the business, other and home fax in text order. The KEY value ends in "==" right before the N
// line; it is no quoted-printable value, so N is a line of its own and the card has its name.
TEST(ContactCorpus, DesktopCardOnHSP) {
    const std::string stored = Corpus("os-kdepim-umlaute-2.1.vcf");
    if (stored.empty()) GTEST_SKIP() << "no corpus";
    auto item = Import(PHONE_MODEL_HSP, kPlain, 0, stored);
    ASSERT_TRUE(item);
    Fields fields = NonEmptyFields(*item);
    fields.erase("Note");
    EXPECT_EQ((Fields{{"BusinessCity", "locale2"},
                      {"BusinessCountry", "Germany"},
                      {"BusinessFax", "work fax"},
                      {"BusinessPhone", "workphone"},
                      {"Email1", "email1"},
                      {"Email2", "email2@test.com"},
                      {"HomePhone", "homephone"},
                      {"PrimaryPhone", "messenger"},
                      {"BusinessPostalCode", "postalcode2"},
                      {"BusinessRegion", "region2"},
                      {"BusinessStreet", "Street1 work"},
                      {"Company", "organization"},
                      {"FirstName", "givenname"},
                      {"HomeCity", "local1"},
                      {"HomeFax", "fax"},
                      {"HomeCountry", "Germany"},
                      {"HomePostalCode", "postalcode1"},
                      {"HomeRegion", "region1"},
                      {"HomeStreet", "HomeAddress1\r\nmultine"},
                      {"LastName", "familynames"},
                      {"MobilePhone", "mobilephone"},
                      {"OtherFax", "homefax"}}),
              fields);
    EXPECT_EQ(0, item->m_strNote.Find("This is a multine note! \xC3\xB6\xC3\xA4\xC3\xA4"));
    EXPECT_EQ(38409.0, item->m_dtBirthday.GetValue());
    EXPECT_EQ(DateTimeValue::valid, item->m_dtBirthday.GetStatus());
}

}  // namespace

namespace {

// An independent count of a card's numbers and addresses: every TEL and
// EMAIL line with a value, its kind known from its parameter text alone.
struct CardValues {
    std::vector<std::string> emails;
    std::map<std::string, std::vector<std::string>> numbers;  // kind -> numbers
};

std::string Upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string WithoutSpaces(std::string s) {
    s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t'; }), s.end());
    return s;
}

void AddOnce(std::vector<std::string>& list, const std::string& value) {
    if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

CardValues CountValues(const std::string& card) {
    CardValues values;
    // Folded lines (a line that begins with a space continues the one
    // before) are joined first.
    std::vector<std::string> lines;
    std::istringstream in(card);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!lines.empty() && !line.empty() && (line[0] == ' ' || line[0] == '\t'))
            lines.back() += line;
        else
            lines.push_back(line);
    }
    for (const std::string& line : lines) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string head = Upper(line.substr(0, colon));
        std::string value = line.substr(colon + 1);
        while (!value.empty() && value.back() == ' ') value.pop_back();
        if (value.empty()) continue;
        const size_t dot = head.find('.');
        const size_t semi = head.find(';');
        if (dot != std::string::npos && (semi == std::string::npos || dot < semi)) head = head.substr(dot + 1);
        const std::string name = head.substr(0, head.find(';'));
        if (name == "EMAIL") AddOnce(values.emails, value);
        if (name != "TEL") continue;
        // The readers keep a VIDEO number that is no VOICE number as a pager.
        const bool video = head.find("VIDEO") != std::string::npos && head.find("VOICE") == std::string::npos;
        const char* kind = head.find("CELL") != std::string::npos             ? "mobile"
                           : head.find("FAX") != std::string::npos            ? "fax"
                           : head.find("PAGER") != std::string::npos || video ? "pager"
                                                                              : "voice";
        AddOnce(values.numbers[kind], value);
    }
    return values;
}

std::vector<std::string> Cards(const std::string& text) {
    std::vector<std::string> cards;
    size_t at = 0;
    while ((at = Upper(text.substr(at, std::string::npos)).find("BEGIN:VCARD") + at) < text.size()) {
        const size_t end = Upper(text).find("END:VCARD", at);
        if (end == std::string::npos) break;
        cards.push_back(text.substr(at, end + 9 - at) + "\r\n");
        at = end + 9;
    }
    return cards;
}

// Over every card of the corpus and every family: no number or e-mail
// address is lost while the record has a free member of its kind (of those
// the family's reader fills).
TEST(ContactCorpus, EveryNumberAndAddressTheRecordHasRoomFor) {
    auto files = CorpusCards();
    if (files.empty()) GTEST_SKIP() << "no corpus at " << kCorpus;
    using C = CContactItem;
    const std::vector<Field> mobile = {&C::m_strMobilePhone, &C::m_strHomeMobile, &C::m_strBusinessMobile};
    const std::vector<Field> voice = {&C::m_strHomePhone, &C::m_strBusinessPhone, &C::m_strPrimaryPhone};
    const std::vector<Field> fax = {&C::m_strBusinessFax, &C::m_strOtherFax, &C::m_strHomeFax};
    const std::vector<Field> pager = {&C::m_strPager};
    const std::vector<Field> tel = {&C::m_strMobilePhone, &C::m_strHomeMobile,    &C::m_strBusinessMobile,
                                    &C::m_strHomePhone,   &C::m_strBusinessPhone, &C::m_strPrimaryPhone,
                                    &C::m_strBusinessFax, &C::m_strOtherFax,      &C::m_strHomeFax,
                                    &C::m_strPager};
    const std::vector<Field> email = {&C::m_strEmail1, &C::m_strEmail2, &C::m_strEmail3, &C::m_strEmail4};
    // HSP has no pager (a pager or video number is a voice number there) and
    // fills e-mail 1 and 2 with the addresses of no type it knows.
    const std::vector<Field> hspEmail = {&C::m_strEmail1, &C::m_strEmail2};
    const PHONE_MODEL_ families[] = {PHONE_FAMILY_0, PHONE_FAMILY_1, PHONE_FAMILY_2, PHONE_FAMILY_3,
                                     PHONE_FAMILY_4, PHONE_FAMILY_5, PHONE_MODEL_HSP};
    std::set<std::string> losing;
    for (const auto& file : files) {
        const std::vector<std::string> cards = Cards(WithCrLf(ReadFile(file)));
        for (size_t i = 0; i < cards.size(); ++i) {
            const CardValues values = CountValues(cards[i]);
            for (PHONE_MODEL_ family : families) {
                auto item = Import(family, kPlain, 0, cards[i]);
                if (!item) continue;
                const bool hsp = family == PHONE_MODEL_HSP;
                const std::map<std::string, const std::vector<Field>*> room = {
                    {"mobile", &mobile}, {"voice", &voice}, {"fax", &fax}, {"pager", hsp ? &voice : &pager}};
                // vCard 2.1 keeps the white space of a folded line, vCard
                // 3.0 drops it; numbers and addresses mean the same without.
                const auto held = [&](const std::vector<Field>& members, const std::string& value) {
                    for (Field f : members)
                        if (WithoutSpaces((item.get()->*f).str()) == WithoutSpaces(value)) return true;
                    return false;
                };
                const auto anyFree = [&](const std::vector<Field>& members) {
                    for (Field f : members)
                        if ((item.get()->*f).IsEmpty()) return true;
                    return false;
                };
                const std::string key = file.filename().string() + "#" + std::to_string(i) + " family 0x" +
                                        std::to_string(family - PHONE_FAMILY_0);
                for (const auto& address : values.emails)
                    if (!held(email, address) && anyFree(hsp ? hspEmail : email)) losing.insert(key + " " + address);
                for (const auto& [kind, numbers] : values.numbers)
                    for (const auto& number : numbers)
                        if (!held(tel, number) && anyFree(*room.at(kind))) losing.insert(key + " " + number);
            }
        }
    }
    EXPECT_EQ(std::set<std::string>{}, losing);
}

}  // namespace
