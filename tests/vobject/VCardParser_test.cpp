// The vCard parser object on whole texts: what lands in the property list
// (name, parameters with their bare flags, components) for each decode mode
// and phone family that changes it.
#include "vobject/VCardParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PropertyDump.h"

using vobject_test::ModeScope;
using vobject_test::Render;

namespace {

// ModeScope takes family 0 to mean that no current model is set.
constexpr int kNoModel = 0;
constexpr int F0 = PHONE_FAMILY_0, F1 = PHONE_FAMILY_1, F2 = PHONE_FAMILY_2, F4 = PHONE_FAMILY_4, HSP = PHONE_MODEL_HSP;

// One text with the setting it is parsed under and the outcome expected from it; the fields are
// filled by position, so their order has to match the rows below.
struct ParseCase {
    // Becomes the last part of the test's name, which GoogleTest requires to be unique and made of
    // letters, digits and underscores.
    const char* name;
    // Decides, among other things, what a backslash does. NOTE:a\b gives ab on family 2 and keeps
    // the backslash on family 0, but under mode 'P' family 0 drops it as well.
    int family;
    // Decides who decodes quoted-printable. Where the tokenizer does, decoding comes before the
    // split, so in D=C3=B6e=3BJo the =3B turns into a semicolon and cuts the value in two. Mode
    // 'A' leaves the escapes alone even on family 4, which decodes them under '0'.
    char mode;
    // The kind of line end matters for folded lines: abc and def join to abcdef across CR LF and a
    // space, but to "abc def" across a bare LF and a space. The row with a zero byte passes its
    // length of 20, as the literal would otherwise be cut at that byte before the parser saw it.
    std::string text;
    // What Parse returns. It is 0 in every row, also for damaged lines and empty texts, because an
    // unreadable line costs only itself.
    int result;
    // Written as Render prints them, with bytes outside printable ASCII escaped. A decoded zero
    // byte ends the stored value: QQBC decodes to A, zero, B and is expected as [A].
    std::vector<std::string> properties;
};

// GoogleTest prints a parameter through this operator and would otherwise dump the bytes of the
// struct. It is found by argument lookup, so it has to stay in the namespace of ParseCase.
std::ostream& operator<<(std::ostream& os, const ParseCase& c) { return os << c.name; }

// This and the next string are built at start-up in order of definition, so both have to stand
// above the table that joins them into its texts.
const std::string B = "BEGIN:VCARD\r\n";
const std::string E = "END:VCARD\r\n";

// In QUJDRA== the first group gives ABC and RA gives D; without the padding RA still gives D, but
// a single R holds only six bits and is dropped. Padding ends a group, not the value, so RA==
// continued by QUJD gives DABC. In ==41 the first equals sign has no hex digits after it and stays
// as text, and the second starts a new escape, which gives =A. Names and parameters are raised to
// upper case, values are not.
const ParseCase kCases[] = {
    // Names, parameters and their spaces.
    {"LeadingSpacesOfValueDropped", F2, '0', B + "FN:   John Doe\r\n" + E, 0, {"FN:[John Doe]"}},
    {"SpacesInNameDropped", F2, '0', B + "F N:x\r\n" + E, 0, {"FN:[x]"}},
    {"SpacesInParameterValueDropped", F2, '0', B + "TEL;TYPE=HOME WORK:1\r\n" + E, 0, {"TEL;TYPE=HOMEWORK:[1]"}},
    {"BareAndNamedParameters",
     F2,
     '0',
     B + "TEL;CELL;TYPE=HOME;X-A=b\\;c:1\r\n" + E,
     0,
     {"TEL;CELL;TYPE=HOME;X-A=B;C:[1]"}},
    {"BackslashInParameterValue", F2, '0', B + "X;A=a\\\\b;B=c\\d:1\r\n" + E, 0, {"X;A=A\\B;B=CD:[1]"}},
    {"GroupPrefixStaysInName", F2, '0', B + "A.TEL;CELL:1\r\n" + E, 0, {"A.TEL;CELL:[1]"}},
    {"NamesReadInUpperCase", F2, '0', B + "tel;Cell;type=Home:1\r\n" + E, 0, {"TEL;CELL;TYPE=HOME:[1]"}},
    {"LineWithoutColonDropped", F2, '0', B + "garbage line\r\nFN:a\r\n" + E, 0, {"FN:[a]"}},
    {"OpenParameterPartEndsAtLineEnd", F2, '0', B + "TEL;CELL\r\nX:1\r\n" + E, 0, {"X:[1]"}},
    {"EmptyValueGivesOneEmptyComponent", F2, '0', B + "NOTE:\r\nFN:a\r\n" + E, 0, {"NOTE:[]", "FN:[a]"}},
    {"ValueOfSpacesOnlyIsEmpty", F2, '0', B + "NOTE:   \r\n" + E, 0, {"NOTE:[]"}},

    // Components.
    {"EmptyTrailingComponents", F2, '0', B + "N:Doe;John;;;\r\n" + E, 0, {"N:[Doe][John][][][]"}},
    {"CommaAndColonAreText", F2, '0', B + "NOTE:a,b:c\r\n" + E, 0, {"NOTE:[a,b:c]"}},
    {"EscapedSemicolonFamily2", F2, '0', B + "NOTE:a\\;b;c\r\n" + E, 0, {"NOTE:[a;b][c]"}},
    {"EscapedSemicolonFamily0", F0, '0', B + "NOTE:a\\;b;c\r\n" + E, 0, {"NOTE:[a;b][c]"}},
    {"BackslashDroppedFamily2", F2, '0', B + "NOTE:a\\b\r\n" + E, 0, {"NOTE:[ab]"}},
    {"BackslashKeptFamily0", F0, '0', B + "NOTE:a\\b\r\n" + E, 0, {"NOTE:[a\\b]"}},
    {"BackslashKeptFamily1", F1, '0', B + "NOTE:C:\\dir\\\\x\r\n" + E, 0, {"NOTE:[C:\\dir\\\\x]"}},
    {"BackslashDroppedFamily0ProfileMode", F0, 'P', B + "NOTE:a\\b\r\n" + E, 0, {"NOTE:[ab]"}},
    {"DoubleBackslashFamily4", F4, '0', B + "NOTE:a\\\\b\\\r\n" + E, 0, {"NOTE:[a\\b]"}},
    {"BackslashDroppedWithoutModel", kNoModel, '0', B + "NOTE:a\\b\r\n" + E, 0, {"NOTE:[ab]"}},

    // Folding and soft breaks.
    {"CrLfFoldJoinsWithNothing", F2, '0', B + "NOTE:abc\r\n def\r\n" + E, 0, {"NOTE:[abcdef]"}},
    {"LfFoldKeepsOneSpace", F2, '0', "BEGIN:VCARD\nNOTE:abc\n def\nEND:VCARD\n", 0, {"NOTE:[abc def]"}},
    {"LfFoldKeepsFurtherSpaces", F2, '0', "NOTE:abc\n   def\n", 0, {"NOTE:[abc   def]"}},
    {"SoftBreakRemovedBeforeTokenizing",
     F2,
     '0',
     B + "NOTE;ENCODING=QUOTED-PRINTABLE:a=\r\nb\r\n" + E,
     0,
     {"NOTE;ENCODING=QUOTED-PRINTABLE:[ab]"}},
    {"SoftBreakOnlyInQuotedPrintable", F2, '0', B + "NOTE:x=\r\nTEL:1\r\n" + E, 0, {"NOTE:[x=]", "TEL:[1]"}},
    {"QPFoldedLfDropsSpaces", F2, '0', "NOTE;QUOTED-PRINTABLE:a b\n c d\n", 0, {"NOTE;QUOTED-PRINTABLE:[a bcd]"}},

    // Quoted-printable: decoded by the tokenizer under 'P' and on family 4.
    {"QPDecodedInProfileMode", F2, 'P', B + "NOTE;QUOTED-PRINTABLE:a=3Db\r\n" + E, 0, {"NOTE;QUOTED-PRINTABLE:[a=b]"}},
    {"QPDecodedOnFamily4",
     F4,
     '0',
     B + "NOTE;ENCODING=QUOTED-PRINTABLE:a=3Db\r\n" + E,
     0,
     {"NOTE;ENCODING=QUOTED-PRINTABLE:[a=b]"}},
    {"QPKeptOnFamily2", F2, '0', B + "NOTE;QUOTED-PRINTABLE:a=3Db\r\n" + E, 0, {"NOTE;QUOTED-PRINTABLE:[a=3Db]"}},
    {"QPKeptOnHSP", HSP, '0', B + "NOTE;QUOTED-PRINTABLE:a=3Db\r\n" + E, 0, {"NOTE;QUOTED-PRINTABLE:[a=3Db]"}},
    {"QPKeptWithoutModel",
     kNoModel,
     '0',
     B + "NOTE;QUOTED-PRINTABLE:a=3Db\r\n" + E,
     0,
     {"NOTE;QUOTED-PRINTABLE:[a=3Db]"}},
    {"QPKeptInModeA", F4, 'A', B + "NOTE;QUOTED-PRINTABLE:a=3Db\r\n" + E, 0, {"NOTE;QUOTED-PRINTABLE:[a=3Db]"}},
    {"QPEncodingMatchedCaseInsensitively",
     F2,
     'P',
     B + "NOTE;encoding=quoted-printable:a=3db\r\n" + E,
     0,
     {"NOTE;ENCODING=QUOTED-PRINTABLE:[a=b]"}},
    {"QPOnlyFromEncodingOrBareText",
     F2,
     'P',
     B + "NOTE;TYPE=QUOTED-PRINTABLE:a=3Db\r\n" + E,
     0,
     {"NOTE;TYPE=QUOTED-PRINTABLE:[a=3Db]"}},
    {"LaterEncodingOverrides",
     F2,
     'P',
     B + "NOTE;QUOTED-PRINTABLE;ENCODING=8BIT:a=3Db\r\n" + E,
     0,
     {"NOTE;QUOTED-PRINTABLE;ENCODING=8BIT:[a=3Db]"}},
    {"QPDecodedEscapedSemicolonSplits",
     F2,
     'P',
     B + "N;QUOTED-PRINTABLE:D=C3=B6e=3BJo\r\n" + E,
     0,
     {"N;QUOTED-PRINTABLE:[D\\xC3\\xB6e][Jo]"}},
    {"QPDecodedLineBreakBytes",
     F2,
     'P',
     B + "NOTE;QUOTED-PRINTABLE:a=0D=0Ab\r\n" + E,
     0,
     {"NOTE;QUOTED-PRINTABLE:[a\\r\\nb]"}},
    {"QPDecodedZeroByteEndsValue",
     F2,
     'P',
     B + "NOTE;QUOTED-PRINTABLE:a=00b\r\n" + E,
     0,
     {"NOTE;QUOTED-PRINTABLE:[a]"}},
    {"QPDecodedUrlKeepsMalformedEscapes",
     F2,
     'P',
     B + "URL;QUOTED-PRINTABLE:http://x/?a=b&c=d\r\n" + E,
     0,
     {"URL;QUOTED-PRINTABLE:[http://x/?a=b&c=d]"}},
    {"QPDecodedHalfEscapeIsText",
     F2,
     'P',
     B + "NOTE;QUOTED-PRINTABLE:=4x=-1\r\n" + E,
     0,
     {"NOTE;QUOTED-PRINTABLE:[=4x=-1]"}},
    {"QPDecodedEscapeAfterLiteralEquals",
     F2,
     'P',
     B + "NOTE;QUOTED-PRINTABLE:==41\r\n" + E,
     0,
     {"NOTE;QUOTED-PRINTABLE:[=A]"}},
    {"QPDecodedEqualsAtEndOfText", F2, 'P', "NOTE;QUOTED-PRINTABLE:abc=", 0, {"NOTE;QUOTED-PRINTABLE:[abc=]"}},
    {"QPDecodedHalfEscapeAtEndOfText", F2, 'P', "NOTE;QUOTED-PRINTABLE:abc=4", 0, {"NOTE;QUOTED-PRINTABLE:[abc=4]"}},
    {"QPDecodedLfSoftBreakWithFold", F2, 'P', "NOTE;QUOTED-PRINTABLE:ab=\n cd\n", 0, {"NOTE;QUOTED-PRINTABLE:[abcd]"}},

    // Base64: always decoded by the tokenizer.
    {"Base64Decoded", F2, '0', B + "PHOTO;ENCODING=BASE64:QUJD\r\n\r\n" + E, 0, {"PHOTO;ENCODING=BASE64:[ABC]"}},
    {"Base64SpacesIgnored", F2, 'A', B + "PHOTO;BASE64:QU JD\r\n" + E, 0, {"PHOTO;BASE64:[ABC]"}},
    {"Base64BadCharacterDropsTheProperty",
     F2,
     '0',
     B + "FN:a\r\nPHOTO;ENCODING=BASE64:QU*D\r\nTEL:1\r\n" + E,
     0,
     {"FN:[a]", "TEL:[1]"}},
    {"Base64LeftoverCharacterDropped",
     F2,
     '0',
     B + "PHOTO;ENCODING=BASE64:QUJDR\r\n" + E,
     0,
     {"PHOTO;ENCODING=BASE64:[ABC]"}},
    {"Base64PartialGroupPadded",
     F2,
     '0',
     B + "PHOTO;ENCODING=BASE64:QUJDRA\r\n" + E,
     0,
     {"PHOTO;ENCODING=BASE64:[ABCD]"}},
    // "=" CR LF at the end of a Base64 line is padding and a line end, so
    // the next property keeps its own line, with or without the empty line.
    {"Base64PaddingThenProperty",
     F2,
     '0',
     B + "PHOTO;ENCODING=BASE64:QUJDRA==\r\nTEL:1\r\n" + E,
     0,
     {"PHOTO;ENCODING=BASE64:[ABCD]", "TEL:[1]"}},
    {"Base64PaddingThenEmptyLine",
     F2,
     '0',
     B + "PHOTO;ENCODING=BASE64:QUJDRA==\r\n\r\nTEL:1\r\n" + E,
     0,
     {"PHOTO;ENCODING=BASE64:[ABCD]", "TEL:[1]"}},
    {"Base64BareLowerCaseParameter",
     F2,
     '0',
     B + "PHOTO;base64:QUI=\r\nTEL:1\r\n" + E,
     0,
     {"PHOTO;BASE64:[AB]", "TEL:[1]"}},
    {"Base64FoldedPaddedLines",
     F2,
     '0',
     B + "PHOTO;ENCODING=b\r\n ase64:\r\n QUJD\r\n RA==\r\nTEL:1\r\n" + E,
     0,
     {"PHOTO;ENCODING=BASE64:[ABCD]", "TEL:[1]"}},
    {"Base64PaddedLineThenContinuation", F2, '0', B + "PHOTO;BASE64:RA==\r\n QUJD\r\n" + E, 0, {"PHOTO;BASE64:[DABC]"}},
    {"Base64DecodedZeroByteEndsValue", F2, '0', B + "PHOTO;BASE64:QQBC\r\n" + E, 0, {"PHOTO;BASE64:[A]"}},

    // Errors of the name and parameter part.
    {"EmptyParameterSkipped", F2, '0', B + "FN:a\r\nTEL;:123\r\nN:b\r\n" + E, 0, {"FN:[a]", "TEL:[123]", "N:[b]"}},
    {"EmptyParameterValueBeforeColonSkipped", F2, '0', B + "TEL;TYPE=:123\r\n" + E, 0, {"TEL:[123]"}},
    {"EmptyParameterValueBeforeSemicolonSkipped", F2, '0', B + "TEL;TYPE=;CELL:123\r\n" + E, 0, {"TEL;CELL:[123]"}},

    // Framing.
    {"TwoCardsKeepTheLast", F2, '0', B + "FN:one\r\n" + E + B + "FN:two\r\nTEL:2\r\n" + E, 0, {"FN:[two]", "TEL:[2]"}},
    {"PropertiesAfterEndIgnored", F2, '0', B + "FN:a\r\n" + E + "NOTE:after\r\n", 0, {"FN:[a]"}},
    {"NoBeginReadAsIfBegun", F2, '0', "FN:a\r\nTEL:1\r\n", 0, {"FN:[a]", "TEL:[1]"}},
    {"NoEndKeepsAll", F2, '0', B + "FN:a\r\nTEL:1", 0, {"FN:[a]", "TEL:[1]"}},
    {"FrameWordsCaseInsensitive", F2, '0', "begin:vcard\r\nFN:a\r\nend:Vcard\r\nFN:b\r\n", 0, {"FN:[a]"}},
    {"OtherBeginLeavesNoTrace",
     F2,
     '0',
     B + "BEGIN:VEVENT\r\nFN:a\r\nEND:VEVENT\r\nTEL:1\r\n" + E,
     0,
     {"FN:[a]", "TEL:[1]"}},
    {"EmptyBeginLeavesNoTrace", F2, '0', B + "FN:a\r\nBEGIN:\r\nTEL:1\r\n" + E, 0, {"FN:[a]", "TEL:[1]"}},
    {"NulByteEndsText", F2, '0', std::string("FN:a\r\nTEL:1\0NOTE:x\r\n", 20), 0, {"FN:[a]", "TEL:[1]"}},
    {"EmptyText", F2, '0', "", 0, {}},

    // Texts that end inside an escape, a soft break or a group.
    {"SoftBreakAtEndOfText", F2, '0', "NOTE;QUOTED-PRINTABLE:abc=\r\n", 0, {"NOTE;QUOTED-PRINTABLE:[abc]"}},
    {"DecodedSoftBreakAtEndOfText", F4, '0', "NOTE;QUOTED-PRINTABLE:abc=\r\n", 0, {"NOTE;QUOTED-PRINTABLE:[abc]"}},
    {"Base64PaddingAtEndOfText", F2, '0', "PHOTO;BASE64:QUI=\r\n", 0, {"PHOTO;BASE64:[AB]"}},
    {"Base64LoneEqualsAtEndOfText", F2, '0', "PHOTO;BASE64:QUJD=", 0, {"PHOTO;BASE64:[ABC]"}},
    {"LoneEquals", F2, 'P', "=", 0, {}},
    {"LoneSoftBreak", F2, 'P', "=\r\n", 0, {}},
    {"EndsInsideParameters", F2, '0', "TEL;TYPE=HO", 0, {}},
    {"EndsAfterCarriageReturn", F2, '0', "FN:a\r", 0, {"FN:[a]"}},
};

class VCardParseTest : public ::testing::TestWithParam<ParseCase> {};

// The scope comes first so that model and mode are in force for the parse and the rendering, and a
// parser of its own keeps each case independent of the others.
TEST_P(VCardParseTest, PropertyList) {
    const ParseCase& c = GetParam();
    ModeScope scope(c.family, c.mode);
    CVCardParser parser;
    EXPECT_EQ(parser.Parse(CString(c.text)), c.result);
    EXPECT_EQ(Render(parser.m_listProperty), c.properties);
}

// Each row runs as a separate test named Texts/VCardParseTest.PropertyList/ and the row's name, so
// a single one can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Texts, VCardParseTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VCardParser, EachParseStartsAfresh) {
    ModeScope scope(F2, '0');
    CVCardParser parser;
    // Ends with END:VCARD, after which further properties of the same text are ignored. If that
    // state outlived the call, the TEL of the next text would be lost.
    ASSERT_EQ(parser.Parse(B + "FN:a\r\n" + E), 0);
    // The previous text ended its item; the next one is read on its own.
    ASSERT_EQ(parser.Parse("TEL:1\r\nNOTE:"), 0);
    // FN is gone, so the list was emptied as well. NOTE: ends the text without a value or a line
    // end and is still stored, with one empty component.
    EXPECT_EQ(Render(parser.m_listProperty), (std::vector<std::string>{"TEL:[1]", "NOTE:[]"}));
    // An empty text also counts as success and clears what the previous parse left.
    ASSERT_EQ(parser.Parse(""), 0);
    EXPECT_TRUE(parser.m_listProperty.IsEmpty());
}

TEST(VCardParser, HundredThousandParameters) {
    ModeScope scope(F2, '0');
    std::string text = "X";
    // The numbered names make every parameter distinct, so a lost or shifted entry shows up in the
    // checks at the end.
    for (int i = 0; i < 100000; ++i) text += ";P" + std::to_string(i);
    text += ":v\r\n";
    CVCardParser parser;
    ASSERT_EQ(parser.Parse(CString(text)), 0);
    ASSERT_EQ(parser.m_listProperty.GetCount(), 1);
    auto* prop = static_cast<CParsedProperty*>(parser.m_listProperty.GetHead());
    // Entry 0 is the property's own name, so 100000 parameters make 100001 entries and parameter
    // Pn sits at index n + 1.
    ASSERT_EQ(prop->GetSize(), 100001);
    // A bare parameter keeps its text in the value field, which is why P99999 is looked for there
    // and not in the name.
    EXPECT_EQ(prop->GetEntry(100000)->m_strValue, "P99999");
    EXPECT_EQ(prop->GetEntry(100000)->m_bBare, 1);
    EXPECT_EQ(prop->m_arrValues.GetAt(0), "v");
}

TEST(VCardParser, TenMegabyteValuesKeptWhole) {
    ModeScope scope(F2, '0');
    const std::string plain(10 * 1024 * 1024, 'x');
    // 7.5 MB of "AAAA" decodes to zero bytes, so use a group without one.
    std::string base64;
    // Adds 1048576 groups of four characters, 4 MB of text, each decoding to the three bytes ABC.
    // A zero byte among them would end the stored value early.
    for (int i = 0; i < 1024 * 1024; ++i) base64 += "QUJD";
    CVCardParser parser;
    // TEL follows the two large values to show that the tokenizer finds the next line after them.
    ASSERT_EQ(parser.Parse(CString("NOTE:" + plain + "\r\nPHOTO;BASE64:" + base64 + "\r\n\r\nTEL:1\r\n")), 0);
    ASSERT_EQ(parser.m_listProperty.GetCount(), 3);
    POSITION pos = parser.m_listProperty.GetHeadPosition();
    // GetNext returns the current element and moves the position on, so these two lines depend on
    // NOTE standing before PHOTO in the text.
    auto* note = static_cast<CParsedProperty*>(parser.m_listProperty.GetNext(pos));
    auto* photo = static_cast<CParsedProperty*>(parser.m_listProperty.GetNext(pos));
    EXPECT_EQ(note->m_arrValues.GetAt(0).str(), plain);
    // Three bytes from each of the 1048576 groups make 3145728, so a value cut short anywhere
    // fails here.
    EXPECT_EQ(photo->m_arrValues.GetAt(0).GetLength(), 3 * 1024 * 1024);
    // Six bytes span two groups, which also checks that the groups are joined without a gap.
    EXPECT_EQ(photo->m_arrValues.GetAt(0).Left(6), "ABCABC");
}

// A value of components above a megabyte is held in the tokenizer's block
// and split on demand; the components are those of the ordinary split,
// read in any order, and the next item reuses the property list.
TEST(VCardParser, LargeValueOfComponentsSplitOnDemand) {
    ModeScope scope(F2, '0');
    // Two megabytes in one component lift the whole value over the size from which it is split on
    // demand.
    const std::string filler(2 * 1024 * 1024, 'x');
    CVCardParser parser;
    ASSERT_EQ(
        parser.Parse(CString("ADR:a\\;b;" + filler + ";;a\\nb\\\\;" + std::string(1000000, ';') + "z\r\nTEL:1\r\n")),
        0);
    ASSERT_EQ(parser.m_listProperty.GetCount(), 2);
    // Refers to the first property inside the parser's list, so it must not be used once the
    // parser reads another text further down.
    const CValueComponents& values = parser.m_listProperty.GetHead()->m_arrValues;
    ASSERT_EQ(values.GetSize(), 1000005);
    // The last component is read before the first, so the lookup has to be able to go back as well
    // as forward.
    EXPECT_EQ(values.GetAt(1000004), "z");
    EXPECT_EQ(values.GetAt(0), "a;b");
    EXPECT_EQ(values.GetAt(1).str(), filler);
    EXPECT_EQ(values.GetAt(2), "");
    // The sequence \n becomes CR LF and the doubled backslash becomes one, after which the
    // semicolon is a real separator.
    EXPECT_EQ(values.GetAt(3), "a\r\nb\\");
    EXPECT_EQ(values.GetAt(4), "");
    // An index one past the last component gives an empty string and does not fail.
    EXPECT_EQ(values.GetAt(1000005), "");
    EXPECT_EQ(Render(*parser.m_listProperty.GetTail()), "TEL:[1]");
    // A short text after the large one has to come out in the ordinary way, with nothing of the
    // million components left in the list.
    ASSERT_EQ(parser.Parse("N:Doe;John\r\n"), 0);
    EXPECT_EQ(Render(parser.m_listProperty), (std::vector<std::string>{"N:[Doe][John]"}));
}

}  // namespace
