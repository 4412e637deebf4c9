// What a parse and its reader made of each line of one phone text: for
// every parsed property, and for each component of a structured one, the
// member that took it or why none did; and every line the parser dropped.
// A caller that wants to know hands one to the entry class's parse call;
// without one (a null pointer) the readers note nothing and pay nothing.
//
// The parser records where each property starts; the readers note what
// they take and what they refuse. A component no reader noted found no
// try that matched: no member. Finish then settles each property after the
// reader has run: a member a later line wrote again holds that line's value,
// so the earlier line's take became a replaced one (unless both lines hold
// the same value), and each property gets its line and, where not all of it
// arrived, its head and value as written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CParsedProperty;
class CParsedPropertyList;

enum TAKE_OUTCOME : std::uint8_t {
    TAKE_TAKEN,         // into its member, replacing what an earlier line put there
    TAKE_JOINED,        // added to its member after what earlier lines put there (notes)
    TAKE_NO_MEMBER,     // no try matched: no member for it on this family or model
    TAKE_MEMBER_TAKEN,  // its member and the spare ones were taken by earlier lines
    TAKE_REPLACED,      // its member was written again by a later line, whose value it holds
    TAKE_UNDECODABLE,   // an encoding, charset or date form that could not be read
    TAKE_RULE,          // a recurrence rule or alarm the record cannot hold
    TAKE_DROPPED,       // the parser dropped the line
};

// Whether the outcome means the value is in the record.
inline bool IsTaken(TAKE_OUTCOME outcome) { return outcome == TAKE_TAKEN || outcome == TAKE_JOINED; }

// What became of components nFirst to nLast of a property (-1 to -1: the
// whole value of a single-text property).
struct TAKE_PART {
    std::int32_t nFirst = -1;
    std::int32_t nLast = -1;
    TAKE_OUTCOME outcome = TAKE_NO_MEMBER;
    const char* pszMember = nullptr;  // the record member's JSON name, null when none
    // TAKE_REPLACED: the first line (from 1) of the property whose value
    // the member holds instead.
    std::size_t nReplacedBy = 0;
};

// One property of the parsed list, or one line the parser dropped.
struct TAKE_LINE {
    std::size_t nOffset = 0;       // of its first byte in the text parsed
    std::size_t nLine = 0;         // its first line in the text parsed, from 1 (after Finish)
    std::string strName;           // the property name as parsed (upper case); empty for a dropped line
    std::int32_t nComponents = 0;  // counted where Finish needed them (every loss)
    // After Finish: what became of each of its components that hold a
    // value, in component order; an empty value has none.
    std::uint32_t nFirstPart = 0;
    std::uint32_t nParts = 0;
    bool bLoss = false;                      // some part did not arrive
    bool bBinary = false;                    // a Base64 value: shown by its size
    bool bCut = false;                       // a decoded zero byte cut the value
    std::size_t nBytes = 0;                  // of the decoded value
    std::string strHead;                     // for a loss: name and parameters as written (a dropped line: its text)
    std::string strValue;                    // for a loss: the decoded value, components joined with ';'
    TAKE_OUTCOME dropReason = TAKE_DROPPED;  // a dropped line: why
};

class CTakeRecord {
public:
    // Parser side. Begin starts a parse of the text (it must stay valid
    // until Finish).
    void Begin(std::string_view text);
    // The property appended to the list next (list index = count so far)
    // starts at the offset.
    void Property(std::size_t nOffset);
    // The value of the property stored last was cut at a decoded zero
    // byte; it held nBytes.
    void ValueCut(std::size_t nBytes);
    // The parser cleared its list (a new item of the text begins there):
    // the properties recorded so far are dropped lines now.
    void ListCleared();
    // A line the parser did not keep: no ":" before its line end, an
    // undecodable Base64 value, a line after the item's end, a line of a
    // nested item.
    void Dropped(std::size_t nOffset, TAKE_OUTCOME reason = TAKE_DROPPED);

    // Reader side: component (or -1, the whole value) of the property went
    // to the member, or did not for the reason.
    void Note(const CParsedProperty& prop, int component, TAKE_OUTCOME outcome, const char* pszMember = nullptr);
    // Every component of the property the same way.
    void NoteAll(const CParsedProperty& prop, TAKE_OUTCOME outcome, const char* pszMember = nullptr) {
        Note(prop, -1, outcome, pszMember);
    }
    // Components from..to (inclusive) left out of every member.
    void NoteRange(const CParsedProperty& prop, int from, int to, TAKE_OUTCOME outcome);
    // The reader kept a later property, by, for the member in place of prop
    // (a rule or an alarm read after the walk) and never read prop itself.
    void Replaced(const CParsedProperty& prop, const CParsedProperty& by, const char* pszMember);

    // After the reader: settles every property of the list (see above).
    // The list must be the one the notes were taken on.
    void Finish(const CParsedPropertyList& list);

    // The properties in list order, then the dropped lines in text order.
    std::span<const TAKE_LINE> Properties() const { return {m_properties.data(), m_nProperties}; }
    const std::vector<TAKE_LINE>& DroppedLines() const { return m_dropped; }
    const TAKE_PART* Parts(const TAKE_LINE& line) const { return m_parts.data() + line.nFirstPart; }

private:
    struct NOTE {
        std::int32_t nProperty;
        std::int32_t nComponent;
        TAKE_OUTCOME outcome;
        const char* pszMember;
        std::int32_t nBy = -1;  // TAKE_REPLACED: the property that replaced it
    };

    void Settle(const CParsedPropertyList& list);
    // The steps of Finish for each line, then for them all.
    void AddParts(TAKE_LINE& line, const CParsedProperty& prop, std::size_t begin, std::size_t end);
    void JoinLostParts(TAKE_LINE& line);
    void NumberLines();
    void Describe(TAKE_LINE& line, const CParsedProperty* prop);

    std::string_view m_text;
    // The lines of earlier parses stay for reuse: only the first
    // m_nProperties are this parse's.
    std::vector<TAKE_LINE> m_properties;
    std::size_t m_nProperties = 0;
    std::vector<TAKE_LINE> m_dropped;
    std::vector<NOTE> m_notes;
    std::vector<TAKE_PART> m_parts;
    // Settle's lists, kept for reuse: for each member the notes that wrote
    // it, the latest first (m_nextWrite chains them by note index).
    struct WRITTEN {
        const char* pszMember;
        std::int32_t nLatest;
    };
    std::vector<WRITTEN> m_written;
    std::vector<std::int32_t> m_nextWrite;
    std::vector<const CParsedProperty*> m_byIndex;
};

// Null-safe notes for the readers: without a take record they cost one test.
inline void NoteTake(CTakeRecord* pTake, const CParsedProperty& prop, int component, TAKE_OUTCOME outcome,
                     const char* pszMember = nullptr) {
    if (pTake) pTake->Note(prop, component, outcome, pszMember);
}
