// EMAIL, URL, X-KORVEL-MESSENGER and ADR lines of ContactToVCard in each
// layout: slots, parameter forms, limits and address component orders.
#include <gtest/gtest.h>

#include "WriterTestSupport.h"

using namespace writertest;

namespace {

// Each case couples a phone, its declared capabilities and a function that fills a contact with
// the lines expected from the writer, and one parameterized test passes it to ExpectCase. Five
// suites share that test: PHONE_FAMILY_4, then PHONE_FAMILY_0 with PHONE_FAMILY_1, then
// PHONE_FAMILY_2 for e-mail, URL and address. Many limits are shown by a run of one letter longer
// than the limit, so that counting the letters left gives the limit. The helpers ahead of the
// suites fill the contact and put together the expected text.
const char* const kQP = ";CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:";

std::string QPLine(const char* nameAndParams, const std::string& value) {
    return std::string(nameAndParams) + kQP + value;
}

// Fills all four e-mail members. Of the cases that use it, only CellSlotOrderedOn expects a line
// with "four"; in the others its absence is part of the expectation.
void ThreeEmails(CContactItem& c) {
    c.m_strEmail1 = "one";
    c.m_strEmail2 = "two";
    c.m_strEmail3 = "three";
    c.m_strEmail4 = "four";
}

// Members left out of a braced list stay empty, so {"", "", "Biz"} sets only the city. Street
// comes before extended here, while an ADR value in standard order has extended first, so the two
// orders must not be mixed up. The pointers own nothing: a temporary such as Repeat('p',
// 30).c_str() is valid just until the end of the statement that makes the call.
struct Address {
    const char* street = "";
    const char* extended = "";
    const char* city = "";
    const char* region = "";
    const char* postalCode = "";
    const char* country = "";
};

// Assigns all six home members, so parts missing from the list become empty and are not left at an
// earlier value.
void SetHome(CContactItem& c, const Address& a) {
    c.m_strHomeStreet = a.street;
    c.m_strHomeExtended = a.extended;
    c.m_strHomeCity = a.city;
    c.m_strHomeRegion = a.region;
    c.m_strHomePostalCode = a.postalCode;
    c.m_strHomeCountry = a.country;
}

// Leaves the home members alone. A case that calls only one of the two helpers has the other
// address wholly empty and expects no ADR line for it.
void SetBusiness(CContactItem& c, const Address& a) {
    c.m_strBusinessStreet = a.street;
    c.m_strBusinessExtended = a.extended;
    c.m_strBusinessCity = a.city;
    c.m_strBusinessRegion = a.region;
    c.m_strBusinessPostalCode = a.postalCode;
    c.m_strBusinessCountry = a.country;
}

// Every part longer than any limit, each of its own letter, so a written
// value shows each part's cut: extended e, street s, city c, region r,
// postal code p, country n.
const std::string kE = Repeat('e', 150), kS = Repeat('s', 150), kC = Repeat('c', 150), kR = Repeat('r', 150),
                  kP = Repeat('p', 150), kN = Repeat('n', 150);

// Has the signature of the fill functions in the table, so a case can name it in place of a
// lambda. The street is passed before the extended address, to match the member order of Address.
void LongBusinessAddress(CContactItem& c) {
    SetBusiness(c, {kS.c_str(), kE.c_str(), kC.c_str(), kR.c_str(), kP.c_str(), kN.c_str()});
}

// The standard order with these limits for extended, street, city, region,
// postal code and country.
std::string Standard(int e, int s, int c, int r, int p, int n) {
    // The leading semicolon leaves the first of the seven components empty. A limit of 0 empties a
    // component but keeps its separator, so the later ones do not move. With ShortPostalCodeModels
    // the case expects Standard(50, 50, 60, 50, 5, 20): beside the early birthday limits, the
    // postal code drops from 20 to 5 and the country from 50 to 20.
    return ";" + Repeat('e', e) + ";" + Repeat('s', s) + ";" + Repeat('c', c) + ";" + Repeat('r', r) + ";" +
           Repeat('p', p) + ";" + Repeat('n', n);
}

// Declares both address types, so an ADR line missing from a case that uses this comes from the
// model's layout and not from the capability check.
const Cap kAdr = {{"ADR", {{"HOME"}, {"WORK"}}}};

// The last argument is the ordered e-mail setting: 0 is off, and the cases that test it pass 1.
// With no groups the phone stands for the models that have no special layout in this family.
Phone General(std::vector<ModelGroup> groups, std::int32_t ordered = 0) {
    return Phone(PHONE_FAMILY_2, std::move(groups), {}, ordered);
}

}  // namespace

// Carries only the parameter type. The first argument of each instantiation below keeps the suites
// apart in the test names, so it must stay unique, as must the case names within one suite.
class InternetAddressLines : public testing::TestWithParam<Case> {};

TEST_P(InternetAddressLines, WritesExactLines) { ExpectCase(GetParam()); }

// The first case has no model group and expects two e-mails; the others add ExtendedCardModels,
// where three e-mails are written. An empty capability list does not stop the e-mails in either
// layout, while the URL and ADR cases declare what they need.
INSTANTIATE_TEST_SUITE_P(
    Family4, InternetAddressLines,
    testing::Values(
        Case{"TwoPrefEmailsCut50",
             {PHONE_FAMILY_4},
             {},
             [](CContactItem& c) {
                 ThreeEmails(c);
                 // Must follow ThreeEmails, which would overwrite it. The address has 59
                 // characters and the cut at 50 falls before the at sign, so only letters are
                 // left.
                 c.m_strEmail1 = (Repeat('a', 55) + "@b.c").c_str();
             },
             {QPLine("EMAIL;PREF;INTERNET", Repeat('a', 50)), QPLine("EMAIL;PREF;WORK", "two")}},
        Case{"ExtendedCardEmails",
             {PHONE_FAMILY_4, {ModelGroup::ExtendedCardModels}},
             {},
             [](CContactItem& c) {
                 ThreeEmails(c);
                 // The at sign and the dot stand unencoded in the expected line although it is
                 // marked quoted-printable. The PHONE_FAMILY_2 cases expect =40 and =2E for them.
                 c.m_strEmail1 = "a@b.c";
             },
             {QPLine("EMAIL;WORK", "a@b.c"), QPLine("EMAIL;HOME", "two"), QPLine("EMAIL;INTERNET", "three")}},
        Case{"ExtendedCardHomeUrlOnly",
             {PHONE_FAMILY_4, {ModelGroup::ExtendedCardModels}},
             {{"URL", {{"HOME", {}, 8}, {"WORK"}}}},
             [](CContactItem& c) {
                 c.m_strHomeUrl = "http://home.example";
                 c.m_strBusinessUrl = "http://work.example";
             },
             {QPLine("URL;HOME", "http://h")}},
        Case{"WorkUrlModelBusinessUrlOnly",
             {PHONE_FAMILY_4, {ModelGroup::ExtendedCardModels, ModelGroup::WorkUrlFamily4Models}},
             {{"URL", {{"HOME"}, {"WORK"}}}},
             [](CContactItem& c) {
                 c.m_strHomeUrl = "http://home.example";
                 c.m_strBusinessUrl = ("http://" + Repeat('w', 50)).c_str();
             },
             {QPLine("URL;WORK", "http://" + Repeat('w', 33))}},
        Case{"ExtendedCardAddressesHomeFirst",
             {PHONE_FAMILY_4, {ModelGroup::ExtendedCardModels}},
             kAdr,
             [](CContactItem& c) {
                 // The postal code has 20 digits and 18 are expected. The extended address goes to
                 // the second component and the first stays empty.
                 SetHome(c, {"Main St", "Apt 1", "Town", "RG", "12345678901234567890", "Land"});
                 // An address with only a city is still written, and its empty parts keep their
                 // separators so that the city stays the fourth component.
                 SetBusiness(c, {"", "", "Biz"});
             },
             {QPLine("ADR;HOME", ";Apt 1;Main St;Town;RG;123456789012345678;Land"), QPLine("ADR;WORK", ";;;Biz;;;")}},
        Case{"ExtendedCardAddressRefusedSkipsOnlyThatAddress",
             {PHONE_FAMILY_4, {ModelGroup::ExtendedCardModels}},
             {{"ADR", {{"WORK"}}}},
             [](CContactItem& c) {
                 // The home address comes first in this layout and HOME is not declared, so the
                 // refusal happens before the business address is reached. The WORK line shows
                 // that the writer goes on.
                 SetHome(c, {"Main"});
                 SetBusiness(c, {"", "", "Biz"});
             },
             {QPLine("ADR;WORK", ";;;Biz;;;")}}),
    CaseName);

// EmailDeclaredSize fixes the order of cut and escape: "a;b@c" with size 4 is cut to "a;b@" and
// then escaped to "a\;b@", so the written value can be longer than the declared size.
// TypedInternetChecked declares WORK and INTERNET and expects no line for the second e-mail,
// whereas MailServiceUnasked expects all three of its lines with nothing declared.
INSTANTIATE_TEST_SUITE_P(
    Basic, InternetAddressLines,
    testing::Values(
        Case{"ThreeBareEmailsCut40",
             {PHONE_FAMILY_0},
             {},
             [](CContactItem& c) {
                 ThreeEmails(c);
                 // Of the 50 letters 40 are expected. The first three e-mails go out with no type
                 // parameter, and the fourth is not written.
                 c.m_strEmail1 = Repeat('a', 50).c_str();
             },
             {QPLine("EMAIL", Repeat('a', 40)), QPLine("EMAIL", "two"), QPLine("EMAIL", "three")}},
        Case{"EmailDeclaredSize",
             {PHONE_FAMILY_0},
             {{"EMAIL", {}, 4}},
             [](CContactItem& c) { c.m_strEmail1 = "a;b@c"; },
             {QPLine("EMAIL", "a\\;b@")}},
        Case{"TypedInternetChecked",
             {PHONE_FAMILY_0, {ModelGroup::TypedInternetEmailModels}},
             {{"EMAIL", {{"WORK"}, {"INTERNET"}}}},
             ThreeEmails,
             {QPLine("EMAIL;WORK;INTERNET", "one"), QPLine("EMAIL;INTERNET", "three")}},
        Case{"MailServiceUnasked",
             {PHONE_FAMILY_0, {ModelGroup::MailServiceEmailModels}},
             {},
             ThreeEmails,
             {QPLine("EMAIL;TYPE=INTERNET", "one"), QPLine("EMAIL;TYPE=IBMMAIL", "two"),
              QPLine("EMAIL;TYPE=MCIMAIL", "three")}},
        Case{"SingleEmail",
             {PHONE_FAMILY_1, {ModelGroup::SingleEmailModels}},
             FullCap(),
             ThreeEmails,
             {QPLine("EMAIL", "one")}},
        Case{"TypedUrlsWithDeclaredSize",
             {PHONE_FAMILY_0},
             {{"URL", {{"WORK", {}, 12}, {"HOME"}}}},
             [](CContactItem& c) {
                 c.m_strBusinessUrl = "http://work.example";
                 // HOME has no size of its own and takes the layout's 40, not the 12 of WORK. The
                 // angle bracket is kept and counts, so 39 letters follow it.
                 c.m_strHomeUrl = ("<" + Repeat('h', 50) + ">").c_str();
             },
             {QPLine("URL;WORK", "http://work."), QPLine("URL;HOME", "<" + Repeat('h', 39))}},
        Case{"PlainUrlFallbackForBusinessOnly",
             {PHONE_FAMILY_0},
             {{"URL"}},
             [](CContactItem& c) {
                 // With URL declared but no types under it, one untyped line is written. It
                 // carries the business URL, and the home URL is left out because nothing on the
                 // line could tell the two apart.
                 c.m_strBusinessUrl = "http://w";
                 c.m_strHomeUrl = "http://h";
             },
             {QPLine("URL", "http://w")}},
        Case{"MessengerModelChecked",
             {PHONE_FAMILY_0, {ModelGroup::MessengerModels}},
             {{"X-KORVEL-MESSENGER", {}, 5}},
             [](CContactItem& c) {
                 c.m_strMessenger = "abcdefgh";
                 // URL is not declared, so this value must give no line next to the messenger one.
                 c.m_strBusinessUrl = "http://w";
             },
             {QPLine("X-KORVEL-MESSENGER", "abcde")}},
        Case{"MessengerUndeclared",
             {PHONE_FAMILY_0, {ModelGroup::MessengerModels}},
             {{"URL"}},
             [](CContactItem& c) { c.m_strMessenger = "abc"; },
             {}},
        Case{"NoMessengerOutsideGroup",
             {PHONE_FAMILY_0},
             FullCap(),
             [](CContactItem& c) { c.m_strMessenger = "abc"; },
             {}},
        Case{"NoAddressOutsideEarlyBirthdayModels",
             {PHONE_FAMILY_0},
             kAdr,
             [](CContactItem& c) {
                 // Both types are declared by kAdr, so the empty result shows that the model group
                 // alone turns addresses on in this layout.
                 SetHome(c, {"Main"});
                 SetBusiness(c, {"Biz"});
             },
             {}},
        // Extended address first; limits 50,50,50,60,50,20,50.
        Case{"EarlyBirthdayAddressesExtendedFirst",
             {PHONE_FAMILY_0, {ModelGroup::EarlyBirthdayModels}},
             kAdr,
             [](CContactItem& c) {
                 // The extended address fills the first component and the second stays empty, so
                 // the limit for the second does not show in this case.
                 SetHome(c, {kS.c_str(), kE.c_str(), kC.c_str(), kR.c_str(), kP.c_str(), kN.c_str()});
                 SetBusiness(c, {"", "", "Biz"});
             },
             {QPLine("ADR;HOME", Repeat('e', 50) + ";;" + Repeat('s', 50) + ";" + Repeat('c', 60) + ";" +
                                     Repeat('r', 50) + ";" + Repeat('p', 20) + ";" + Repeat('n', 50)),
              QPLine("ADR;WORK", ";;;Biz;;;")}},
        Case{"StandardLayoutHomeOnly",
             {PHONE_FAMILY_0, {ModelGroup::EarlyBirthdayModels, ModelGroup::StandardLayoutHomeAddressModels}},
             kAdr,
             [](CContactItem& c) {
                 // Both addresses hold the same parts, so the lines differ only in layout. The
                 // home group moves the extended address to the second component for HOME and
                 // leaves it in the first for WORK.
                 SetHome(c, {"St", "Ext", "C"});
                 SetBusiness(c, {"St", "Ext", "C"});
             },
             {QPLine("ADR;HOME", ";Ext;St;C;;;"), QPLine("ADR;WORK", "Ext;;St;C;;;")}},
        Case{"StandardLayoutBusinessOnly",
             {PHONE_FAMILY_0, {ModelGroup::EarlyBirthdayModels, ModelGroup::StandardLayoutBusinessAddressModels}},
             kAdr,
             [](CContactItem& c) {
                 // The reverse of the case before: the two standard layout groups act separately,
                 // each on its own address.
                 SetHome(c, {"St", "Ext", "C"});
                 SetBusiness(c, {"St", "Ext", "C"});
             },
             {QPLine("ADR;HOME", "Ext;;St;C;;;"), QPLine("ADR;WORK", ";Ext;St;C;;;")}},
        Case{"ShortPostalCodeLimits",
             {PHONE_FAMILY_0,
              {ModelGroup::EarlyBirthdayModels, ModelGroup::StandardLayoutBusinessAddressModels,
               ModelGroup::ShortPostalCodeModels}},
             kAdr,
             LongBusinessAddress,
             {QPLine("ADR;WORK", Standard(50, 50, 60, 50, 5, 20))}},
        Case{"AddressPartsEscapedAndEncoded",
             {PHONE_FAMILY_0, {ModelGroup::EarlyBirthdayModels, ModelGroup::StandardLayoutHomeAddressModels}},
             kAdr,
             [](CContactItem& c) {
                 // The semicolon inside the street gets a backslash, or a reader would take it for
                 // a component separator. The equals sign becomes =3D because it starts an encoded
                 // byte, and the two UTF-8 bytes of the city's second letter become =C3=B6.
                 SetHome(c, {"1;2 Main=St", "", "K\xC3\xB6ln"});
             },
             {QPLine("ADR;HOME", ";;1\\;2 Main=3DSt;K=C3=B6ln;;;")}}),
    CaseName);

// The check against the declared capabilities differs by slot. With only N declared, the ordered
// layouts still write their CELL, PREF;INTERNET and HOME;INTERNET lines but drop WORK;INTERNET.
// SlotModelsFirstUnasked expects the first e-mail with WORK although only INTERNET is declared.
// NarrowSplitMailbox has two at signs, and 49 characters remain after the first one: "b", the
// second at sign and 47 letters.
INSTANTIATE_TEST_SUITE_P(
    GeneralEmail, InternetAddressLines,
    testing::Values(
        Case{"OtherModelsWorkHomeInternet",
             General({}),
             FullCap(),
             [](CContactItem& c) {
                 ThreeEmails(c);
                 // Both the at sign and the dot are encoded in this family, giving "w=40x=2Ey".
                 c.m_strEmail1 = "w@x.y";
             },
             {QPLine("EMAIL;WORK", "w=40x=2Ey"), QPLine("EMAIL;HOME", "two"), QPLine("EMAIL;INTERNET", "three")}},
        Case{"OtherModelsPrefInternetWhenWorkRefused",
             General({}),
             {{"EMAIL", {{"PREF"}, {"INTERNET"}}}},
             ThreeEmails,
             {QPLine("EMAIL;PREF;INTERNET", "one"), QPLine("EMAIL;INTERNET", "three")}},
        Case{"DeclaredSizeOfFirstParameter",
             General({}),
             {{"EMAIL", {{"WORK", {}, 3}, {"HOME"}}}},
             [](CContactItem& c) {
                 // The size 3 declared for WORK also cuts the HOME value, which has no size of its
                 // own: "onex" becomes "one" and "twox" becomes "two". The typed URLs of
                 // PHONE_FAMILY_0 do not share a size in this way.
                 c.m_strEmail1 = "onex";
                 c.m_strEmail2 = "twox";
             },
             {QPLine("EMAIL;WORK", "one"), QPLine("EMAIL;HOME", "two")}},
        Case{"DefaultLimit100",
             General({}),
             FullCap(),
             [](CContactItem& c) { c.m_strEmail2 = Repeat('h', 120).c_str(); },
             {QPLine("EMAIL;HOME", Repeat('h', 100))}},
        Case{"SlotModelsFirstUnasked",
             General({ModelGroup::SlotEmailModels}),
             {{"EMAIL", {{"INTERNET"}}}},
             ThreeEmails,
             {QPLine("EMAIL;WORK;INTERNET", "one"), QPLine("EMAIL;INTERNET", "three")}},
        Case{"CellSlotOrderedOff",
             General({ModelGroup::CellSlotEmailModels}),
             FullCap(),
             ThreeEmails,
             {QPLine("EMAIL;WORK;INTERNET", "one"), QPLine("EMAIL;WORK;INTERNET", "two"),
              QPLine("EMAIL;WORK;INTERNET", "three")}},
        Case{"CellSlotOrderedOn",
             General({ModelGroup::CellSlotEmailModels}, 1),
             FullCap(),
             ThreeEmails,
             {QPLine("EMAIL;WORK;INTERNET", "one"), QPLine("EMAIL;CELL", "two"), QPLine("EMAIL;PREF;INTERNET", "three"),
              QPLine("EMAIL;WORK;INTERNET", "four")}},
        Case{"CellSlotOrderedOnUndeclared",
             General({ModelGroup::CellSlotEmailModels}, 1),
             {{"N"}},
             ThreeEmails,
             {QPLine("EMAIL;CELL", "two"), QPLine("EMAIL;PREF;INTERNET", "three")}},
        Case{"HomeSlotOrderedOnUnasked",
             General({ModelGroup::HomeSlotEmailModels}, 1),
             {{"N"}},
             ThreeEmails,
             {QPLine("EMAIL;HOME;INTERNET", "two"), QPLine("EMAIL;CELL", "three")}},
        Case{"HomeSlotOrderedOff",
             General({ModelGroup::HomeSlotEmailModels}),
             FullCap(),
             [](CContactItem& c) {
                 // The first e-mail is left empty and gets no line. With the ordered setting off,
                 // the other two carry the same parameters whatever their slot.
                 c.m_strEmail2 = "two";
                 c.m_strEmail3 = "three";
             },
             {QPLine("EMAIL;WORK;INTERNET", "two"), QPLine("EMAIL;WORK;INTERNET", "three")}},
        Case{"InternetSlotOrderedOn",
             General({ModelGroup::InternetSlotEmailModels}, 1),
             {{"EMAIL", {{"HOME"}, {"INTERNET"}}}},
             ThreeEmails,
             {QPLine("EMAIL;HOME;INTERNET", "two"), QPLine("EMAIL;CELL", "three")}},
        Case{"HomeFirst",
             General({ModelGroup::HomeFirstEmailModels}),
             FullCap(),
             [](CContactItem& c) {
                 ThreeEmails(c);
                 // All 62 characters are kept, so this group alone has no cut at 50. The first
                 // e-mail is HOME and the second WORK, the opposite of the layout without groups.
                 c.m_strEmail1 = (Repeat('l', 60) + "@d").c_str();
             },
             {QPLine("EMAIL;HOME", Repeat('l', 60) + "=40d"), QPLine("EMAIL;WORK", "two"),
              QPLine("EMAIL;INTERNET", "three")}},
        Case{"SplitHomeFirst",
             General({ModelGroup::HomeFirstEmailModels, ModelGroup::SplitHomeFirstModels}),
             FullCap(),
             [](CContactItem& c) {
                 // The parts on each side of the at sign are cut separately, to 49 characters
                 // each, so the at sign survives. One cut over the whole value could have removed
                 // the domain.
                 c.m_strEmail1 = (Repeat('l', 60) + "@" + Repeat('d', 60)).c_str();
                 // The 60 letters before the at sign all stay, so the cut to 49 seen in the HOME
                 // line does not reach this value.
                 c.m_strEmail2 = (Repeat('w', 60) + "@d").c_str();
             },
             {QPLine("EMAIL;HOME", Repeat('l', 49) + "=40" + Repeat('d', 49)),
              QPLine("EMAIL;WORK", Repeat('w', 60) + "=40d")}},
        // Local part cut to 49, the domain part (10 characters) kept.
        Case{"SplitMailbox",
             General({ModelGroup::SplitMailboxModels}),
             FullCap(),
             [](CContactItem& c) {
                 c.m_strEmail1 = (Repeat('l', 60) + "@dddd.co.uk").c_str();
                 // The domain part is cut to 50 here, one more than the local part is allowed.
                 c.m_strEmail2 = (std::string("h@") + Repeat('d', 60)).c_str();
                 // With no at sign, the whole text is handled as the domain part: an encoded at
                 // sign is written first, with nothing before it, and 50 letters follow.
                 c.m_strEmail3 = Repeat('x', 60).c_str();
             },
             {QPLine("EMAIL;WORK", Repeat('l', 49) + "=40dddd=2Eco=2Euk"),
              QPLine("EMAIL;HOME", "h=40" + Repeat('d', 50)), QPLine("EMAIL;INTERNET", "=40" + Repeat('x', 50))}},
        Case{"NarrowSplitMailbox",
             General({ModelGroup::NarrowSplitMailboxModels}),
             FullCap(),
             [](CContactItem& c) { c.m_strEmail3 = (std::string("a@b@") + Repeat('d', 60)).c_str(); },
             {QPLine("EMAIL;INTERNET", "a=40b=40" + Repeat('d', 47))}},
        Case{"FourthOnlyWithOrderedSetting",
             General({}, 1),
             FullCap(),
             [](CContactItem& c) { c.m_strEmail4 = Repeat('f', 120).c_str(); },
             {QPLine("EMAIL;WORK;INTERNET", Repeat('f', 100))}},
        Case{"NoFourthWithoutOrderedSetting",
             General({}),
             FullCap(),
             [](CContactItem& c) { c.m_strEmail4 = "four"; },
             {}}),
    CaseName);

// TypedUrlModels raise the URL limit from 100 to 512. They also add an X-CLASS:PUBLIC line,
// although the contact in that case sets nothing but a URL. Cases that expect an unencoded URL
// spell the whole line, since QPLine would add the encoding parameter.
INSTANTIATE_TEST_SUITE_P(
    GeneralUrl, InternetAddressLines,
    testing::Values(Case{"AngleBracketsRemovedCut100",
                         General({}),
                         FullCap(),
                         [](CContactItem& c) {
                             // The brackets go before the cut. In the other order the opening
                             // bracket would use up one of the 100 characters and only 99 letters
                             // would be left.
                             c.m_strBusinessUrl = ("<" + Repeat('w', 120) + ">").c_str();
                             c.m_strHomeUrl = "<h>";
                         },
                         {QPLine("URL;WORK", Repeat('w', 100)), QPLine("URL;HOME", "h")}},
                    Case{"TypedUrlCut512",
                         General({ModelGroup::TypedUrlModels}),
                         FullCap(),
                         [](CContactItem& c) { c.m_strBusinessUrl = ("<" + Repeat('w', 600) + ">").c_str(); },
                         {QPLine("URL;WORK", Repeat('w', 512)), "X-CLASS:PUBLIC"}},
                    Case{"HomeSlotUrlsNotEncoded",
                         General({ModelGroup::HomeSlotEmailModels}),
                         FullCap(),
                         [](CContactItem& c) {
                             // The line has no ENCODING parameter, so the colon, slashes and dot
                             // must stay as they are; a reader would not decode them.
                             c.m_strBusinessUrl = "http://w.x";
                             c.m_strHomeUrl = "http://h.x";
                         },
                         {"URL;WORK;CHARSET=UTF-8:http://w.x", "URL;HOME;CHARSET=UTF-8:http://h.x"}},
                    // Written as it stands, a line break would end the line early.
                    Case{"UnencodedUrlLosesLineBreaks",
                         General({ModelGroup::HomeSlotEmailModels}),
                         FullCap(),
                         [](CContactItem& c) { c.m_strBusinessUrl = "http://w\r\nEND:VCARD\r\nBEGIN:VCARD"; },
                         {"URL;WORK;CHARSET=UTF-8:http://wEND:VCARDBEGIN:VCARD"}},
                    Case{"PlainFallbackKeepsAngleBrackets",
                         General({}),
                         {{"URL"}},
                         [](CContactItem& c) {
                             // The untyped line does not strip the brackets but encodes them as
                             // =3C and =3E, and the colon as =3A. The slashes stay as they are.
                             c.m_strBusinessUrl = "<http://w>";
                             c.m_strHomeUrl = "http://h";
                         },
                         {QPLine("URL", "=3Chttp=3A//w=3E")}}),
    CaseName);

// In the limit cases the first two arguments of Standard are extended and street, so the 60 of
// LimitClass4 belongs to the street. Classes 1 to 5 otherwise differ only in postal code and
// country: 5 and 20, 20 and 25, 6 and 25, 6 and 25, 20 and 20. NoRegionModel keeps an empty region
// component, so the postal code stays the sixth.
INSTANTIATE_TEST_SUITE_P(GeneralAddress, InternetAddressLines,
                         testing::Values(
                             // Business first; extended address first, 15 per component.
                             Case{"OtherModelsExtendedFirst15",
                                  General({}),
                                  kAdr,
                                  [](CContactItem& c) {
                                      // A street of 20 digits comes out with 15. Home is set first
                                      // here, yet the WORK line comes first, so the order is the
                                      // writer's.
                                      SetHome(c, {"12345678901234567890"});
                                      // The two parts land at the ends of the value, with the
                                      // extended address in the first component and the country in
                                      // the seventh.
                                      SetBusiness(c, {"", "Ext", "", "", "", "Land"});
                                  },
                                  {QPLine("ADR;WORK", "Ext;;;;;;Land"), QPLine("ADR;HOME", ";;123456789012345;;;;")}},
                             Case{"AddressRefusedSkipsOnlyThatAddress",
                                  General({}),
                                  {{"ADR", {{"HOME"}}}},
                                  [](CContactItem& c) {
                                      // Business goes first in this layout and is the type not
                                      // declared, so the home line shows that the writer continues
                                      // after a refusal.
                                      SetHome(c, {"Main"});
                                      SetBusiness(c, {"Biz"});
                                  },
                                  {QPLine("ADR;HOME", ";;Main;;;;")}},
                             // Country, region, city, street, extended in one component; the
                             // postal code cut but not encoded.
                             Case{"SlotModelsSingleString",
                                  General({ModelGroup::SlotEmailModels}),
                                  kAdr,
                                  [](CContactItem& c) {
                                      // The joined parts have no separator between them and fill
                                      // the second component. The postal code is alone in the
                                      // sixth, with its hyphen and dot as they were.
                                      SetBusiness(c, {"St", "Ext", "City", "Reg", "1-2.3", "Land"});
                                      // The limit of 50 covers the joined text as a whole: "Land"
                                      // takes 4 characters and leaves 46 for the street. The
                                      // postal code is cut from 30 to 20.
                                      SetHome(c, {kS.c_str(), "", "", "", Repeat('p', 30).c_str(), "Land"});
                                  },
                                  {QPLine("ADR;WORK",
                                          ";LandRegCitySt"
                                          "Ext;;;;1-2.3;"),
                                   QPLine("ADR;HOME", ";Land" + Repeat('s', 46) + ";;;;" + Repeat('p', 20) + ";")}},
                             Case{"SingleStringPostalCodeLosesLineBreaks",
                                  General({ModelGroup::SlotEmailModels}),
                                  kAdr,
                                  [](CContactItem& c) {
                                      // Because the postal code is not encoded, its line break is
                                      // dropped; kept, it would end the ADR line after "12". The
                                      // other parts are empty, so the joined component is empty
                                      // too.
                                      SetHome(c, {"", "", "", "", "12\r\n34", ""});
                                  },
                                  {QPLine("ADR;HOME", ";;;;;1234;")}},
                             Case{"NoRegionModel",
                                  General({ModelGroup::NoRegionAddressModels}),
                                  kAdr,
                                  LongBusinessAddress,
                                  {QPLine("ADR;WORK", Standard(50, 50, 50, 0, 5, 20))}},
                             Case{"LimitClass1",
                                  General({ModelGroup::AddressLimitClass1Models}),
                                  kAdr,
                                  LongBusinessAddress,
                                  {QPLine("ADR;WORK", Standard(50, 50, 50, 50, 5, 20))}},
                             Case{"LimitClass2",
                                  General({ModelGroup::AddressLimitClass2Models}),
                                  kAdr,
                                  LongBusinessAddress,
                                  {QPLine("ADR;WORK", Standard(50, 50, 50, 50, 20, 25))}},
                             Case{"LimitClass3",
                                  General({ModelGroup::AddressLimitClass3Models}),
                                  kAdr,
                                  LongBusinessAddress,
                                  {QPLine("ADR;WORK", Standard(50, 50, 50, 50, 6, 25))}},
                             Case{"LimitClass4",
                                  General({ModelGroup::AddressLimitClass4Models}),
                                  kAdr,
                                  LongBusinessAddress,
                                  {QPLine("ADR;WORK", Standard(50, 60, 50, 50, 6, 25))}},
                             Case{"LimitClass5",
                                  General({ModelGroup::AddressLimitClass5Models}),
                                  kAdr,
                                  LongBusinessAddress,
                                  {QPLine("ADR;WORK", Standard(50, 50, 50, 50, 20, 20))}},
                             Case{"InternetSlotLimits",
                                  General({ModelGroup::InternetSlotEmailModels}),
                                  kAdr,
                                  LongBusinessAddress,
                                  {QPLine("ADR;WORK", Standard(64, 64, 64, 64, 20, 32))}},
                             Case{"CellSlotLimits",
                                  General({ModelGroup::CellSlotEmailModels}),
                                  kAdr,
                                  LongBusinessAddress,
                                  {QPLine("ADR;WORK", Standard(128, 128, 128, 128, 40, 64))}},
                             Case{"HomeSlotLimits",
                                  General({ModelGroup::HomeSlotEmailModels}),
                                  kAdr,
                                  LongBusinessAddress,
                                  {QPLine("ADR;WORK", Standard(128, 128, 128, 128, 40, 64))}}),
                         CaseName);
