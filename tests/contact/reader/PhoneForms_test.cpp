// Whole vCards in the forms phones send, from tests/fixtures/contact/reader
// (stored with CR LF line ends, as phones send them).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "contact/reader/ReaderHarness.h"

using namespace reader_test;

namespace {

// Binary mode keeps the stored CR LF pairs from being translated on platforms that do so for text
// files.
std::string Fixture(const char* name) {
    std::ifstream in(std::string(PIMCONV_SOURCE_DIR) + "/tests/fixtures/contact/reader/" + name, std::ios::binary);
    // A file that cannot be opened marks the test failed but does not stop it; the function then
    // returns empty text. The fatal ASSERT form needs a function returning void.
    EXPECT_TRUE(in.good()) << name;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One reading: the family and model make up the phone in force while the file is read. Several
// rows may share a file to compare phones.
struct FixtureCase {
    const char* name;
    const char* file;
    PHONE_MODEL_ family;
    const char* model;
    Fields expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FixtureCase. Failures then show the row's name instead of raw bytes.
void PrintTo(const FixtureCase& c, std::ostream* os) { *os << c.name; }

class PhoneFormFixtures : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(PhoneFormFixtures, FillExactlyTheseMembers) {
    const FixtureCase& c = GetParam();
    // Must be alive before ReadContact runs, since the parser takes its phone from the installed
    // state and not from an argument.
    ModelScope scope(c.family, c.model);
    auto item = ReadContact(Fixture(c.file));
    EXPECT_EQ(NonEmpty(c.expected), NonEmptyFields(*item));
}

const Fields kQuotedPrintable = {
    {"LastName", "Bc. Zden\xC4\x9Bk"},
    {"FirstName", "\xC5\xBD\xC3\xA1k"},
    {"Note", "First line\r\nSecond line is long and goes on past the soft break= end"},
};

// The ';' in LastName and BusinessStreet belongs to the text and does not start the next
// component.
const Fields kVariants = {
    {"LastName", "O;Brien"},
    {"FirstName", "Pat"},
    {"BusinessPhone", "+1 555 0102"},
    {"HomePhone", "+1 555 0103"},
    {"MobilePhone", "+1 555 0104"},
    {"BusinessFax", "+1 555 0105"},
    {"PrimaryPhone", "+1 555 0106"},  // an untyped TEL is a voice number
    {"Email1", "pat@work.example"},
    {"Email2", "pat@home.example"},
    {"BusinessStreet", "1 Main St; Rear"},
    {"BusinessCity", "Boston"},
    {"BusinessRegion", "MA"},
    {"BusinessPostalCode", "02101"},
    // A note is one text: its unescaped ';' is part of it.
    {"Note", "semi;colon; and a second component"},
};

// Works on a copy, so the shared base set stays as it is. Assignment replaces a value already
// there or adds a new one: kVariants with BusinessExtended gains that entry and keeps the rest.
Fields With(Fields fields, const Fields& changes) {
    for (const auto& [k, v] : changes) fields[k] = v;
    return fields;
}

// Copies the field sets above while it is initialized, so they must stay defined before it. In the
// Latin-1 row the street literal is split after \x9F because the following e would otherwise be
// read as another hex digit.
const FixtureCase kFixtureCases[] = {
    // Decoded by the value decoder on most families and by the tokenizer on
    // family 4; both give the same text.
    {"quoted_printable_soft_breaks", "qp-soft-break.vcf", PHONE_FAMILY_2, kPlain, kQuotedPrintable},
    {"quoted_printable_soft_breaks_family_4", "qp-soft-break.vcf", PHONE_FAMILY_4, kPlain, kQuotedPrintable},
    {"quoted_printable_soft_breaks_hsp", "qp-soft-break.vcf", PHONE_MODEL_HSP, kPlain, kQuotedPrintable},
    {"latin1_to_utf8",
     "latin1.vcf",
     PHONE_FAMILY_3,
     kPlain,
     {{"LastName", "M\xC3\xBCller"},
      {"FirstName", "J\xC3\xBCrgen"},
      {"HomeStreet",
       "Stra\xC3\x9F"
       "e 1"},
      {"HomeCity", "K\xC3\xB6ln"},
      {"HomePostalCode", "50667"},
      {"HomeCountry", "Deutschland"},
      {"Company", "Caf\xC3\xA9 M\xC3\xBCller"}}},
    {"photo_then_empty_line_keeps_next_property",
     "photo-then-tel.vcf",
     PHONE_FAMILY_2,
     kPlain,
     {{"LastName", "Photo"}, {"FirstName", "Pat"}, {"MobilePhone", "+15550100"}}},
    {"grouped_names",
     "grouped.vcf",
     PHONE_FAMILY_2,
     kPlain,
     {{"LastName", "Group"},
      {"FirstName", "Gil"},
      {"MobilePhone", "+15550101"},
      {"Email1", "gil@example.org"},
      {"HomeUrl", "http://gil.example.org"}}},
    {"variants_default_model", "variants.vcf", PHONE_FAMILY_2, kPlain, kVariants},
    {"variants_escaped_semicolon_family_0", "variants.vcf", PHONE_FAMILY_0, kPlain, kVariants},
    {"variants_second_line_model", "variants.vcf", PHONE_FAMILY_5, kSecondLine,
     With(kVariants, {{"BusinessExtended", "Suite 5"}})},
};
// The row name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Fixtures, PhoneFormFixtures, ::testing::ValuesIn(kFixtureCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
