/*
 * Checks, byte for byte, the property lines that CContentsCap appends to a caller's text and the
 * two telephone number filters used on the way. Table rows hold the arguments of one call and the
 * exact line expected, closing CRLF included. MakePropertyLine takes its escape set from the
 * process-wide current model, so the fixture installs one before a test body and clears it
 * afterwards. MakePropertyLine12 takes a decode mode character instead, and its table runs with no
 * model set. The last test passes the output text itself as an argument.
 */
#include <gtest/gtest.h>

#include <string>

#include "capability/ContentsCap.h"
#include "models/ConfigA.h"

namespace {

TEST(FilterTelNumber, KeepsWhatAPhoneDials) {
    struct Case {
        const char* label;
        const char* number;
        // After a leading + the zeros inside a closed bracket pair are dropped: "+44 (0) 20 12"
        // gives "+442012". Other bracket contents are copied unfiltered, so "+1 (0 5) 3" loses the
        // 0 but keeps the space and gives "+1 53". Without the + the zeros stay.
        const char* full;   // FilterTelNumber
        // Brackets count as plain separators here, so their digits survive and spaces inside them
        // go: "+44 (0) 20 12" gives "+4402012" and "+1 (0 5) 3" gives "+1053".
        const char* brief;  // the short filter of the profile-driven path
    };
    // Both filters write a pause as a space and a capital P, whether it was typed as P or as a
    // comma. A + counts at the start of the number and is dropped later on, while * and # pass
    // through for service codes.
    const Case cases[] = {
        {"trunk zero in brackets after +", "+44 (0) 20 12", "+442012", "+4402012"},
        {"bracketed area code after +", "+1 (55) 12-34", "+1551234", "+1551234"},
        {"brackets without +", "03 (12) 4", "03124", "03124"},
        {"bracketed zeros without +", "(0)123", "0123", "0123"},
        {"inside of brackets copied as it stands", "+1 (0 5) 3", "+1 53", "+1053"},
        {"only zeros in brackets", "+49 (00) 30", "+4930", "+490030"},
        {"unclosed bracket dropped", "+49 (030 1", "+490301", "+490301"},
        {"pause letter", "123P456", "123 P456", "123 P456"},
        {"pause comma", "12,34", "12 P34", "12 P34"},
        {"lower-case p is not a pause", "12p34", "1234", "1234"},
        {"later plus dropped", "+12+34", "+1234", "+1234"},
        {"service codes", "*31#0800", "*31#0800", "*31#0800"},
        {"separators and letters dropped", "0800-FLOWERS.x", "0800", "0800"},
        {"empty", "", "", ""},
        {"plus alone", "+", "+", "+"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The filters are called on the class itself, and the test sets no current model, so a row
        // depends on nothing but its number.
        EXPECT_EQ(std::string(c.full), CContentsCap::FilterTelNumber(c.number).str());
        EXPECT_EQ(std::string(c.brief), CContentsCap::FilterTelNumberShort(c.number).str());
    }
}

// EncodeQP reads the current model; family 4 escapes the basic set, the
// HSP family the extended one.
class PropertyLineTest : public ::testing::Test {
protected:
    // EncodeQP gets no model argument, so the model must be current before a test body builds an
    // encoded line.
    void SetUp() override { SetCurrentModel(&basicModel); }
    // Clearing the model keeps one test's escape set from reaching the next test in the same
    // process.
    void TearDown() override { SetCurrentModel(nullptr); }
    CConfigA basicModel{PHONE_FAMILY_4, "Example-4A"};
    CContentsCap cap;
};

// One row is one builder call. The line-break test reuses the type, so the rows leave out the
// starting text and the number argument, which each loop fixes for itself.
struct LineCase {
    const char* label;
    const char* value;
    const char* name;
    // A group that is not empty goes in front of the name with a dot, as in "item1.TEL".
    const char* group;
    // Empty parameters are skipped together with their semicolon, so a row with param2 alone gives
    // "URL;WORK:x" and not "URL;;WORK:x".
    const char* param1;
    const char* param2;
    // The value goes through the number filter for "tel" alone. The property name does not matter:
    // a TEL line of kind "chr" keeps its spaces and brackets.
    const char* kind;
    // QP encodes the value and writes the ENCODING parameter. QP_APPLIED writes the parameter but
    // leaves the value as it is, because a second pass would turn "=C3" into "=3DC3". BASE64
    // writes no parameter of its own, so the caller names it in param1 if needed.
    CONTENTS_ENCODING_TYPE encoding;
    CONTENTS_CHARSET_TYPE charset;
    const char* line;
};

TEST_F(PropertyLineTest, MakePropertyLineLaysOutTheLine) {
    // The parts come in a fixed order: group, name, param1, param2, CHARSET, ENCODING, colon,
    // value, CRLF. Filtering runs before encoding: "+44 (0) 20=1" is first reduced to "+44201",
    // which leaves no "=" to escape, yet the ENCODING parameter is still written because it was
    // asked for.
    const LineCase cases[] = {
        {"two parameters, number filtered", "012-345 6", "TEL", "", "PREF", "CELL", "tel", CONTENTS_ENCODING_NONE,
         CONTENTS_CHARSET_NONE, "TEL;PREF;CELL:0123456\r\n"},
        {"no parameters", "Smith;John", "N", "", "", "", "chr", CONTENTS_ENCODING_NONE, CONTENTS_CHARSET_NONE,
         "N:Smith;John\r\n"},
        {"second parameter alone", "x", "URL", "", "", "WORK", "", CONTENTS_ENCODING_NONE, CONTENTS_CHARSET_NONE,
         "URL;WORK:x\r\n"},
        {"charset before encoding", "a=b", "NOTE", "", "", "", "chr", CONTENTS_ENCODING_QP, CONTENTS_CHARSET_UTF8,
         "NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:a=3Db\r\n"},
        {"latin-1 charset", "caf\xE9", "ORG", "", "", "", "chr", CONTENTS_ENCODING_NONE, CONTENTS_CHARSET_LATIN1,
         "ORG;CHARSET=ISO-8859-1:caf\xE9\r\n"},
        {"unknown charset value writes none", "x", "ORG", "", "", "", "chr", CONTENTS_ENCODING_NONE,
         CONTENTS_CHARSET_TYPE(7), "ORG:x\r\n"},
        {"encoded already: parameter only", "caf=C3=A9", "ORG", "", "", "", "chr", CONTENTS_ENCODING_QP_APPLIED,
         CONTENTS_CHARSET_UTF8, "ORG;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:caf=C3=A9\r\n"},
        {"base64 adds nothing", "QUJD", "PHOTO", "", "TYPE=JPEG", "", "", CONTENTS_ENCODING_BASE64,
         CONTENTS_CHARSET_NONE, "PHOTO;TYPE=JPEG:QUJD\r\n"},
        {"telephone number filtered, then encoded", "+44 (0) 20=1", "TEL", "", "HOME", "", "tel", CONTENTS_ENCODING_QP,
         CONTENTS_CHARSET_NONE, "TEL;HOME;ENCODING=QUOTED-PRINTABLE:+44201\r\n"},
        {"only the kind tel filters", "+44 (0) 20", "TEL", "", "", "", "chr", CONTENTS_ENCODING_NONE,
         CONTENTS_CHARSET_NONE, "TEL:+44 (0) 20\r\n"},
        {"group written before the name", "0123", "TEL", "item1", "CELL", "", "tel", CONTENTS_ENCODING_NONE,
         CONTENTS_CHARSET_NONE, "item1.TEL;CELL:0123\r\n"},
        {"empty value", "", "NOTE", "", "", "", "chr", CONTENTS_ENCODING_NONE, CONTENTS_CHARSET_NONE, "NOTE:\r\n"},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Text that is already there shows that the builder appends and does not overwrite.
        CString text = "BEGIN:VCARD\r\n";
        EXPECT_EQ(1, cap.MakePropertyLine(text, c.value, c.name, c.group, c.param1, c.param2, c.kind, 1, c.encoding,
                                          c.charset));
        EXPECT_EQ("BEGIN:VCARD\r\n" + std::string(c.line), text.str());
    }
}

// A line break in a plain value would end the property line early, and the
// rest of the value would reach the phone as lines of their own.
TEST_F(PropertyLineTest, LineBreaksInAValueStayInsideTheLine) {
    // A break in the finished value switches to quoted-printable whatever encoding was asked for,
    // base64 included. For a value marked as encoded, just the breaks are escaped: "a=3D" followed
    // by CRLF and "b" becomes "a=3D=0D=0Ab", with the old "=3D" untouched. The telephone row shows
    // why the check has to follow the filter: bracket contents are copied raw, so the line feed in
    // "(5\n5)" is still there after filtering.
    const LineCase cases[] = {
        {"note that tries to close the card", "ok\r\nEND:VCARD", "NOTE", "", "", "", "chr", CONTENTS_ENCODING_NONE,
         CONTENTS_CHARSET_NONE, "NOTE;ENCODING=QUOTED-PRINTABLE:ok=0D=0AEND:VCARD\r\n"},
        {"charset parameter kept", "a\nTEL:1", "NOTE", "", "", "", "chr", CONTENTS_ENCODING_NONE, CONTENTS_CHARSET_UTF8,
         "NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:a=0ATEL:1\r\n"},
        {"lone carriage return", "a\rb", "TITLE", "", "", "", "chr", CONTENTS_ENCODING_NONE, CONTENTS_CHARSET_NONE,
         "TITLE;ENCODING=QUOTED-PRINTABLE:a=0Db\r\n"},
        {"base64 value with a break", "QU\r\nJD", "PHOTO", "", "", "", "", CONTENTS_ENCODING_BASE64,
         CONTENTS_CHARSET_NONE, "PHOTO;ENCODING=QUOTED-PRINTABLE:QU=0D=0AJD\r\n"},
        {"value said to be encoded still holding a break", "a=3D\r\nb", "NOTE", "", "", "", "chr",
         CONTENTS_ENCODING_QP_APPLIED, CONTENTS_CHARSET_NONE, "NOTE;ENCODING=QUOTED-PRINTABLE:a=3D=0D=0Ab\r\n"},
        {"break inside the bracketed part of a number", "+1 (5\n5) 1", "TEL", "", "CELL", "", "tel",
         CONTENTS_ENCODING_NONE, CONTENTS_CHARSET_NONE, "TEL;CELL;ENCODING=QUOTED-PRINTABLE:+15=0A51\r\n"},
        {"encoded as asked", "a\r\nb", "NOTE", "", "", "", "chr", CONTENTS_ENCODING_QP, CONTENTS_CHARSET_NONE,
         "NOTE;ENCODING=QUOTED-PRINTABLE:a=0D=0Ab\r\n"},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.label);
        CString text;
        EXPECT_EQ(1, cap.MakePropertyLine(text, c.value, c.name, c.group, c.param1, c.param2, c.kind, 0, c.encoding,
                                          c.charset));
        EXPECT_EQ(std::string(c.line), text.str());
    }
}

TEST_F(PropertyLineTest, MakePropertyLineEscapesForTheCurrentFamily) {
    CConfigA hsp{PHONE_MODEL_HSP, "Example-H"};
    // Takes the place of the fixture's model for this test; TearDown clears whichever model is
    // current.
    SetCurrentModel(&hsp);
    CString text;
    cap.MakePropertyLine(text, "x.y;z", "NOTE", "", "", "", "chr", 0, CONTENTS_ENCODING_QP, CONTENTS_CHARSET_NONE);
    // The extended set adds "." and ";" to what is escaped, hence =2E and =3B. The basic set would
    // leave both as they are.
    EXPECT_EQ("NOTE;ENCODING=QUOTED-PRINTABLE:x=2Ey=3Bz\r\n", text.str());
}

// Adds the decode mode to a builder call. Group and second parameter have no field because the
// loop passes them empty.
struct Line12Case {
    const char* label;
    // A and C select the extended escape set, P the basic one.
    char mode;
    const char* value;
    const char* name;
    const char* param1;
    const char* kind;
    CONTENTS_ENCODING_TYPE encoding;
    CONTENTS_CHARSET_TYPE charset;
    const char* line;
};

TEST_F(PropertyLineTest, MakePropertyLine12FollowsTheDecodeMode) {
    // No current model: the profile-driven path does not consult one.
    SetCurrentModel(nullptr);
    // An AALARM value keeps its semicolons: a request for quoted-printable is ignored for it,
    // parameter and escapes alike. Two things override that exemption. A value marked as encoded
    // already still gets the parameter, and a line break still forces encoding, so "1", CRLF,
    // "END:VEVENT" becomes "1=0D=0AEND=3AVEVENT", with the colon escaped because mode C uses the
    // extended set. The name must match in case, so "aalarm" is encoded like other properties.
    const Line12Case cases[] = {
        {"mode C escapes the extended set", 'C', "a;b", "NOTE", "", "chr", CONTENTS_ENCODING_QP, CONTENTS_CHARSET_UTF8,
         "NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:a=3Bb\r\n"},
        {"mode A escapes the extended set", 'A', "x.y", "NOTE", "", "chr", CONTENTS_ENCODING_QP, CONTENTS_CHARSET_NONE,
         "NOTE;ENCODING=QUOTED-PRINTABLE:x=2Ey\r\n"},
        {"mode P escapes the basic set", 'P', "a;b=c", "NOTE", "", "chr", CONTENTS_ENCODING_QP, CONTENTS_CHARSET_NONE,
         "NOTE;ENCODING=QUOTED-PRINTABLE:a;b=3Dc\r\n"},
        {"alarm value stays plain, charset kept", 'C', "20240501T093000;;1;", "AALARM", "", "", CONTENTS_ENCODING_QP,
         CONTENTS_CHARSET_UTF8, "AALARM;CHARSET=UTF-8:20240501T093000;;1;\r\n"},
        {"alarm said to be encoded gets the parameter", 'C', "20240501T093000", "AALARM", "", "",
         CONTENTS_ENCODING_QP_APPLIED, CONTENTS_CHARSET_NONE, "AALARM;ENCODING=QUOTED-PRINTABLE:20240501T093000\r\n"},
        {"alarm name is compared exactly", 'P', "a=b", "aalarm", "", "", CONTENTS_ENCODING_QP, CONTENTS_CHARSET_NONE,
         "aalarm;ENCODING=QUOTED-PRINTABLE:a=3Db\r\n"},
        {"short telephone filter", '0', "+44 (0) 20 12", "TEL", "CELL", "tel", CONTENTS_ENCODING_NONE,
         CONTENTS_CHARSET_NONE, "TEL;CELL:+4402012\r\n"},
        {"line break encoded with the mode's set", 'C', "a;\nb", "NOTE", "", "chr", CONTENTS_ENCODING_NONE,
         CONTENTS_CHARSET_NONE, "NOTE;ENCODING=QUOTED-PRINTABLE:a=3B=0Ab\r\n"},
        {"line break in an alarm value", 'C', "1\r\nEND:VEVENT", "AALARM", "", "", CONTENTS_ENCODING_QP,
         CONTENTS_CHARSET_NONE, "AALARM;ENCODING=QUOTED-PRINTABLE:1=0D=0AEND=3AVEVENT\r\n"},
    };
    for (const Line12Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The builder adds no separator before its line, so the X runs straight into the property
        // name.
        CString text = "X";
        EXPECT_EQ(1, cap.MakePropertyLine12(c.mode, text, c.value, c.name, "", c.param1, "", c.kind, 0, c.encoding,
                                            c.charset));
        EXPECT_EQ("X" + std::string(c.line), text.str());
    }
}

}  // namespace

namespace {

// The builders append to the caller's text in place; a caller that passes
// that same text as the value or a parameter gets the line of its old
// contents.
TEST(PropertyLineAliasing, TheLineItselfAsValueOrParameter) {
    CConfigA model{PHONE_FAMILY_4, "Example-4A"};
    SetCurrentModel(&model);
    CContentsCap cap;
    CString text("a=b");
    cap.MakePropertyLine(text, text, "NOTE", "", "", "", "chr", 0, CONTENTS_ENCODING_QP, CONTENTS_CHARSET_UTF8);
    // The value must be read before the first append. Otherwise the "NOTE;CHARSET=..." just
    // written to the same text would become part of the value.
    EXPECT_EQ("a=bNOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:a=3Db\r\n", text.str());
    CString name("X-A");
    cap.MakePropertyLine(name, "v", name, name, "", name, "chr", 0, CONTENTS_ENCODING_NONE, CONTENTS_CHARSET_NONE);
    // One object serves as output, group, name and second parameter, and each use still yields
    // "X-A".
    EXPECT_EQ("X-AX-A.X-A;X-A:v\r\n", name.str());
    CString alarm("AALARM");
    cap.MakePropertyLine12('P', alarm, "a;b", alarm, "", "", "", "chr", 0, CONTENTS_ENCODING_QP, CONTENTS_CHARSET_NONE);
    // In mode P "a;b" has nothing to escape, so the missing ENCODING parameter is what shows that
    // the name was still recognised as AALARM.
    EXPECT_EQ("AALARMAALARM:a;b\r\n", alarm.str());
    // There is no fixture here, so the test clears the model itself while the local object still
    // exists.
    SetCurrentModel(nullptr);
}

}  // namespace
