#include "vobject/VCardParser.h"

// Placeholder until the vCard parser and contact readers land: failure.
int CVCardParser::ParseToContact(CString, CContactItem*) { return 1; }
int CVCardParser::ParseToContact12(CString, CContactItem*) { return 1; }
