#include "capability/ClampAndEscape.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "capability/QuotedPrintable.h"
#include "capability/Utf8Clamp.h"
#include "models/ModelGroups.h"
#include "platform/CodePage.h"

namespace {

constexpr unsigned kFamilies01 = FamilyBit(PHONE_FAMILY_0) | FamilyBit(PHONE_FAMILY_1);
constexpr unsigned kFamily4 = FamilyBit(PHONE_FAMILY_4);
constexpr unsigned kPlainFamilies =
    FamilyBit(PHONE_FAMILY_2) | FamilyBit(PHONE_FAMILY_3) | FamilyBit(PHONE_FAMILY_5) | FamilyBit(PHONE_MODEL_HSP);

bool PlatformBased(const CConfigA& model) { return IsPlatformBased(model); }
bool ExtendedCard(const CConfigA& model) {
    return IsInModelGroup(ModelGroup::ExtendedCardModels, model.m_strModelName);
}

// Contact values (CContactLineWriter); a family without a row writes no text.
const EscapeFamilyRow kContactEscapeRows[] = {
    // Tarn-based models write text the platform's way, unescaped.
    {kFamilies01, PlatformBased, EscapeSet::Nothing},
    // The basic platform marks the component separator only.
    {kFamilies01, nullptr, EscapeSet::Semicolon},
    // The extended-card models take family 4's text as it is.
    {kFamily4, ExtendedCard, EscapeSet::Nothing},
    // Other family-4 models mark every separator of a component.
    {kFamily4, nullptr, EscapeSet::Separators},
    // Families 2, 3, 5 and HSP keep separators inside a value as they are.
    {kPlainFamilies, nullptr, EscapeSet::Nothing},
};

// Event and task values (EscapeForModel); no model or a family without a
// row writes no text.
const EscapeFamilyRow kEventEscapeRows[] = {
    // Family 4 marks every separator in calendars, extended-card models too.
    {kFamily4, nullptr, EscapeSet::Separators},
    // Tarn-based models write text the platform's way, unescaped.
    {kFamilies01, PlatformBased, EscapeSet::Nothing},
    // The basic platform marks ";" only.
    {kFamilies01, nullptr, EscapeSet::Semicolon},
    // Families 2, 3, 5 and HSP write the text as it is.
    {kPlainFamilies, nullptr, EscapeSet::Nothing},
};

// Contact values of the profile-driven writer.
const EscapeModeRow kContactModeRows[] = {
    {"AC", EscapeSet::Nothing},    // these modes take the text as it is
    {"P", EscapeSet::Separators},  // this one marks every separator
    {"", EscapeSet::Semicolon},    // every other mode
};

// Event and task values of the profile-driven writer.
const EscapeModeRow kEventModeRows[] = {
    {"AP", EscapeSet::Nothing},    // these modes take the text as it is
    {"M", EscapeSet::Separators},  // this one marks every separator
    {"", EscapeSet::Semicolon},    // every other mode
};

template <size_t N>
EscapeSet FirstFamilyRow(const EscapeFamilyRow (&rows)[N], const CConfigA& model) {
    const unsigned bit = FamilyBit(model.m_nPhoneModel);
    for (const EscapeFamilyRow& row : rows)
        if ((row.families & bit) != 0 && (row.exception == nullptr || row.exception(model))) return row.set;
    return EscapeSet::DropEverything;
}

template <size_t N>
EscapeSet FirstModeRow(const EscapeModeRow (&rows)[N], char mode) {
    for (const EscapeModeRow& row : rows)
        if (*row.modes == '\0' || (mode != '\0' && std::strchr(row.modes, mode) != nullptr)) return row.set;
    return EscapeSet::Nothing;
}

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighs = 0x8080808080808080ULL;

constexpr std::uint64_t HasZeroByte(std::uint64_t w) { return (w - kOnes) & ~w & kHighs; }

// The marked bytes of a set as a byte table; a set of at most four bytes
// (every writer's set) is also kept as words, to pass over eight bytes of
// a text at a time.
struct Marks {
    constexpr explicit Marks(const char* bytes) {
        for (const char* p = bytes; *p; ++p) {
            const auto b = static_cast<unsigned char>(*p);
            marked[b] = true;
            if (words < 4) word[words] = kOnes * b;
            ++words;
        }
    }
    // Whether eight bytes may hold a marked one.
    bool MayHold(std::uint64_t w) const {
        if (words > 4) return true;
        std::uint64_t any = 0;
        for (int k = 0; k < words; ++k) any |= HasZeroByte(w ^ word[k]);
        return any != 0;
    }
    // The first marked byte of in[from, n), or n.
    size_t Next(const char* in, size_t from, size_t n) const {
        while (from + 8 <= n) {
            std::uint64_t w;
            std::memcpy(&w, in + from, 8);
            if (MayHold(w)) break;
            from += 8;
        }
        while (from < n && !marked[static_cast<unsigned char>(in[from])]) ++from;
        return from;
    }
    bool marked[256] = {};
    std::uint64_t word[4] = {};
    int words = 0;
};

constexpr Marks kSemicolon(";");
constexpr Marks kSeparators(":;,\\");

// The first `n` bytes of `text` with a backslash before each marked one.
// A text that holds none comes back as it is (or cut), the others are
// copied run by run.
CString Escaped(const CString& text, size_t n, const Marks* marks) {
    const char* in = text.GetString();
    size_t next = marks == nullptr ? n : marks->Next(in, 0, n);
    if (next == n) return n == size_t(text.GetLength()) ? text : CString(in, int(n));
    CString result;
    std::string& out = result.str();
    out.reserve(n + 8);
    size_t plain = 0;  // start of the run not yet copied
    while (next < n) {
        out.append(in + plain, next - plain);
        out += '\\';
        out += in[next];
        plain = ++next;
        next = marks->Next(in, next, n);
    }
    out.append(in + plain, n - plain);
    return result;
}

CString ClampAndMark(const CString& text, int limit, const Marks* marks) {
    const int length = Utf8ClampLength(text, limit);
    if (length >= 0) return Escaped(text, size_t(length), marks);
    const CString clamped = Utf8Clamp(text, limit);
    return Escaped(clamped, size_t(clamped.GetLength()), marks);
}

// The first `n` bytes of `text`, marked, appended to `out`.
void AppendEscaped(std::string& out, const char* in, size_t n, const Marks* marks) {
    if (marks == nullptr) {
        out.append(in, n);
        return;
    }
    size_t plain = 0;  // start of the run not yet copied
    for (size_t i = marks->Next(in, 0, n); i < n; i = marks->Next(in, i + 1, n)) {
        out.append(in + plain, i - plain);
        out += '\\';
        plain = i;  // the marked byte starts the next run
    }
    out.append(in + plain, n - plain);
}

const Marks* MarksOf(EscapeSet set) {
    return set == EscapeSet::Semicolon ? &kSemicolon : set == EscapeSet::Separators ? &kSeparators : nullptr;
}

constexpr Marks kNoMarks("");

// The kept characters of valid text, marked and quoted-printable, appended
// in one pass: the clamp, the marks and the encoding each walked the value
// on their own before. False, with `out` partly written, when a sequence
// before the cut is not UTF-8 (Utf8ClampLength's -1).
bool AppendKeptEncoded(std::string& out, const CString& text, int limit, const Marks* marks, const bool* qp) {
    static const char kHex[] = "0123456789ABCDEF";
    if (limit <= 0) return true;
    const auto* s = reinterpret_cast<const unsigned char*>(text.GetString());
    const size_t n = size_t(text.GetLength());
    const bool* marked = (marks != nullptr ? marks : &kNoMarks)->marked;
    // The output goes through a small buffer; one step writes at most eight
    // bytes, each as a marked "=XX" (6 bytes).
    constexpr size_t kMaxPerStep = 48;
    char buffer[256];
    size_t used = 0;
    const auto emit = [&](unsigned char b) {
        if (qp[b]) {
            buffer[used] = '=';
            buffer[used + 1] = kHex[b >> 4];
            buffer[used + 2] = kHex[b & 0x0F];
            used += 3;
        } else {
            buffer[used++] = char(b);
        }
    };
    const auto put = [&](unsigned char b) {
        if (marked[b]) emit('\\');
        emit(b);
    };
    long units = 0;
    size_t i = 0;
    while (i < n) {
        if (used > sizeof buffer - kMaxPerStep) {
            out.append(buffer, used);
            used = 0;
        }
        // Eight ASCII bytes that fit the limit are one step; when none of
        // them is marked or escaped they are copied as they are.
        if (i + 8 <= n && units + 8 <= limit) {
            std::uint64_t word;
            std::memcpy(&word, s + i, 8);
            if ((word & kHighs) == 0) {
                bool special = false;
                for (size_t k = 0; k < 8; ++k) special |= marked[s[i + k]] | qp[s[i + k]];
                if (special) {
                    for (size_t k = 0; k < 8; ++k) put(s[i + k]);
                } else {
                    std::memcpy(buffer + used, s + i, 8);
                    used += 8;
                }
                i += 8;
                units += 8;
                continue;
            }
        }
        size_t length = 1;
        int charUnits = 1;
        if (s[i] >= 0x80) {
            // Checked before the limit, as Utf8ClampLength does.
            length = ValidUtf8Length(s, n, i);
            if (length == 0) return false;
            charUnits = length == 4 ? 2 : 1;
        }
        if (units + charUnits > limit) break;
        units += charUnits;
        for (size_t k = 0; k < length; ++k) put(s[i + k]);
        i += length;
    }
    out.append(buffer, used);
    return true;
}

}  // namespace

void AppendClampAndEscape(std::string& out, const CString& text, int limit, EscapeSet set) {
    if (set == EscapeSet::DropEverything) return;
    const int length = Utf8ClampLength(text, limit);
    if (length >= 0) {
        AppendEscaped(out, text.GetString(), size_t(length), MarksOf(set));
        return;
    }
    const CString clamped = Utf8Clamp(text, limit);
    AppendEscaped(out, clamped.GetString(), size_t(clamped.GetLength()), MarksOf(set));
}

void AppendClampEscapeAndQP(std::string& out, const CString& text, int limit, EscapeSet set) {
    const bool* qp = CurrentModelQPEscapes();
    if (set == EscapeSet::DropEverything || qp == nullptr) return;
    const size_t start = out.size();
    if (AppendKeptEncoded(out, text, limit, MarksOf(set), qp)) return;
    // Invalid text takes the clamp's round trip, which replaces the sequence.
    out.resize(start);
    AppendQP(out, ClampAndEscape(text, limit, set).str());
}

CString ClampAndEscape(const CString& text, int limit, EscapeSet set) {
    switch (set) {
    case EscapeSet::Nothing:
        return ClampAndMark(text, limit, nullptr);
    case EscapeSet::Semicolon:
        return ClampAndMark(text, limit, &kSemicolon);
    case EscapeSet::Separators:
        return ClampAndMark(text, limit, &kSeparators);
    case EscapeSet::DropEverything:
        break;
    }
    return CString();
}

CString Utf8ClampAndEscape(const CString& text, int limit, const char* escaped) {
    if (escaped == nullptr || *escaped == '\0') return ClampAndMark(text, limit, nullptr);
    const Marks marks(escaped);
    return ClampAndMark(text, limit, &marks);
}

EscapeSet ContactEscapeSet(const CConfigA& model) { return FirstFamilyRow(kContactEscapeRows, model); }

EscapeSet EventEscapeSet(const CConfigA* model) {
    return model == nullptr ? EscapeSet::DropEverything : FirstFamilyRow(kEventEscapeRows, *model);
}

EscapeSet ContactModeEscapeSet(char decodeMode) { return FirstModeRow(kContactModeRows, decodeMode); }
EscapeSet EventModeEscapeSet(char decodeMode) { return FirstModeRow(kEventModeRows, decodeMode); }
