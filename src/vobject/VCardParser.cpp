/*
 * Binds the shared parser to BEGIN:VCARD and END:VCARD frames, matched in any case.
 */
#include "vobject/VCardParser.h"

CVCardParser::CVCardParser() : CVObjectParser("VCARD") {}

CVCardParser::~CVCardParser() = default;
