#include "vobject/VCalParser.h"

#include "capability/ContentsCap.h"

CVCalParser::CVCalParser() = default;

CVCalParser::~CVCalParser() { delete m_pCap; }

void CVCalParser::SetCapability(CContentsCap* pCap) {
    if (pCap == m_pCap) return;
    delete m_pCap;
    m_pCap = pCap;
}

// Placeholders until the tokenizer lands: a parse that fails.
int CVCalParser::ParseToCalendar(CString, CVCalItem*) { return 1; }
int CVCalParser::ParseToCalendar12(CString, CVCalItem*) { return 1; }
