#include "vobject/VCalParser.h"

// Placeholder until the profile-driven calendar writer lands: failure.
int CVCalParser::CalItemToVCal12(CVCalItem*, CString&) { return 1; }
