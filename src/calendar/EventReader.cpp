#include "vobject/VCalParser.h"

// Placeholder until the vCalendar parser and calendar readers land: failure.
int CVCalParser::ParseToCalendar(CString, CVCalItem*) { return 1; }
int CVCalParser::ParseToCalendar12(CString, CVCalItem*) { return 1; }
