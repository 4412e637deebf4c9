/*
 * Checks that device information in XML becomes the expected vCard and vCalendar capabilities, or
 * is refused with one line of error text. A document goes in either as a file path or as text with
 * a name to quote in errors; a success fills DevInfCapabilities, where the pointer of an
 * undeclared type stays null. Dump turns a loaded capability into plain text, so that a whole
 * declaration is compared as one string. DumpOf cuts a single property out of that text and
 * therefore depends on the line format Dump writes. The corpus tests are skipped when their
 * directory is absent.
 */
#include "pimconv/DevInfLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/Files.h"

namespace {

using pimconv::DevInfCapabilities;
using pimconv::LoadDevInfFile;
using pimconv::ParseDevInfText;
using testsupport::ReadFile;
using testsupport::WithCrLf;

// The build has to define PIMCONV_SOURCE_DIR as a string. The closing slash is needed because file
// names are appended directly, and UnreadableFilesAreNamed also passes this path as it stands to
// get the directory error.
const std::string kFixtures = std::string(PIMCONV_SOURCE_DIR) + "/tests/fixtures/devinf/";

// The separator is a bare comma, so a blank in the result belongs to a value: the values "CELL"
// and " VOICE" give "CELL, VOICE". An empty array gives an empty string, but Dump leaves out the
// whole "enum=" part in that case.
std::string Join(const CStringArray& values) {
    std::string out;
    for (int i = 0; i < values.GetSize(); ++i) out += (i ? "," : "") + values.GetAt(i).str();
    return out;
}

// One line per property and one per parameter (indented), with every member
// the loader fills; a size is shown only where it is marked as set, and a
// size left behind without the mark shows as "size?=".
std::string Dump(const CContentsCap& cap) {
    std::ostringstream out;
    out << "[" << cap.m_strContentType.str() << "]\n";
    POSITION pos = cap.m_listProperty.GetHeadPosition();
    // The head position of an empty list is null, so a capability without properties gives just
    // its type line. GetNext returns the current element and moves the position on, which is why
    // it is called exactly once per pass.
    while (pos) {
        const auto* prop = static_cast<const CContentsProperty*>(cap.m_listProperty.GetNext(pos));
        out << prop->m_strName.str();
        if (!prop->m_arrValEnum.IsEmpty()) out << " enum=" << Join(prop->m_arrValEnum);
        if (!prop->m_strDataType.IsEmpty()) out << " type=" << prop->m_strDataType.str();
        // The mark decides, not the number: a size of 0 that is marked as set prints "size=0",
        // while an unmarked 0 prints nothing.
        if (prop->m_bSizeSet)
            out << " size=" << prop->m_nSize;
        else if (prop->m_nSize)
            out << " size?=" << prop->m_nSize;
        if (!prop->m_strExtra.IsEmpty()) out << " extra=" << prop->m_strExtra.str();
        out << "\n";
        // Parameters follow their property's line directly, each starting with two blanks and a
        // semicolon. DumpOf tells them from property lines by that prefix, so the two must change
        // together.
        POSITION ppos = prop->m_listParam.GetHeadPosition();
        while (ppos) {
            const auto* p = static_cast<const CContentsParam*>(prop->m_listParam.GetNext(ppos));
            out << "  ;" << p->m_strName.str();
            if (!p->m_arrValEnum.IsEmpty()) out << " enum=" << Join(p->m_arrValEnum);
            if (!p->m_strDataType.IsEmpty()) out << " type=" << p->m_strDataType.str();
            if (p->m_bSizeSet)
                out << " size=" << p->m_nSize;
            else if (p->m_nSize)
                out << " size?=" << p->m_nSize;
            if (!p->m_strExtra.IsEmpty()) out << " extra=" << p->m_strExtra.str();
            out << "\n";
        }
    }
    return out.str();
}

// The first property of that name, as Dump writes it (without the type line).
std::string DumpOf(const CContentsCap& cap, const std::string& name) {
    // Searches the finished text instead of the property list, so the excerpt has exactly the
    // format of the full dump. A name that is not found gives an empty string, which then fails
    // the comparison with a non-empty expectation.
    std::istringstream lines(Dump(cap));
    std::string line, out;
    bool in = false;
    while (std::getline(lines, line)) {
        // Parameter lines are dealt with before names are compared; those of properties ahead of
        // the match are dropped.
        if (line.rfind("  ;", 0) == 0) {
            if (in) out += line + "\n";
            continue;
        }
        // The next property line after the match ends the search, so a second declaration of the
        // same name is not merged into the first.
        if (in) break;
        // The name must fill the line or be followed by a blank. With a plain prefix test, asking
        // for "N" could return "NOTE".
        if (line == name || line.rfind(name + " ", 0) == 0) {
            in = true;
            out = line + "\n";
        }
    }
    return out;
}

// The expected text also fixes how parameters are stored. TYPE keeps its list HOME,WORK and each
// value appears again as a parameter of its own, so that either form can be looked up. A charset
// becomes part of the parameter's name, CHARSET=UTF-8, whereas ENCODING keeps its value in the
// list.
TEST(DevInfLoader, FlatLayoutDeclaresSeveralTypesInOneCTCap) {
    DevInfCapabilities caps;
    std::string error;
    ASSERT_TRUE(LoadDevInfFile(kFixtures + "flat-1.1.xml", caps, error)) << error;
    // A failed ASSERT leaves the test here, before the pointers are dereferenced; an EXPECT would
    // go on and read through null.
    ASSERT_TRUE(caps.vcard);
    ASSERT_TRUE(caps.vcalendar);
    EXPECT_EQ(
        "[text/x-vcard]\n"
        "BEGIN enum=VCARD\n"
        "N type=chr size=30\n"
        "TEL\n"
        "  ;CELL type=chr size=20\n"
        "  ;TYPE enum=HOME,WORK\n"
        "  ;HOME\n"
        "  ;WORK\n"
        "  ;CHARSET=UTF-8\n"
        "NOTE extra=Note\n"
        "  ;ENCODING enum=QUOTED-PRINTABLE\n",
        Dump(*caps.vcard));
    EXPECT_EQ(
        "[text/x-vcalendar]\n"
        "SUMMARY size=40\n"
        "CLASS enum=PUBLIC,PRIVATE\n",
        Dump(*caps.vcalendar));
}

TEST(DevInfLoader, NestedLayoutTakesTheVersion21Declaration) {
    DevInfCapabilities caps;
    std::string error;
    ASSERT_TRUE(LoadDevInfFile(kFixtures + "nested-1.2.xml", caps, error)) << error;
    ASSERT_TRUE(caps.vcard);
    ASSERT_TRUE(caps.vcalendar);
    // The size of a property is repeated on its parameters: TEL has 40, and so do TYPE, VOICE,
    // HOME, CELL and PREF. NOTE has none, so its ENCODING shows none. Two charsets give two
    // parameters, but two encodings stay in one list. The TYPE list keeps its repeated " VOICE"
    // with the blank, while the bare parameter VOICE is made only once.
    EXPECT_EQ(
        "[text/x-vcard]\n"
        "N type=chr size=30\n"
        "  ;CHARSET=UTF-8 size=30\n"
        "  ;CHARSET=ISO-8859-1 size=30\n"
        "TEL size=40\n"
        "  ;TYPE enum=VOICE,HOME,CELL, VOICE size=40\n"
        "  ;VOICE size=40\n"
        "  ;HOME size=40\n"
        "  ;CELL size=40\n"
        "  ;PREF size=40\n"
        "NOTE\n"
        "  ;ENCODING enum=QUOTED-PRINTABLE,BASE64\n",
        Dump(*caps.vcard));
    EXPECT_EQ(
        "[text/x-vcalendar]\n"
        "BEGIN enum=VCALENDAR,VEVENT\n"
        "DTSTART type=datetime\n",
        Dump(*caps.vcalendar));
}

// What the writers ask of a loaded capability: both forms of a type, the
// charset and encoding a declaration carries, the declared sizes.
TEST(DevInfLoader, LoadedCapabilityAnswersTheWritersQuestions) {
    DevInfCapabilities caps;
    std::string error;
    ASSERT_TRUE(LoadDevInfFile(kFixtures + "flat-1.1.xml", caps, error)) << error;
    const CContentsCap& cap = *caps.vcard;
    CString dataType;
    UINT size = 0;
    // Neither variable has a starting value; they are results of FindProperty and are read only
    // after a call that is expected to return 1.
    CONTENTS_ENCODING_TYPE encoding;
    CONTENTS_CHARSET_TYPE charset;
    EXPECT_EQ(1, cap.FindProperty("TEL", "", "HOME", "", dataType, size, encoding, charset));
    // Mixes the two forms in one question, TYPE=WORK beside a bare CELL. The charset checked next
    // comes from the CHARSET=UTF-8 parameter declared for TEL, though the question does not
    // mention it.
    EXPECT_EQ(1, cap.FindProperty("TEL", "", "TYPE=WORK", "CELL", dataType, size, encoding, charset));
    EXPECT_EQ(CONTENTS_CHARSET_UTF8, charset);
    EXPECT_EQ(1, cap.FindProperty("NOTE", "", "", "", dataType, size, encoding, charset));
    EXPECT_EQ(CONTENTS_ENCODING_QP, encoding);
    // FAX is not among the parameters of TEL in this fixture, so the answer is 0 even though the
    // property itself exists.
    EXPECT_EQ(0, cap.FindProperty("TEL", "", "FAX", "", dataType, size, encoding, charset));
    // The last argument is what comes back when no size is declared. It differs from the declared
    // sizes here, so a lookup that falls through cannot pass by chance: CELL gives its own 20, not
    // 99.
    EXPECT_EQ(20u, cap.GetFieldSize("TEL", "CELL", "", 99));
    EXPECT_EQ(30u, cap.GetFieldSize("N", "", "", 99));
    EXPECT_EQ(40u, caps.vcalendar->GetFieldSize("SUMMARY", "", "", 15));
}

// A 1.2 phone sizes a property, not its parameters; the size must still
// reach the writers that ask with a parameter.
TEST(DevInfLoader, NestedPropertySizeAppliesToItsParameters) {
    DevInfCapabilities caps;
    std::string error;
    ASSERT_TRUE(LoadDevInfFile(kFixtures + "nested-1.2.xml", caps, error)) << error;
    // The answer is 40 with the parameter and, in the next check, 40 without it.
    EXPECT_EQ(40u, caps.vcard->GetFieldSize("TEL", "CELL", "", 99));
    EXPECT_EQ(40u, caps.vcard->GetFieldSize("TEL", "", "", 99));
    EXPECT_EQ(30u, caps.vcard->GetFieldSize("N", "", "", 99));
    // NOTE declares no size, so the caller's 99 comes back unchanged.
    EXPECT_EQ(99u, caps.vcard->GetFieldSize("NOTE", "", "", 99));
}

// The examples shipped for users, one per DevInf form.
TEST(DevInfLoader, ShippedExamplesLoad) {
    const std::string config = std::string(PIMCONV_SOURCE_DIR) + "/config/";
    struct Case {
        const char* file;
        const char* vcardProperty;
        const char* vcardDump;
        const char* vcalProperty;
        const char* vcalDump;
    };
    // Each row pins one vCard and one vCalendar property of a shipped file. Other properties may
    // be edited without touching this table, but a change to these needs the new dump here.
    const Case cases[] = {
        {"devinf-phone-1.1.xml", "TEL", "TEL\n  ;HOME\n  ;WORK\n  ;CELL type=chr size=32\n  ;FAX\n  ;VOICE\n  ;PREF\n",
         "SUMMARY", "SUMMARY\n  ;CHARSET=UTF-8\n  ;ENCODING enum=QUOTED-PRINTABLE\n"},
        {"devinf-phone-1.2-syncml.xml", "EMAIL", "EMAIL\n  ;HOME\n  ;WORK\n", "SUMMARY", "SUMMARY size=30\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        DevInfCapabilities caps;
        std::string error;
        ASSERT_TRUE(LoadDevInfFile(config + c.file, caps, error)) << error;
        ASSERT_TRUE(caps.vcard);
        ASSERT_TRUE(caps.vcalendar);
        EXPECT_EQ(c.vcardDump, DumpOf(*caps.vcard, c.vcardProperty));
        EXPECT_EQ(c.vcalDump, DumpOf(*caps.vcalendar, c.vcalProperty));
    }
}

TEST(DevInfLoader, FindsTheDevInfInsideACDataSectionOfASyncMLMessage) {
    DevInfCapabilities caps;
    std::string error;
    ASSERT_TRUE(LoadDevInfFile(kFixtures + "syncml-cdata.xml", caps, error)) << error;
    ASSERT_TRUE(caps.vcard);
    // A type the document does not declare leaves a null pointer, not an empty capability, so
    // users of the result have to test each pointer before use.
    EXPECT_FALSE(caps.vcalendar);
    EXPECT_EQ("[text/x-vcard]\nTEL\n  ;CELL\nADR size=60\n", Dump(*caps.vcard));
}

TEST(DevInfLoader, BadFilesGiveOneLineWithFileElementAndLine) {
    const std::string badSize = kFixtures + "syncml-cdata-badsize.xml";
    struct Case {
        const char* label;
        std::string name;
        std::string text;  // parsed as text; empty: loaded from the file
        std::string error;
    };
    const Case cases[] = {
        {"size that is not a number, inside CDATA", badSize, "",
         badSize + ": <Size> of ADR is not a size: \"many\" (line 16)"},
        {"not XML", "card.vcf", "BEGIN:VCARD\r\nVERSION:2.1\r\nEND:VCARD\r\n",
         "card.vcf: not an XML document: No document element found (line 4)"},
        {"broken XML", "cut.xml", "<DevInf>\n<CTCap>\n<CTType>text/x-vcard</CTType>\n",
         "cut.xml: not an XML document: Start-end tags mismatch (line 3)"},
        {"no DevInf", "msg.xml", "<SyncML><SyncBody><Final/></SyncBody></SyncML>",
         "msg.xml: no <DevInf> element in the document (line 1)"},
        {"negative MaxSize", "neg.xml",
         "<DevInf>\n<CTCap><CTType>text/x-vcard</CTType>\n<Property><PropName>N</PropName>\n"
         "<MaxSize>-1</MaxSize></Property></CTCap></DevInf>",
         "neg.xml: <MaxSize> of N is not a size: \"-1\" (line 4)"},
        {"size beyond 32 bits", "big.xml",
         "<DevInf><CTCap><CTType>text/x-vcard</CTType><PropName>N</PropName>"
         "<Size>4294967296</Size></CTCap></DevInf>",
         "big.xml: <Size> of N is not a size: \"4294967296\" (line 1)"},
        {"size of a parameter", "param.xml",
         "<DevInf><CTCap><CTType>text/x-vcard</CTType><PropName>TEL</PropName>\n"
         "<ParamName>CELL</ParamName><Size>2x</Size></CTCap></DevInf>",
         "param.xml: <Size> of TEL;CELL is not a size: \"2x\" (line 2)"},
        {"empty size", "empty.xml",
         "<DevInf><CTCap><CTType>text/x-vcard</CTType><PropName>N</PropName><Size/></CTCap></DevInf>",
         "empty.xml: <Size> of N is not a size: \"\" (line 1)"},
        {"flat property before its type", "order.xml", "<DevInf><CTCap>\n<PropName>N</PropName></CTCap></DevInf>",
         "order.xml: <PropName> before any <CTType> in <CTCap> (line 2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        DevInfCapabilities caps;
        // Without this, the check for a null vcard below would also pass if a failing load left
        // its result untouched.
        caps.vcard = std::make_unique<CContentsCap>();  // left from an earlier load
        std::string error;
        // An empty text selects loading from disk, so a row cannot describe an empty document; the
        // truncation test covers that with its cut at 0.
        const bool ok =
            c.text.empty() ? LoadDevInfFile(c.name, caps, error) : ParseDevInfText(c.text, c.name, caps, error);
        EXPECT_FALSE(ok);
        EXPECT_EQ(c.error, error);
        EXPECT_FALSE(caps.vcard);
        EXPECT_FALSE(caps.vcalendar);
    }
}

// A hostile message may bury the DevInf under any depth of elements, or
// nest messages in CDATA; neither may exhaust the stack.
TEST(DevInfLoader, DeepNestingIsWalkedWithoutRecursion) {
    std::string text;
    // A walk that calls itself for each child would need 100,000 nested calls to get to the
    // DevInf. The dump below also shows that unknown elements around it do not hide it.
    for (int i = 0; i < 100000; ++i) text += "<a>";
    text += "<DevInf><CTCap><CTType>text/x-vcard</CTType><PropName>N</PropName></CTCap></DevInf>";
    for (int i = 0; i < 100000; ++i) text += "</a>";
    DevInfCapabilities caps;
    std::string error;
    ASSERT_TRUE(ParseDevInfText(text, "deep.xml", caps, error)) << error;
    ASSERT_TRUE(caps.vcard);
    EXPECT_EQ("[text/x-vcard]\nN\n", Dump(*caps.vcard));
}

// Goes through the input once and writes to a separate string, so the "&" of an entity just
// written is not escaped again. A second call does escape it, "&lt;" becoming "&amp;lt;", and each
// parse then takes off one layer.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else
            out += c;
    }
    return out;
}

// A DevInf carried as text inside a message is parsed again; text inside
// that text too, up to four levels, so that a crafted message cannot make
// the loader parse without end.
TEST(DevInfLoader, DevInfCarriedAsTextIsFoundUpToFourLevelsDeep) {
    const std::string devinf = "<DevInf><CTCap><CTType>text/x-vcard</CTType><PropName>TEL</PropName></CTCap></DevInf>";
    std::string text = devinf;
    // The text is not reset between passes: pass n wraps the result of pass n-1, so it holds n
    // layers. CDATA is used just for the innermost layer because its end mark "]]>" cannot stand
    // inside another CDATA section; escaping turns it into "]]&gt;".
    for (int level = 1; level <= 5; ++level) {
        // The first level in CDATA, the others escaped.
        text = "<Data>" + (level == 1 ? "<![CDATA[" + text + "]]>" : Escaped(text)) + "</Data>";
        SCOPED_TRACE(level);
        DevInfCapabilities caps;
        std::string error;
        const bool ok = ParseDevInfText(text, "wrapped.xml", caps, error);
        if (level <= 4) {
            ASSERT_TRUE(ok) << error;
            ASSERT_TRUE(caps.vcard);
            EXPECT_EQ("[text/x-vcard]\nTEL\n", Dump(*caps.vcard));
        } else {
            // Beyond the limit the message is the same as for a document that has no DevInf, so a
            // caller cannot tell the two cases apart.
            EXPECT_FALSE(ok);
            EXPECT_EQ("wrapped.xml: no <DevInf> element in the document (line 1)", error);
        }
    }
}

// Every cut of a real DevInf either loads or is refused with the file's
// name; a refused one leaves no capability behind.
TEST(DevInfLoader, TruncatedDocumentsAreLoadedOrRefusedCleanly) {
    for (const char* file : {"flat-1.1.xml", "nested-1.2.xml", "syncml-cdata.xml"}) {
        const std::string whole = ReadFile(kFixtures + file);
        // An empty fixture would make the loop below run zero times and the test pass without
        // checking anything.
        ASSERT_FALSE(whole.empty()) << file;
        // Starts with the empty text and stops one byte short of the whole file, so the complete
        // document is not part of this test.
        for (size_t n = 0; n < whole.size(); ++n) {
            DevInfCapabilities caps;
            std::string error;
            // A cut that loads is accepted without a look at its content; only refusals are
            // checked further.
            if (!ParseDevInfText(whole.substr(0, n), file, caps, error)) {
                // Position 0 means the message begins with the name passed in. If the name is
                // missing, find returns npos and the check fails too.
                ASSERT_EQ(0u, error.find(std::string(file) + ": ")) << file << " cut at " << n << ": " << error;
                ASSERT_FALSE(caps.vcard);
                ASSERT_FALSE(caps.vcalendar);
            }
        }
    }
}

TEST(DevInfLoader, UnreadableFilesAreNamed) {
    DevInfCapabilities caps;
    std::string error;
    EXPECT_FALSE(LoadDevInfFile(kFixtures + "missing.xml", caps, error));
    // The reason is the system's own text for a missing file, so this expectation depends on the
    // platform's wording.
    EXPECT_EQ(kFixtures + "missing.xml: cannot be read: No such file or directory", error);
    // A directory needs a message of its own; the path is quoted as given, with its closing slash.
    EXPECT_FALSE(LoadDevInfFile(kFixtures, caps, error));
    EXPECT_EQ(kFixtures + ": cannot be read: it is a directory", error);
}

// The content type is matched in spite of its capitals and trailing blank, and is stored as
// text/x-vcard. The keywords come out in capitals, and the TYPE value CELL still yields the bare
// parameter that lookups by CELL use.
TEST(DevInfLoader, ParameterKeywordsInLowerCaseAreRecognised) {
    DevInfCapabilities caps;
    std::string error;
    ASSERT_TRUE(
        ParseDevInfText("<DevInf><CTCap><CTType>TEXT/X-VCARD </CTType><PropName>NOTE</PropName>"
                        "<ParamName>charset</ParamName><ValEnum>UTF-8</ValEnum>"
                        "<ParamName>encoding</ParamName><ValEnum>QUOTED-PRINTABLE</ValEnum>"
                        "<PropName>TEL</PropName><ParamName>type</ParamName><ValEnum>CELL</ValEnum>"
                        "</CTCap></DevInf>",
                        "lower.xml", caps, error))
        << error;
    ASSERT_TRUE(caps.vcard);
    EXPECT_EQ(
        "[text/x-vcard]\n"
        "NOTE\n  ;CHARSET=UTF-8\n  ;ENCODING enum=QUOTED-PRINTABLE\n"
        "TEL\n  ;TYPE enum=CELL\n  ;CELL\n",
        Dump(*caps.vcard));
}

// Success does not promise a capability: text/plain is neither of the two kinds, so the load
// returns true with both pointers null. The empty PropName must not turn it into an error.
TEST(DevInfLoader, DocumentWithoutCapabilitiesLoadsEmpty) {
    DevInfCapabilities caps;
    std::string error;
    ASSERT_TRUE(ParseDevInfText("<DevInf><CTCap><CTType>text/plain</CTType><PropName/></CTCap></DevInf>", "plain.xml",
                                caps, error))
        << error;
    EXPECT_FALSE(caps.vcard);
    EXPECT_FALSE(caps.vcalendar);
}

// Real device information from phones and sync servers, as stored and with
// CR LF line ends: what each yields, or why it is refused.
TEST(DevInfLoaderCorpus, RealDevInfFilesLoadWithTheirDeclarations) {
    const std::string dir = std::string(PIMCONV_CORPUS_DIR) + "/";
    // The corpus is optional, so its absence is reported as a skip, not as a failure.
    if (!std::filesystem::exists(dir + "devinf")) GTEST_SKIP() << "no corpus at " << dir;
    struct Case {
        const char* file;
        const char* error;  // empty: loads
        const char* vcardProperty;
        const char* vcardDump;  // empty: no vCard capability
        const char* vcalProperty;
        const char* vcalDump;  // empty: no vCalendar capability
    };
    // A file may appear in several rows, each looking at another property and parsing the file
    // afresh. The error column leaves out the file name, which is put in front when the message is
    // compared.
    const Case cases[] = {
        {"devinf/buteo-devinf01.txt", "", "TEL",
         "TEL\n  ;HOME\n  ;WORK\n  ;CELL\n  ;PAGER\n  ;FAX\n  ;VOICE\n  ;CAR\n  ;VIDEO\n", "CLASS",
         "CLASS enum=PUBLIC,PRIVATE,CONFIDENTIAL\n"},
        {"devinf/buteo-devinf01.txt", "", "ADR", "ADR\n  ;HOME\n  ;WORK\n  ;PREF\n", "AALARM",
         "AALARM\n  ;X-EPOCSOUND\n"},
        {"devinf/libwbxml-syncml-003.xml", "", "TEL", "TEL\n  ;VOICE\n  ;CELL\n", "", ""},
        // The CTCap also declares text/vcard with FAX; text/x-vcard wins.
        {"devinf/libwbxml-syncml-004.xml", "", "TEL", "TEL\n  ;VOICE\n  ;CELL\n", "", ""},
        {"devinf/libwbxml-syncml-004.xml", "", "VERSION", "VERSION enum=2.1\n", "", ""},
        // Only text/vcard, in 3.0 and 2.1: the 2.1 declaration is taken.
        {"devinf/sdn-Devinf.xml", "", "TEL",
         "TEL\n  ;TYPE enum=VOICE,HOME,FAX,HOME,VOICE,CELL\n  ;VOICE\n  ;HOME\n  ;FAX\n  ;CELL\n", "", ""},
        {"devinf/sdn-Devinf.xml", "", "VERSION", "VERSION enum=2.1\n", "", ""},
        {"devinf/sdn-DevinfMobiledit.xml", "", "END", "END enum=VCARD\n", "DTSTART", "DTSTART type=datetime\n"},
        {"devinf/sdn-DevinfDataStoreMobiledit.xml", "no <DevInf> element in the document (line 1)", "", "", "", ""},
        {"other/horde-P900-syncml_client_11.xml", "no <DevInf> element in the document (line 1)", "", "", "", ""},
        {"other/horde-P900-syncml_client_21.xml", "no <DevInf> element in the document (line 1)", "", "", "", ""},
        {"other/libwbxml-syncml-013.xml", "no <DevInf> element in the document (line 1)", "", "", "", ""},
    };
    for (const Case& c : cases) {
        const std::string stored = ReadFile(dir + c.file);
        ASSERT_FALSE(stored.empty()) << c.file;
        // Both texts must give the same dump or the same error. If the conversion changes nothing,
        // both passes carry the label "as stored".
        for (const std::string& text : {stored, WithCrLf(stored)}) {
            SCOPED_TRACE(std::string(c.file) + (text == stored ? " as stored" : " with CR LF"));
            DevInfCapabilities caps;
            std::string error;
            const bool ok = ParseDevInfText(text, c.file, caps, error);
            // Tests the first character, so an empty string means that no error is expected. The
            // dump columns below use the same convention.
            if (*c.error) {
                EXPECT_FALSE(ok);
                EXPECT_EQ(std::string(c.file) + ": " + c.error, error);
                continue;
            }
            ASSERT_TRUE(ok) << error;
            if (*c.vcardDump) {
                ASSERT_TRUE(caps.vcard);
                EXPECT_EQ(c.vcardDump, DumpOf(*caps.vcard, c.vcardProperty));
            } else {
                // An empty dump column is a check of its own: the capability must be absent, not
                // merely left unexamined.
                EXPECT_FALSE(caps.vcard);
            }
            if (*c.vcalDump) {
                ASSERT_TRUE(caps.vcalendar);
                EXPECT_EQ(c.vcalDump, DumpOf(*caps.vcalendar, c.vcalProperty));
            } else {
                EXPECT_FALSE(caps.vcalendar);
            }
        }
    }
}

// Phone texts are not device information: each is refused with a message,
// never taken as an empty capability.
TEST(DevInfLoaderCorpus, PhoneTextsAreRefused) {
    const std::string dir = std::string(PIMCONV_CORPUS_DIR);
    if (!std::filesystem::exists(dir)) GTEST_SKIP() << "no corpus at " << dir;
    for (const char* sub : {"vcard21", "vcal10", "other"}) {
        // Each subdirectory may be missing by itself; the others are still read.
        if (!std::filesystem::exists(dir + "/" + sub)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(dir + "/" + sub)) {
            const std::string name = entry.path().string();
            // The directory "other" also holds XML messages, which belong to the table of the
            // previous test.
            if (entry.path().extension() == ".xml") continue;
            const std::string stored = ReadFile(name);
            for (const std::string& text : {stored, WithCrLf(stored)}) {
                SCOPED_TRACE(name);
                DevInfCapabilities caps;
                std::string error;
                EXPECT_FALSE(ParseDevInfText(text, name, caps, error));
                EXPECT_EQ(0u, error.find(name + ": ")) << error;
                EXPECT_FALSE(caps.vcard);
                EXPECT_FALSE(caps.vcalendar);
            }
        }
    }
}

// The DevInf of our own that stands in when the user gives none.
TEST(DevInfLoader, FullCapabilityOfTheToolLoads) {
    DevInfCapabilities caps;
    std::string error;
    ASSERT_TRUE(LoadDevInfFile(std::string(PIMCONV_SOURCE_DIR) + "/config/capability-full.xml", caps, error)) << error;
    ASSERT_TRUE(caps.vcard);
    ASSERT_TRUE(caps.vcalendar);

    struct Case {
        const char* label;
        // Borrowed from caps, which must stay alive and must not be loaded again while the table
        // is in use.
        const CContentsCap* cap;
        const char* name;
        const char* value;
        const char* param1;
        const char* param2;
        CONTENTS_ENCODING_TYPE encoding;
        CONTENTS_CHARSET_TYPE charset;
    };
    // The value and the two parameters are what a lookup passes to FindProperty.
    // CONTENTS_ENCODING_NONE and CONTENTS_CHARSET_NONE are expectations too: a charset or encoding
    // declared for such a property in the configuration would make its row fail.
    const Case cases[] = {
        {"fax in the TYPE form", caps.vcard.get(), "TEL", "", "TYPE=HOME", "FAX", CONTENTS_ENCODING_NONE,
         CONTENTS_CHARSET_NONE},
        {"mobile in the bare form", caps.vcard.get(), "TEL", "", "HOME", "CELL", CONTENTS_ENCODING_NONE,
         CONTENTS_CHARSET_NONE},
        {"fax listing HOME as a value", caps.vcard.get(), "TEL", "HOME", "FAX", "", CONTENTS_ENCODING_NONE,
         CONTENTS_CHARSET_NONE},
        {"e-mail slot", caps.vcard.get(), "EMAIL", "", "WORK", "INTERNET", CONTENTS_ENCODING_NONE,
         CONTENTS_CHARSET_NONE},
        {"birthday plain", caps.vcard.get(), "BDAY", "", "", "", CONTENTS_ENCODING_NONE, CONTENTS_CHARSET_NONE},
        {"phonetic name", caps.vcard.get(), "SOUND", "", "X-IRMC-N", "", CONTENTS_ENCODING_NONE, CONTENTS_CHARSET_NONE},
        {"messenger", caps.vcard.get(), "X-KORVEL-MESSENGER", "", "", "", CONTENTS_ENCODING_NONE,
         CONTENTS_CHARSET_NONE},
        {"summary as UTF-8 quoted-printable", caps.vcalendar.get(), "SUMMARY", "", "", "", CONTENTS_ENCODING_QP,
         CONTENTS_CHARSET_UTF8},
        {"start date plain", caps.vcalendar.get(), "DTSTART", "", "", "", CONTENTS_ENCODING_NONE,
         CONTENTS_CHARSET_NONE},
        {"alarm plain", caps.vcalendar.get(), "DALARM", "", "", "", CONTENTS_ENCODING_NONE, CONTENTS_CHARSET_NONE},
        {"anniversary transparency", caps.vcalendar.get(), "TRANSP", "", "", "", CONTENTS_ENCODING_NONE,
         CONTENTS_CHARSET_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The data type and size are needed for the call but not compared; sizes are checked
        // through GetFieldSize after the loop.
        CString dataType;
        UINT size = 0;
        CONTENTS_ENCODING_TYPE encoding;
        CONTENTS_CHARSET_TYPE charset;
        EXPECT_EQ(1, c.cap->FindProperty(c.name, c.value, c.param1, c.param2, dataType, size, encoding, charset));
        EXPECT_EQ(c.encoding, encoding);
        EXPECT_EQ(c.charset, charset);
    }
    // Generous sizes where the writers would otherwise cut to their defaults.
    EXPECT_EQ(1000u, caps.vcalendar->GetFieldSize("SUMMARY", "", "", 15));
    // Each declared size differs from the default passed last, here 4000 against 500, so losing a
    // size from the file fails the check instead of falling back unnoticed.
    EXPECT_EQ(4000u, caps.vcalendar->GetFieldSize("DESCRIPTION", "", "", 500));
    EXPECT_EQ(500u, caps.vcard->GetFieldSize("N", "", "", 50));
    // Asks with an empty first parameter and ETC as the second, and must still get 80 rather than
    // the default of 40.
    EXPECT_EQ(80u, caps.vcard->GetFieldSize("TEL", "", "ETC", 40));
    EXPECT_EQ(250u, caps.vcard->GetFieldSize("EMAIL", "", "", 100));
    EXPECT_EQ(1000u, caps.vcard->GetFieldSize("URL", "", "WORK", 40));
}

}  // namespace
