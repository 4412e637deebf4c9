#include "contact/reader/ContactReaderSupport_p.h"

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "records/RecordMembers.h"
#include "vobject/ParsedProperty.h"
#include "vobject/ValueDecoder.h"

namespace contact_reader {

ParamTexts::ParamTexts(const CParsedProperty& prop) : m_prop(prop), m_coding(ScanValueCoding(prop)) {}

bool ParamTexts::HasKey(std::string_view key, std::string_view before) const {
    const auto matches = [&](std::string_view text) {
        return SameShortText(text, key) && (before.empty() || !SameShortText(text, before));
    };
    for (int i = 1; i < m_prop.GetSize(); ++i)
        if (matches(m_prop.GetEntry(i)->m_strValue)) return true;
    return m_pDefault && matches(m_pDefault);
}

bool ParamTexts::HasAnyTextNoCase(std::span<const std::string_view> texts) const {
    // Each parameter text is taken once and held against all of them.
    const auto any = [&](std::string_view other) {
        for (const std::string_view text : texts)
            if (SameShortTextNoCase(other, text)) return true;
        return false;
    };
    for (int i = 1; i < m_prop.GetSize(); ++i)
        if (any(m_prop.GetEntry(i)->m_strValue)) return true;
    return m_pDefault && any(m_pDefault);
}

CStringArray ParamTexts::Array() const {
    CStringArray params;
    for (int i = 0; i < m_prop.GetSize(); ++i) params.Add(CString(m_prop.GetEntry(i)->m_strValue));
    if (m_pDefault) params.Add(CString(m_pDefault));
    return params;
}

bool ParamTexts::Decode(std::string_view k1, std::string_view k2, const CString& raw, CString& out) const {
    // Most tries of a rule table do not match; answering those here spares
    // the decoder's work.
    if (!k1.empty() && !HasKey(k1, {})) return false;
    if (!k2.empty() && !HasKey(k2, k1)) return false;
    // A key that is also an encoding or charset text hides that text from
    // the scan: the decoder then reads the texts with the keys. An empty
    // key names neither.
    if ((!k1.empty() && IsCodingText(k1)) || (!k2.empty() && IsCodingText(k2)))
        return MatchParamsAndDecode(Array(), CString(k1), CString(k2), raw, out) == 1;
    DecodeCodedValue(m_coding, raw, out);
    return true;
}

std::string_view BaseNameView(const CParsedProperty& prop) {
    if (prop.GetSize() == 0) return {};
    const std::string_view name = prop.GetEntry(0)->m_strValue;
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot + 1 >= name.size()) return name;
    return name.substr(dot + 1);
}

CString BaseName(const CParsedProperty& prop) { return CString(BaseNameView(prop)); }

const CString& Component(const CParsedProperty& prop, int n) { return prop.m_arrValues.Ref(n); }

bool HasParam(const ParamTexts& params, std::string_view key) { return params.HasKey(key, {}); }

bool TryDecode(const ParamTexts& params, std::string_view key1, std::string_view key2, const CString& raw,
               CString& out) {
    return params.Decode(key1, key2, raw, out);
}

namespace {

// Members of one kind: all that hold it (for the duplicate test) and, in
// order, those a later value may spill into.
struct SpillKind {
    Field members[4];
    Field spill[4];
};

using C = CContactItem;
const SpillKind kSpillKinds[] = {
    {{&C::m_strMobilePhone, &C::m_strBusinessMobile, &C::m_strHomeMobile},
     {&C::m_strHomeMobile, &C::m_strBusinessMobile}},
    {{&C::m_strHomePhone, &C::m_strBusinessPhone, &C::m_strPrimaryPhone}, {&C::m_strPrimaryPhone}},
    {{&C::m_strBusinessFax, &C::m_strOtherFax, &C::m_strHomeFax}, {&C::m_strOtherFax, &C::m_strHomeFax}},
    {{&C::m_strEmail1, &C::m_strEmail2, &C::m_strEmail3, &C::m_strEmail4},
     {&C::m_strEmail1, &C::m_strEmail2, &C::m_strEmail3, &C::m_strEmail4}},
    {{&C::m_strBusinessUrl, &C::m_strHomeUrl}, {&C::m_strBusinessUrl, &C::m_strHomeUrl}},
    {{&C::m_strPager}, {}},
};

const SpillKind* KindOf(Field target) {
    for (const SpillKind& kind : kSpillKinds)
        for (Field member : kind.members)
            if (member == target) return &kind;
    return nullptr;
}

const std::string_view kAdrTypes[] = {"HOME", "WORK"};
// The types of the profile-driven reader's default: those of vCard 2.1.
const std::string_view kTelTypes[] = {"PREF",  "WORK", "HOME",  "VOICE", "FAX",  "MSG",   "CELL",
                                      "PAGER", "BBS",  "MODEM", "CAR",   "ISDN", "VIDEO", "ETC"};

const SpillKind& NumberSpillKind(NumberKind kind) {
    return kSpillKinds[kind == NumberKind::Mobile ? 0 : kind == NumberKind::Voice ? 1 : 2];
}

// The value into the first free member of the kind's spill list, unless a
// member of the kind (or target itself) holds it already; placed tells where
// it is (no member when none was free).
bool SpillInto(CContactItem& item, Field target, const SpillKind* kind, const CString& value, Placement& placed) {
    placed = Placement{};
    if (item.*target == value) {
        placed = Placement{target, true};
        return true;
    }
    if (kind == nullptr || value.IsEmpty()) return false;
    for (Field held : kind->members) {
        if (held && item.*held == value) {
            placed = Placement{held, true};
            return true;
        }
    }
    for (Field free : kind->spill) {
        if (free && (item.*free).IsEmpty()) {
            item.*free = value;
            placed = Placement{free, false};
            return true;
        }
    }
    return false;
}

// The placement to fill: the caller's, or a scratch one.
struct PlacementOut {
    Placement scratch;
    Placement& placed;
    explicit PlacementOut(Placement* pPlaced) : placed(pPlaced ? *pPlaced : scratch) { placed = Placement{}; }
};

// A free target takes the value; a taken one sends it to kind's spill list.
bool StoreOrSpill(CContactItem& item, Field target, const SpillKind* kind, const CString& value, Placement* pPlaced) {
    PlacementOut out(pPlaced);
    CString& member = item.*target;
    if (member.IsEmpty()) {
        member = value;
        out.placed.member = target;
        return true;
    }
    return SpillInto(item, target, kind, value, out.placed);
}

}  // namespace

const char* MemberName(Field field) {
    // The text members' names by their place in the record, found once:
    // a reader names a member for every value it takes.
    static const CContactItem probe;
    const auto offset = [](Field f) {
        return std::size_t(reinterpret_cast<const char*>(&(probe.*f)) - reinterpret_cast<const char*>(&probe));
    };
    static const std::vector<const char*> kNames = [&] {
        std::vector<const char*> names(sizeof(CContactItem), nullptr);
        for (const RecordMember<CContactItem>& m : kContactMembers)
            if (const auto* text = std::get_if<CString CContactItem::*>(&m.member)) names[offset(*text)] = m.name;
        return names;
    }();
    return field ? kNames[offset(field)] : nullptr;
}

void NoteStored(CTakeRecord* pTake, const CParsedProperty& prop, int component, bool matched, const Placement& placed) {
    if (!pTake || !matched) return;
    if (!placed.member)
        pTake->Note(prop, component, TAKE_MEMBER_TAKEN);
    else
        pTake->Note(prop, component, placed.already ? TAKE_JOINED : TAKE_TAKEN, MemberName(placed.member));
}

bool StoreFirst(CContactItem& item, Field target, const CString& value, Placement* pPlaced) {
    return StoreOrSpill(item, target, KindOf(target), value, pPlaced);
}

bool Spill(CContactItem& item, Field target, const CString& value, Placement* pPlaced) {
    PlacementOut out(pPlaced);
    return SpillInto(item, target, KindOf(target), value, out.placed);
}

NumberKind NumberKindOf(const ParamTexts& params) {
    if (params.HasKey("CELL", {})) return NumberKind::Mobile;
    if (params.HasKey("FAX", {})) return NumberKind::Fax;
    return NumberKind::Voice;
}

bool StoreNumber(CContactItem& item, Field target, NumberKind kind, const CString& value, Placement* pPlaced) {
    return StoreOrSpill(item, target, &NumberSpillKind(kind), value, pPlaced);
}

bool TryStoreNumber(const ParamTexts& params, const TryRule& t, const CString& raw, CContactItem& item,
                    Placement* pPlaced) {
    CString& member = item.*t.field;
    if (member.IsEmpty()) {
        if (!TryDecode(params, t.key1, t.key2, raw, member)) return false;
        if (pPlaced) *pPlaced = Placement{t.field, false};
        return true;
    }
    CString value;
    if (!TryDecode(params, t.key1, t.key2, raw, value)) return false;
    StoreNumber(item, t.field, NumberKindOf(params), value, pPlaced);
    return true;
}

void AppendNote(CString& note, const CString& value) {
    if (note.IsEmpty()) {
        note = value;
        return;
    }
    if (value.IsEmpty() || note == value) return;
    note += "\r\n";
    note += value;
}

bool TryStore(const ParamTexts& params, std::string_view key1, std::string_view key2, const CString& raw,
              CContactItem& item, Field target, Placement* pPlaced) {
    // A free member takes the value as StoreFirst would: decoded in place.
    CString& member = item.*target;
    if (member.IsEmpty()) {
        if (!TryDecode(params, key1, key2, raw, member)) return false;
        if (pPlaced) *pPlaced = Placement{target, false};
        return true;
    }
    CString value;
    if (!TryDecode(params, key1, key2, raw, value)) return false;
    StoreFirst(item, target, value, pPlaced);
    return true;
}

const CString& WholeValueRef(const CParsedProperty& prop, CString& scratch) {
    if (prop.m_arrValues.GetSize() <= 1) return Component(prop, 0);
    scratch = WholeValue(prop);
    return scratch;
}

CString WholeValue(const CParsedProperty& prop) {
    const CValueComponents& values = prop.m_arrValues;
    if (values.GetSize() <= 1) return Component(prop, 0);
    CString raw;
    for (int i = 0; i < values.GetSize(); ++i) {
        if (i > 0) raw += ';';
        raw += values.GetAt(i);
    }
    return raw;
}

void AddDefaultTelType(ParamTexts& params, std::span<const std::string_view> knownTypes) {
    if (!params.HasAnyTextNoCase(knownTypes)) params.AddDefault("VOICE");
}

void AddDefaultAdrType(ParamTexts& params) {
    if (!params.HasAnyTextNoCase(kAdrTypes)) params.AddDefault("WORK");
}

namespace {

bool HasText(const CStringArray& params, std::string_view text) {
    const CString wanted(text);
    for (int i = 1; i < params.GetSize(); ++i)
        if (params.ElementAt(i).CompareNoCase(wanted) == 0) return true;
    return false;
}

}  // namespace

void AddDefaultTelType(CStringArray& params) {
    for (const std::string_view type : kTelTypes)
        if (HasText(params, type)) return;
    params.Add(CString("VOICE"));
}

void AddDefaultAdrType(CStringArray& params) {
    if (!HasText(params, "HOME") && !HasText(params, "WORK")) params.Add(CString("WORK"));
}

DateTimeValue ReadBirthday(const CString& raw) {
    CString text = raw;
    text.Remove('-');
    DateTimeValue birthday(0.0, DateTimeValue::invalid);
    // The first eight digits are year, month and day. With fewer
    // digits before the first other character it would take digits of the
    // day for the month ("2024-1-15" read as 2024-11-05), so such a text is
    // no date.
    for (int i = 0; i < 8; ++i)
        if (!std::isdigit(static_cast<unsigned char>(text.GetAt(i)))) return birthday;
    const auto digits = [&](int from, int count) {
        int n = 0;
        for (int i = from; i < from + count; ++i) n = n * 10 + (text.GetAt(i) - '0');
        return n;
    };
    const int year = digits(0, 4), month = digits(4, 2), day = digits(6, 2);
    // A day the month does not have stays invalid: the platform's conversion
    // would roll February 30 into March, a birthday the phone never held.
    birthday.SetDateTimeStrict(std::uint16_t(year), std::uint16_t(month), std::uint16_t(day), 0, 0, 0);
    return birthday;
}

}  // namespace contact_reader
