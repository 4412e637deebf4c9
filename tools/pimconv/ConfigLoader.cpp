// Model configuration loader (filled in by the foundation work).
#include "manager/ConfigA.h"
