/*
 * Sets VCALENDAR as the frame word; BEGIN and END lines naming anything else store nothing.
 */
#include "vobject/VCalParser.h"

CVCalParser::CVCalParser() : CVObjectParser("VCALENDAR") {}

CVCalParser::~CVCalParser() = default;
