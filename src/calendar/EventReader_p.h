// What the event readers share across their files: the walk over the
// parsed property list and the category word.
#pragma once

#include <strings.h>

#include <string_view>

#include "vobject/ParsedProperty.h"

class CConfigA;
class CVCalItem;
class CTakeRecord;

// How an entry walks the list: one set of options per entry.
struct WalkOptions {
    // The model groups decide whether a DESCRIPTION is the subject (the
    // model-driven entry; the HSP twin has no model groups).
    bool withModelGroups;
    // The category step already set the category text (MISCELLANEOUS).
    bool keepCategoryText;
    // Where the walk notes what it took, when the caller asked.
    CTakeRecord* pTake = nullptr;
};

// One pass over the list in text order, then the rule and the alarm.
void WalkList(const CParsedPropertyList& list, const CConfigA& model, CVCalItem& item, WalkOptions options);

// The first category word of the item, trimmed and upper-cased; false when
// the item has no CATEGORIES.
bool CategoryWord(const CParsedPropertyList& list, CString& word);

// Whether two names or words are the same text. Those that differ mostly
// differ in length or first letter, which are compared before the bytes.
inline bool SameText(std::string_view x, std::string_view y) {
    return x.size() == y.size() && (x.empty() || x[0] == y[0]) && x == y;
}
inline bool SameText(const CString& a, const CString& b) { return SameText(std::string_view(a.str()), b.str()); }
// The same without regard to ASCII case.
inline bool SameTextNoCase(std::string_view x, std::string_view y) {
    return x.size() == y.size() && strncasecmp(x.data(), y.data(), x.size()) == 0;
}
