// The one clamp-and-escape path: each escape set on the same text, the cut
// before the escape, and the rows that choose a set per family (with the
// models their family excepts) and per decode mode.
#include <string>

#include <gtest/gtest.h>

#include <vector>

#include "capability/ClampAndEscape.h"
#include "support/PhoneScope.h"

namespace {

using G = ModelGroup;
using P = ModelPredicate;
using E = EscapeSet;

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
    for (const auto& r : rows)
        EXPECT_EQ(ClampAndEscape(CString(r.text.data(), int(r.text.size())), r.limit, E::Separators).str(), r.expected)
            << r.name;
}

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
    EXPECT_EQ(EventEscapeSet(nullptr), E::DropEverything);
}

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
        EXPECT_EQ(ContactModeEscapeSet(r.mode), r.contact) << int(r.mode);
        EXPECT_EQ(EventModeEscapeSet(r.mode), r.event) << int(r.mode);
    }
}

}  // namespace
