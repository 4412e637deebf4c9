#include "vobject/TakeRecord.h"

#include <algorithm>
#include <cstring>

#include "vobject/ParsedProperty.h"
#include "vobject/ValueDecoder.h"

namespace {

// A value of only spaces carries nothing a member could lose.
bool Blank(const CString& text) {
    for (const char c : text.str())
        if (c != ' ' && c != '\t') return false;
    return true;
}

// What a component came to, from its notes.
struct Outcome {
    bool noted = false;
    TAKE_OUTCOME outcome = TAKE_NO_MEMBER;
    const char* member = nullptr;
    std::int32_t by = -1;
};

// Of several notes on one component, a take wins; otherwise the last says why.
void Merge(Outcome& o, TAKE_OUTCOME next, const char* nextMember, std::int32_t nextBy) {
    if (o.noted && IsTaken(o.outcome) && !IsTaken(next)) return;
    o = {true, next, nextMember, nextBy};
}

bool SameMember(const char* a, const char* b) {
    // Names of one table are one pointer; others are compared.
    return a == b || (a[0] == b[0] && std::strcmp(a, b) == 0);
}

// The component (or, for -1, the whole value) decoded.
CString DecodedValue(const CParsedProperty& prop, int component) {
    const CValueComponents& values = prop.m_arrValues;
    CString raw;
    if (component >= 0 && component < values.GetSize()) raw = values.Ref(component);
    for (int i = 0; component < 0 && i < values.GetSize(); ++i) {
        if (i) raw += ';';
        raw += values.Ref(i);
    }
    CString decoded;
    DecodeCodedValue(ScanValueCoding(prop), raw, decoded);
    return decoded;
}

// The "\n" of a text (the stretch between two properties: a line or a few).
std::size_t CountLineEnds(std::string_view text) {
    std::size_t n = 0;
    const char* const end = text.data() + text.size();
    for (const char* p = text.data(); p < end; ++p, ++n) {
        p = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
        if (!p) break;
    }
    return n;
}

}  // namespace

void CTakeRecord::Begin(std::string_view text) {
    m_text = text;
    m_nProperties = 0;
    m_dropped.clear();
    m_notes.clear();
    m_parts.clear();
}

void CTakeRecord::Property(std::size_t nOffset) {
    if (m_nProperties == m_properties.size()) m_properties.emplace_back();
    TAKE_LINE& line = m_properties[m_nProperties++];
    line.nOffset = nOffset;
    line.nLine = 0;
    line.nComponents = 0;
    line.nFirstPart = line.nParts = 0;
    line.bLoss = line.bBinary = line.bCut = false;
    line.nBytes = 0;
    line.strHead.clear();
    line.strValue.clear();
}

void CTakeRecord::ValueCut(std::size_t nBytes) {
    if (m_nProperties == 0) return;
    m_properties[m_nProperties - 1].bCut = true;
    m_properties[m_nProperties - 1].nBytes = nBytes;
}

void CTakeRecord::ListCleared() {
    for (std::size_t i = 0; i < m_nProperties; ++i) Dropped(m_properties[i].nOffset);
    m_nProperties = 0;
    m_notes.clear();
}

void CTakeRecord::Dropped(std::size_t nOffset, TAKE_OUTCOME reason) {
    m_dropped.emplace_back();
    m_dropped.back().nOffset = nOffset;
    m_dropped.back().dropReason = reason;
}

void CTakeRecord::Note(const CParsedProperty& prop, int component, TAKE_OUTCOME outcome, const char* pszMember) {
    m_notes.push_back({prop.Index(), component, outcome, pszMember});
}

void CTakeRecord::NoteRange(const CParsedProperty& prop, int from, int to, TAKE_OUTCOME outcome) {
    for (int i = from; i <= to; ++i) Note(prop, i, outcome);
}

void CTakeRecord::Replaced(const CParsedProperty& prop, const CParsedProperty& by, const char* pszMember) {
    m_notes.push_back({prop.Index(), -1, TAKE_REPLACED, pszMember, by.Index()});
}

// A member that a later line wrote again holds that line's value: the
// earlier line's take did not last. The last write names the line the
// member holds for every earlier take it undid, so the lines between point
// there too; a line of the same value lost nothing.
//
// One pass from the last note back: when a note is reached, every later
// one is settled, so its take is undone by the latest write of its member
// from another property that does not hold its very value; a write that
// was itself undone undoes nothing.
void CTakeRecord::Settle(const CParsedPropertyList& list) {
    m_written.clear();
    m_nextWrite.assign(m_notes.size(), -1);
    m_byIndex.clear();
    const auto at = [&](std::int32_t n) -> const CParsedProperty* {
        if (m_byIndex.empty())
            for (POSITION pos = list.GetHeadPosition(); pos;) m_byIndex.push_back(list.GetNext(pos));
        return std::size_t(n) < m_byIndex.size() ? m_byIndex[std::size_t(n)] : nullptr;
    };
    for (std::size_t k = m_notes.size(); k-- > 0;) {
        NOTE& note = m_notes[k];
        if (!note.pszMember) continue;
        WRITTEN* written = nullptr;
        for (WRITTEN& w : m_written)
            if (SameMember(w.pszMember, note.pszMember)) {
                written = &w;
                break;
            }
        if (written && IsTaken(note.outcome)) {
            for (std::int32_t i = written->nLatest; i >= 0; i = m_nextWrite[std::size_t(i)]) {
                const NOTE& later = m_notes[std::size_t(i)];
                if (later.nProperty == note.nProperty) continue;
                if (later.outcome == TAKE_TAKEN) {
                    const CParsedProperty* a = at(note.nProperty);
                    const CParsedProperty* b = at(later.nProperty);
                    if (a && b && DecodedValue(*a, note.nComponent) == DecodedValue(*b, later.nComponent)) continue;
                }
                note.outcome = TAKE_REPLACED;
                note.nBy = later.nProperty;
                break;
            }
        }
        if (note.outcome != TAKE_TAKEN && note.outcome != TAKE_UNDECODABLE && note.outcome != TAKE_RULE) continue;
        if (!written) {
            m_written.push_back({note.pszMember, -1});
            written = &m_written.back();
        }
        m_nextWrite[k] = written->nLatest;
        written->nLatest = std::int32_t(k);
    }
}

void CTakeRecord::Finish(const CParsedPropertyList& list) {
    Settle(list);
    // The notes of each property together, in the order they were taken.
    const auto byProperty = [](const NOTE& a, const NOTE& b) { return a.nProperty < b.nProperty; };
    if (!std::is_sorted(m_notes.begin(), m_notes.end(), byProperty))
        std::stable_sort(m_notes.begin(), m_notes.end(), byProperty);
    std::size_t note = 0;
    int index = 0;
    for (POSITION pos = list.GetHeadPosition(); pos; ++index) {
        const CParsedProperty* prop = list.GetNext(pos);
        if (std::size_t(index) >= m_nProperties) break;
        TAKE_LINE& line = m_properties[std::size_t(index)];
        line.strName.assign(prop->NameView());
        line.nFirstPart = std::uint32_t(m_parts.size());
        while (note < m_notes.size() && m_notes[note].nProperty < index) ++note;
        const std::size_t begin = note;
        while (note < m_notes.size() && m_notes[note].nProperty == index) ++note;
        AddParts(line, *prop, begin, note);
        line.nParts = std::uint32_t(m_parts.size() - line.nFirstPart);
        line.bLoss = false;
        for (std::uint32_t p = 0; p < line.nParts; ++p) line.bLoss = line.bLoss || !IsTaken(Parts(line)[p].outcome);
        if (line.bLoss) Describe(line, prop);
    }
    NumberLines();
    for (TAKE_LINE& line : m_dropped) {
        Describe(line, nullptr);
        line.bLoss = true;
    }
}

// The parts of one line from its notes (begin to end): one for the whole
// value, or one for each component that holds anything.
void CTakeRecord::AddParts(TAKE_LINE& line, const CParsedProperty& prop, std::size_t begin, std::size_t end) {
    const CValueComponents& values = prop.m_arrValues;
    // The whole value's notes, then each component's.
    Outcome whole;
    int highest = -1;
    for (std::size_t n = begin; n < end; ++n) {
        const NOTE& at = m_notes[n];
        if (at.nComponent < 0)
            Merge(whole, at.outcome, at.pszMember, at.nBy);
        else
            highest = std::max(highest, int(at.nComponent));
    }
    const auto push = [&](int first, int last, const Outcome& o) {
        if (!m_parts.empty() && m_parts.size() > line.nFirstPart) {
            TAKE_PART& back = m_parts.back();
            if (back.nLast == first - 1 && back.outcome == o.outcome && back.pszMember == o.member && !o.member) {
                back.nLast = last;
                return;
            }
        }
        // The replacing property's index for now; its line once numbered.
        m_parts.push_back({first, last, o.outcome, o.member, o.by < 0 ? 0 : std::size_t(o.by) + 1});
    };
    if (highest < 0 || (whole.noted && IsTaken(whole.outcome))) {
        // One outcome for the whole value, when it holds anything (a
        // value taken needs no look).
        bool any = whole.noted && IsTaken(whole.outcome);
        if (!any) line.nComponents = values.GetSize();
        for (int i = 0; i < line.nComponents && !any; ++i) any = !Blank(values.Ref(i));
        // A value a zero byte emptied still held bytes.
        if (any || line.bCut) push(-1, -1, whole);
    } else {
        line.nComponents = values.GetSize();
        for (int i = 0; i < line.nComponents; ++i) {
            Outcome o = whole;
            o.noted = false;
            if (i <= highest)
                for (std::size_t n = begin; n < end; ++n)
                    if (m_notes[n].nComponent == i) Merge(o, m_notes[n].outcome, m_notes[n].pszMember, m_notes[n].nBy);
            // An empty component has nothing to lose.
            if (!IsTaken(o.outcome) && Blank(values.Ref(i))) continue;
            push(i, i, o);
        }
        JoinLostParts(line);
    }
}

// Nothing of a line arrived, for one reason: its parts become one for
// the line as a whole.
void CTakeRecord::JoinLostParts(TAKE_LINE& line) {
    const std::size_t count = m_parts.size() - line.nFirstPart;
    bool same = count > 0, oneMember = true;
    for (std::size_t p = line.nFirstPart; p < m_parts.size() && same; ++p) {
        const TAKE_PART& head = m_parts[line.nFirstPart];
        same = !IsTaken(m_parts[p].outcome) && m_parts[p].outcome == head.outcome &&
               m_parts[p].nReplacedBy == head.nReplacedBy;
        oneMember = oneMember && m_parts[p].pszMember == head.pszMember;
    }
    if (same && count > 1) {
        TAKE_PART all = m_parts[line.nFirstPart];
        all.nFirst = all.nLast = -1;
        if (!oneMember) all.pszMember = nullptr;
        m_parts.resize(line.nFirstPart);
        m_parts.push_back(all);
    }
}

// Each line's number from its offset (the dropped lines put in text order
// first), and for a replaced part the line that replaced it.
void CTakeRecord::NumberLines() {
    // Lines from offsets, counted in one pass for each list.
    const auto number = [this](std::span<TAKE_LINE> lines) {
        std::size_t at = 0, count = 1;
        for (TAKE_LINE& line : lines) {
            const std::size_t to = std::min(line.nOffset, m_text.size());
            if (to < at) {
                at = 0;
                count = 1;
            }
            count += CountLineEnds(m_text.substr(at, to - at));
            at = to;
            line.nLine = count;
        }
    };
    number(std::span<TAKE_LINE>(m_properties.data(), m_nProperties));
    for (TAKE_PART& part : m_parts)
        if (part.nReplacedBy > 0)
            part.nReplacedBy = part.nReplacedBy <= m_nProperties ? m_properties[part.nReplacedBy - 1].nLine : 0;
    std::stable_sort(m_dropped.begin(), m_dropped.end(),
                     [](const TAKE_LINE& a, const TAKE_LINE& b) { return a.nOffset < b.nOffset; });
    number(m_dropped);
}

void CTakeRecord::Describe(TAKE_LINE& line, const CParsedProperty* prop) {
    // The head as written: up to the ":" (a line without one: all of it).
    const std::size_t from = std::min(line.nOffset, m_text.size());
    std::size_t end = from;
    while (end < m_text.size() && m_text[end] != '\n' && m_text[end] != ':') ++end;
    const auto trimmed = [](std::string text) {
        while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.pop_back();
        return text;
    };
    line.strHead = trimmed(std::string(m_text.substr(from, end - from)));
    if (!prop) {
        // A dropped line shows the rest of its first line as its value.
        if (end < m_text.size() && m_text[end] == ':') {
            const std::size_t lineEnd = std::min(m_text.find('\n', end), m_text.size());
            line.strValue = trimmed(std::string(m_text.substr(end + 1, lineEnd - end - 1)));
        }
        return;
    }
    line.nComponents = prop->m_arrValues.GetSize();
    const VALUE_CODING coding = ScanValueCoding(*prop);
    CString raw;
    for (int i = 0; i < line.nComponents; ++i) {
        if (i) raw += ';';
        raw += prop->m_arrValues.Ref(i);
    }
    line.bBinary = coding.nEncoding == 2;
    if (line.bBinary) {
        if (!line.bCut) line.nBytes = std::size_t(raw.GetLength());
        line.strValue.clear();
        return;
    }
    CString decoded;
    DecodeCodedValue(coding, raw, decoded);
    if (!line.bCut) line.nBytes = std::size_t(decoded.GetLength());
    line.strValue = decoded.str();
}
