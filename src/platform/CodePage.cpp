/*
 * Converts text between UTF-16 and the bytes of a code page, and turns charset names into code
 * page numbers. A name is looked up in a fixed table first, then among the remembered names, and
 * last by asking iconv, which earns it a number of this process. UTF-8 and 1252 are decoded and
 * encoded here; any other page is decoded by iconv into UTF-8 and then by the same UTF-8 decoder.
 * The remembered names are shared by all threads and only grow, while iconv descriptors belong to
 * one thread.
 */
#include "platform/CodePage.h"

#include <iconv.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace {

// The charset names phones and desktop exporters write, upper case.
struct CharsetName {
    const char* name;
    UINT codePage;
};

// Names must be upper case, because SameName folds only the text it is given. They must also be
// shorter than TableIndex::kLengths, or TableCodePage turns them away before looking.
const CharsetName kCharsetNames[] = {
    {"UTF-8", CP_UTF8},
    {"UTF8", CP_UTF8},
    {"US-ASCII", CP_US_ASCII},
    {"ASCII", CP_US_ASCII},
    {"ANSI_X3.4-1968", CP_US_ASCII},
    {"ISO-8859-1", 28591},
    {"ISO-8859-2", 28592},
    {"ISO-8859-3", 28593},
    {"ISO-8859-4", 28594},
    {"ISO-8859-5", 28595},
    {"ISO-8859-6", 28596},
    {"ISO-8859-7", 28597},
    {"ISO-8859-8", 28598},
    {"ISO-8859-9", 28599},
    {"ISO-8859-10", 28600},
    {"ISO-8859-11", 28601},
    {"ISO-8859-13", 28603},
    {"ISO-8859-14", 28604},
    {"ISO-8859-15", 28605},
    {"ISO-8859-16", 28606},
    {"ISO8859-1", 28591},
    {"ISO_8859-1", 28591},
    {"LATIN1", 28591},
    {"ISO8859-15", 28605},
    {"LATIN-9", 28605},
    {"LATIN9", 28605},
    {"WINDOWS-1250", 1250},
    {"WINDOWS-1251", 1251},
    {"WINDOWS-1252", 1252},
    {"WINDOWS-1253", 1253},
    {"WINDOWS-1254", 1254},
    {"WINDOWS-1255", 1255},
    {"WINDOWS-1256", 1256},
    {"WINDOWS-1257", 1257},
    {"WINDOWS-1258", 1258},
    {"CP1250", 1250},
    {"CP1251", 1251},
    {"CP1252", 1252},
    {"CP1253", 1253},
    {"CP1254", 1254},
    {"CP1255", 1255},
    {"CP1256", 1256},
    {"CP1257", 1257},
    {"CP1258", 1258},
    {"KOI8-R", 20866},
    {"KOI8-U", 21866},
    {"SHIFT_JIS", 932},
    {"SHIFT-JIS", 932},
    {"SJIS", 932},
    {"MS_KANJI", 932},
    {"CP932", 932},
    {"WINDOWS-31J", 932},
    {"EUC-JP", 51932},
    {"EUC-KR", 51949},
    {"CP949", 949},
    {"GB2312", 936},
    {"GBK", 936},
    {"CP936", 936},
    {"GB18030", 54936},
    {"BIG5", 950},
    {"BIG-5", 950},
    {"CP950", 950},
};

// The C library's names of the code pages above it decodes.
const struct {
    // UTF-8 and 1252 have no row, as MultiByteToWideChar handles both before it reaches iconv. A
    // page added to kCharsetNames needs a row here too, or its name is recognised but its text
    // fails to decode.
    UINT codePage;
    const char* iconvName;
} kIconvNames[] = {
    {CP_US_ASCII, "ASCII"}, {28591, "ISO-8859-1"},  {28592, "ISO-8859-2"},  {28593, "ISO-8859-3"},
    {28594, "ISO-8859-4"},  {28595, "ISO-8859-5"},  {28596, "ISO-8859-6"},  {28597, "ISO-8859-7"},
    {28598, "ISO-8859-8"},  {28599, "ISO-8859-9"},  {28600, "ISO-8859-10"}, {28601, "ISO-8859-11"},
    {28603, "ISO-8859-13"}, {28604, "ISO-8859-14"}, {28605, "ISO-8859-15"}, {28606, "ISO-8859-16"},
    {1250, "CP1250"},       {1251, "CP1251"},       {1253, "CP1253"},       {1254, "CP1254"},
    {1255, "CP1255"},       {1256, "CP1256"},       {1257, "CP1257"},       {1258, "CP1258"},
    {20866, "KOI8-R"},      {21866, "KOI8-U"},      {932, "CP932"},         {51932, "EUC-JP"},
    {51949, "EUC-KR"},      {949, "CP949"},         {936, "GBK"},           {54936, "GB18030"},
    {950, "BIG5"},
};

// Code pages of this process for the C library's other names: the first is
// kDynamicCodePage, then one more for each name found.
constexpr UINT kDynamicCodePage = 0x40000000;
// Names iconv refused count towards this limit as well, so numbers given out lie between
// 0x40000000 and 0x4000003F.
constexpr std::size_t kMaxRemembered = 64;

struct RememberedName {
    std::string name;  // upper case
    UINT codePage;     // 0: the C library does not know it
};

// Shared by every thread: names are added under the lock and published by
// the count, and an entry never changes once counted, so a lookup reads the
// counted entries without the lock.
struct RememberedNames {
    // A fixed array, so entries never move: readers hold spans and pointers into it without the
    // lock, which a growing vector would break.
    RememberedName names[kMaxRemembered];
    std::atomic<std::size_t> count{0};
    std::mutex mutex;
};

// A function-local static is built at the first call, and the language makes that safe when
// several threads arrive together.
RememberedNames& TheRemembered() {
    static RememberedNames r;
    return r;
}

std::span<const RememberedName> Remembered() {
    RememberedNames& r = TheRemembered();
    // The acquire pairs with the release store in CodePageFromCharsetName, so a reader that sees a
    // count also sees the finished strings below it.
    return {r.names, r.count.load(std::memory_order_acquire)};
}

std::string Upper(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - ('a' - 'A'));
    return out;
}

// Case-insensitive, ASCII only.
bool SameName(std::string_view text, const char* upper) {
    std::size_t i = 0;
    for (; i < text.size() && upper[i]; ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z') c = char(c - ('a' - 'A'));
        if (c != upper[i]) return false;
    }
    // Both sides must be used up together: "UTF" against "UTF-8" leaves the loop at 3 with '-'
    // still unread, and is no match.
    return i == text.size() && !upper[i];
}

// The table by first letter and length: most parameter texts (HOME, CELL,
// WORK, X-...) are answered without comparing a single name.
struct TableIndex {
    TableIndex() {
        for (std::size_t i = 0; i < std::size(kCharsetNames); ++i) {
            const unsigned char c = static_cast<unsigned char>(kCharsetNames[i].name[0]);
            const std::size_t length = std::strlen(kCharsetNames[i].name);
            rows[c].push_back({length, i});
            // Setting bit 0x20 gives the lower-case letter ('U' 0x55 becomes 'u' 0x75), so a
            // lookup can index by the raw first byte without folding it.
            rows[c | 0x20].push_back({length, i});
            if (length < kLengths) {
                may[c][length] = true;
                may[c | 0x20][length] = true;
            }
        }
    }
    static constexpr std::size_t kLengths = 16;
    // Whether a table name starts with this byte and has this length. "CELL" fails here: the names
    // under C have 5 or 6 characters, not 4.
    bool may[256][kLengths] = {};
    struct Row {
        std::size_t length;
        std::size_t index;
    };
    std::vector<Row> rows[256];
};
const TableIndex kTableIndex;

UINT TableCodePage(std::string_view name) {
    // The order matters: the empty test guards name[0], and the length test guards the second
    // index of may.
    if (name.empty() || name.size() >= TableIndex::kLengths ||
        !kTableIndex.may[static_cast<unsigned char>(name[0])][name.size()])
        return 0;
    for (const TableIndex::Row& row : kTableIndex.rows[static_cast<unsigned char>(name[0])])
        if (row.length == name.size() && SameName(name, kCharsetNames[row.index].name))
            return kCharsetNames[row.index].codePage;
    return 0;
}

// The pointer stays good after return, since entries neither move nor change. A hit may carry code
// page 0, which means iconv has already refused the name.
const RememberedName* FindRemembered(std::string_view name) {
    for (const RememberedName& r : Remembered())
        if (SameName(name, r.name.c_str())) return &r;
    return nullptr;
}

// The C library's name of a code page this layer decodes through it; null
// for one it does not.
const char* IconvName(UINT codePage) {
    // Refused names are remembered with code page 0, so without this test page 0 would match one
    // of them.
    if (codePage == 0) return nullptr;
    for (const auto& n : kIconvNames)
        if (n.codePage == codePage) return n.iconvName;
    for (const RememberedName& r : Remembered())
        if (r.codePage == codePage) return r.name.c_str();
    return nullptr;
}

// One conversion descriptor per code page, opened at its first use and kept.
class IconvCache {
public:
    // Runs when the owning thread ends. Get stores only descriptors that opened, so none of these
    // is the error value.
    ~IconvCache() {
        for (auto& e : m_entries) iconv_close(e.cd);
    }
    iconv_t Get(UINT codePage) {
        for (auto& e : m_entries)
            if (e.codePage == codePage) return e.cd;
        const char* name = IconvName(codePage);
        if (!name) return iconv_t(-1);
        // UTF-8 is the target for every page, which lets DecodeUtf8 do the last step to UTF-16. A
        // failed open is not kept, so the next call tries again.
        iconv_t cd = iconv_open("UTF-8", name);
        if (cd == iconv_t(-1)) return cd;
        m_entries.push_back({codePage, cd});
        return cd;
    }

private:
    struct Entry {
        UINT codePage;
        iconv_t cd;
    };
    std::vector<Entry> m_entries;
};

// Decodes through the C library into UTF-8; a byte it cannot read becomes
// U+FFFD. False when it has no conversion for the code page.
bool IconvToUtf8(UINT codePage, const char* src, std::size_t n, std::string& out) {
    // A descriptor carries the state of a running conversion, so two threads must not use one at
    // the same time.
    static thread_local IconvCache cache;
    iconv_t cd = cache.Get(codePage);
    if (cd == iconv_t(-1)) return false;
    // Puts the kept descriptor back into its initial state; the text before may have ended in the
    // middle of a shift sequence.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(src);
    std::size_t inLeft = n;
    char buffer[1024];
    while (inLeft > 0) {
        char* o = buffer;
        std::size_t oLeft = sizeof(buffer);
        const std::size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        // Must come before the error test: iconv has already written the characters ahead of a bad
        // sequence and moved past them.
        out.append(buffer, std::size_t(o - buffer));
        // E2BIG only means the buffer is full, so the loop goes on with an empty one. Other errors
        // fall through and drop one byte, so the input shrinks either way and the loop ends.
        if (r != std::size_t(-1) || errno == E2BIG) continue;
        // An invalid or truncated sequence: one byte of it is replaced.
        out += "\xEF\xBF\xBD";
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    char* o = buffer;
    std::size_t oLeft = sizeof(buffer);
    // With no input, iconv writes out what it still holds back, such as a letter kept in case a
    // combining mark follows.
    iconv(cd, nullptr, nullptr, &o, &oLeft);
    out.append(buffer, std::size_t(o - buffer));
    return true;
}

// Windows-1252 characters for bytes 0x80-0x9F; 0 marks the unassigned ones,
// which map to their own code point.
const char16_t k1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Appends to out and never fails. Each lead byte sets how many continuation bytes must follow and
// the smallest code point that length may hold. For E2 82 AC, cp goes 0x2, 0x82, 0x20AC.
void DecodeUtf8(const unsigned char* s, size_t n, std::u16string& out) {
    size_t i = 0;
    while (i < n) {
        unsigned c = s[i];
        if (c < 0x80) {
            out.push_back(char16_t(c));
            ++i;
            continue;
        }
        int need;
        unsigned cp, min;
        if (c >= 0xC2 && c <= 0xDF) {
            need = 1;
            cp = c & 0x1F;
            min = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            need = 2;
            cp = c & 0x0F;
            min = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            need = 3;
            cp = c & 0x07;
            min = 0x10000;
        } else {
            // Stray continuation bytes, C0 and C1 (which could only start overlong forms) and F5
            // to FF land here, one replacement for each byte.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        size_t j = i + 1;
        int got = 0;
        while (got < need && j < n && (s[j] & 0xC0) == 0x80) {
            cp = (cp << 6) | (s[j] & 0x3F);
            ++j;
            ++got;
        }
        // The min test catches overlong forms: E0 80 80 yields 0, below 0x800.
        if (got < need || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            // The maximal bad prefix becomes one replacement character.
            out.push_back(0xFFFD);
            // j stands on the first byte not taken, so the byte that broke the sequence is read
            // afresh: E2 82 41 gives U+FFFD and then 'A'.
            i = (j > i + 1) ? j : i + 1;
            continue;
        }
        if (cp >= 0x10000) {
            // Splits into a surrogate pair: U+1F600 leaves 0xF600, whose upper bits 0x3D give D83D
            // and lower ten bits 0x200 give DE00.
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
        i = j;
    }
}

void EncodeUtf8(const char16_t* s, size_t n, std::string& out) {
    for (size_t i = 0; i < n; ++i) {
        unsigned cp = s[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            // Undoes the split in DecodeUtf8: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            // The extra step of i skips the low half.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (unsigned(s[i + 1]) - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        AppendUtf8(cp, out);
    }
}

// usedDefault is only ever set here, never cleared, so one flag can gather the result over a whole
// text.
char Encode1252(char16_t c, bool& usedDefault, char def) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return char(c);
    for (int k = 0; k < 32; ++k) {
        if (k1252High[k] == c) return char(0x80 + k);
        // Mirrors the decoder for unassigned bytes: U+0081 goes back to 0x81, while U+0080 gets
        // the default because byte 0x80 is the euro sign.
        if (k1252High[k] == 0 && c == 0x80 + k) return char(c);
    }
    usedDefault = true;
    return def;
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD, const char* src, int srcLen, WCHAR* dst, int dstLen) {
    if (!src || srcLen == 0 || srcLen < -1 || dstLen < 0) return 0;
    size_t n = srcLen == -1 ? std::strlen(src) + 1 : size_t(srcLen);
    // The whole text is decoded before any size is checked, so a failed call leaves dst untouched
    // and a size query costs as much as a conversion.
    std::u16string out;
    const auto* s = reinterpret_cast<const unsigned char*>(src);
    if (codePage == CP_UTF8) {
        DecodeUtf8(s, n, out);
    } else if (codePage == CP_WINDOWS_1252) {
        out.reserve(n);
        for (size_t i = 0; i < n; ++i) {
            unsigned c = s[i];
            char16_t w = (c >= 0x80 && c <= 0x9F && k1252High[c - 0x80]) ? k1252High[c - 0x80] : char16_t(c);
            out.push_back(w);
        }
    } else {
        std::string utf8;
        if (!IconvToUtf8(codePage, src, n, utf8)) return 0;
        DecodeUtf8(reinterpret_cast<const unsigned char*>(utf8.data()), utf8.size(), out);
    }
    // Tested before dst, so a caller asking for the size may pass a null buffer.
    if (dstLen == 0) return int(out.size());
    if (!dst || out.size() > size_t(dstLen)) return 0;
    // A terminating zero is copied only if the source length took it in; none is added.
    std::memcpy(dst, out.data(), out.size() * sizeof(WCHAR));
    return int(out.size());
}

int WideCharToMultiByte(UINT codePage, DWORD, const WCHAR* src, int srcLen, char* dst, int dstLen,
                        const char* defaultChar, int* usedDefaultChar) {
    // Cleared before the argument checks, so the caller reads 0 even when the call fails. Only the
    // 1252 branch can set it; a lone surrogate replaced in UTF-8 does not.
    if (usedDefaultChar) *usedDefaultChar = 0;
    if (!src || srcLen == 0 || srcLen < -1 || dstLen < 0) return 0;
    size_t n = 0;
    if (srcLen == -1) {
        while (src[n]) ++n;
        ++n;
    } else {
        n = size_t(srcLen);
    }
    std::string out;
    if (codePage == CP_UTF8) {
        EncodeUtf8(src, n, out);
    } else if (codePage == CP_WINDOWS_1252) {
        bool used = false;
        char def = defaultChar ? *defaultChar : '?';
        for (size_t i = 0; i < n; ++i) out.push_back(Encode1252(src[i], used, def));
        if (usedDefaultChar) *usedDefaultChar = used ? 1 : 0;
    } else {
        return 0;
    }
    if (dstLen == 0) return int(out.size());
    if (!dst || out.size() > size_t(dstLen)) return 0;
    std::memcpy(dst, out.data(), out.size());
    return int(out.size());
}

// Takes no lock and never calls iconv. A name iconv refused earlier gives 0, just like one never
// seen.
UINT KnownCharsetCodePage(std::string_view name) {
    if (const UINT codePage = TableCodePage(name)) return codePage;
    if (Remembered().empty()) return 0;
    const RememberedName* r = FindRemembered(name);
    return r ? r->codePage : 0;
}

UINT CodePageFromCharsetName(std::string_view name) {
    if (const UINT codePage = TableCodePage(name)) return codePage;
    if (name.empty()) return 0;
    if (const RememberedName* r = FindRemembered(name)) return r->codePage;
    RememberedNames& names = TheRemembered();
    // Held across iconv_open and the store, so threads bringing the same new name ask iconv one
    // after the other and the later one finds the entry.
    std::lock_guard<std::mutex> lock(names.mutex);
    // Another thread may have added it since.
    if (const RememberedName* r = FindRemembered(name)) return r->codePage;
    // Relaxed is enough, as the count changes only under this lock.
    const std::size_t count = names.count.load(std::memory_order_relaxed);
    // A text with hundreds of invented names asks the C library about the
    // first ones only.
    if (count >= kMaxRemembered) return 0;
    std::string upper = Upper(name);
    UINT codePage = 0;
    // c_str() would end at an embedded zero and iconv would judge only the part before it, so such
    // a name gets 0.
    if (upper.find('\0') == std::string::npos) {
        iconv_t cd = iconv_open("UTF-8", upper.c_str());
        if (cd != iconv_t(-1)) {
            // Opened only to learn whether the name is known; each thread opens its own descriptor
            // in IconvCache.
            iconv_close(cd);
            // The number comes from the slot: the entry in slot 2 gets 0x40000002, even if slots 0
            // and 1 hold refused names.
            codePage = kDynamicCodePage + UINT(count);
        }
    }
    names.names[count] = {std::move(upper), codePage};
    // Must follow the write of the entry: from here on other threads read it without the lock.
    names.count.store(count + 1, std::memory_order_release);
    return codePage;
}
