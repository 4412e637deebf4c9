#include "vobject/VCardParser.h"

#include "capability/ContentsCap.h"

CVCardParser::CVCardParser() = default;

CVCardParser::~CVCardParser() { delete m_pCap; }

void CVCardParser::SetCapability(CContentsCap* pCap) {
    if (pCap == m_pCap) return;
    delete m_pCap;
    m_pCap = pCap;
}

// Placeholders until the tokenizer lands: a parse that fails.
int CVCardParser::ParseToContact(CString, CContactItem*) { return 1; }
int CVCardParser::ParseToContact12(CString, CContactItem*) { return 1; }
