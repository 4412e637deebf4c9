#include "vobject/VCardParser.h"

// Placeholder until the contact writers land: failure, output untouched.
int CVCardParser::ContactToVCard(CContactItem*, CString&) { return 1; }
int CVCardParser::ContactToVCard_HSP(CContactItem*, CString&) { return 1; }
