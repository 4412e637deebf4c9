/*
 * Checks which members of a contact a vCard fills when the current model is of the HSP family. A
 * table row holds property lines and the members they should fill; one parameterized body wraps
 * the lines in a card, reads it under a ModelScope and compares the result. The comparison is
 * exact, so a value that lands in a member the row does not name fails it too. Two tables feed the
 * body, the second with repeated and untyped entries. A separate test compares the trace lines
 * written while a card is read.
 */
#include <gtest/gtest.h>

#include "contact/reader/ReaderHarness.h"
#include "support/TraceCapture.h"

using namespace reader_test;

namespace {

// A row has no family, as the test body fixes it to PHONE_MODEL_HSP; only the model string and the
// lines vary.
struct HSPCase {
    // Becomes part of the test's name: unique within its table, and made of letters, digits and
    // underscores only, or GoogleTest refuses it.
    const char* name;
    const char* model;
    const char* lines;
    Fields expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of HSPCase;
// without it a failing row is shown as raw bytes.
void PrintTo(const HSPCase& c, std::ostream* os) { *os << c.name; }

class HSPContactReaderTable : public ::testing::TestWithParam<HSPCase> {};

TEST_P(HSPContactReaderTable, FillsExactlyTheseMembers) {
    const HSPCase& c = GetParam();
    // Must stand before ReadContact and outlive it: the reader goes by the model that is current
    // while it reads.
    ModelScope scope(PHONE_MODEL_HSP, c.model);
    auto item = ReadContact(Card(c.lines));
    EXPECT_EQ(NonEmpty(c.expected), NonEmptyFields(*item));
    // Holds for the whole table, also for the row that sends X-CLASS:PRIVATE, which sets the
    // sensitivity to 1 on PHONE_FAMILY_2.
    EXPECT_EQ(0, item->m_nSensitivity);
}

// The order of the lines in a row matters. In tel_voice_left_over_to_first_free, 1 takes the home
// phone, 2 finds it taken and goes to the primary phone, 3 gets the business phone, and 4 and 5
// find none of the three free and are dropped. In email_untyped_to_first_free, x is dropped with
// e-mail 4 still empty, since an address no try takes may only go to e-mail 1 or 2.
const HSPCase kHSPCases[] = {
    {"n_family_and_given", kPlain, "N:Doe;John;;;", {{"LastName", "Doe"}, {"FirstName", "John"}}},
    {"n_one_part_clears_given_name", kPlain, "N:Doe", {{"LastName", "Doe"}}},
    {"n_second_name_keeps_first", kPlain, "N:Doe;John\nN:Roe", {{"LastName", "Doe"}, {"FirstName", "John"}}},
    {"tel_home_voice", kPlain, "TEL;HOME;VOICE:1", {{"HomePhone", "1"}}},
    // A voice number no try takes goes to the member of its HOME or WORK
    // type, else to the first free of the primary, home and business phone.
    {"tel_home_alone_is_home_phone", kPlain, "TEL;HOME:1", {{"HomePhone", "1"}}},
    {"tel_work_alone_is_business_phone", kPlain, "TEL;WORK:1", {{"BusinessPhone", "1"}}},
    {"tel_voice_alone_is_primary_phone", kPlain, "TEL;VOICE:1", {{"PrimaryPhone", "1"}}},
    {"tel_voice_left_over_to_first_free",
     kPlain,
     "TEL;HOME;VOICE:1\nTEL;HOME:2\nTEL;VOICE:3\nTEL;WORK:4\nTEL:5\nTEL;VOICE:1",
     {{"HomePhone", "1"}, {"PrimaryPhone", "2"}, {"BusinessPhone", "3"}}},
    {"tel_cell_home_is_mobile", kPlain, "TEL;CELL;HOME:2", {{"MobilePhone", "2"}}},
    {"tel_work_fax", kPlain, "TEL;WORK;FAX:3", {{"BusinessFax", "3"}}},
    {"tel_work_voice", kPlain, "TEL;WORK;VOICE:4", {{"BusinessPhone", "4"}}},
    {"tel_work_cell", kPlain, "TEL;WORK;CELL:5", {{"BusinessMobile", "5"}}},
    {"tel_cell_and_pref", kPlain, "TEL;CELL:6\nTEL;PREF:7", {{"MobilePhone", "6"}, {"PrimaryPhone", "7"}}},
    {"tel_work_voice_fax_is_business_phone", kPlain, "TEL;WORK;VOICE;FAX:8", {{"BusinessPhone", "8"}}},
    // Types this reader's tries do not know make a voice number.
    {"tel_pager_video_and_untyped_are_voice",
     kPlain,
     "TEL;PAGER:1\nTEL;VIDEO:2\nTEL:3",
     {{"PrimaryPhone", "1"}, {"HomePhone", "2"}, {"BusinessPhone", "3"}}},
    // An address no try takes goes to the first free of e-mail 1 and 2.
    {"email_untyped_to_first_free",
     kPlain,
     "EMAIL;INTERNET:i\nEMAIL;PREF;INTERNET:p\nEMAIL;HOME;INTERNET:h\nEMAIL:x",
     {{"Email1", "i"}, {"Email2", "p"}, {"Email3", "h"}}},
    {"email_home_and_work_later_to_next_free",
     kPlain,
     "EMAIL;HOME;INTERNET:h1\nEMAIL;WORK;INTERNET:w\nEMAIL;HOME;INTERNET:h2",
     {{"Email1", "h1"}, {"Email2", "w"}, {"Email3", "h2"}}},
    {"empty_entries_keep_earlier_values",
     kPlain,
     "TEL;CELL:1\nTEL;CELL:\nEMAIL;HOME;INTERNET:h\nEMAIL;HOME;INTERNET:\nURL;HOME:u\nURL;HOME:",
     {{"MobilePhone", "1"}, {"Email1", "h"}, {"HomeUrl", "u"}}},
    {"url_untyped_dropped", kPlain, "URL:x\nURL;WORK:w\nURL;HOME:h", {{"BusinessUrl", "w"}, {"HomeUrl", "h"}}},
    {"text_properties",
     kPlain,
     "NOTE:n\nTITLE:t\nORG:Acme;Sales",
     {{"Note", "n"}, {"JobTitle", "t"}, {"Company", "Acme"}}},
    {"no_model_groups", kDepartment, "ORG:Acme;Sales\nEMAIL;HOME;INTERNET:h", {{"Company", "Acme"}, {"Email1", "h"}}},
    {"skipped_properties",
     kSlot,
     "FN:John Doe\nSOUND:Yamada;Taro\nNICKNAME:k\nX-KORVEL-MESSENGER:m\nX-HOBBY:hb\nX-CLASS:PRIVATE",
     {}},
    {"adr_extended_from_second_component",
     kPlain,
     "ADR;HOME:PO 7;Flat 2;Main St 1;Springfield;IL;12345;USA",
     {{"HomeExtended", "Flat 2"},
      {"HomeStreet", "Main St 1"},
      {"HomeCity", "Springfield"},
      {"HomeRegion", "IL"},
      {"HomePostalCode", "12345"},
      {"HomeCountry", "USA"}}},
    {"adr_work",
     kSlot,
     "ADR;WORK:;Floor 3;1 Office Rd;Metropolis;NY;99999;USA",
     {{"BusinessExtended", "Floor 3"},
      {"BusinessStreet", "1 Office Rd"},
      {"BusinessCity", "Metropolis"},
      {"BusinessRegion", "NY"},
      {"BusinessPostalCode", "99999"},
      {"BusinessCountry", "USA"}}},
    // A short address has its trailing parts empty; one with neither HOME
    // nor WORK is the work address.
    {"adr_short_and_untyped_read",
     kPlain,
     "ADR;HOME:;;S;C;R;Z\nADR:;E;S;C;R;Z;N",
     {{"HomeStreet", "S"},
      {"HomeCity", "C"},
      {"HomeRegion", "R"},
      {"HomePostalCode", "Z"},
      {"BusinessExtended", "E"},
      {"BusinessStreet", "S"},
      {"BusinessCity", "C"},
      {"BusinessRegion", "R"},
      {"BusinessPostalCode", "Z"},
      {"BusinessCountry", "N"}}},
    {"grouped_name", kPlain, "B.TEL;HOME;VOICE:1", {{"HomePhone", "1"}}},
};
INSTANTIATE_TEST_SUITE_P(HSP, HSPContactReaderTable, ::testing::ValuesIn(kHSPCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HSPContactReader, WritesItsOwnTraceLines) {
    ModelScope scope(PHONE_MODEL_HSP, kPlain);
    TraceCapture trace;
    auto item = ReadContact(Card("N:Doe"));
    // The second line is already there while item is still alive, so it is written before
    // ReadContact returns. The _HSP in both lines tells this reader from the general one.
    EXPECT_EQ(
        (std::vector<std::string>{"Tessaly : PostParseProcess_HSP(Vcard)", "Tessaly : ~PostParseProcess_HSP(Vcard)"}),
        trace.Lines());
}

}  // namespace

namespace {

// The HSP reader keeps what the record has room for, by its own tries.
const HSPCase kHSPKeepCases[] = {
    // An untyped TEL is TEL;VOICE, which none of this family's tries takes.
    {"untyped_tel_is_voice", kPlain, "TEL:1\nTEL;VOICE:2", {{"PrimaryPhone", "1"}, {"HomePhone", "2"}}},
    {"untyped_adr_is_work", kPlain, "ADR:;;S;C", {{"BusinessStreet", "S"}, {"BusinessCity", "C"}}},
    {"three_component_adr", kPlain, "ADR;HOME:;;Main St 1", {{"HomeStreet", "Main St 1"}}},
    {"two_cell", kPlain, "TEL;CELL:1\nTEL;CELL:2", {{"MobilePhone", "1"}, {"HomeMobile", "2"}}},
    {"two_home_voice", kPlain, "TEL;HOME;VOICE:1\nTEL;HOME;VOICE:2", {{"HomePhone", "1"}, {"PrimaryPhone", "2"}}},
    {"three_faxes",
     kPlain,
     "TEL;FAX:1\nTEL;WORK;FAX:2\nTEL;HOME;FAX:3",
     {{"BusinessFax", "1"}, {"OtherFax", "2"}, {"HomeFax", "3"}}},
    {"five_email_home_internet",
     kPlain,
     "EMAIL;HOME;INTERNET:a\nEMAIL;HOME;INTERNET:b\nEMAIL;HOME;INTERNET:c\nEMAIL;HOME;INTERNET:d\n"
     "EMAIL;HOME;INTERNET:e",
     {{"Email1", "a"}, {"Email2", "b"}, {"Email3", "c"}, {"Email4", "d"}}},
    {"two_url", kPlain, "URL;WORK:http://a\nURL;WORK:http://b", {{"BusinessUrl", "http://a"}, {"HomeUrl", "http://b"}}},
    {"two_note", kPlain, "NOTE:one\nNOTE:two", {{"Note", "one\r\ntwo"}}},
    {"same_number_twice", kPlain, "TEL;CELL:1\nTEL;CELL:1", {{"MobilePhone", "1"}}},
    {"note_and_title_keep_semicolons",
     kPlain,
     "NOTE:a;b\nTITLE;ENCODING=QUOTED-PRINTABLE:Head=3B Sales;x",
     {{"Note", "a;b"}, {"JobTitle", "Head; Sales;x"}}},
    {"org_still_split", kPlain, "ORG:Acme;Sales", {{"Company", "Acme"}}},
};
// Runs the same body under its own prefix, so a row name may occur in both tables. In
// five_email_home_internet, a to d fill e-mail 1 to 4 and e finds no room; in two_url the second
// work address goes to the free home URL.
INSTANTIATE_TEST_SUITE_P(HSPKeepsEveryValue, HSPContactReaderTable, ::testing::ValuesIn(kHSPKeepCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
