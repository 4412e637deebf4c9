#include "vobject/VCardParser.h"

// Placeholders until the contact readers land: failure.
int CVCardParser::PostParseProcess(CContactItem*) { return 1; }
int CVCardParser::PostParseProcess_HSP(CContactItem*) { return 1; }
