// Telephone numbers and e-mail addresses by their kind, on every family: the
// home fax where the layout writes one, a number whose member is taken
// spilling into the members of its own kind, types the tries do not know
// read as a voice number, and what HSP keeps of the lines its tries leave.
#include <gtest/gtest.h>

#include "contact/reader/ReaderHarness.h"

using namespace reader_test;

namespace {

// The expected members per layout: the general layout (families 2, 3, 5),
// the basic layout (families 0, 1), family 4 (a model outside the
// extended-card models) and HSP.
struct NumberCase {
    const char* name;
    const char* lines;
    Fields general, basic, family4, hsp;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

const Fields kVoice = {{"PrimaryPhone", "1"}};

const NumberCase kNumberCases[] = {
    {"home_fax",
     "TEL;HOME;FAX:1",
     {{"HomeFax", "1"}},
     {{"BusinessFax", "1"}},
     {{"BusinessFax", "1"}},
     {{"BusinessFax", "1"}}},
    {"home_fax_then_fax",
     "TEL;HOME;FAX:1\nTEL;FAX:2",
     {{"HomeFax", "1"}, {"BusinessFax", "2"}},
     {{"BusinessFax", "1"}, {"OtherFax", "2"}},
     {{"BusinessFax", "1"}, {"OtherFax", "2"}},
     {{"BusinessFax", "1"}, {"OtherFax", "2"}}},
    {"home_cell_with_home_taken",
     "TEL;HOME:1\nTEL;HOME;CELL:8080",
     {{"HomePhone", "1"}, {"MobilePhone", "8080"}},
     {{"HomePhone", "1"}, {"MobilePhone", "8080"}},
     {{"HomePhone", "1"}, {"MobilePhone", "8080"}},
     {{"HomePhone", "1"}, {"MobilePhone", "8080"}}},
    // A mobile whose try is the home phone's spills into the mobiles.
    {"home_voice_cell_with_home_taken",
     "TEL;HOME:1\nTEL;HOME;VOICE;CELL:8080",
     {{"HomePhone", "1"}, {"HomeMobile", "8080"}},
     {{"HomePhone", "1"}, {"HomeMobile", "8080"}},
     {{"HomePhone", "1"}, {"HomeMobile", "8080"}},
     {{"HomePhone", "1"}, {"HomeMobile", "8080"}}},
    {"mobiles_spill_home_then_business",
     "TEL;CELL:1\nTEL;HOME;CELL:2\nTEL;CELL;VOICE:3",
     {{"MobilePhone", "1"}, {"HomeMobile", "2"}, {"BusinessMobile", "3"}},
     {{"MobilePhone", "1"}, {"HomeMobile", "2"}, {"BusinessMobile", "3"}},
     {{"MobilePhone", "1"}, {"HomeMobile", "2"}, {"BusinessMobile", "3"}},
     {{"MobilePhone", "1"}, {"HomeMobile", "2"}, {"BusinessMobile", "3"}}},
    // HSP's try for it is the business phone's: taken, the fax spills into
    // the faxes.
    {"work_voice_fax_with_work_taken",
     "TEL;WORK:1\nTEL;WORK;VOICE;FAX:2",
     {{"BusinessPhone", "1"}, {"BusinessFax", "2"}},
     {{"BusinessPhone", "1"}, {"BusinessFax", "2"}},
     {{"BusinessPhone", "1"}, {"BusinessFax", "2"}},
     {{"BusinessPhone", "1"}, {"OtherFax", "2"}}},
    {"pager_taken_is_voice",
     "TEL;PAGER:1\nTEL;PAGER:2",
     {{"Pager", "1"}, {"PrimaryPhone", "2"}},
     {{"Pager", "1"}, {"PrimaryPhone", "2"}},
     {{"Pager", "1"}, {"PrimaryPhone", "2"}},
     {{"PrimaryPhone", "1"}, {"HomePhone", "2"}}},
    {"unknown_type_with_home_stays_home",
     "TEL;HOME;X-FOO:1",
     {{"HomePhone", "1"}},
     {{"HomePhone", "1"}},
     {{"HomePhone", "1"}},
     {{"HomePhone", "1"}}},
    {"unknown_type_with_cell_stays_mobile",
     "TEL;CELL;CAR:1",
     {{"MobilePhone", "1"}},
     {{"MobilePhone", "1"}},
     {{"MobilePhone", "1"}},
     {{"MobilePhone", "1"}}},
    // HSP: addresses of no known type into e-mail 1 and 2, voice lines into
    // the free voice members; the others read them as they always did.
    {"hsp_email_and_voice_lines",
     "EMAIL;INTERNET:a\nEMAIL;PREF;INTERNET:b\nTEL;VOICE:3\nTEL;WORK:4",
     {{"Email1", "a"}, {"Email2", "b"}, {"PrimaryPhone", "3"}, {"BusinessPhone", "4"}},
     {{"Email1", "a"}, {"Email2", "b"}, {"PrimaryPhone", "3"}, {"BusinessPhone", "4"}},
     {{"Email1", "a"}, {"Email2", "b"}, {"PrimaryPhone", "3"}, {"BusinessPhone", "4"}},
     {{"Email1", "a"}, {"Email2", "b"}, {"PrimaryPhone", "3"}, {"BusinessPhone", "4"}}},
};

class NumberKinds : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberKinds, EveryFamily) {
    const NumberCase& c = GetParam();
    const struct {
        PHONE_MODEL_ family;
        const Fields& expected;
    } families[] = {
        {PHONE_FAMILY_0, c.basic},   {PHONE_FAMILY_1, c.basic},   {PHONE_FAMILY_2, c.general},
        {PHONE_FAMILY_3, c.general}, {PHONE_FAMILY_4, c.family4}, {PHONE_FAMILY_5, c.general},
        {PHONE_MODEL_HSP, c.hsp},
    };
    for (const auto& f : families) {
        ModelScope scope(f.family, kPlain, 0);
        auto item = ReadContact(Card(c.lines));
        EXPECT_EQ(f.expected, NonEmptyFields(*item)) << "family 0x" << std::hex << f.family;
    }
}

INSTANTIATE_TEST_SUITE_P(Numbers, NumberKinds, ::testing::ValuesIn(kNumberCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Types the tries know nothing of make a voice number, on every family.
TEST(NumberKinds, UnknownTypesAreVoice) {
    for (const char* type : {"X-CUSTOM", "ISDN", "MODEM", "CAR", "MSG", "BBS", "X-SAMSUNG-SCHOOL", "TYPE=PCS"}) {
        for (PHONE_MODEL_ family : {PHONE_FAMILY_0, PHONE_FAMILY_1, PHONE_FAMILY_2, PHONE_FAMILY_3, PHONE_FAMILY_4,
                                    PHONE_FAMILY_5, PHONE_MODEL_HSP}) {
            ModelScope scope(family, kPlain, 0);
            auto item = ReadContact(Card(std::string("TEL;") + type + ":1"));
            EXPECT_EQ(kVoice, NonEmptyFields(*item)) << type << " family 0x" << std::hex << family;
        }
    }
}

// The extended-card layout of family 4 writes the home mobile, the other
// fax and the home fax in lines of their own and reads them back there.
TEST(NumberKinds, ExtendedCardLines) {
    ModelScope scope(PHONE_FAMILY_4, kExtendedCard, 0);
    auto item = ReadContact(Card("TEL;HOME;CELL:1\nTEL;VOICE;FAX:2\nTEL;HOME;FAX:3\nTEL;PREF;CELL:4"));
    EXPECT_EQ((Fields{{"HomeMobile", "1"}, {"OtherFax", "2"}, {"HomeFax", "3"}, {"MobilePhone", "4"}}),
              NonEmptyFields(*item));
}

}  // namespace
