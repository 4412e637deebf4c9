// Deterministic generator of benchmark corpora: vCard 2.1 contacts and
// vCalendar 1.0 events in the forms phones send, from a seed. The same seed
// gives the same bytes on every machine, so runs can be compared.
//
// Contacts: folded lines, quoted-printable notes with soft line breaks,
// 3 to 5 TEL, 2 EMAIL, a 7-part ADR, and in 5% of the cards a 3 KB Base64
// PHOTO folded at 76 columns and followed by an empty line.
// Events: SUMMARY, LOCATION, DESCRIPTION (sometimes quoted-printable),
// DTSTART/DTEND in UTC, CATEGORIES, AALARM and in a third of them an RRULE.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace benchcorpus {

// Builds synthetic contact and event texts from a seeded pseudo-random generator. Contacts and
// Events each create one Random and pass it by reference to Contact or Event, which draw from the
// constant tables and append finished property lines to one string. Every draw advances the shared
// state, so adding, removing or moving one changes the values that follow it, in later items too.
// Some text values go through QuotedPrintable, which has to be told how many columns the property
// name already takes; photo bytes go through Base64.
class Random {
public:
    // A xorshift state of zero would stay zero for good; the added constant keeps seed 0 away from
    // it.
    explicit Random(std::uint64_t seed) : m_state(seed * 6364136223846793005ULL + 1442695040888963407ULL) {}
    std::uint32_t Next() {
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        return std::uint32_t((m_state * 2685821657736338717ULL) >> 32);
    }
    // The remainder gives 0 to n - 1, so n must be positive; zero would divide by zero.
    int Below(int n) { return int(Next() % std::uint32_t(n)); }
    template <class T, size_t N>
    const T& Pick(const T (&items)[N]) {
        return items[Below(int(N))];
    }

private:
    std::uint64_t m_state;
};

inline const char* const kFirstNames[] = {"Anna", "Lars",  "Mia",   "Jonas", "Sofía", "Élodie", "Marek", "Aiko",
                                          "Ravi", "Chloé", "Björn", "Zoë",   "Ahmet", "Laura",  "Tomás", "Ines"};
inline const char* const kLastNames[] = {"Müller", "Svensson", "Dupont", "Kowalski", "García",  "Tanaka",
                                         "Novák",  "Rossi",    "Okafor", "Nguyen",   "O'Brien", "Jørgensen"};
inline const char* const kCities[] = {"Hamburg", "Malmö", "Lyon", "Kraków", "Sevilla", "Ōsaka", "Brno", "Torino"};
inline const char* const kStreets[] = {"Hafenstraße", "Storgatan", "Rue de la Paix", "ul. Długa",
                                       "Calle Mayor", "Via Roma",  "Náměstí Míru"};
inline const char* const kCompanies[] = {"Nordlicht GmbH", "Atelier Dupont", "Solbris AB", "Kappa & Söhne",
                                         "Vía Láctea S.L."};
inline const char* const kWords[] = {"meeting", "review",  "call", "lunch",    "project", "budget", "déjà vu", "Straße",
                                     "plan",    "offsite", "demo", "workshop", "été",     "tea",    "notes"};

inline void AppendHex(std::string& out, unsigned char c) {
    static const char kHex[] = "0123456789ABCDEF";
    out += '=';
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

// Quoted-printable with soft line breaks at 76 columns, as phones write it.
inline std::string QuotedPrintable(const std::string& text, size_t firstLineUsed) {
    std::string out;
    // Starts at the width of the property name and parameters, since the first output line shares
    // its columns with them: "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:" takes 42.
    size_t column = firstLineUsed;
    for (unsigned char c : text) {
        std::string piece;
        if (c == '\n')
            piece = "=0D=0A";
        else if (c >= 128 || c == '=' || c < 32)
            AppendHex(piece, c);
        else
            piece = char(c);
        // Stops at 75 to leave room for the "=" of the soft break. A piece moves to the next line
        // whole, so an escape is never cut: at column 73, "=C3" would reach 76, so the break comes
        // first and the column becomes 3.
        if (column + piece.size() > 75) {
            out += "=\r\n";
            column = 0;
        }
        out += piece;
        column += piece.size();
    }
    return out;
}

inline std::string Base64(const std::vector<unsigned char>& bytes) {
    static const char kTable[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Packs three bytes into 24 bits, which become four characters of 6 bits each. Bytes past
        // the end count as zero here and show up as "=" padding below.
        const unsigned v = unsigned(bytes[i]) << 16 | (i + 1 < bytes.size() ? unsigned(bytes[i + 1]) << 8 : 0) |
                           (i + 2 < bytes.size() ? unsigned(bytes[i + 2]) : 0);
        out += kTable[(v >> 18) & 63];
        out += kTable[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kTable[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kTable[v & 63] : '=';
    }
    return out;
}

inline std::string Phone(Random& r) {
    char text[32];
    std::snprintf(text, sizeof text, "+%d %d %07d", 30 + r.Below(20), 100 + r.Below(900), r.Below(10000000));
    return text;
}

inline std::string Sentence(Random& r, int words) {
    std::string s;
    for (int i = 0; i < words; ++i) {
        // No separator precedes the first word. About one in nine of the others ends a line, which
        // gives quoted-printable values some "=0D=0A" escapes.
        if (i) s += (r.Below(9) == 0) ? ".\n" : " ";
        s += r.Pick(kWords);
    }
    return s;
}

// One vCard 2.1 item.
inline std::string Contact(Random& r, int index) {
    const std::string first = r.Pick(kFirstNames), last = r.Pick(kLastNames);
    std::string v = "BEGIN:VCARD\r\nVERSION:2.1\r\n";
    // Five parts, the last three empty. QuotedPrintable leaves semicolons alone, so they still
    // separate the parts after encoding.
    const std::string name = last + ";" + first + ";;;";
    v += "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:" + QuotedPrintable(name, 42) + "\r\n";
    v += "FN;CHARSET=UTF-8:" + first + " " + last + "\r\n";
    static const char* const kTelTypes[] = {"CELL", "HOME", "WORK", "WORK;FAX", "HOME;FAX", "PAGER", "PREF"};
    const int tels = 3 + r.Below(3);
    // The index shifts the starting type from card to card: card 5 with three numbers gets PAGER,
    // PREF and CELL. With at most five numbers and seven types, no type repeats within a card.
    for (int i = 0; i < tels; ++i) v += std::string("TEL;") + kTelTypes[(i + index) % 7] + ":" + Phone(r) + "\r\n";
    v += "EMAIL;INTERNET;HOME:user." + std::to_string(index) + "@example.org\r\n";
    v += "EMAIL;INTERNET;WORK:staff" + std::to_string(index) + "@work.example.com\r\n";
    const std::string adr = ";Apt " + std::to_string(r.Below(90)) + ";" + r.Pick(kStreets) + " " +
                            std::to_string(1 + r.Below(200)) + ";" + r.Pick(kCities) + ";Region;" +
                            std::to_string(10000 + r.Below(89999)) + ";Country";
    v += "ADR;HOME;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:" + QuotedPrintable(adr, 47) + "\r\n";
    v += "ORG;CHARSET=UTF-8:" + std::string(r.Pick(kCompanies)) + ";Sales\r\n";
    v += "TITLE:Account manager\r\n";
    // A long URL folded onto a continuation line.
    v += "URL;WORK:https://www.example.com/people/" + std::to_string(index) + "/profile/with/a/long/path\r\n" +
         " /continued?ref=vcard\r\n";
    const std::string note = Sentence(r, 10 + r.Below(16));
    v += "NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:" + QuotedPrintable(note, 45) + "\r\n";
    char bday[16];
    // Days stop at 28 so that the date exists in every month.
    std::snprintf(bday, sizeof bday, "%04d%02d%02d", 1950 + r.Below(55), 1 + r.Below(12), 1 + r.Below(28));
    v += std::string("BDAY:") + bday + "\r\n";
    if (r.Below(20) == 0) {
        // 2300 bytes are 766 full groups and two bytes over, so Base64 returns 3068 characters
        // ending in one "=".
        std::vector<unsigned char> photo(2300);
        for (auto& b : photo) b = (unsigned char)r.Below(256);
        const std::string b64 = Base64(photo);
        v += "PHOTO;ENCODING=BASE64;TYPE=JPEG:\r\n";
        // Each line starts with a space, which marks it as a continuation of PHOTO. The 3068
        // characters fill 40 lines of 76 and a last one of 28.
        for (size_t i = 0; i < b64.size(); i += 76) v += " " + b64.substr(i, 76) + "\r\n";
        // The empty line ends the Base64 value in vCard 2.1.
        v += "\r\n";
    }
    v += "END:VCARD\r\n";
    return v;
}

// One vCalendar 1.0 item with one VEVENT.
inline std::string Event(Random& r, int index) {
    char start[32], end[32], alarm[32];
    // Hours run from 6 to 17, so h - 1 and h + 1 below stay between 5 and 18 and the alarm, start
    // and end share one date.
    const int y = 2024 + r.Below(3), mo = 1 + r.Below(12), d = 1 + r.Below(28), h = 6 + r.Below(12);
    std::snprintf(start, sizeof start, "%04d%02d%02dT%02d%02d00Z", y, mo, d, h, 15 * r.Below(4));
    // The quarter hour is drawn separately from the start's, so an event lasts from 15 minutes
    // (h:45 to h+1:00) to 1 hour 45 minutes.
    std::snprintf(end, sizeof end, "%04d%02d%02dT%02d%02d00Z", y, mo, d, h + 1, 15 * r.Below(4));
    std::snprintf(alarm, sizeof alarm, "%04d%02d%02dT%02d%02d00Z", y, mo, d, h - 1, 45);
    static const char* const kCategories[] = {"MEETING", "APPOINTMENT", "ANNIVERSARY", "MISCELLANEOUS", "BUSINESS"};
    static const char* const kRules[] = {"D1 #10",    "W1 MO WE FR #0", "MP1 1+ MO #12",
                                         "MD1 15 #0", "YM1 6 #5",       "W2 TU TH 20251231T000000"};
    std::string v = "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n";
    v += "SUMMARY;CHARSET=UTF-8:" + Sentence(r, 3 + r.Below(4)) + " " + std::to_string(index) + "\r\n";
    v += "LOCATION;CHARSET=UTF-8:Room " + std::to_string(r.Below(500)) + ", " + r.Pick(kCities) + "\r\n";
    // Drawn before the choice of form, so both branches leave the generator in the same state.
    const std::string description = Sentence(r, 15 + r.Below(30));
    if (r.Below(2))
        v += "DESCRIPTION;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:" + QuotedPrintable(description, 52) + "\r\n";
    else
        v += "DESCRIPTION:" + std::string("Agenda: ") + std::to_string(index) + " items to go through\r\n";
    v += std::string("DTSTART:") + start + "\r\nDTEND:" + end + "\r\n";
    v += std::string("CATEGORIES:") + r.Pick(kCategories) + "\r\n";
    v += std::string("AALARM:") + alarm + ";;0;\r\n";
    if (r.Below(3) == 0) v += std::string("RRULE:") + r.Pick(kRules) + "\r\n";
    v += "CLASS:PUBLIC\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    return v;
}

// The generator runs on from item to item, so a smaller count gives the first items of a larger
// one. The count must not be negative: as a size_t it would be huge and reserve would throw.
inline std::vector<std::string> Contacts(std::uint64_t seed, int count) {
    Random r(seed);
    std::vector<std::string> items;
    items.reserve(size_t(count));
    for (int i = 0; i < count; ++i) items.push_back(Contact(r, i));
    return items;
}

// Starts its own generator from the seed, so the events do not depend on how many contacts were
// made.
inline std::vector<std::string> Events(std::uint64_t seed, int count) {
    Random r(seed);
    std::vector<std::string> items;
    items.reserve(size_t(count));
    for (int i = 0; i < count; ++i) items.push_back(Event(r, i));
    return items;
}

}  // namespace benchcorpus
