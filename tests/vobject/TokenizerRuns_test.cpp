// The tokenizer's whole-run paths (names and parameters, plain and
// quoted-printable values, Base64 groups) against the bytes the character
// path gives at each place a run has to stop.
#include "vobject/Tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feeds short texts and 20000-byte values to the tokenizer in a single call and compares the
// callbacks with expected lines. Tokenized passes an Events object as user data, and its static
// handlers append a "P" line for a property, with parameters after bars, and a "V" line for value
// bytes. Each text gets a new tokenizer, so nothing carries over from one row to the next.
struct Events {
    std::vector<std::string> lines;
    static void OnProperty(void* p, const char* pszName, const VOBJ_PARAM* pParams) {
        std::string line = std::string("P ") + pszName;
        // The parameter array ends at the entry whose name is null; a null value marks a bare
        // parameter, which is written without "=".
        for (; pParams->pszName; ++pParams) {
            line += std::string("|") + pParams->pszName;
            if (pParams->pszValue) line += std::string("=") + pParams->pszValue;
        }
        static_cast<Events*>(p)->lines.push_back(line);
    }
    // A call with null bytes carries no data and is left out here. The length bounds the bytes,
    // and one call makes one line, so a value delivered in two pieces would not match.
    static void OnValue(void* p, const char* pBytes, int nLength) {
        if (pBytes) static_cast<Events*>(p)->lines.push_back("V " + std::string(pBytes, size_t(nLength)));
    }
};

std::vector<std::string> Tokenized(const std::string& text, char mode) {
    Events e;
    VOBJ_TOKENIZER* t = VObjTokenizerNew(mode);
    VObjSetUserData(t, &e);
    VObjSetPropertyHandler(t, &Events::OnProperty);
    VObjSetValueHandler(t, &Events::OnValue);
    // The last argument declares the input finished, so a value without a line end, such as "a=4",
    // is still delivered.
    EXPECT_EQ(1, VObjParse(t, text.c_str(), int(text.size()), 1));
    VObjTokenizerFree(t);
    return e.lines;
}

TEST(TokenizerRuns, StopWhereTheCharacterPathDecides) {
    struct Row {
        const char* name;
        char mode;  // 'P' decodes quoted-printable in the tokenizer, 'A' leaves it
        std::string text;
        std::vector<std::string> expected;
    };
    // In the first row the soft break falls inside an escape: with it removed, "=4" and "1" join
    // to =41, which is "A", giving "aAb". In the Base64 rows the blank or the fold is skipped and
    // QUJDRA== gives "ABCD". A plain value knows no soft break, so in "FN:ab=" the line ends after
    // the "=" and "cd" starts a new property.
    const Row rows[] = {
        {"escape split by a soft break",
         'P',
         "N;ENCODING=QUOTED-PRINTABLE:a=4=\r\n1b",
         {"P N|ENCODING=QUOTED-PRINTABLE", "V aAb"}},
        {"lower-case escapes", 'P', "N;QUOTED-PRINTABLE:=c3=a4x", {"P N|QUOTED-PRINTABLE", "V \xC3\xA4x"}},
        {"escape cut by the end of the text", 'P', "N;QUOTED-PRINTABLE:a=4", {"P N|QUOTED-PRINTABLE", "V a=4"}},
        {"equals sign without hexadecimal digits",
         'P',
         "N;QUOTED-PRINTABLE:a=zz=",
         {"P N|QUOTED-PRINTABLE", "V a=zz="}},
        {"escapes kept for the reader",
         'A',
         "NOTE;QUOTED-PRINTABLE:a=3Db=\r\nc",
         {"P NOTE|QUOTED-PRINTABLE", "V a=3Dbc"}},
        {"equals sign in a plain value", 'P', "URL:http://x/?a=b&c==d", {"P URL", "V http://x/?a=b&c==d"}},
        {"no soft break in a plain value", 'P', "FN:ab=\r\ncd:x", {"P FN", "V ab=", "P CD", "V x"}},
        {"soft breaks in a row", 'P', "N;QUOTED-PRINTABLE:a=\r\n=\r\nb=3D", {"P N|QUOTED-PRINTABLE", "V ab="}},
        {"soft break before the next line",
         'P',
         "N;QUOTED-PRINTABLE:a=\r\n\r\nFN:b",
         {"P N|QUOTED-PRINTABLE", "V a", "P FN", "V b"}},
        {"soft break before a CR LF fold",
         'A',
         "NOTE;QUOTED-PRINTABLE:a=\r\n\r\n b",
         {"P NOTE|QUOTED-PRINTABLE", "V ab"}},
        {"Base64 group with a space", 'P', "P;BASE64:QU JDRA==", {"P P|BASE64", "V ABCD"}},
        {"Base64 over a fold", 'P', "P;BASE64:QUJ\r\n DRA==\r\n\r\n", {"P P|BASE64", "V ABCD"}},
        {"equals sign in a name", 'P', "A=B;X=1:v", {"P A=B|X=1", "V v"}},
        {"escaped separator in a parameter value", 'P', "X;TYPE=a\\;b;C:1", {"P X|TYPE=A;B|C", "V 1"}},
        {"spaces in the name part dropped", 'P', "TEL ; CELL :1", {"P TEL|CELL", "V 1"}},
        {"name folded over two lines", 'P', "TE\r\n L;CE\r\n LL:1", {"P TEL|CELL", "V 1"}},
    };
    for (const Row& row : rows) EXPECT_EQ(row.expected, Tokenized(row.text, row.mode)) << row.name;
}

// In a long text a value's run is searched in blocks after its first 256
// bytes: a line end or an "=" is found wherever it falls, at the start, in
// the middle or at the end of a block.
TEST(TokenizerRuns, LongValuesStopAtEveryPlace) {
    const std::size_t kValue = 20000;
    // The offsets lie on both sides of 256 and of 4352, which is 256 + 4096, and include 8447, one
    // less than 256 + 2 * 4096, as well as the first and the last byte.
    for (const std::size_t at :
         {std::size_t(0), std::size_t(7), std::size_t(255), std::size_t(256), std::size_t(257), std::size_t(4095),
          std::size_t(4351), std::size_t(4352), std::size_t(4353), std::size_t(8447), std::size_t(kValue - 1)}) {
        SCOPED_TRACE(at);
        std::string value(kValue, 'x');
        value[at] = '=';
        // Mode 'A' leaves the "=" alone, so the value comes back unchanged. The FN line behind it
        // shows that the line end after the long run was found too.
        const std::string name = "NOTE;QUOTED-PRINTABLE:";
        // (An "=" right before the line end would be a soft break.)
        EXPECT_EQ(Tokenized(name + value + "z\r\nFN:b\r\n", 'A'),
                  (std::vector<std::string>{"P NOTE|QUOTED-PRINTABLE", "V " + value + "z", "P FN", "V b"}));
        std::string decoded = value;
        // Where three bytes fit, "=AA" shrinks to the single byte AA and 19998 bytes are expected.
        // At the last offset, 19999, there is no room for digits, so the text is replaced by
        // itself and the lone "=" is expected to stay.
        decoded.replace(at, 3, at + 3 <= kValue ? "\xAA" : decoded.substr(at, 3));
        if (at + 3 <= kValue) value.replace(at, 3, "=AA");
        EXPECT_EQ(Tokenized(name + value, 'P'), (std::vector<std::string>{"P NOTE|QUOTED-PRINTABLE", "V " + decoded}));
        // A carriage return with no line feed does not end a plain value; it is dropped, and the
        // bytes on both sides arrive joined in one callback.
        std::string lines(kValue, 'y');
        lines[at] = '\r';
        EXPECT_EQ(Tokenized("NOTE:" + lines, 'P'),
                  (std::vector<std::string>{"P NOTE", "V " + lines.substr(0, at) + lines.substr(at + 1)}));
    }
}

}  // namespace
