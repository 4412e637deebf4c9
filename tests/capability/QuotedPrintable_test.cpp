// The quoted-printable codec: the escape set each family and decode mode
// selects, and decoding with soft breaks, line-break bytes and escapes that
// are not escapes.
#include "capability/QuotedPrintable.h"

#include <gtest/gtest.h>

#include <string>

#include "support/PhoneScope.h"

using testsupport::Phone;
using testsupport::PhoneScope;

namespace {

// The twelve bytes that tell the sets apart: the extended set escapes them and the basic set
// leaves them alone. "=" is missing because both sets escape it.
const std::string kAllSpecials = "[\\]@()<>:;,.";

TEST(EncodeQP, EscapeSetByFamily) {
    struct Row {
        const char* name;
        PHONE_MODEL_ family;
        // Families 0 and 1 use the basic set unless a predicate listed here holds for the model,
        // which moves them to the extended set: "a;b" then gives "a=3Bb".
        std::vector<ModelPredicate> predicates;
        std::string text;
        std::string expected;
    };
    // Tab and space stay, while other control bytes, 7F and bytes above it are escaped under
    // either set. The control row passes its length of 7 because its last byte is a zero, which
    // would otherwise end the literal early. An unknown family yields an empty result and not the
    // unescaped text.
    const Row rows[] = {
        {"Family4Basic", PHONE_FAMILY_4, {}, "a=b x.y", "a=3Db x.y"},
        {"HSPExtended", PHONE_MODEL_HSP, {}, "x.y", "x=2Ey"},
        {"Family2Extended", PHONE_FAMILY_2, {}, kAllSpecials, "=5B=5C=5D=40=28=29=3C=3E=3A=3B=2C=2E"},
        {"Family3Extended", PHONE_FAMILY_3, {}, "a;b", "a=3Bb"},
        {"Family5Extended", PHONE_FAMILY_5, {}, "a@b", "a=40b"},
        {"Family0Basic", PHONE_FAMILY_0, {}, kAllSpecials + "=", kAllSpecials + "=3D"},
        {"Family1Basic", PHONE_FAMILY_1, {}, "a;b", "a;b"},
        {"Family0Tarn3Extended", PHONE_FAMILY_0, {ModelPredicate::IsTarn3OfQuillBased}, "a;b", "a=3Bb"},
        {"Family1Tarn25Extended", PHONE_FAMILY_1, {ModelPredicate::IsTarn25OfQuillBased}, "a,b", "a=2Cb"},
        {"Utf8BytesEscaped", PHONE_FAMILY_4, {}, "\xC3\xA9", "=C3=A9"},
        {"ControlsEscapedTabAndSpaceKept",
         PHONE_FAMILY_4,
         {},
         std::string("\t \r\n\x01\x7F\x00", 7),
         "\t =0D=0A=01=7F=00"},
        {"TildeKept", PHONE_FAMILY_2, {}, "~!\"#$%&'*+-/?^_`{|}", "~!\"#$%&'*+-/?^_`{|}"},
        {"UnknownFamilyWritesNothing", PHONE_MODEL_(0x50007), {}, "abc", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PhoneScope model(Phone(row.family, {}, row.predicates, 0, "QP-Model"));
        EXPECT_EQ(EncodeQP(CString(row.text)).str(), row.expected);
    }
}

TEST(EncodeQP, NoCurrentModelWritesNothing) {
    // A scope built without arguments stands for having no current model at all.
    testsupport::CurrentModelScope none;
    EXPECT_EQ(EncodeQP("abc"), "");
}

TEST(EncodeQP, LongTextStaysOneLine) {
    PhoneScope model(Phone(PHONE_FAMILY_4, {}, {}, 0, "QP-Model"));
    // Standard quoted-printable wraps long lines with soft breaks. Here 200 bytes become 600
    // characters in one piece, so a property value keeps to a single line.
    std::string text(200, '\xE9');
    std::string expected;
    for (int i = 0; i < 200; ++i) expected += "=E9";
    EXPECT_EQ(EncodeQP(CString(text)).str(), expected);
}

TEST(EncodeQPByMode, EscapeSetByMode) {
    struct Row {
        char mode;
        std::string expected;
    };
    // Modes other than A and C fall back to the basic set, even an unknown one such as 'x', so
    // text is never lost the way it is for an unknown family.
    const Row rows[] = {
        {'A', "a=3Bb=3D=2E"}, {'C', "a=3Bb=3D=2E"}, {'P', "a;b=3D."}, {'0', "a;b=3D."}, {'x', "a;b=3D."},
    };
    // The current model is not consulted.
    PhoneScope model(Phone(PHONE_MODEL_(0x50009), {}, {}, 0, "QP-Model"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        EXPECT_EQ(EncodeQPByMode("a;b=.", row.mode).str(), row.expected);
    }
}

TEST(DecodeQP, Texts) {
    struct Row {
        const char* name;
        std::string text;
        std::string expected;
    };
    // Escaped breaks are normalised: =0D is dropped and =0A becomes CRLF, so "=0D=0A" gives one
    // CRLF and not two. Literal breaks are copied unchanged. An "=" directly before a line feed is
    // removed with it, but "=" before CRLF stays. In "==41" the first "=" is copied and scanning
    // resumes at the very next byte, so "=41" still decodes to "A".
    const Row rows[] = {
        {"Escape", "a=3Db", "a=b"},
        {"LowerCaseDigits", "=c3=a9", "\xC3\xA9"},
        {"SoftBreakLf", "x=\ny", "xy"},
        {"CrLfEscapesGiveOneLineBreak", "=0D=0A", "\r\n"},
        {"LoneLfEscape", "a=0Ab", "a\r\nb"},
        {"LoneCrEscapeDropped", "a=0Db", "ab"},
        {"LiteralLineBreaksCopied", "a\r\nb\nc", "a\r\nb\nc"},
        {"ZeroEscapeKept", "a=00b", std::string("a\0b", 3)},
        // An "=" that does not start "=" and two hexadecimal digits is text.
        {"UrlQuery", "http://x/?a=b&c=d", "http://x/?a=b&c=d"},
        {"HalfHexEscape", "=4x", "=4x"},
        {"SignedEscape", "=-1", "=-1"},
        {"SpaceInEscape", "= 1", "= 1"},
        {"EqualsAtEnd", "a=", "a="},
        {"EqualsAndOneCharacterAtEnd", "a=4", "a=4"},
        {"EscapeAfterLiteralEquals", "==41", "=A"},
        {"SoftBreakCrLfIsNotRemoved", "a=\r\nb", "a=\r\nb"},
        {"Empty", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DecodeQP(CString(row.text)).str(), row.expected);
    }
}

TEST(DecodeQP, UndoesEveryEncoder) {
    std::string all;
    // CR and LF are left out because decoding does not restore them byte for byte: a lone =0D
    // disappears and a lone =0A comes back as two bytes.
    for (int b = 1; b < 256; ++b)
        if (b != '\r' && b != '\n') all += char(b);
    PhoneScope model(Phone(PHONE_FAMILY_2, {}, {}, 0, "QP-Model"));
    // Family 2 covers the extended set and mode P below the basic one, so the decoder is tried on
    // the output of both.
    EXPECT_EQ(DecodeQP(EncodeQP(CString(all))).str(), all);
    EXPECT_EQ(DecodeQP(EncodeQPByMode(CString(all), 'P')).str(), all);
}

}  // namespace
