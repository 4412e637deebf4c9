// The read-loss report is exact: over every item of the shared corpus (as
// stored and with CR LF line ends) and the generated corpora, on every
// family, every line the reader says it took is in the member it names,
// every row names a value no member holds, and every line of the item is
// accounted for at its own line number. The other side of each comparison
// is a small reading of the text of its own (unfolding, quoted-printable,
// charsets, components), not the library's tokenizer or decoders.
#include <gtest/gtest.h>

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../../bench/CorpusGenerator.h"
#include "manager/SMLParseManager.h"
#include "pimconv/ItemSplitter.h"
#include "pimconv/ReadLossReport.h"
#include "pimconv/RecordJson.h"
#include "records/ItemRecords.h"
#include "support/Files.h"
#include "support/PhoneScope.h"
#include "support/ProfileFixture.h"
#include "vobject/TakeRecord.h"

namespace {

using testsupport::Phone;
using testsupport::PhoneScope;

// One logical line as a plain reading of the text sees it.
struct Line {
    std::size_t number = 0;  // its first line in the item, from 1
    std::string name;        // upper case, without a group prefix
    std::vector<std::string> params;
    std::string value;  // raw, after the colon, continuation lines joined
};

std::string Upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool HasParam(const Line& l, const char* text) {
    for (const std::string& p : l.params) {
        const std::string u = Upper(p);
        if (u == text || u == std::string("ENCODING=") + text || u == std::string("TYPE=") + text) return true;
    }
    return false;
}

std::string Charset(const Line& l) {
    for (const std::string& p : l.params)
        if (Upper(p).rfind("CHARSET=", 0) == 0) return p.substr(8);
    return "";
}

// The lines of an item: a line starting with a space or tab continues the
// one before; a quoted-printable line ending in "=" continues on the next;
// a Base64 value runs to its blank line or the next line with a colon.
std::vector<Line> ReadLines(std::string_view item) {
    std::vector<std::string> physical;
    for (std::size_t pos = 0; pos < item.size();) {
        std::size_t end = item.find('\n', pos);
        if (end == std::string_view::npos) end = item.size();
        std::string line(item.substr(pos, end - pos));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        physical.push_back(line);
        pos = end + 1;
    }
    std::vector<Line> lines;
    for (std::size_t i = 0; i < physical.size(); ++i) {
        std::string text = physical[i];
        if (i == 0 && text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
        if (text.find_first_not_of(" \t") == std::string::npos) continue;
        const std::size_t colon = text.find(':');
        Line l;
        l.number = i + 1;
        std::string head = text.substr(0, colon == std::string::npos ? text.size() : colon);
        std::size_t start = 0;
        for (std::size_t semi; (semi = head.find(';', start)) != std::string::npos; start = semi + 1) {
            const std::string part = head.substr(start, semi - start);
            if (start == 0)
                l.name = part;
            else if (!part.empty())
                l.params.push_back(part);
        }
        if (start == 0)
            l.name = head;
        else if (start < head.size())
            l.params.push_back(head.substr(start));
        l.name.erase(std::remove(l.name.begin(), l.name.end(), ' '), l.name.end());
        l.name = Upper(l.name);
        if (const std::size_t dot = l.name.rfind('.'); dot != std::string::npos && dot + 1 < l.name.size())
            l.name.erase(0, dot + 1);
        l.value = colon == std::string::npos ? "" : text.substr(colon + 1);
        const bool qp = HasParam(l, "QUOTED-PRINTABLE");
        const bool b64 = HasParam(l, "BASE64") || HasParam(l, "B");
        while (i + 1 < physical.size()) {
            const std::string& next = physical[i + 1];
            if (qp && !l.value.empty() && l.value.back() == '=') {
                l.value.pop_back();
                l.value += next;
            } else if (!next.empty() && (next[0] == ' ' || next[0] == '\t')) {
                l.value += b64 || qp ? next.substr(1) : " " + next.substr(next.find_first_not_of(" \t"));
            } else if (b64 && !next.empty() && next.find(':') == std::string::npos) {
                l.value += next;
            } else {
                break;
            }
            ++i;
        }
        if (colon != std::string::npos) l.value.erase(0, l.value.find_first_not_of(' '));
        lines.push_back(std::move(l));
    }
    return lines;
}

std::string FromCharset(const std::string& charset, const std::string& text, bool& ok) {
    ok = true;
    iconv_t cd = iconv_open("UTF-8", charset.c_str());
    if (cd == iconv_t(-1)) {
        ok = false;
        return text;
    }
    std::string out(text.size() * 4 + 8, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size(), outLeft = out.size();
    char* to = out.data();
    ok = iconv(cd, &in, &inLeft, &to, &outLeft) != std::size_t(-1);
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

// A component as the record would hold it: quoted-printable undone, the
// charset turned into UTF-8, line breaks without CR, trimmed. false when
// this reading cannot tell (a charset it does not know).
bool Decoded(const Line& l, std::string raw, std::string& out) {
    if (HasParam(l, "QUOTED-PRINTABLE")) {
        std::string d;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '=' && i + 2 < raw.size() + 0 && std::isxdigit(static_cast<unsigned char>(raw[i + 1])) &&
                std::isxdigit(static_cast<unsigned char>(raw[i + 2]))) {
                d += char(std::stoi(raw.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                d += raw[i];
            }
        }
        raw = d;
    }
    const std::string charset = Charset(l);
    bool ok = true;
    if (!charset.empty() && Upper(charset) != "UTF-8") raw = FromCharset(charset, raw, ok);
    if (!ok) return false;
    raw.erase(std::remove(raw.begin(), raw.end(), '\r'), raw.end());
    const std::size_t b = raw.find_first_not_of(" \t\n");
    out = b == std::string::npos ? "" : raw.substr(b, raw.find_last_not_of(" \t\n") - b + 1);
    return true;
}

std::vector<std::string> Components(const std::string& value) {
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == ';') {
            parts.back() += ';';
            ++i;
        } else if (value[i] == ';') {
            parts.emplace_back();
        } else {
            parts.back() += value[i];
        }
    }
    return parts;
}

std::string Member(const nlohmann::ordered_json& record, const char* name) {
    const auto it = record.find(name);
    if (it == record.end() || !it->is_string()) return "";
    std::string text = it->get<std::string>();
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

bool IsDateMember(std::string_view name) {
    for (const char* date : {"start", "end", "due", "completed", "reminder", "birthday", "patternEnd"})
        if (name == date) return true;
    return false;
}

struct Counts {
    int items = 0, taken = 0, rows = 0, replaced = 0;
};

// Squeezed for comparing: folded plain text may keep the space of its fold,
// and a family may keep or drop the backslash of an escape.
std::string Squeezed(std::string s) {
    for (const char* escape : {"\\n", "\\N"})
        for (std::size_t at; (at = s.find(escape)) != std::string::npos;) s.replace(at, 2, "\n");
    s.erase(std::remove_if(s.begin(), s.end(), [](char ch) { return ch == ' ' || ch == '\\' || ch == '\n'; }), s.end());
    return s;
}

// A replaced line names a later line that wrote the same member, and the
// member does not hold the replaced value (the replacing line's is there:
// its own take says so).
void CheckReplaced(const CTakeRecord& take, const TAKE_LINE& t, const TAKE_PART& part, const std::string& value,
                   const nlohmann::ordered_json& json) {
    ASSERT_NE(part.pszMember, nullptr) << "line " << t.nLine << ": replaced, but in place of no member";
    EXPECT_GT(part.nReplacedBy, t.nLine) << "line " << t.nLine << " " << t.strName;
    bool wrote = false;
    for (const TAKE_LINE& later : take.Properties()) {
        if (later.nLine != part.nReplacedBy) continue;
        for (std::uint32_t n = 0; n < later.nParts; ++n) {
            const TAKE_PART& q = take.Parts(later)[n];
            wrote = wrote || (q.pszMember && std::string(q.pszMember) == part.pszMember &&
                              (IsTaken(q.outcome) || q.outcome == TAKE_UNDECODABLE || q.outcome == TAKE_RULE));
        }
        // A blank line has no parts: it emptied the member.
        wrote = wrote || later.nParts == 0;
    }
    EXPECT_TRUE(wrote) << "line " << t.nLine << " " << t.strName << " replaced by line " << part.nReplacedBy
                       << ", which wrote no " << part.pszMember;
    if (json.contains(part.pszMember) && json[part.pszMember].is_string() && !IsDateMember(part.pszMember)) {
        EXPECT_NE(Squeezed(Member(json, part.pszMember)), Squeezed(value))
            << "line " << t.nLine << " " << t.strName << " is replaced, but \"" << value << "\" is in "
            << part.pszMember;
    }
}

template <class R, class Manager>
void CheckItem(Manager& manager, std::string_view item, SYNC_ITEM_TYPE type, Counts& counts) {
    const CString text(item.data(), int(item.size()));
    CTakeRecord take;
    void* raw = nullptr;
    if (manager.ParseDataToOutlook(type, text, &raw, &take) != 1) return;
    std::unique_ptr<R> record(static_cast<R*>(raw));
    const nlohmann::ordered_json json = pimconv::RecordToJson(*record);
    ++counts.items;
    const std::vector<Line> lines = ReadLines(item);
    std::map<std::size_t, const Line*> byNumber;
    for (const Line& l : lines) byNumber[l.number] = &l;
    // Every line is a property, a dropped line, or a frame line.
    std::set<std::size_t> accounted;
    for (const TAKE_LINE& t : take.Properties()) accounted.insert(t.nLine);
    for (const TAKE_LINE& t : take.DroppedLines()) accounted.insert(t.nLine);
    for (const Line& l : lines) {
        if (l.name == "BEGIN" || l.name == "END") continue;
        EXPECT_TRUE(accounted.count(l.number)) << "line " << l.number << " " << l.name << " is in no row";
    }
    // Values some line put into a member: a row's value may stand there too.
    std::set<std::string> takenValues;
    std::vector<std::pair<std::string, const Line*>> notTaken;
    for (const TAKE_LINE& t : take.Properties()) {
        const auto found = byNumber.find(t.nLine);
        ASSERT_NE(found, byNumber.end()) << "no line " << t.nLine << " (" << t.strName << ")";
        const Line& l = *found->second;
        EXPECT_EQ(t.strName.substr(t.strName.rfind('.') == std::string::npos ? 0 : t.strName.rfind('.') + 1), l.name)
            << "line " << t.nLine;
        if (HasParam(l, "BASE64") || HasParam(l, "B")) continue;
        const std::vector<std::string> parts = Components(l.value);
        const TAKE_PART* p = take.Parts(t);
        for (std::uint32_t n = 0; n < t.nParts; ++n) {
            for (int c = p[n].nFirst; c <= p[n].nLast; ++c) {
                std::string value;
                if (c >= int(parts.size())) continue;
                if (!Decoded(l, c < 0 ? l.value : parts[std::size_t(c)], value) || value.empty()) continue;
                if (IsTaken(p[n].outcome) && p[n].pszMember && json.contains(p[n].pszMember) &&
                    json[p[n].pszMember].is_string()) {
                    ++counts.taken;
                    takenValues.insert(value);
                    const std::string member = Member(json, p[n].pszMember);
                    if (IsDateMember(p[n].pszMember)) {
                        EXPECT_NE(member, "invalid") << "line " << t.nLine << " " << l.name;
                        continue;
                    }
                    const std::string squeezed = Squeezed(value), held = Squeezed(member);
                    EXPECT_NE(held.find(squeezed), std::string::npos)
                        << "line " << t.nLine << " " << l.name << " component " << c << " \"" << value
                        << "\" is not in " << p[n].pszMember << " \"" << member << "\"";
                } else if (!IsTaken(p[n].outcome)) {
                    notTaken.emplace_back(value, &l);
                }
                if (p[n].outcome == TAKE_REPLACED) {
                    ++counts.replaced;
                    CheckReplaced(take, t, p[n], value, json);
                }
            }
        }
    }
    for (const auto& [value, l] : notTaken) {
        if (takenValues.count(value)) continue;
        ++counts.rows;
        for (auto it = json.begin(); it != json.end(); ++it) {
            if (!it->is_string() || it.key().rfind("store", 0) == 0) continue;
            EXPECT_NE(Member(json, it.key().c_str()), value)
                << "line " << l->number << " " << l->name << " is a row, but \"" << value << "\" is in " << it.key();
        }
    }
}

const PHONE_MODEL_ kFamilies[] = {PHONE_FAMILY_0, PHONE_FAMILY_1, PHONE_FAMILY_2, PHONE_FAMILY_3,
                                  PHONE_FAMILY_4, PHONE_FAMILY_5, PHONE_MODEL_HSP};

template <class R, class Manager>
void CheckTexts(Manager& manager, const std::vector<std::string>& texts, const char* frame, SYNC_ITEM_TYPE type,
                Counts& counts, const std::string& who) {
    for (const std::string& text : texts) {
        for (std::string_view item : pimconv::SplitItems(text, frame)) {
            if (item.find('\0') != std::string_view::npos) continue;
            SCOPED_TRACE(who + ": " + std::string(item.substr(0, 80)));
            CheckItem<R>(manager, item, type, counts);
            if (::testing::Test::HasFailure()) return;
        }
    }
}

// On every family, and on the profile path in each of its decode modes.
template <class R>
void CheckItems(const std::vector<std::string>& texts, const char* frame, SYNC_ITEM_TYPE type, Counts& counts) {
    for (PHONE_MODEL_ family : kFamilies) {
        PhoneScope model(Phone(family, {}, {}, 0, "Corpus-1"));
        CSMLParseManager manager;
        CheckTexts<R>(manager, texts, frame, type, counts, "family " + std::to_string(family));
        if (::testing::Test::HasFailure()) return;
    }
    PhoneScope model(Phone(PHONE_FAMILY_3, {}, {}, 0, "Corpus-1"));
    for (char mode : {'0', 'A', 'C', 'M', 'P'}) {
        auto profile = profiletest::LoadExample("example-p.json");
        profile->m_cDecodeMode = mode;
        CSMLParseManager12 manager;
        profiletest::SetUp(manager, profile.get());
        CheckTexts<R>(manager, texts, frame, type, counts, std::string("profile mode ") + mode);
        if (::testing::Test::HasFailure()) return;
    }
}

std::vector<std::string> CorpusTexts(const char* folder, const char* extension) {
    std::vector<std::string> texts;
    for (const auto& file : testsupport::CorpusFiles({folder}, {extension})) {
        const std::string stored = testsupport::ReadFile(file);
        texts.push_back(stored);
        texts.push_back(testsupport::WithCrLf(stored));
    }
    return texts;
}

TEST(ReadLossExactness, CorpusCards) {
    const auto texts = CorpusTexts("vcard21", ".vcf");
    if (texts.empty()) GTEST_SKIP() << "no corpus at " << testsupport::CorpusDir();
    Counts counts;
    CheckItems<CContactItem>(texts, "VCARD", SYNC_ITEM_CONTACT, counts);
    EXPECT_GT(counts.taken, 0);
    EXPECT_GT(counts.rows, 0);
}

TEST(ReadLossExactness, CorpusEvents) {
    const auto texts = CorpusTexts("vcal10", ".vcs");
    if (texts.empty()) GTEST_SKIP() << "no corpus at " << testsupport::CorpusDir();
    Counts counts;
    CheckItems<CCalendarItem>(texts, "VCALENDAR", SYNC_ITEM_CALENDAR, counts);
    CheckItems<CTaskItem>(texts, "VCALENDAR", SYNC_ITEM_TASK, counts);
    EXPECT_GT(counts.taken, 0);
}

// Our own fixtures: among them lines that a later line replaces, and cards
// whose later lines find their member taken.
TEST(ReadLossExactness, Fixtures) {
    Counts counts;
    const auto fixtures = [](std::initializer_list<const char*> names) {
        std::vector<std::string> texts;
        for (const char* name : names)
            texts.push_back(
                testsupport::ReadFile(testsupport::SourcePath(std::string("tests/fixtures/readloss/") + name)));
        return texts;
    };
    const auto cards = fixtures({"losses.vcf", "why.vcf", "whole.vcf", "first.vcf"});
    const auto calendars = fixtures({"event.vcs", "backup.vcs", "replaced.vcs"});
    CheckItems<CContactItem>(cards, "VCARD", SYNC_ITEM_CONTACT, counts);
    CheckItems<CCalendarItem>(calendars, "VCALENDAR", SYNC_ITEM_CALENDAR, counts);
    CheckItems<CTaskItem>(calendars, "VCALENDAR", SYNC_ITEM_TASK, counts);
    EXPECT_GT(counts.rows, 0);
    EXPECT_GT(counts.replaced, 0);
}

TEST(ReadLossExactness, GeneratedCorpora) {
    Counts counts;
    std::string cards;
    for (const std::string& c : benchcorpus::Contacts(7, 200)) cards += c;
    std::string events;
    for (const std::string& e : benchcorpus::Events(7, 100)) events += e;
    CheckItems<CContactItem>({cards}, "VCARD", SYNC_ITEM_CONTACT, counts);
    CheckItems<CCalendarItem>({events}, "VCALENDAR", SYNC_ITEM_CALENDAR, counts);
    EXPECT_GT(counts.taken, 1000);
}

}  // namespace
