#include "vobject/VCardParser.h"

// Placeholder until the profile-driven contact writer lands: failure.
int CVCardParser::ContactToVCard12(CContactItem*, CString&) { return 1; }
