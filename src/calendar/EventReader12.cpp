#include "vobject/VCalParser.h"

// Placeholder until the profile-driven calendar reader lands: failure.
int CVCalParser::PostParseProcess12(CVCalItem*) { return 1; }
