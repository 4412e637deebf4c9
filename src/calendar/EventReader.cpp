#include "vobject/VCalParser.h"

// Placeholders until the calendar readers land: failure.
int CVCalParser::PostParseProcess(CVCalItem*) { return 1; }
int CVCalParser::PostParseProcess_HSP(CVCalItem*) { return 1; }
