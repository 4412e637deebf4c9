// Value decoding for record fields: the key filter of the contact variants,
// where quoted-printable is undone (family or decode mode), and ISO-8859-1 to
// UTF-8.
#include "vobject/ValueDecoder.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "PropertyDump.h"

using vobject_test::ModeScope;

namespace {

// The order of the texts matters: the first one stands for the property name, and the
// PropertyNameIsNoKey row shows that a key is not looked for there.
CStringArray Params(std::initializer_list<const char*> texts) {
    CStringArray a;
    for (const char* t : texts) a.Add(t);
    return a;
}

// No family constant is set with this value; the rows that use it expect the family-driven
// decoders to leave both escapes and line breaks as they are.
constexpr int kNoModel = 0;

TEST(MatchParamsAndDecode, KeysAndDecodingByFamily) {
    struct Row {
        const char* name;
        int family;
        CStringArray params;
        const char* key1;
        const char* key2;
        std::string raw;
        int result;
        std::string out;  // "unchanged" when the output must stay as it was
    };
    // In the first row the escape =33 is the byte 0x33, the digit 3, so "12=33" becomes "123".
    // BothKeys names its keys in the opposite order to the parameters, so the match may not depend
    // on order. The Family4 row drops the lone CR, turns the lone LF into CRLF, keeps the CRLF and
    // leaves =41 undecoded.
    const Row rows[] = {
        {"CellKey", PHONE_FAMILY_2, Params({"TEL", "CELL", "ENCODING=QUOTED-PRINTABLE"}), "CELL", "", "12=33", 1,
         "123"},
        {"MissingKey", PHONE_FAMILY_2, Params({"TEL", "CELL", "ENCODING=QUOTED-PRINTABLE"}), "HOME", "", "12=33", 0,
         "unchanged"},
        {"BothKeys", PHONE_FAMILY_2, Params({"TEL", "WORK", "FAX"}), "FAX", "WORK", "1", 1, "1"},
        {"OneOfTwoKeys", PHONE_FAMILY_2, Params({"TEL", "WORK"}), "WORK", "FAX", "1", 0, "unchanged"},
        {"NoKeysAlwaysMatch", PHONE_FAMILY_2, Params({"NOTE"}), "", "", "x", 1, "x"},
        {"PropertyNameIsNoKey", PHONE_FAMILY_2, Params({"CELL", "HOME"}), "CELL", "", "1", 0, "unchanged"},
        {"KeysCaseSensitive", PHONE_FAMILY_2, Params({"TEL", "cell"}), "CELL", "", "1", 0, "unchanged"},
        {"LowerCaseEncodingNotDecoded", PHONE_FAMILY_2, Params({"NOTE", "quoted-printable"}), "", "", "a=3Db", 1,
         "a=3Db"},
        {"BareQuotedPrintable", PHONE_FAMILY_0, Params({"NOTE", "QUOTED-PRINTABLE"}), "", "", "a=0D=0Ab", 1, "a\r\nb"},
        {"SoftBreakLf", PHONE_FAMILY_3, Params({"NOTE", "QUOTED-PRINTABLE"}), "", "", "a=\nb", 1, "ab"},
        {"MalformedEscapeKept", PHONE_FAMILY_5, Params({"URL", "QUOTED-PRINTABLE"}), "", "", "x?a=b&c", 1, "x?a=b&c"},
        {"HSPDecodes", PHONE_MODEL_HSP, Params({"NOTE", "QUOTED-PRINTABLE"}), "", "", "=41", 1, "A"},
        // Family 4: the tokenizer decoded already; only line breaks change.
        {"Family4NormalisesLineBreaks", PHONE_FAMILY_4, Params({"NOTE", "QUOTED-PRINTABLE"}), "", "", "a\rb\nc\r\nd=41",
         1, "ab\r\nc\r\nd=41"},
        {"UnknownFamilyLeavesQP", 0x50010, Params({"NOTE", "QUOTED-PRINTABLE"}), "", "", "a=3Db", 1, "a=3Db"},
        {"NoModelLeavesQP", kNoModel, Params({"NOTE", "QUOTED-PRINTABLE"}), "", "", "a=3Db", 1, "a=3Db"},
        {"Base64LeftAsItIs", PHONE_FAMILY_2, Params({"PHOTO", "ENCODING=BASE64"}), "", "", "a=3D", 1, "a=3D"},
        {"LaterEncodingOverrides", PHONE_FAMILY_2, Params({"NOTE", "QUOTED-PRINTABLE", "BASE64"}), "", "", "a=3D", 1,
         "a=3D"},
        {"KeyTestedBeforeEncoding", PHONE_FAMILY_2, Params({"NOTE", "QUOTED-PRINTABLE"}), "QUOTED-PRINTABLE", "",
         "a=3D", 1, "a=3D"},
        {"Latin1Charset", PHONE_FAMILY_2, Params({"N", "CHARSET=ISO-8859-1"}), "", "", "\xE9\x80", 1,
         "\xC3\xA9\xE2\x82\xAC"},
        {"QPThenLatin1", PHONE_FAMILY_2, Params({"N", "ISO-8859-1", "QUOTED-PRINTABLE"}), "", "", "=E9", 1, "\xC3\xA9"},
        {"Utf8OverridesLatin1", PHONE_FAMILY_2, Params({"N", "ISO-8859-1", "UTF-8"}), "", "", "\xC3\xA9", 1,
         "\xC3\xA9"},
        {"InvalidUtf8ReadAsWindows1252", PHONE_FAMILY_2, Params({"N", "UTF-8"}), "", "", "\xC3\xA9\xE9\x80", 1,
         "\xC3\xA9\xC3\xA9\xE2\x82\xAC"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ModeScope scope(row.family, 'P');  // the mode does not count here
        // The preset text makes both outcomes visible: a row with result 1 must replace it, a row
        // with result 0 must leave it alone.
        CString out = "unchanged";
        EXPECT_EQ(MatchParamsAndDecode(row.params, row.key1, row.key2, CString(row.raw), out), row.result);
        EXPECT_EQ(out.str(), row.out);
    }
}

TEST(MatchParamsAndDecode12, DecodingByMode) {
    struct Row {
        char mode;
        std::string out;
    };
    // Each row decodes the same "a=3Db\nc\r". Mode P keeps the escape but turns LF into CRLF and
    // drops the final CR; the other three turn =3D into "=" and leave the literal line breaks
    // alone.
    const Row rows[] = {
        {'P', "a=3Db\r\nc"},  // decoded by the tokenizer already
        {'0', "a=b\nc\r"},
        {'A', "a=b\nc\r"},
        {'C', "a=b\nc\r"},
    };
    const CStringArray params = Params({"NOTE", "CELL", "ENCODING=QUOTED-PRINTABLE"});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        // Family 4 would keep the escapes in the family-driven function, so the decoded rows prove
        // that the mode decides here.
        ModeScope scope(PHONE_FAMILY_4, row.mode);  // the family does not count here
        CString out;
        EXPECT_EQ(MatchParamsAndDecode12(params, "CELL", "", "a=3Db\nc\r", out), 1);
        EXPECT_EQ(out.str(), row.out);
        // CELL is present but HOME is not. One missing key is enough for result 0, and the output
        // keeps its earlier text.
        CString untouched = "x";
        EXPECT_EQ(MatchParamsAndDecode12(params, "CELL", "HOME", "a", untouched), 0);
        EXPECT_EQ(untouched, "x");
    }
}

// The decoder reads a value eight bytes at a time and its last bytes as one
// word: a line break or a byte that is no UTF-8 counts wherever it sits.
TEST(MatchParamsAndDecode12, EveryPositionOfABreakOrANonUtf8Byte) {
    struct Row {
        const char* name;
        std::string inserted;
        std::string out;
    };
    // The last row has no charset parameter to lean on: 0xE9 between ASCII letters is not valid
    // UTF-8, and that alone must make it come out as C3 A9.
    const Row rows[] = {
        {"LF", "\n", "\r\n"},           {"CR", "\r", ""}, {"CRLF", "\r\n", "\r\n"}, {"Utf8", "\xC3\xA9", "\xC3\xA9"},
        {"Latin1", "\xE9", "\xC3\xA9"},
    };
    const CStringArray params = Params({"NOTE", "ENCODING=QUOTED-PRINTABLE"});
    ModeScope scope(PHONE_FAMILY_4, 'P');
    for (const Row& row : rows) {
        // Nineteen letters make two full words of eight bytes and a tail of three, and the shorter
        // lengths give the other tail sizes. With CRLF at position 7 the CR ends the first word
        // and the LF starts the second, so the pair must be recognised across the boundary.
        for (std::size_t length = 0; length <= 19; ++length) {
            for (std::size_t at = 0; at <= length; ++at) {
                SCOPED_TRACE(std::string(row.name) + " " + std::to_string(length) + " " + std::to_string(at));
                // Different letters on either side of the insertion make a lost, doubled or
                // swapped piece show up in the comparison.
                const std::string before(at, 'a'), after(length - at, 'b');
                CString out;
                EXPECT_EQ(MatchParamsAndDecode12(params, "", "", CString(before + row.inserted + after), out), 1);
                EXPECT_EQ(out.str(), before + row.out + after);
            }
        }
    }
}

TEST(DecodeCalendarValue, DecodesWithoutKeys) {
    struct Row {
        const char* name;
        int family;
        char mode;
        bool profile;
        std::string out;
    };
    // Where decoding applies, =E9 becomes the Latin-1 byte and then C3 A9, the escaped LF becomes
    // CRLF, and the literal CR at the end stays. Where only line breaks are normalised, the
    // escapes stay and that CR goes.
    const std::string raw = "=E9=0A\r";
    // The last two rows set family and mode against each other: without a model, mode P still
    // normalises breaks, and with family 4, mode 0 still decodes. So the variant chosen by profile
    // follows the mode, while the other follows the family.
    const Row rows[] = {
        {"Family2", PHONE_FAMILY_2, '0', false, "\xC3\xA9\r\n\r"},
        {"Family4", PHONE_FAMILY_4, '0', false, "=E9=0A"},
        {"NoModel", kNoModel, '0', false, "=E9=0A\r"},
        {"ModeP", kNoModel, 'P', true, "=E9=0A"},
        {"Mode0", PHONE_FAMILY_4, '0', true, "\xC3\xA9\r\n\r"},
    };
    // A key-like parameter text is ignored by the calendar variants.
    const CStringArray params = Params({"SUMMARY", "CELL", "QUOTED-PRINTABLE", "CHARSET=ISO-8859-1"});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ModeScope scope(row.family, row.mode);
        CString out = "old";
        int result = row.profile ? DecodeCalendarValue12(params, CString(raw), out)
                                 : DecodeCalendarValue(params, CString(raw), out);
        // There are no keys to fail on, so the result is 1 even in the rows where the value comes
        // back unchanged.
        EXPECT_EQ(result, 1);
        EXPECT_EQ(out.str(), row.out);
    }
}

TEST(Latin1ToUtf8, EveryCodePointAsUtf8) {
    struct Row {
        const char* name;
        std::string in;
        std::string out;
    };
    // 0xE9 is 11101001 in binary; its top two bits go into C3 and its low six into A9. Bytes 0x80,
    // 0x93 and 0x94 are read as Windows-1252, giving the euro sign and curly quotes, while 0x81
    // has no character there and becomes U+0081. The last row passes its length explicitly,
    // because a plain literal would end at the zero byte.
    const Row rows[] = {
        {"Ascii", "abc", "abc"},
        {"Empty", "", ""},
        {"LowLatin1", "\xA0\xBF", "\xC2\xA0\xC2\xBF"},
        {"Letters", "\xC0\xE9\xFF", "\xC3\x80\xC3\xA9\xC3\xBF"},
        {"Euro", "\x80", "\xE2\x82\xAC"},
        {"WindowsQuotes", "\x93x\x94", "\xE2\x80\x9Cx\xE2\x80\x9D"},
        {"UnassignedByte", "\x81", "\xC2\x81"},
        {"ZeroByteKept", std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Latin1ToUtf8(CString(row.in)).str(), row.out);
    }
}

}  // namespace
