// The one clamp-and-escape path: each escape set on the same text, the cut
// before the escape, and the rows that choose a set per family (with the
// models their family excepts) and per decode mode.
#include <string>

#include <gtest/gtest.h>

#include <vector>

#include "capability/ClampAndEscape.h"
#include "capability/QuotedPrintable.h"
#include "support/PhoneScope.h"

namespace {

using G = ModelGroup;
using P = ModelPredicate;
using E = EscapeSet;

// The text holds one of each byte that a set may mark: colon, semicolon, comma and backslash. The
// limit of 100 is far above its nine characters, so the cut plays no part and a row differs from
// its neighbours only through the set. Semicolon leaves the backslash alone, while Separators
// doubles it.
TEST(ClampAndEscape, EachSetMarksItsBytes) {
    const struct {
        EscapeSet set;
        const char* expected;
    } rows[] = {
        {E::Nothing, "a:b;c,d\\e"},
        {E::Semicolon, "a:b\\;c,d\\e"},
        {E::Separators, "a\\:b\\;c\\,d\\\\e"},
        {E::DropEverything, ""},
    };
    for (const auto& r : rows) EXPECT_EQ(ClampAndEscape("a:b;c,d\\e", 100, r.set).str(), r.expected) << int(r.set);
}

// The limit counts characters of the input, not bytes of the output. With "ab;;;" and limit 3 the
// cut keeps "ab;", and the mark then makes four bytes of it. Were the marks added first, the cut
// could fall between a backslash and its semicolon.
TEST(ClampAndEscape, CutsBeforeEscaping) {
    const struct {
        const char* name;
        std::string text;
        int limit;
        std::string expected;
    } rows[] = {
        {"marks past the cut are gone", "ab;;;", 3, "ab\\;"},
        {"a character that does not fit whole is dropped", ";\xC3\xA9", 1, "\\;"},
        {"an invalid byte before the cut is replaced, then marks", "\xFF;x", 2, "\xEF\xBF\xBD\\;"},
        {"a NUL byte is kept and never marked", std::string("a\0;", 3), 10, std::string("a\0\\;", 4)},
        {"limit 0", ";", 0, ""},
    };
    // The length is passed explicitly, both here and in the row with the NUL, because a plain C
    // string would end at the zero byte and lose the semicolon behind it.
    for (const auto& r : rows)
        EXPECT_EQ(ClampAndEscape(CString(r.text.data(), int(r.text.size())), r.limit, E::Separators).str(), r.expected)
            << r.name;
}

// The one-pass form of "cut, mark, then quoted-printable" that the text
// lines use: the same bytes as the three steps one after another, on the
// edges of each step, for the families of each quoted-printable set.
TEST(ClampAndEscape, OnePassQuotedPrintableIsTheThreeSteps) {
    // An invalid byte takes one unit of the limit but grows to the three bytes EF BF BD, so
    // "\xFF;x" with limit 2 still keeps the semicolon. A four-byte character takes two units:
    // after "ab" it does not fit in limit 3, after "a" it does. Backslashes added as marks stay as
    // they are in the quoted-printable output, while '=' becomes "=3D".
    const struct {
        const char* name;
        std::string text;
        int limit;
        EscapeSet set;
        std::string expected;  // on family 4 (the basic quoted-printable set)
    } rows[] = {
        {"marks and text", "a:b;c", 10, E::Separators, "a\\:b\\;c"},
        {"a mark past the cut", "ab;", 2, E::Separators, "ab"},
        {"two-byte character kept", "\xC3\xA9;", 5, E::Semicolon, "=C3=A9\\;"},
        {"a two-byte character just past the limit", "ab\xC3\xA9", 2, E::Nothing, "ab"},
        {"a lead byte without its continuation", "a\xC3(b", 5, E::Nothing, "a=EF=BF=BD(b"},
        {"an overlong two-byte form", "a\xC1\x81", 5, E::Nothing, "a=EF=BF=BD=EF=BF=BD"},
        {"a character that does not fit whole", "ab\xF0\x9F\x98\x80", 3, E::Nothing, "ab"},
        {"four bytes, two units, fit", std::string("a\xF0\x9F\x98\x80") + 'b', 3, E::Nothing, "a=F0=9F=98=80"},
        {"invalid byte before the cut is replaced", "\xFF;x", 2, E::Separators, "=EF=BF=BD\\;"},
        {"invalid byte just at the cut", "ab\xFF", 2, E::Nothing, "ab"},
        {"invalid byte past the cut", "ab;\xFF", 2, E::Nothing, "ab"},
        {"a sequence cut by the end of the text", "ab\xC3", 10, E::Nothing, "ab=EF=BF=BD"},
        {"'=', TAB, DEL and control bytes", std::string("=\t\x7F\x01\0z", 6), 10, E::Nothing, "=3D\t=7F=01=00z"},
        {"line breaks", "a\r\nb", 10, E::Nothing, "a=0D=0Ab"},
        {"eight bytes at a time, the cut inside", "abcdefghij:klmnopqrstu", 12, E::Separators, "abcdefghij\\:k"},
        {"eight plain bytes, then a character", "abcdefgh\xC3\xA9xyz", 9, E::Nothing, "abcdefgh=C3=A9"},
        {"eight bytes, one escaped", "abc=defgh", 9, E::Semicolon, "abc=3Ddefgh"},
        {"limit 0", "abc", 0, E::Separators, ""},
        {"limit below 0", "abc", -1, E::Separators, ""},
        {"empty text", "", 5, E::Separators, ""},
        {"dropped by the family's rows", "abc", 5, E::DropEverything, ""},
        {"longer than the output buffer", std::string(300, ';') + "\xE2\x82\xAC", 400, E::Separators,
         [] {
             // Each of the 300 semicolons becomes two bytes, 600 in all, followed by nine for the
             // encoded last character. The input has 301 characters, so the limit of 400 cuts
             // nothing.
             std::string s;
             for (int i = 0; i < 300; ++i) s += "\\;";
             return s + "=E2=82=AC";
         }()},
    };
    const PHONE_MODEL_ families[] = {PHONE_FAMILY_4, PHONE_FAMILY_2, PHONE_MODEL_(0x50007)};
    for (const PHONE_MODEL_ family : families) {
        // Neither call below takes a model, so the family reaches them through this scoped phone.
        // It has to exist before both calls and last until both results are there.
        testsupport::PhoneScope model(testsupport::Phone(family, {}, {}, 0, "QP-Model"));
        for (const auto& r : rows) {
            const CString text(r.text.data(), int(r.text.size()));
            // The non-empty start shows that both routes append to the string and keep what it
            // already held.
            std::string steps = "head:";
            AppendQP(steps, ClampAndEscape(text, r.limit, r.set).str());
            std::string onePass = "head:";
            AppendClampEscapeAndQP(onePass, text, r.limit, r.set);
            EXPECT_EQ(onePass, steps) << r.name << " on family " << std::hex << family;
            // The spelled-out bytes hold for family 4 alone. On the other families the two routes
            // are only compared with each other.
            if (family == PHONE_FAMILY_4) {
                EXPECT_EQ(onePass, "head:" + r.expected) << r.name;
            }
        }
    }
}

// Contacts and events get the same set except on family 4 with the extended card group, where
// contacts drop their marks and events keep Separators. The Tarn predicates turn marking off on
// families 0 and 1 but change nothing on family 4. A family without a row yields DropEverything,
// so its text comes out empty.
TEST(ClampAndEscape, FamilyRowsOfTheContactAndEventWriters) {
    const struct {
        const char* name;
        PHONE_MODEL_ family;
        std::vector<ModelGroup> groups;
        std::vector<ModelPredicate> predicates;
        EscapeSet contact;
        EscapeSet event;
    } rows[] = {
        {"family 0", PHONE_FAMILY_0, {}, {}, E::Semicolon, E::Semicolon},
        {"family 1 on Tarn 3", PHONE_FAMILY_1, {}, {P::IsTarn3OfQuillBased}, E::Nothing, E::Nothing},
        {"family 0 on Tarn 2.5", PHONE_FAMILY_0, {}, {P::IsTarn25OfQuillBased}, E::Nothing, E::Nothing},
        {"family 4", PHONE_FAMILY_4, {}, {}, E::Separators, E::Separators},
        {"family 4 extended card: contacts only",
         PHONE_FAMILY_4,
         {G::ExtendedCardModels},
         {},
         E::Nothing,
         E::Separators},
        {"family 4 is not platform-based", PHONE_FAMILY_4, {}, {P::IsTarn3OfQuillBased}, E::Separators, E::Separators},
        {"family 2", PHONE_FAMILY_2, {}, {}, E::Nothing, E::Nothing},
        {"family 3", PHONE_FAMILY_3, {}, {}, E::Nothing, E::Nothing},
        {"family 5", PHONE_FAMILY_5, {}, {}, E::Nothing, E::Nothing},
        {"HSP", PHONE_MODEL_HSP, {}, {}, E::Nothing, E::Nothing},
        {"unknown family", PHONE_MODEL_(0x50007), {}, {}, E::DropEverything, E::DropEverything},
        {"far outside the families", PHONE_MODEL_(7), {}, {}, E::DropEverything, E::DropEverything},
    };
    for (const auto& r : rows) {
        testsupport::PhoneScope model(testsupport::Phone(r.family, r.groups, r.predicates, 0, "Row-Model"));
        EXPECT_EQ(ContactEscapeSet(model.Model()), r.contact) << r.name;
        EXPECT_EQ(EventEscapeSet(&model.Model()), r.event) << r.name;
    }
    // The event lookup takes a pointer and treats null like an unknown family. The contact lookup
    // is given the model itself, so it has no such row.
    EXPECT_EQ(EventEscapeSet(nullptr), E::DropEverything);
}

// The two writers read the same mode differently: 'P' gives Separators for contacts but Nothing
// for events, and 'M' gives Semicolon and Separators. 'B' and the zero mode give Semicolon to
// both.
TEST(ClampAndEscape, DecodeModeRowsOfTheProfileWriters) {
    const struct {
        char mode;
        EscapeSet contact;
        EscapeSet event;
    } rows[] = {
        {'A', E::Nothing, E::Nothing},      {'C', E::Nothing, E::Semicolon},   {'P', E::Separators, E::Nothing},
        {'M', E::Semicolon, E::Separators}, {'B', E::Semicolon, E::Semicolon}, {'\0', E::Semicolon, E::Semicolon},
    };
    for (const auto& r : rows) {
        // The mode is printed as a number so that the zero mode stays readable in a failure
        // message.
        EXPECT_EQ(ContactModeEscapeSet(r.mode), r.contact) << int(r.mode);
        EXPECT_EQ(EventModeEscapeSet(r.mode), r.event) << int(r.mode);
    }
}

}  // namespace
