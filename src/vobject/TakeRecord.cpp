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

// Of several notes on one component, a take wins; otherwise the last says why.
void Merge(bool& noted, TAKE_OUTCOME& outcome, const char*& member, TAKE_OUTCOME next, const char* nextMember) {
    if (noted && IsTaken(outcome) && !IsTaken(next)) return;
    noted = true;
    outcome = next;
    member = nextMember;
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

// A member that a later line wrote again holds that line's value: the
// earlier line's take did not last. One pass from the last note back.
void CTakeRecord::Settle(const CParsedPropertyList&) {
    std::vector<WRITTEN>& written = m_written;
    written.clear();
    // Names of one table are one pointer; others are compared.
    const auto find = [&](const char* member) -> WRITTEN* {
        for (WRITTEN& w : written)
            if (w.pszMember == member) return &w;
        for (WRITTEN& w : written)
            if (w.pszMember[0] == member[0] && std::strcmp(w.pszMember, member) == 0) return &w;
        return nullptr;
    };
    for (std::size_t i = m_notes.size(); i-- > 0;) {
        NOTE& note = m_notes[i];
        if (!note.pszMember) continue;
        const bool writes = note.outcome == TAKE_TAKEN || note.outcome == TAKE_UNDECODABLE;
        if (!writes && !IsTaken(note.outcome)) continue;
        WRITTEN* later = find(note.pszMember);
        if (IsTaken(note.outcome) && later && (later->bOthers || later->nProperty != note.nProperty))
            note.outcome = TAKE_MEMBER_TAKEN;
        if (!writes) continue;
        if (!later)
            written.push_back({note.pszMember, note.nProperty, false});
        else if (later->nProperty != note.nProperty)
            later->bOthers = true;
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
        const CValueComponents& values = prop->m_arrValues;
        line.nFirstPart = std::uint32_t(m_parts.size());
        while (note < m_notes.size() && m_notes[note].nProperty < index) ++note;
        const std::size_t begin = note;
        while (note < m_notes.size() && m_notes[note].nProperty == index) ++note;
        // The whole value's notes, then each component's.
        bool wholeNoted = false;
        TAKE_OUTCOME whole = TAKE_NO_MEMBER;
        const char* wholeMember = nullptr;
        int highest = -1;
        for (std::size_t n = begin; n < note; ++n) {
            if (m_notes[n].nComponent < 0)
                Merge(wholeNoted, whole, wholeMember, m_notes[n].outcome, m_notes[n].pszMember);
            else
                highest = std::max(highest, int(m_notes[n].nComponent));
        }
        const auto push = [&](int first, int last, TAKE_OUTCOME outcome, const char* member) {
            if (!m_parts.empty() && m_parts.size() > line.nFirstPart) {
                TAKE_PART& back = m_parts.back();
                if (back.nLast == first - 1 && back.outcome == outcome && back.pszMember == member && !member) {
                    back.nLast = last;
                    return;
                }
            }
            m_parts.push_back({first, last, outcome, member});
        };
        if (highest < 0 || (wholeNoted && IsTaken(whole))) {
            // One outcome for the whole value, when it holds anything (a
            // value taken needs no look).
            bool any = wholeNoted && IsTaken(whole);
            if (!any) line.nComponents = values.GetSize();
            for (int i = 0; i < line.nComponents && !any; ++i) any = !Blank(values.Ref(i));
            // A value a zero byte emptied still held bytes.
            if (any || line.bCut) push(-1, -1, whole, wholeMember);
        } else {
            line.nComponents = values.GetSize();
            for (int i = 0; i < line.nComponents; ++i) {
                bool noted = false;
                TAKE_OUTCOME outcome = whole;
                const char* member = wholeMember;
                if (i <= highest)
                    for (std::size_t n = begin; n < note; ++n)
                        if (m_notes[n].nComponent == i)
                            Merge(noted, outcome, member, m_notes[n].outcome, m_notes[n].pszMember);
                // An empty component has nothing to lose.
                if (!IsTaken(outcome) && Blank(values.Ref(i))) continue;
                push(i, i, outcome, member);
            }
            // Nothing of it arrived, for one reason: the line as a whole.
            const std::size_t count = m_parts.size() - line.nFirstPart;
            bool same = count > 0;
            for (std::size_t p = line.nFirstPart; p < m_parts.size() && same; ++p)
                same = !IsTaken(m_parts[p].outcome) && m_parts[p].outcome == m_parts[line.nFirstPart].outcome;
            if (same && count > 1) {
                const TAKE_OUTCOME outcome = m_parts[line.nFirstPart].outcome;
                m_parts.resize(line.nFirstPart);
                m_parts.push_back({-1, -1, outcome, nullptr});
            }
        }
        line.nParts = std::uint32_t(m_parts.size() - line.nFirstPart);
        line.bLoss = false;
        for (std::uint32_t p = 0; p < line.nParts; ++p) line.bLoss = line.bLoss || !IsTaken(Parts(line)[p].outcome);
        if (line.bLoss) Describe(line, prop);
    }
    // Lines from offsets, counted in one pass for each list.
    const auto number = [this](std::span<TAKE_LINE> lines) {
        std::size_t at = 0, count = 1;
        for (TAKE_LINE& line : lines) {
            const std::size_t to = std::min(line.nOffset, m_text.size());
            if (to < at) {
                at = 0;
                count = 1;
            }
            count +=
                std::size_t(std::count(m_text.begin() + std::ptrdiff_t(at), m_text.begin() + std::ptrdiff_t(to), '\n'));
            at = to;
            line.nLine = count;
        }
    };
    number(std::span<TAKE_LINE>(m_properties.data(), m_nProperties));
    std::stable_sort(m_dropped.begin(), m_dropped.end(),
                     [](const TAKE_LINE& a, const TAKE_LINE& b) { return a.nOffset < b.nOffset; });
    number(m_dropped);
    for (TAKE_LINE& line : m_dropped) {
        Describe(line, nullptr);
        line.bLoss = true;
    }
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
