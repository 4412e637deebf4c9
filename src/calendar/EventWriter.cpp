#include "vobject/VCalParser.h"

// Placeholder until the calendar writers land: failure, output untouched.
int CVCalParser::CalItemToVCal(CVCalItem*, CString&) { return 1; }
int CVCalParser::CalItemToVCal_HSP(CVCalItem*, CString&) { return 1; }
