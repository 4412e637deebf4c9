// Pieces the vCard contact readers share: the parameter-text array of a
// parsed property, its name without a group prefix, one decoding try into a
// record field, and the birthday date. The readers own no state between
// calls; everything here works on one property at a time.
#pragma once

#include <span>
#include <string_view>

#include "platform/CString.h"
#include "platform/Collections.h"
#include "platform/DateTimeValue.h"
#include "records/ItemRecords.h"
#include "vobject/TakeRecord.h"
#include "vobject/ValueDecoder.h"

class CParsedProperty;

namespace contact_reader {

using Field = CString CContactItem::*;

// One rule of a reader's tries: the two parameter texts a property must
// carry (an empty key always matches) and the record field it then fills.
struct TryRule {
    std::string_view key1;
    std::string_view key2;
    Field field;
};

// The parameter texts of one property as the tries read them: each
// parameter's value text in order (TYPE=HOME contributes HOME, a bare CELL
// contributes CELL), viewed in the property's entries, then the default
// type a reader may add. The encoding and charset they name are read once,
// for every value of the property.
class ParamTexts {
public:
    explicit ParamTexts(const CParsedProperty& prop);

    // Whether key is among the texts, skipping those equal to `before` when
    // it is not empty (the decoder takes such a text for the first key only).
    bool HasKey(std::string_view key, std::string_view before) const;
    // Whether any of texts is among them, compared without regard to case.
    bool HasAnyTextNoCase(std::span<const std::string_view> texts) const;
    // Adds a default type after the parameter texts (one at most).
    void AddDefault(const char* text) { m_pDefault = text; }

    // Decodes raw into out when both keys are among the texts.
    bool Decode(std::string_view key1, std::string_view key2, const CString& raw, CString& out) const;

private:
    // Element 0 the property name, then the texts: for keys the scan would
    // otherwise read as an encoding or charset.
    CStringArray Array() const;

    const CParsedProperty& m_prop;
    const char* m_pDefault = nullptr;
    VALUE_CODING m_coding;
};

// The property name the readers compare, case-sensitively: the name after
// its group prefix, so "A.TEL" (a grouped line, "A.TEL;CELL:123") reads as
// TEL. A name that ends in '.' keeps its full text.
CString BaseName(const CParsedProperty& prop);
// The same without a copy, valid while the property is.
std::string_view BaseNameView(const CParsedProperty& prop);

// Value component n, counting from 0; an empty text when it is missing.
// Valid until the next component of the property is asked for.
const CString& Component(const CParsedProperty& prop, int n);

// Whether key is among the parameter texts, as a try's key is matched.
bool HasParam(const ParamTexts& params, std::string_view key);

// One try: decodes raw into out when both keys are among the parameter texts
// (an empty key always matches). Returns true when out was written.
bool TryDecode(const ParamTexts& params, std::string_view key1, std::string_view key2, const CString& raw,
               CString& out);
inline bool TryDecode(const ParamTexts& params, const TryRule& t, const CString& raw, CContactItem& item) {
    return TryDecode(params, t.key1, t.key2, raw, item.*t.field);
}

// Where StoreFirst put a value: the member (null when it found none free),
// and whether that member held the same value already.
struct Placement {
    Field member = nullptr;
    bool already = false;
};

// The record JSON name of a member ("mobilePhone"), for the take record.
const char* MemberName(Field field);

// Notes in the take record (when there is one) what became of component
// (-1: the whole value) of a property offered to a try: nothing when no
// try matched, else the member it went to or that its member was taken.
void NoteStored(CTakeRecord* pTake, const CParsedProperty& prop, int component, bool matched, const Placement& placed);
// A value decoded straight into a member: taken there.
inline void NoteInto(CTakeRecord* pTake, const CParsedProperty& prop, int component, Field field) {
    if (pTake) pTake->Note(prop, component, TAKE_TAKEN, MemberName(field));
}

// Stores a value read for target without replacing one read before. A free
// target takes it. A taken one keeps its value, and the later value goes to
// the first free member of the spill list of target's kind (mobile numbers,
// voice numbers, faxes, e-mail addresses, web pages), or is dropped when the
// kind has none free or no list. A value equal to one already held by a
// member of the kind is not stored twice. Returns true when the value is in
// the record afterwards.
bool StoreFirst(CContactItem& item, Field target, const CString& value, Placement* pPlaced = nullptr);
// The spill alone: the value into the first free member of the spill list
// of target's kind, unless a member of the kind already holds it.
bool Spill(CContactItem& item, Field target, const CString& value, Placement* pPlaced = nullptr);

// The kind of a telephone number by its own parameters, whatever try took
// it: CELL a mobile, FAX a fax, anything else a voice number. A number whose
// member is taken spills into the free members of this kind.
enum class NumberKind { Mobile, Fax, Voice };
NumberKind NumberKindOf(const ParamTexts& params);
// StoreFirst for a number: a taken target sends it to the spill list of the
// number's kind (home mobile, then business mobile; other fax, then home
// fax; the primary phone).
bool StoreNumber(CContactItem& item, Field target, NumberKind kind, const CString& value, Placement* pPlaced = nullptr);
// One try of a telephone rule table as TryStore, placed by StoreNumber.
bool TryStoreNumber(const ParamTexts& params, const TryRule& t, const CString& raw, CContactItem& item,
                    Placement* pPlaced = nullptr);
// The same for a member of no kind: the first value read stays.
inline void KeepFirst(CString& member, const CString& value) {
    if (member.IsEmpty()) member = value;
}
// A later NOTE goes after the earlier one, on a line of its own.
void AppendNote(CString& note, const CString& value);

// One try as TryDecode, decoding into a scratch text that StoreFirst then
// places. Returns true when the keys matched, stored or not.
bool TryStore(const ParamTexts& params, std::string_view key1, std::string_view key2, const CString& raw,
              CContactItem& item, Field target, Placement* pPlaced = nullptr);
inline bool TryStore(const ParamTexts& params, const TryRule& t, const CString& raw, CContactItem& item,
                     Placement* pPlaced = nullptr) {
    return TryStore(params, t.key1, t.key2, raw, item, t.field, pPlaced);
}

// The whole value of a single-text property (NOTE, TITLE, FN, ...): the
// splitter cut it at every unescaped ';', but such a text has no
// components, so they are joined again.
CString WholeValue(const CParsedProperty& prop);
// The same without a copy where the value is its one component; otherwise
// joined into scratch.
const CString& WholeValueRef(const CParsedProperty& prop, CString& scratch);

// vCard 2.1 gives a TEL with no type the type VOICE and an ADR with neither
// HOME nor WORK the type WORK (part of its default INTL,POSTAL,PARCEL,WORK);
// these add the default to the parameter texts of such a line. A TEL whose
// types are all ones the reader's tries do not know (ISDN, CAR, MODEM,
// X-CUSTOM, ...) is such a line too: the known types are given.
void AddDefaultTelType(ParamTexts& params, std::span<const std::string_view> knownTypes);
void AddDefaultAdrType(ParamTexts& params);
// The same for the profile-driven reader's array of texts.
void AddDefaultTelType(CStringArray& params);
void AddDefaultAdrType(CStringArray& params);

// The birthday of a BDAY value as it stands: every '-' removed, year, month
// and day read from the first eight digits (four, two and two), the date at
// 00:00:00. Invalid when the text does not begin with those eight digits or
// names no day of the calendar (February 30 stays invalid rather than
// rolling into March).
DateTimeValue ReadBirthday(const CString& raw);
// Whether the record already holds a birthday read from an earlier line.
inline bool HasBirthday(const CContactItem& item) {
    return item.m_dtBirthday.IsValid() && item.m_dtBirthday.m_dt != kNoDateValue;
}

}  // namespace contact_reader
