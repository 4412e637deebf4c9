#include "vobject/VCardParser.h"

// Placeholder until the profile-driven contact reader lands: failure.
int CVCardParser::PostParseProcess12(CContactItem*) { return 1; }
