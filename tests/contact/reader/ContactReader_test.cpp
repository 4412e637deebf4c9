/*
 * Checks which members of a contact are filled from a vCard's property lines, given the phone
 * family, the model string and the ordered e-mail setting. Rows of three fixed tables, and of a
 * fourth made by crossing common rows with six families, go through one body that reads the card
 * under a ModelScope and compares the filled text members exactly. Birthdays have a table and body
 * of their own, run on PHONE_FAMILY_2 and on the HSP family. The remaining tests read single cards
 * for what the tables leave out: the sensitivity, the trace lines, the parser's property list and
 * reading with no current model.
 */
#include <gtest/gtest.h>

#include "contact/reader/ReaderHarness.h"
#include "support/TraceCapture.h"

using namespace reader_test;

namespace {

// The family, the model and the ordered setting together choose how the lines are read, so equal
// lines may have different results: kFullAddress puts "PO 7" into HomeExtended on kPlain, but
// "Flat 2" on kSecondLine.
struct ReaderCase {
    // Not owned: the text must live as long as the tests do. The fixed tables use literals,
    // KeepCases a static vector.
    const char* name;
    PHONE_MODEL_ family;
    // A string may belong to two model groups at once, as kSlotAndSecondLine does; such rows pin
    // which group the reader tests first.
    const char* model;
    // Only 1 turns the ordered list on. With 2 on kHomeSlot, two EMAIL;INTERNET lines fill
    // nothing, whereas with 1 they would go to e-mail 1 and 2 in text order.
    std::int32_t orderedEmail;
    const char* lines;  // property lines between BEGIN:VCARD/VERSION and END:VCARD
    Fields expected;    // every text member not named here stays empty
};

// Makes a failing row print as its name instead of the bytes of the struct.
void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }

// Empty on purpose: it only gives the four instantiations below a common suite. Their prefixes
// keep the tests apart, so a row name has to be unique only within its own table.
class ContactReaderTable : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(ContactReaderTable, FillsExactlyTheseMembers) {
    const ReaderCase& c = GetParam();
    // Sets up the model together with its ordered e-mail setting before the card is read; the
    // reader takes both from the current model.
    ModelScope scope(c.family, c.model, c.orderedEmail);
    auto item = ReadContact(Card(c.lines));
    // NonEmpty drops expected entries with an empty value, so a row may write {"BusinessExtended",
    // ""} to show that a part stays empty. Both sides then hold filled members only, and a
    // missing, an extra or a different value fails the row.
    EXPECT_EQ(NonEmpty(c.expected), NonEmptyFields(*item));
}

// Short for the family of rows that do not depend on another one. Rows about another family's
// layout name it in full, such as typed_internet on PHONE_FAMILY_0.
constexpr PHONE_MODEL_ F2 = PHONE_FAMILY_2;

// A number that would go to the primary phone is dropped when that is taken: after TEL;PREF:1,
// TEL;ETC:2 fills nothing, though the home phone is free. The HSP reader differs, as there a
// second voice number goes on to the home phone. Of several types on one line the more telling one
// decides: CELL wins over HOME and PREF, and VOICE over VIDEO. In
// n_escaped_semicolon_stays_in_component the doubled backslash is C++ spelling; the card has a
// single one.
const ReaderCase kNameAndPhoneCases[] = {
    {"n_family_and_given", F2, kPlain, 0, "N:Doe;John;Q;Dr;Jr", {{"LastName", "Doe"}, {"FirstName", "John"}}},
    {"n_one_part_clears_given_name", F2, kPlain, 0, "N:Doe", {{"LastName", "Doe"}}},
    {"n_second_name_keeps_first", F2, kPlain, 0, "N:Doe;John\nN:Roe", {{"LastName", "Doe"}, {"FirstName", "John"}}},
    {"n_escaped_semicolon_stays_in_component",
     F2,
     kPlain,
     0,
     "N:Doe\\;Smith;John",
     {{"LastName", "Doe;Smith"}, {"FirstName", "John"}}},
    {"n_empty_family_component", F2, kPlain, 0, "N:;ACENET;;;", {{"FirstName", "ACENET"}}},
    {"fn_read", F2, kPlain, 0, "FN: John Doe", {{"FullName", "John Doe"}}},
    {"fn_ignored_on_family_4", PHONE_FAMILY_4, kPlain, 0, "FN:John Doe", {}},
    {"sound_read_on_phonetic_models",
     F2,
     kSlot,
     0,
     "SOUND:Yamada;Taro",
     {{"LastNameYomi", "Yamada"}, {"FirstNameYomi", "Taro"}}},
    {"sound_ignored_elsewhere", F2, kPlain, 0, "SOUND:Yamada;Taro", {}},
    {"tel_without_parameter_is_voice", F2, kPlain, 0, "TEL:5551234", {{"PrimaryPhone", "5551234"}}},
    {"tel_voice_is_primary", F2, kPlain, 0, "TEL;VOICE:1", {{"PrimaryPhone", "1"}}},
    {"tel_cell_home_is_mobile", F2, kPlain, 0, "TEL;CELL;HOME:2", {{"MobilePhone", "2"}}},
    // The general layout writes the home fax as TEL;TYPE=HOME;FAX and reads
    // it back there; the basic layout writes none, and reads any fax as the
    // business fax first.
    {"tel_home_fax_is_home_fax_on_the_general_layout",
     F2,
     kPlain,
     0,
     "TEL;HOME;FAX:3\nTEL;FAX:4",
     {{"HomeFax", "3"}, {"BusinessFax", "4"}}},
    {"tel_any_fax_is_business_fax_later_to_other_fax",
     PHONE_FAMILY_0,
     kPlain,
     0,
     "TEL;HOME;FAX:3\nTEL;FAX:4",
     {{"BusinessFax", "3"}, {"OtherFax", "4"}}},
    {"tel_voice_before_video", F2, kPlain, 0, "TEL;VIDEO;VOICE:5", {{"PrimaryPhone", "5"}}},
    {"tel_video_is_pager", F2, kPlain, 0, "TEL;VIDEO:6", {{"Pager", "6"}}},
    {"tel_pref_video_is_pager", F2, kPlain, 0, "TEL;PREF;VIDEO:7", {{"Pager", "7"}}},
    {"tel_work_kinds",
     F2,
     kPlain,
     0,
     "TEL;WORK;FAX:1\nTEL;TYPE=WORK;TYPE=CELL:2\nTEL;WORK;VOICE:3",
     {{"BusinessFax", "1"}, {"BusinessMobile", "2"}, {"BusinessPhone", "3"}}},
    {"tel_home_kinds",
     F2,
     kPlain,
     0,
     "TEL;HOME;VOICE:4\nTEL;CELL:5\nTEL;PAGER:6",
     {{"HomePhone", "4"}, {"MobilePhone", "5"}, {"Pager", "6"}}},
    {"tel_home_alone_is_home_phone", F2, kPlain, 0, "TEL;HOME:9", {{"HomePhone", "9"}}},
    {"tel_pref_and_etc_are_primary_first_stays", F2, kPlain, 0, "TEL;PREF:1\nTEL;ETC:2", {{"PrimaryPhone", "1"}}},
    {"tel_pref_cell_is_mobile", F2, kPlain, 0, "TEL;PREF;CELL:444", {{"MobilePhone", "444"}}},
    // No telephone type among the parameters: the default VOICE, the first
    // into the primary phone, the second finding it taken. Names and types
    // are read in any case.
    {"tel_untyped_kinds_are_voice",
     F2,
     kPlain,
     0,
     "TEL;X-OTHER:1\nTEL;CHARSET=UTF-8:2\nTEL;cell:3",
     {{"PrimaryPhone", "1"}, {"MobilePhone", "3"}}},
    {"tel_name_and_kind_in_any_case",
     F2,
     kPlain,
     0,
     "tel;cell:1\nTel;Home:2",
     {{"MobilePhone", "1"}, {"HomePhone", "2"}}},
    {"tel_empty_keeps_earlier_number", F2, kPlain, 0, "TEL;CELL:+1555\nTEL;CELL:", {{"MobilePhone", "+1555"}}},
    {"url_empty_keeps_earlier_address",
     F2,
     kPlain,
     0,
     "URL;WORK:http://w.example\nURL;WORK:\nURL:",
     {{"BusinessUrl", "http://w.example"}}},
    {"tel_grouped_name_reads_as_tel",
     F2,
     kPlain,
     0,
     "A.TEL;CELL:123\nitem2.EMAIL;INTERNET:a@b.example",
     {{"MobilePhone", "123"}, {"Email1", "a@b.example"}}},
    {"tel_quoted_printable_decoded",
     F2,
     kPlain,
     0,
     "TEL;CELL;ENCODING=QUOTED-PRINTABLE:12=33",
     {{"MobilePhone", "123"}}},
};
INSTANTIATE_TEST_SUITE_P(NamesAndPhones, ContactReaderTable, ::testing::ValuesIn(kNameAndPhoneCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Both the kind of an address and its place in the text decide where it goes. In default_kinds, h
// goes to e-mail 2 and w to e-mail 1, so i finds e-mail 1 taken and gets the first free member,
// e-mail 3; in the ordered-setting row below no WORK line comes first, and i gets e-mail 1. In
// slot_each_kind_own_slot, c2 finds e-mail 3 held by c, and with 1 and 2 filled as well it goes to
// e-mail 4. When changing a row, trace its lines from the top again.
const ReaderCase kEmailCases[] = {
    // Cascade of the default models: work, home, then anything into e-mail 1;
    // an address whose member is taken goes to the first free e-mail member.
    {"default_kinds",
     F2,
     kPlain,
     0,
     "EMAIL;HOME:h\nEMAIL;WORK:w\nEMAIL;INTERNET:i",
     {{"Email1", "w"}, {"Email2", "h"}, {"Email3", "i"}}},
    {"default_later_to_next_free",
     F2,
     kPlain,
     0,
     "EMAIL;WORK;INTERNET:a\nEMAIL;WORK;INTERNET:b",
     {{"Email1", "a"}, {"Email2", "b"}}},
    {"default_ordered_setting_changes_nothing",
     F2,
     kPlain,
     1,
     "EMAIL;HOME:h\nEMAIL;INTERNET:i",
     {{"Email1", "i"}, {"Email2", "h"}}},
    // Slot models keep the first address of each kind in its slot; a later
    // one goes to the first free e-mail member.
    {"slot_first_of_a_kind_kept",
     F2,
     kSlot,
     0,
     "EMAIL;WORK;INTERNET:a\nEMAIL;WORK;INTERNET:b",
     {{"Email1", "a"}, {"Email2", "b"}}},
    {"slot_each_kind_own_slot",
     F2,
     kSlot,
     0,
     "EMAIL;CELL:c\nEMAIL;HOME;INTERNET:h\nEMAIL;WORK;INTERNET:w\nEMAIL;CELL:c2",
     {{"Email1", "w"}, {"Email2", "h"}, {"Email3", "c"}, {"Email4", "c2"}}},
    // The first try that fits names the slot; a later address of its kind
    // goes to the first free e-mail member.
    {"slot_taken_address_goes_to_first_free_member",
     F2,
     kSlot,
     0,
     "EMAIL;WORK;INTERNET;CELL:x\nEMAIL;WORK;INTERNET;CELL:y",
     {{"Email1", "x"}, {"Email2", "y"}}},
    // E-mail 3 goes out as EMAIL;INTERNET and comes back there.
    {"slot_internet_address_in_slot_three_unfitting_dropped",
     F2,
     kSlot,
     0,
     "EMAIL;INTERNET:i\nEMAIL:plain",
     {{"Email3", "i"}}},
    {"slot_ignores_ordered_setting",
     F2,
     kSlot,
     1,
     "EMAIL;WORK;INTERNET:a\nEMAIL;WORK;INTERNET:b",
     {{"Email1", "a"}, {"Email2", "b"}}},
    // b finds its slot taken and goes to the first free member, e-mail 1;
    // w then finds both its slots taken and goes to e-mail 4.
    {"cell_slot",
     F2,
     kCellSlot,
     0,
     "EMAIL;INTERNET:a\nEMAIL;INTERNET:b\nEMAIL;CELL:c\nEMAIL;WORK;INTERNET:w",
     {{"Email1", "b"}, {"Email2", "c"}, {"Email3", "a"}, {"Email4", "w"}}},
    {"home_slot",
     F2,
     kHomeSlot,
     0,
     "EMAIL;CELL:c\nEMAIL;HOME;INTERNET:h\nEMAIL;INTERNET:i",
     {{"Email2", "h"}, {"Email3", "c"}}},
    {"internet_slot",
     F2,
     kInternetSlot,
     0,
     "EMAIL;INTERNET:a\nEMAIL;HOME;INTERNET:b\nEMAIL;CELL:c",
     {{"Email2", "b"}, {"Email3", "a"}}},
    // The ordered list: every address of the read kinds in text order.
    {"ordered_five_addresses_fill_four",
     F2,
     kHomeSlot,
     1,
     "EMAIL;INTERNET:a\nEMAIL;INTERNET:b\nEMAIL;INTERNET:c\nEMAIL;INTERNET:d\nEMAIL;INTERNET:e",
     {{"Email1", "a"}, {"Email2", "b"}, {"Email3", "c"}, {"Email4", "d"}}},
    {"ordered_mixed_kinds_in_text_order",
     F2,
     kCellSlot,
     1,
     "EMAIL;CELL:c\nEMAIL;WORK;INTERNET:w\nEMAIL;HOME;INTERNET:h",
     {{"Email1", "c"}, {"Email2", "w"}, {"Email3", "h"}}},
    {"ordered_unread_kind_adds_nothing",
     F2,
     kInternetSlot,
     1,
     "EMAIL;INTERNET:a\nEMAIL;HOME:x\nEMAIL;INTERNET:b",
     {{"Email1", "a"}, {"Email2", "b"}}},
    {"ordered_setting_other_than_1_is_off", F2, kHomeSlot, 2, "EMAIL;INTERNET:a\nEMAIL;INTERNET:b", {}},
    // Cascades of the typed models: a later address of a kind overwrites.
    // With the ordered setting on, the general layout writes e-mail 4 as
    // EMAIL;WORK;INTERNET: it reads back there, whichever members are free.
    {"ordered_fourth_email_line",
     F2,
     kPlain,
     1,
     "EMAIL;WORK:a\nEMAIL;WORK;INTERNET:d\nEMAIL;INTERNET:i",
     {{"Email1", "a"}, {"Email4", "d"}, {"Email2", "i"}}},
    // These two groups' rows hold where their layout writes these forms.
    {"typed_internet",
     PHONE_FAMILY_0,
     kTypedInternet,
     0,
     "EMAIL;INTERNET:o\nEMAIL;HOME;INTERNET:h\nEMAIL;WORK;INTERNET:w\nEMAIL;HOME:x",
     {{"Email1", "w"}, {"Email2", "h"}, {"Email3", "o"}}},
    {"mail_service",
     PHONE_FAMILY_1,
     kMailService,
     0,
     "EMAIL;TYPE=INTERNET:i\nEMAIL;IBMMAIL:b\nEMAIL;MCIMAIL:m\nEMAIL;WORK:x",
     {{"Email1", "i"}, {"Email2", "b"}, {"Email3", "m"}}},
    {"home_first",
     F2,
     kHomeFirst,
     0,
     "EMAIL:o\nEMAIL;HOME:h\nEMAIL;WORK:w",
     {{"Email1", "o"}, {"Email2", "h"}, {"Email3", "w"}}},
    {"home_first_untyped_after_home", F2, kHomeFirst, 0, "EMAIL;HOME:h\nEMAIL:o", {{"Email1", "h"}, {"Email2", "o"}}},
    {"extended_card",
     F2,
     kExtendedCard,
     0,
     "EMAIL;WORK:w\nEMAIL;HOME:h\nEMAIL;INTERNET:i\nEMAIL:x",
     {{"Email1", "w"}, {"Email2", "h"}, {"Email3", "i"}}},
    // Unused entries sent as empty lines keep what came before.
    {"empty_line_keeps_earlier_address",
     F2,
     kPlain,
     0,
     "EMAIL;INTERNET;PREF:a@x.example\nEMAIL;INTERNET:\nEMAIL;HOME:",
     {{"Email1", "a@x.example"}}},
    {"empty_line_takes_no_slot",
     F2,
     kInternetSlot,
     0,
     "EMAIL;INTERNET:\nEMAIL;INTERNET:i@x.example",
     {{"Email3", "i@x.example"}}},
    {"empty_line_takes_no_ordered_place",
     F2,
     kHomeSlot,
     1,
     "EMAIL;INTERNET:\nEMAIL;INTERNET:a\nEMAIL;INTERNET:\nEMAIL;INTERNET:b\nEMAIL;INTERNET:c\nEMAIL;INTERNET:d",
     {{"Email1", "a"}, {"Email2", "b"}, {"Email3", "c"}, {"Email4", "d"}}},
    {"slot_group_tested_before_home_first", F2, kSlotAndHomeFirst, 0, "EMAIL;HOME;INTERNET:h", {{"Email2", "h"}}},
};
// The last row of this table guards the order of the group tests: a HOME address goes to e-mail 2
// by the slot rules, but to e-mail 1 by the home-first rules, so the result tells which group was
// tested first.
INSTANTIATE_TEST_SUITE_P(Email, ContactReaderTable, ::testing::ValuesIn(kEmailCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Has the seven ADR components in the standard's order: post office box, extended address, street,
// city, region, postal code and country. Their values all differ, so a component put into the
// wrong member, or one left out, shows in the comparison. Rows that share this text differ only in
// family, model and result.
const char* const kFullAddress = "ADR;HOME:PO 7;Flat 2;Main St 1;Springfield;IL;12345;USA";

// The layouts keep different parts of the same address. The default one puts the first component
// into HomeExtended and drops the second; the second-line one does the reverse; the slot one keeps
// only the second component, as the street, and the postal code. The two rows with a model of two
// groups tell them apart by a member: with kNoRegionAndSecondLine a filled HomeRegion would mean
// that the second-line group was tested first. An address that is both WORK and HOME goes home,
// whichever type stands first.
const ReaderCase kOtherPropertyCases[] = {
    {"url_kinds_on_default_models", F2, kPlain, 0, "URL;HOME:h\nURL:x", {{"HomeUrl", "h"}, {"BusinessUrl", "x"}}},
    {"url_work", F2, kPlain, 0, "URL;WORK:w", {{"BusinessUrl", "w"}}},
    {"url_untyped_dropped_on_typed_url_models", F2, kHomeSlot, 0, "URL:x\nURL;HOME:h", {{"HomeUrl", "h"}}},
    {"text_properties",
     F2,
     kPlain,
     0,
     "X-KORVEL-MESSENGER:m\nX-HOBBY:hb\nNOTE:n\nTITLE:t\nNICKNAME:k\nX-NICKNAME:ignored",
     {{"Messenger", "m"}, {"Hobby", "hb"}, {"Note", "n"}, {"JobTitle", "t"}, {"Nickname", "k"}}},
    {"org_company_only", F2, kPlain, 0, "ORG:Acme;Sales", {{"Company", "Acme"}}},
    {"org_department_models", F2, kDepartment, 0, "ORG:Acme;Sales", {{"Company", "Acme"}, {"Department", "Sales"}}},
    {"org_department_models_one_component", F2, kDepartment, 0, "ORG:Acme", {{"Company", "Acme"}}},
    {"adr_default_layout",
     F2,
     kPlain,
     0,
     kFullAddress,
     {{"HomeExtended", "PO 7"},
      {"HomeStreet", "Main St 1"},
      {"HomeCity", "Springfield"},
      {"HomeRegion", "IL"},
      {"HomePostalCode", "12345"},
      {"HomeCountry", "USA"}}},
    {"adr_second_line_models",
     PHONE_FAMILY_0,
     kSecondLine,
     0,
     kFullAddress,
     {{"HomeExtended", "Flat 2"},
      {"HomeStreet", "Main St 1"},
      {"HomeCity", "Springfield"},
      {"HomeRegion", "IL"},
      {"HomePostalCode", "12345"},
      {"HomeCountry", "USA"}}},
    {"adr_no_region_model",
     F2,
     kNoRegion,
     0,
     kFullAddress,
     {{"HomeExtended", "Flat 2"},
      {"HomeStreet", "Main St 1"},
      {"HomeCity", "Springfield"},
      {"HomePostalCode", "12345"},
      {"HomeCountry", "USA"}}},
    {"adr_slot_models_street_and_postal_code",
     F2,
     kSlot,
     0,
     kFullAddress,
     {{"HomeStreet", "Flat 2"}, {"HomePostalCode", "12345"}}},
    {"adr_slot_layout_tested_before_second_line",
     F2,
     kSlotAndSecondLine,
     0,
     kFullAddress,
     {{"HomeStreet", "Flat 2"}, {"HomePostalCode", "12345"}}},
    {"adr_no_region_tested_before_second_line",
     F2,
     kNoRegionAndSecondLine,
     0,
     kFullAddress,
     {{"HomeExtended", "Flat 2"},
      {"HomeStreet", "Main St 1"},
      {"HomeCity", "Springfield"},
      {"HomePostalCode", "12345"},
      {"HomeCountry", "USA"}}},
    {"adr_work_fills_business_parts",
     F2,
     kPlain,
     0,
     "ADR;WORK:;;1 Office Rd;Metropolis;;99999;",
     {{"BusinessStreet", "1 Office Rd"}, {"BusinessCity", "Metropolis"}, {"BusinessPostalCode", "99999"}}},
    {"adr_home_and_work_goes_home",
     F2,
     kPlain,
     0,
     "ADR;WORK;HOME:;;S;C;;Z;",
     {{"HomeStreet", "S"}, {"HomeCity", "C"}, {"HomePostalCode", "Z"}}},
    {"adr_untyped_is_work",
     F2,
     kPlain,
     0,
     "ADR:;;Main St 1;Springfield;;12345;",
     {{"BusinessStreet", "Main St 1"}, {"BusinessCity", "Springfield"}, {"BusinessPostalCode", "12345"}}},
    // A short address has its missing trailing parts empty; the second home
    // address finds the home address read and is dropped whole.
    {"adr_fewer_than_seven_components_read",
     F2,
     kPlain,
     0,
     "ADR;HOME:;;Main St 1\nADR;HOME:;;S;C;R;Z",
     {{"HomeStreet", "Main St 1"}}},
    {"unlisted_properties_skipped", F2, kPlain, 0, "X-IRMC-LUID:0002\nREV:1\nUID:59fd\nGEO:32.0;-64\nLABEL;HOME:x", {}},
};
INSTANTIATE_TEST_SUITE_P(OtherProperties, ContactReaderTable, ::testing::ValuesIn(kOtherPropertyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Birthdays: the date value and its status. 29358 is 1980-05-17.
struct BirthdayCase {
    const char* name;
    // One whole BDAY line, parameters included, as the form of the value is what the rows vary.
    const char* line;
    // Counts whole days, with day 0 at 1899-12-30: 1970-01-01 is 25569, and 3789 days later, on
    // 1980-05-17, it is 29358. Read only for rows whose status is valid.
    double value;
    std::int32_t status;
};

void PrintTo(const BirthdayCase& c, std::ostream* os) { *os << c.name; }

class ContactReaderBirthday : public ::testing::TestWithParam<BirthdayCase> {};

TEST_P(ContactReaderBirthday, ReadsTheCalendarDate) {
    const BirthdayCase& c = GetParam();
    // Each row runs on both readers, so a change to how either one reads dates shows here; the HSP
    // tables have no birthday rows.
    for (PHONE_MODEL_ family : {PHONE_FAMILY_2, PHONE_MODEL_HSP}) {
        // Made anew for each turn, so the model of one family is gone before the next is set.
        ModelScope scope(family, kPlain);
        auto item = ReadContact(Card(c.line));
        EXPECT_EQ(c.status, item->m_dtBirthday.GetStatus()) << "family " << std::hex << family;
        // For an invalid date only the status is promised. The 0.0 in those rows is not compared.
        if (c.status == DateTimeValue::valid) {
            // An exact comparison works because the time of day is left out: 19800517T040506 gives
            // 29358.0 and not about 29358.17.
            EXPECT_EQ(c.value, item->m_dtBirthday.GetValue());
        }
    }
}

// A date counts only if its form and its calendar day are both right; nothing is rolled over or
// guessed. 2024115 could mean 15 January or 5 November, so it is invalid. 1900 can be divided by
// 100 but not by 400 and has no February 29, while 2000 has one. In value_not_decoded, =2D stands
// for a hyphen, so decoding would give a good date; the row expects the raw text to be judged.
const BirthdayCase kBirthdayCases[] = {
    {"basic_form", "BDAY:19800517", 29358.0, DateTimeValue::valid},
    {"extended_form", "BDAY:1980-05-17", 29358.0, DateTimeValue::valid},
    {"date_time_form", "BDAY:1980-05-17T00:00:00Z", 29358.0, DateTimeValue::valid},
    {"leap_day", "BDAY:2000-02-29", 36585.0, DateTimeValue::valid},
    {"not_a_date", "BDAY:none", 0.0, DateTimeValue::invalid},
    {"year_only", "BDAY:1980", 0.0, DateTimeValue::invalid},
    {"february_30_not_rolled_into_march", "BDAY:1980-02-30", 0.0, DateTimeValue::invalid},
    {"february_29_of_a_common_year", "BDAY:1900-02-29", 0.0, DateTimeValue::invalid},
    {"april_31", "BDAY:19990431", 0.0, DateTimeValue::invalid},
    {"month_13", "BDAY:19801317", 0.0, DateTimeValue::invalid},
    {"day_0", "BDAY:19800500", 0.0, DateTimeValue::invalid},
    {"before_year_100", "BDAY:0050-01-01", 0.0, DateTimeValue::invalid},
    {"unpadded_month_not_misread", "BDAY:2024-1-15", 0.0, DateTimeValue::invalid},
    {"seven_digits_not_misread", "BDAY:2024115", 0.0, DateTimeValue::invalid},
    {"compact_date_time", "BDAY:19800517T040506", 29358.0, DateTimeValue::valid},
    {"value_not_decoded", "BDAY;ENCODING=QUOTED-PRINTABLE:1980=2D05=2D17", 0.0, DateTimeValue::invalid},
};
INSTANTIATE_TEST_SUITE_P(Birthday, ContactReaderBirthday, ::testing::ValuesIn(kBirthdayCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A card without BDAY has status valid too, so the status alone does not tell whether there is a
// birthday: compare the value with kNoDateValue. A BDAY that cannot be read gives status invalid
// instead.
TEST(ContactReader, NoBirthdayLeavesTheNoDateValue) {
    ModelScope scope(PHONE_FAMILY_2, kPlain);
    auto item = ReadContact(Card("N:Doe"));
    EXPECT_EQ(kNoDateValue, item->m_dtBirthday.GetValue());
    EXPECT_EQ(DateTimeValue::valid, item->m_dtBirthday.GetStatus());
}

TEST(ContactReader, PrivateClassSetsSensitivity) {
    // The value is compared without regard to case and to spaces at either end; any other text
    // here leaves 0. The quoted-printable row would spell PRIVATE if decoded (=41 is A), and so
    // shows that it is not. The plain CLASS property has no effect.
    const struct {
        const char* line;
        std::int32_t sensitivity;
    } cases[] = {
        {"X-CLASS: private", 1},
        {"X-CLASS:PRIVATE ", 1},
        {"X-CLASS:PUBLIC", 0},
        {"X-CLASS:CONFIDENTIAL", 0},
        {"X-CLASS;ENCODING=QUOTED-PRINTABLE:PRIV=41TE", 0},  // taken as it stands
        {"CLASS:PRIVATE", 0},
    };
    for (const auto& c : cases) {
        ModelScope scope(PHONE_FAMILY_2, kPlain);
        // A new item for each line, so the 1 set by an earlier row cannot carry over into a later
        // one.
        auto item = ReadContact(Card(c.line));
        EXPECT_EQ(c.sensitivity, item->m_nSensitivity) << c.line;
        // The class must reach the sensitivity only and leave no text in any member.
        EXPECT_EQ(Fields{}, NonEmptyFields(*item)) << c.line;
    }
}

TEST(ContactReader, WritesItsTraceLinesAroundTheReading) {
    ModelScope scope(PHONE_FAMILY_2, kPlain);
    // Capturing starts before the card is read and the whole list is compared, so a further line
    // written during the reading would fail the test as well.
    TraceCapture trace;
    auto item = ReadContact(Card("N:Doe"));
    EXPECT_EQ((std::vector<std::string>{"Tessaly : PostParseProcess(Vcard)", "Tessaly : ~PostParseProcess(Vcard)"}),
              trace.Lines());
}

// Reading a card into a contact must not use up or change the parsed properties: name, types and
// values are all still there afterwards.
TEST(ContactReader, LeavesThePropertyListAsParsed) {
    ModelScope scope(PHONE_FAMILY_2, kPlain);
    // The parser is used directly, since ReadContact hands back the contact and not the parser
    // whose list is looked at here.
    CVCardParser parser;
    CContactItem item;
    // ASSERT rather than EXPECT, here and for the counts below: the later lines index into the
    // list and its arrays, which must not happen if parsing failed or an element is absent.
    ASSERT_EQ(0, parser.ParseToContact(CString(Card("N:Doe;John\nTEL;CELL:1")), &item));
    ASSERT_EQ(3, parser.m_listProperty.GetCount());  // VERSION, N, TEL
    // The tail is the last property line of the card, TEL. The static_cast checks nothing at run
    // time and relies on the list holding CParsedProperty objects.
    auto* tel = static_cast<CParsedProperty*>(parser.m_listProperty.GetTail());
    // Two entries: the type CELL is at index 1, so the count has to be right before GetEntry(1) is
    // used.
    ASSERT_EQ(2, tel->GetSize());
    EXPECT_EQ(CString("TEL"), tel->GetName());
    EXPECT_EQ(CString("CELL"), tel->GetEntry(1)->m_strValue);
    ASSERT_EQ(1, tel->m_arrValues.GetSize());
    EXPECT_EQ(CString("1"), tel->m_arrValues.GetAt(0));
}

TEST(ContactReader, WithoutCurrentModelReadsAsNoGroupNoFamily) {
    // Declared outside the block, as it is compared after the parser and the scope are gone.
    CContactItem item;
    {
        // While this lives there is no current model. It must come before the parsing, and its end
        // puts the test back outside that state.
        testsupport::CurrentModelScope none;
        CVCardParser parser;
        parser.ParseToContact(CString(Card("N:Doe\nFN:John Doe\nEMAIL;HOME:h\nURL:x")), &item);
        // Works on the same parser and item, so it has to follow ParseToContact. Having no model
        // is no error: the result is 0.
        EXPECT_EQ(0, parser.PostParseProcess(&item));
    }
    // The result is that of a plain model: the HOME address goes to e-mail 2 and an untyped URL to
    // the business URL, which the typed-URL models would drop. FN is read, unlike on
    // PHONE_FAMILY_4.
    EXPECT_EQ((Fields{{"LastName", "Doe"}, {"FullName", "John Doe"}, {"Email2", "h"}, {"BusinessUrl", "x"}}),
              NonEmptyFields(item));
}

}  // namespace

namespace {

// Nothing a card sends is lost while the record has a free member for it:
// the same rows on every family of the model-driven reader.
struct KeepRow {
    // Only the second half of a test name; KeepCases puts the family's tag before it.
    const char* name;
    const char* lines;
    Fields expected;
};

// A row fits here only if all six families give the same result, even by different ways. In
// three_faxes, PHONE_FAMILY_2 knows the home fax by its type, while PHONE_FAMILY_0 takes any fax
// and puts 3 there as the last free one; with the HOME line first the two would differ. In
// same_number_twice the last line, TEL;HOME:3, finds the home phone taken and is not put into the
// free primary phone, because the business phone already has 3.
const KeepRow kKeepRows[] = {
    {"untyped_tel_is_voice", "TEL:1", {{"PrimaryPhone", "1"}}},
    {"untyped_adr_is_work",
     "ADR:;;S;C;R;Z;N",
     {{"BusinessExtended", ""},
      {"BusinessStreet", "S"},
      {"BusinessCity", "C"},
      {"BusinessRegion", "R"},
      {"BusinessPostalCode", "Z"},
      {"BusinessCountry", "N"}}},
    {"three_component_adr", "ADR;HOME:;;Main St 1", {{"HomeStreet", "Main St 1"}}},
    {"two_cell", "TEL;CELL:1\nTEL;CELL:2", {{"MobilePhone", "1"}, {"HomeMobile", "2"}}},
    {"four_cell_third_to_business_mobile_fourth_dropped",
     "TEL;CELL:1\nTEL;CELL:2\nTEL;CELL:3\nTEL;CELL:4",
     {{"MobilePhone", "1"}, {"HomeMobile", "2"}, {"BusinessMobile", "3"}}},
    {"two_home", "TEL;HOME:1\nTEL;HOME:2", {{"HomePhone", "1"}, {"PrimaryPhone", "2"}}},
    {"three_faxes",
     "TEL;FAX:1\nTEL;WORK;FAX:2\nTEL;HOME;FAX:3",
     {{"BusinessFax", "1"}, {"OtherFax", "2"}, {"HomeFax", "3"}}},
    {"five_email_internet",
     "EMAIL;INTERNET:a\nEMAIL;INTERNET:b\nEMAIL;INTERNET:c\nEMAIL;INTERNET:d\nEMAIL;INTERNET:e",
     {{"Email1", "a"}, {"Email2", "b"}, {"Email3", "c"}, {"Email4", "d"}}},
    {"two_url", "URL:http://a\nURL:http://b", {{"BusinessUrl", "http://a"}, {"HomeUrl", "http://b"}}},
    {"two_note", "NOTE:one\nNOTE:two", {{"Note", "one\r\ntwo"}}},
    {"same_number_twice",
     "TEL;CELL:1\nTEL;CELL:1\nTEL;HOME:2\nTEL;WORK:3\nTEL;HOME:3",
     {{"MobilePhone", "1"}, {"HomePhone", "2"}, {"BusinessPhone", "3"}}},
    {"same_address_twice", "EMAIL;INTERNET:a\nEMAIL;INTERNET:a", {{"Email1", "a"}}},
    // A second pager is a voice number of no kind of its own.
    {"pager_spills_to_primary_title_first_stays",
     "TEL;PAGER:1\nTEL;PAGER:2\nTITLE:Boss\nTITLE:Chief",
     {{"Pager", "1"}, {"PrimaryPhone", "2"}, {"JobTitle", "Boss"}}},
    {"note_and_title_keep_unescaped_semicolon",
     "NOTE:a;b;c\nTITLE:Head; Sales",
     {{"Note", "a;b;c"}, {"JobTitle", "Head; Sales"}}},
    {"note_and_title_keep_quoted_printable_semicolon",
     "NOTE;ENCODING=QUOTED-PRINTABLE:a=3Bb;c\nTITLE;ENCODING=QUOTED-PRINTABLE:Head=3B Sales",
     {{"Note", "a;b;c"}, {"JobTitle", "Head; Sales"}}},
    {"structured_still_split",
     "N:Doe;John;X\nORG:Acme;Sales",
     {{"LastName", "Doe"}, {"FirstName", "John"}, {"Company", "Acme"}}},
};

// Crosses the rows with the families: 16 rows on six families give 96 cases, all with the plain
// model and the ordered setting off, so that only the family varies.
std::vector<ReaderCase> KeepCases() {
    // Static because the cases keep bare pointers into these strings, which are read long after
    // this function has returned.
    static std::vector<std::string> names;
    std::vector<ReaderCase> cases;
    // The tags keep the names unique, since the same row name comes up once for each family.
    // PHONE_MODEL_HSP is not here: its results differ, and it has its own table of such rows.
    const std::pair<PHONE_MODEL_, const char*> families[] = {{PHONE_FAMILY_0, "f0"}, {PHONE_FAMILY_1, "f1"},
                                                             {PHONE_FAMILY_2, "f2"}, {PHONE_FAMILY_3, "f3"},
                                                             {PHONE_FAMILY_4, "f4"}, {PHONE_FAMILY_5, "f5"}};
    // Needed for correctness, not speed: if the vector grew, its strings would move, and a short
    // string keeps its characters inside the object, so pointers already taken by c_str() would
    // dangle. The room is enough for one call.
    names.reserve(std::size(kKeepRows) * std::size(families));
    for (const auto& [family, tag] : families) {
        for (const KeepRow& row : kKeepRows) {
            // The name has to be stored before the next line takes its pointer; for PHONE_FAMILY_3
            // and the row two_cell it is f3_two_cell.
            names.push_back(std::string(tag) + "_" + row.name);
            // Filled by position, so the order must follow the fields of ReaderCase.
            cases.push_back({names.back().c_str(), family, kPlain, 0, row.lines, row.expected});
        }
    }
    return cases;
}

// Uses the same fixture and body as the fixed tables, so these rows also fail on any filled member
// they do not name.
INSTANTIATE_TEST_SUITE_P(KeepsEveryValue, ContactReaderTable, ::testing::ValuesIn(KeepCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
