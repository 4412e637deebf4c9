// Pieces the vCard contact readers share: the parameter-text array of a
// parsed property, its name without a group prefix, one decoding try into a
// record field, and the birthday date. The readers own no state between
// calls; everything here works on one property at a time.
#pragma once

#include "datetime/DateTimeValue.h"
#include "records/ItemRecords.h"
#include "platform/Collections.h"
#include "platform/CString.h"

class CParsedProperty;

namespace contact_reader {

using Field = CString CContactItem::*;

// One try of a reader's rule table: the two parameter texts a property must
// carry (an empty key always matches) and the record field it then fills.
struct Try {
    const char* key1;
    const char* key2;
    Field field;
};

// Element 0 the property name, then each parameter's value text in order
// (TYPE=HOME contributes HOME, a bare CELL contributes CELL).
CStringArray BuildParamTexts(const CParsedProperty& prop);
// The same texts into an array that is reused from property to property.
void FillParamTexts(const CParsedProperty& prop, CStringArray& params);

// The property name the readers compare, case-sensitively: the name after
// its group prefix, so "A.TEL" (a grouped line, "A.TEL;CELL:123") reads as
// TEL. A name that ends in '.' keeps its full text.
CString BaseName(const CParsedProperty& prop);

// Value component n, counting from 0; an empty text when it is missing.
CString Component(const CParsedProperty& prop, int n);

// One try: decodes raw into out when both keys are among the parameter texts
// (an empty key always matches). Returns true when out was written.
bool TryDecode(const CStringArray& params, const char* key1, const char* key2, const CString& raw, CString& out);
inline bool TryDecode(const CStringArray& params, const Try& t, const CString& raw, CContactItem& item) {
    return TryDecode(params, t.key1, t.key2, raw, item.*t.field);
}

// The birthday of a BDAY value as it stands: every '-' removed, year, month
// and day read with "%04d%02d%02d", the date at 00:00:00. Invalid when the
// text does not begin with those eight digits or names no day of the
// calendar (February 30 stays invalid rather than rolling into March).
DateTimeValue ReadBirthday(const CString& raw);

}  // namespace contact_reader
