// The vCard capability the profile-driven manager uses when the host hands
// it none of its own: a fixed table of the properties every such phone
// takes. Sizes are informative only (no m_bSizeSet), so GetFieldSize always
// answers with the writer's default.
#pragma once

#include "capability/ContentsCap.h"

// A new capability (content type empty) that the caller owns and usually
// hands to a parser object, which deletes it.
CContentsCap* CreateBuiltInVCardCapability();
