// Charsets of contact text. Shift_JIS, Big5 and GBK text whose characters
// have a backslash (0x5C) as their second byte, in N and NOTE, plain and
// quoted-printable, on every family: the value is read as UTF-8 before its
// escapes and components are, so no character loses its second byte to an
// escape. And the charset of text that declares none.
#include <gtest/gtest.h>

#include "contact/reader/ReaderHarness.h"
#include "platform/CodePage.h"

using namespace reader_test;

namespace {

struct MultiByteCase {
    const char* charset;
    const char* family;  // N's first component, in the charset
    const char* given;   // N's second
    const char* note;
    const char* familyUtf8;
    const char* givenUtf8;
    const char* noteUtf8;
};

const MultiByteCase kCases[] = {
    // ソノダ;表 and 能力
    {"SHIFT_JIS", "\x83\x5C\x83\x6D\x83\x5F", "\x95\x5C", "\x94\x5C\x97\xCD", "\xE3\x82\xBD\xE3\x83\x8E\xE3\x83\x80",
     "\xE8\xA1\xA8", "\xE8\x83\xBD\xE5\x8A\x9B"},
    // 許;功 and 許功蓋
    {"BIG5", "\xB3\x5C", "\xA5\x5C", "\xB3\x5C\xA5\x5C\xBB\x5C", "\xE8\xA8\xB1", "\xE5\x8A\x9F",
     "\xE8\xA8\xB1\xE5\x8A\x9F\xE8\x93\x8B"},
    // 乗;俓 and 嘰圽
    {"GBK", "\x81\x5C", "\x82\x5C", "\x87\x5C\x88\x5C", "\xE4\xB9\x97", "\xE4\xBF\x93", "\xE5\x98\xB0\xE5\x9C\xBD"},
};

// Quoted-printable as a phone writes it: the 8-bit bytes encoded, the
// backslash (printable) as it is.
std::string QuotedPrintable(const std::string& bytes) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        if (c >= 0x80 || c == '=') {
            out += '=';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += char(c);
        }
    }
    return out;
}

TEST(MultiByteCharsets, SecondByteBackslashInNameAndNote) {
    for (const MultiByteCase& c : kCases) {
        const std::string charset = std::string(";CHARSET=") + c.charset;
        const std::string plain = "N" + charset + ":" + c.family + ";" + c.given + "\nNOTE" + charset + ":" + c.note;
        const std::string qp = "N" + charset + ";ENCODING=QUOTED-PRINTABLE:" + QuotedPrintable(c.family) + ";" +
                               QuotedPrintable(c.given) + "\nNOTE" + charset +
                               ";ENCODING=QUOTED-PRINTABLE:" + QuotedPrintable(c.note);
        for (PHONE_MODEL_ family : {PHONE_FAMILY_0, PHONE_FAMILY_1, PHONE_FAMILY_2, PHONE_FAMILY_3, PHONE_FAMILY_4,
                                    PHONE_FAMILY_5, PHONE_MODEL_HSP}) {
            for (const std::string& lines : {plain, qp}) {
                ModelScope scope(family, kPlain, 0);
                auto item = ReadContact(Card(lines));
                EXPECT_EQ((Fields{{"LastName", c.familyUtf8}, {"FirstName", c.givenUtf8}, {"Note", c.noteUtf8}}),
                          NonEmptyFields(*item))
                    << c.charset << " family 0x" << std::hex << family << "\n"
                    << lines;
            }
        }
    }
}

// The escapes of such a value are read from its UTF-8 text: an escaped ';'
// stays in its component, and a component ends at a plain one.
TEST(MultiByteCharsets, EscapesReadAfterDecoding) {
    ModelScope scope(PHONE_FAMILY_3, kPlain, 0);
    auto item = ReadContact(Card("N;CHARSET=SHIFT_JIS:\x95\x5C\\;\x94\x5C;\x83\x5C"));
    EXPECT_EQ((Fields{{"LastName", "\xE8\xA1\xA8;\xE8\x83\xBD"}, {"FirstName", "\xE3\x82\xBD"}}),
              NonEmptyFields(*item));
}

}  // namespace

namespace {

// The charset of text that declares none is the phone's setting: KOI8-R
// bytes read as Cyrillic with it; a declared charset, valid UTF-8 and a
// phone without the setting (Windows-1252) read as they always did.
TEST(UndeclaredCharset, IsTheCurrentPhonesSetting) {
    const std::string koi8 = "\xE9\xD7\xC1\xCE\xCF\xD7\xC1";  // Иванова
    const char* const cyrillic = "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\xD0\xBE\xD0\xB2\xD0\xB0";
    {
        ModelScope scope(PHONE_FAMILY_2, kPlain, 0);
        GetCurrentModel()->SetUndeclaredCodePage(CodePageFromCharsetName("KOI8-R"));
        EXPECT_EQ((Fields{{"LastName", cyrillic}, {"Note", "\xC3\xA9"}, {"JobTitle", "\xC3\xA9"}}),
                  NonEmptyFields(*ReadContact(Card("N:" + koi8 + "\nNOTE:\xC3\xA9\nTITLE;CHARSET=WINDOWS-1252:\xE9"))));
    }
    ModelScope scope(PHONE_FAMILY_2, kPlain, 0);
    EXPECT_EQ((Fields{{"LastName", "\xC3\xA9\xC3\x97\xC3\x81\xC3\x8E\xC3\x8F\xC3\x97\xC3\x81"}}),
              NonEmptyFields(*ReadContact(Card("N:" + koi8))));
}

}  // namespace
