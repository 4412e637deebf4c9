// The tokenizer on its own: the exact sequence of callbacks, running without
// handlers, buffer release, and allocation failure on every growth path.
#include "vobject/Tokenizer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "PropertyDump.h"
#include "vobject/VCardParser.h"

using vobject_test::Escape;
using vobject_test::ModeScope;

namespace {

// Each callback as one line: "P name;bare;pname=pvalue", "V bytes", "E".
struct Recorder {
    // Kept in order of arrival, so a comparison also catches a value reported before its property
    // or an end reported twice.
    std::vector<std::string> events;

    // The parameter array ends at the entry whose name is null. A null value marks a bare
    // parameter, which is written without an equals sign.
    static void OnProperty(void* p, const char* pszName, const VOBJ_PARAM* pParams) {
        std::string line = std::string("P ") + pszName;
        for (; pParams->pszName; ++pParams) {
            line += ";" + Escape(pParams->pszName);
            if (pParams->pszValue) line += "=" + Escape(pParams->pszValue);
        }
        static_cast<Recorder*>(p)->events.push_back(line);
    }
    // Null bytes with length 0 mark the end of a value. Any other length there is recorded as
    // "E?", which no expected row contains, so it fails the comparison.
    static void OnValue(void* p, const char* pBytes, int nLength) {
        auto* r = static_cast<Recorder*>(p);
        if (!pBytes)
            r->events.push_back(nLength == 0 ? "E" : "E?");
        else
            r->events.push_back("V " + Escape(std::string(pBytes, size_t(nLength))));
    }
};

struct TokenRun {
    int result;
    std::vector<std::string> events;
};

// Feeds the whole text as a piece that is not final, then an empty final piece that lets the
// tokenizer finish an open value. The second call is made only if the first returned nonzero,
// since VObjParse reports success as 1, whereas the parser objects report it as 0.
TokenRun Tokenize(const std::string& text, char mode = 'A') {
    Recorder r;
    VOBJ_TOKENIZER* t = VObjTokenizerNew(mode);
    VObjSetUserData(t, &r);
    VObjSetPropertyHandler(t, &Recorder::OnProperty);
    VObjSetValueHandler(t, &Recorder::OnValue);
    int result = VObjParse(t, text.c_str(), int(text.size()), 0);
    if (result) result = VObjParse(t, "", 0, 1);
    VObjTokenizerFree(t);
    return {result, r.events};
}

TEST(Tokenizer, CallbackSequence) {
    struct Row {
        const char* name;
        std::string text;
        TokenRun expected;
    };
    // QUJD decodes to ABC. In QUJD*AAA the bad character sits in a full second group of four, and
    // the property gets neither a value nor an end. In QUJDQ* the line ends with that group
    // incomplete, so only the group is lost and ABC is still delivered.
    const Row rows[] = {
        {"ValueThenEndOfValue", "FN:x\r\nN:\r\n", {1, {"P FN", "V x", "E", "P N", "E"}}},
        {"ParametersAsPairs", "TEL;CELL;TYPE=HOME:1", {1, {"P TEL;CELL;TYPE=HOME", "V 1", "E"}}},
        {"EncodingWithoutValue", "NOTE;ENCODING:a=3D", {1, {"P NOTE;ENCODING", "V a=3D", "E"}}},
        {"LineEndsOnlyWhenNextLineStarts", "A:1\n\n\nB:2\n", {1, {"P A", "V 1", "E", "P B", "V 2", "E"}}},
        {"CarriageReturnsInValueIgnored", "A:1\r2\r\n", {1, {"P A", "V 12", "E"}}},
        {"TextStartingWithSpace", " A:1", {1, {"P A", "V 1", "E"}}},
        {"EmptyParameterSkipped",
         "A:1\r\nB;:2\r\nC:3\r\n",
         {1, {"P A", "V 1", "E", "P B", "V 2", "E", "P C", "V 3", "E"}}},
        {"Base64ErrorMidValueDropsTheValue", "P;BASE64:QUJD*AAA\r\nC:3\r\n", {1, {"P P;BASE64", "P C", "V 3", "E"}}},
        {"UndecodableLastGroupDropped", "P;BASE64:QUJDQ*\r\n", {1, {"P P;BASE64", "V ABC", "E"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TokenRun run = Tokenize(row.text);
        EXPECT_EQ(run.result, row.expected.result);
        EXPECT_EQ(run.events, row.expected.events);
    }
}

TEST(Tokenizer, WithoutHandlersReadsToTheEnd) {
    VOBJ_TOKENIZER* t = VObjTokenizerNew('P');
    ASSERT_NE(t, nullptr);
    const char* text = "BEGIN:VCARD\r\nPHOTO;BASE64:QUJD\r\nNOTE;QUOTED-PRINTABLE:a=3D\r\n";
    EXPECT_EQ(VObjParse(t, text, 0, 1), 1);
    // A null text is accepted as an empty final piece, also after an earlier text has been
    // finished.
    EXPECT_EQ(VObjParse(t, nullptr, 0, 1), 1);
    VObjTokenizerFree(t);
}

TEST(Tokenizer, LargeBufferReleasedAtReset) {
    Recorder r;
    VOBJ_TOKENIZER* t = VObjTokenizerNew('A');
    VObjSetUserData(t, &r);
    VObjSetValueHandler(t, &Recorder::OnValue);
    std::string small = "A:" + std::string(100, 'x') + "\n";
    // The length is passed as 0 although the text is not empty; the buffer size checked next shows
    // that the text was read all the same.
    ASSERT_EQ(VObjParse(t, small.c_str(), 0, 1), 1);
    // The 100 value bytes fit into 128, and a buffer this small is kept after the final piece for
    // the next text.
    EXPECT_EQ(t->nCapacity, 128);
    std::string large = "A:" + std::string(5000, 'x') + "\n";
    ASSERT_EQ(VObjParse(t, large.c_str(), 0, 1), 1);
    // After 5000 bytes the buffer is given back at the end of the text, so pointer and capacity
    // both return to their empty state.
    EXPECT_EQ(t->nCapacity, 0);
    EXPECT_EQ(t->pBuffer, nullptr);
    VObjTokenizerFree(t);
}

// Fails the n-th allocation from now on; every other one is realloc's.
int g_allocationsLeft = -1;
// A count of -1 lets every request through. A count of n lets n requests pass and then stays at 0,
// so requests keep failing until the test sets it again.
void* FailingRealloc(void* p, std::size_t n) {
    if (g_allocationsLeft == 0) return nullptr;
    if (g_allocationsLeft > 0) --g_allocationsLeft;
    return std::realloc(p, n);
}

TEST(Tokenizer, AllocationFailureFailsTheParseCleanly) {
    ModeScope scope(PHONE_FAMILY_2, '0');
    // The parts are sized to force growth: 3000 bytes for the value buffer, 100 parameters for the
    // offsets and the table, and 400 Base64 characters that decode to 300 bytes.
    std::string text = "BEGIN:VCARD\r\nN:Doe;John\r\nNOTE:" + std::string(3000, 'n') + "\r\nX";
    for (int i = 0; i < 100; ++i) text += ";P" + std::to_string(i);
    text += ":v\r\nPHOTO;BASE64:" + std::string(400, 'Q') + "\r\nEND:VCARD\r\n";

    CVCardParser parser;
    ASSERT_EQ(parser.Parse(CString(text)), 0);
    // A run with the ordinary allocator sets the target: N, NOTE, X and PHOTO make four, as the
    // frame lines are not stored.
    const int complete = parser.m_listProperty.GetCount();
    ASSERT_EQ(complete, 4);

    VOBJ_REALLOC_FN previous = VObjSetReallocFunction(&FailingRealloc);
    int failures = 0;
    // Each round allows one more allocation than the round before, which moves the failure further
    // into the parse until n is enough for all of it.
    for (int n = 0;; ++n) {
        g_allocationsLeft = n;
        int result = parser.Parse(CString(text));
        if (result == 0) {
            // The same parser object has been through all the failures by now, so a full list also
            // shows that none of them left it unusable.
            EXPECT_EQ(parser.m_listProperty.GetCount(), complete);
            break;
        }
        EXPECT_EQ(result, 1);
        ++failures;
        // Ends the loop if the parse would go on failing however much memory it is given.
        ASSERT_LT(n, 1000);
    }
    g_allocationsLeft = -1;
    // The function is set without naming a tokenizer, so it would stay in force for later tests.
    VObjSetReallocFunction(previous);
    // Context, buffer growth, parameter offsets and the parameter table each
    // failed at least once before the parse could complete.
    EXPECT_GE(failures, 4);
}

}  // namespace
