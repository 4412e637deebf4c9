// TEL lines of ContactToVCard: which numbers each layout writes, in which
// order and form, and where the capability chooses between two forms.
#include <gtest/gtest.h>

#include "WriterTestSupport.h"

using namespace writertest;

namespace {

// Each number is its field's position, so a line shows where it came from.
void AllNumbers(CContactItem& c) {
    // The mobile number is the one field here that is not its own position. Its two dashes have to
    // disappear, so every layout that writes it ends in 01012345678, and the filtering is seen
    // along with the order.
    c.m_strMobilePhone = "010-1234-5678";
    c.m_strHomePhone = "2";
    c.m_strBusinessPhone = "3";
    c.m_strBusinessFax = "4";
    c.m_strPrimaryPhone = "5";
    c.m_strPager = "6";
    c.m_strHomeFax = "7";
    c.m_strHomeMobile = "8";
    c.m_strOtherFax = "9";
    c.m_strBusinessMobile = "10";
}

// 38 digits, a dash, 4 digits: cut to 40 units first, then filtered.
const char* const kLongNumber = "12345678901234567890123456789012345678-9999";
// The first 40 units are the 38 digits, the dash and one 9; dropping the dash leaves these 39
// digits. Filtering first would keep 42 digits and cut them to 40, ending in 99 instead of a
// single 9, so the two orders of work give different text.
const char* const kLongNumberWritten = "123456789012345678901234567890123456789";

// Builds the capability entry for TEL. The parameters decide which forms the phone accepts, while
// the values are a separate list that only BareFaxWithHomeValue fills.
Prop Tel(std::vector<Param> params, std::vector<std::string> values = {}) {
    return Prop("TEL", std::move(params), 0, "", std::move(values));
}

// A named parameter with one value. On lines that take it over it appears as
// ENCODING=QUOTED-PRINTABLE, with or without a charset beside it.
const Param kQPDeclared{"ENCODING", {"QUOTED-PRINTABLE"}};
// Here the whole text CHARSET=UTF-8 is the parameter's name and the value list is empty, unlike
// the encoding above. The two are carried independently: BareFaxWithoutHomeValue declares only
// this one and expects only the charset.
const Param kUtf8Declared{"CHARSET=UTF-8"};

}  // namespace

// Carries no state of its own; it only binds the suite to Case, so each row brings its phone,
// capability, filled contact and expected lines.
class TelephoneLines : public testing::TestWithParam<Case> {};

TEST_P(TelephoneLines, WritesExactLines) { ExpectCase(GetParam()); }

// This family writes its numbers without asking the capability: an empty one still gives six
// lines, and a declared encoding adds nothing to them. The pager comes before the primary number.
// A field that was never set gives no line, but a field holding only dropped characters, such as
// "--", gives a line with an empty value.
INSTANTIATE_TEST_SUITE_P(Family4, TelephoneLines,
                         testing::Values(Case{"SixLinesWithoutCapability",
                                              {PHONE_FAMILY_4},
                                              {},
                                              AllNumbers,
                                              {"TEL;PREF;CELL:01012345678", "TEL;HOME:2", "TEL;WORK:3", "TEL;FAX:4",
                                               "TEL;PAGER:6", "TEL;PREF:5"}},
                                         Case{"ExtendedCardTenLinesBeforeEmail",
                                              {PHONE_FAMILY_4, {ModelGroup::ExtendedCardModels}},
                                              {Tel({kQPDeclared})},
                                              [](CContactItem& c) {
                                                  // All ten fields are filled, so the four lines the
                                                  // extended card adds show up after the usual six, in
                                                  // the order 10, 8, 9, 7.
                                                  AllNumbers(c);
                                                  // The address marks the end of the telephone block:
                                                  // its line must follow all ten TEL lines. It also
                                                  // carries a charset and encoding, which the TEL
                                                  // lines above it do not.
                                                  c.m_strEmail1 = "a@b";
                                              },
                                              {"TEL;PREF;CELL:01012345678", "TEL;HOME:2", "TEL;WORK:3", "TEL;FAX:4",
                                               "TEL;PAGER:6", "TEL;PREF:5", "TEL;WORK;CELL:10", "TEL;HOME;CELL:8",
                                               "TEL;VOICE;FAX:9", "TEL;HOME;FAX:7",
                                               "EMAIL;WORK;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:a@b"}},
                                         Case{"CutTo40BeforeFiltering",
                                              {PHONE_FAMILY_4},
                                              {},
                                              [](CContactItem& c) { c.m_strHomePhone = kLongNumber; },
                                              {std::string("TEL;HOME:") + kLongNumberWritten}},
                                         Case{"NumberOfDroppedCharactersWrittenEmpty",
                                              {PHONE_FAMILY_4},
                                              {},
                                              [](CContactItem& c) { c.m_strHomePhone = "--"; },
                                              {"TEL;HOME:"}}),
                         CaseName);

// These layouts put a single TYPE= value on each line. With everything declared, the pager, both
// extra mobiles, the home fax and the other fax are still left out. The ETC row shows that
// filtering keeps a leading plus: "+1 (55) 12-34" loses its spaces, brackets and dash and becomes
// +1551234.
INSTANTIATE_TEST_SUITE_P(Basic, TelephoneLines,
                         testing::Values(Case{"TypeFormsFiveNumbers",
                                              {PHONE_FAMILY_0},
                                              FullCap(),
                                              AllNumbers,
                                              {"TEL;TYPE=CELL:01012345678", "TEL;TYPE=HOME:2", "TEL;TYPE=WORK:3",
                                               "TEL;TYPE=FAX:4", "TEL;TYPE=PREF:5"}},
                                         Case{"EtcPhoneModelPrimary",
                                              {PHONE_FAMILY_1, {ModelGroup::EtcPhoneModels}},
                                              {},
                                              [](CContactItem& c) { c.m_strPrimaryPhone = "+1 (55) 12-34"; },
                                              {"TEL;TYPE=ETC:+1551234"}},
                                         Case{"CutTo40BeforeFiltering",
                                              {PHONE_FAMILY_0},
                                              {},
                                              [](CContactItem& c) { c.m_strMobilePhone = kLongNumber; },
                                              {std::string("TEL;TYPE=CELL:") + kLongNumberWritten}}),
                         CaseName);

// Here the capability decides both whether a number is written and in which form, so most rows
// differ only in what TEL declares. A capability that lists only N suppresses all the numbers. The
// video phone row is the contrast: its pager is written although the capability is empty.
INSTANTIATE_TEST_SUITE_P(
    General, TelephoneLines,
    testing::Values(
        // Home fax before FN, the rest after; home mobile, other fax and
        // pager are not written.
        Case{"EverythingDeclared",
             {PHONE_FAMILY_2},
             FullCap(),
             [](CContactItem& c) {
                 AllNumbers(c);
                 // The name is set so that an FN line splits the output; without it the early
                 // place of the home fax could not be told from the others.
                 c.m_strFullName = "F";
             },
             {"TEL;TYPE=HOME;FAX:7", "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:F", "TEL;TYPE=WORK;FAX:4",
              "TEL;TYPE=WORK;VOICE:3", "TEL;TYPE=HOME;VOICE:2", "TEL;HOME;CELL:01012345678", "TEL;WORK;CELL:10",
              "TEL;VOICE:5"}},
        // The TYPE= pair forms never carry the declared encoding.
        Case{"TypePairsWrittenWithoutDeclaredEncoding",
             {PHONE_FAMILY_3},
             {Tel({{"TYPE", {"WORK", "HOME"}}, {"FAX"}, {"VOICE"}, kQPDeclared, kUtf8Declared}), {"FN"}},
             [](CContactItem& c) {
                 // CELL is not among the declared parameters, so the mobile and business mobile
                 // numbers disappear although they are filled. The primary number uses the bare
                 // VOICE form and takes both additions, charset first, although the capability
                 // lists the encoding first.
                 AllNumbers(c);
                 c.m_strFullName = "F";
             },
             {"TEL;TYPE=HOME;FAX:7", "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:F", "TEL;TYPE=WORK;FAX:4",
              "TEL;TYPE=WORK;VOICE:3", "TEL;TYPE=HOME;VOICE:2", "TEL;VOICE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:5"}},
        // Bare FAX only: both faxes as TEL;FAX, the home one only because
        // HOME is among the TEL values.
        Case{"BareFaxWithHomeValue",
             {PHONE_FAMILY_5},
             {Tel({{"FAX"}}, {"HOME"}), {"FN"}},
             [](CContactItem& c) {
                 // Both faxes come out under the same TEL;FAX label, so only the digits 7 and 4
                 // show which one stands before FN and which after.
                 c.m_strHomeFax = "7";
                 c.m_strBusinessFax = "4";
                 c.m_strFullName = "F";
             },
             {"TEL;FAX:7", "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:F", "TEL;FAX:4"}},
        Case{"BareFaxWithoutHomeValue",
             {PHONE_FAMILY_5},
             {Tel({{"FAX"}, kUtf8Declared})},
             [](CContactItem& c) {
                 // The home fax is filled exactly so that its absence is tested: TEL has no HOME
                 // value here, and 7 must not appear.
                 c.m_strHomeFax = "7";
                 c.m_strBusinessFax = "4";
             },
             {"TEL;FAX;CHARSET=UTF-8:4"}},
        // Bare-word forms take the declared encoding and charset.
        Case{"BareWordsCarryDeclaredEncoding",
             {PHONE_FAMILY_2},
             {Tel({{"HOME"}, {"CELL"}, {"TYPE", {"CELL"}}, {"VOICE"}, kQPDeclared})},
             [](CContactItem& c) {
                 // Both mobile forms are possible with these parameters, HOME;CELL and
                 // TYPE=CELL;VOICE, and the first one wins. The business phone gets no line
                 // because WORK is not declared.
                 c.m_strMobilePhone = "0101";
                 c.m_strHomePhone = "2";
                 c.m_strBusinessPhone = "3";
             },
             {"TEL;HOME;VOICE;ENCODING=QUOTED-PRINTABLE:2", "TEL;HOME;CELL;ENCODING=QUOTED-PRINTABLE:0101"}},
        Case{"MobileSecondFormTypeCellVoice",
             {PHONE_FAMILY_2},
             {Tel({{"TYPE", {"CELL"}}, {"VOICE"}})},
             [](CContactItem& c) {
                 // Without a bare HOME and CELL the first mobile form is unavailable, so the
                 // number falls back to TYPE=CELL;VOICE. The business mobile has no such second
                 // form here and is left out.
                 c.m_strMobilePhone = "1";
                 c.m_strBusinessMobile = "10";
             },
             {"TEL;TYPE=CELL;VOICE:1"}},
        Case{"NothingDeclaredNothingWritten", {PHONE_FAMILY_2}, {{"N"}}, AllNumbers, {}},
        Case{"PrimaryRefusedSkipped",
             {PHONE_FAMILY_2},
             {Tel({kQPDeclared})},
             [](CContactItem& c) { c.m_strPrimaryPhone = "5"; },
             {}},
        // The phonetic-name models write it anyway, marked as the refused
        // check left the result variables.
        Case{"PrimaryRefusedPhoneticModel",
             {PHONE_FAMILY_2, {ModelGroup::PhoneticNameModels}},
             {Tel({kQPDeclared})},
             [](CContactItem& c) { c.m_strPrimaryPhone = "5"; },
             {"TEL;VOICE;ENCODING=QUOTED-PRINTABLE:5"}},
        Case{"PagerVideoUnasked",
             {PHONE_FAMILY_3, {ModelGroup::VideoPhoneModels}},
             {},
             [](CContactItem& c) { c.m_strPager = "6-6"; },
             {"TEL;VIDEO:66"}},
        Case{"CutTo40BeforeFiltering",
             {PHONE_FAMILY_2},
             FullCap(),
             [](CContactItem& c) { c.m_strBusinessMobile = kLongNumber; },
             {std::string("TEL;WORK;CELL:") + kLongNumberWritten}}),
    CaseName);
