/*
 * Keeps the mode in one file-local variable that both functions share.
 */
#include "vobject/DecodeMode.h"

namespace {
char g_cDecodeMode = '0';
}

char GetDecodeMode() { return g_cDecodeMode; }

void SetDecodeMode(char cMode) { g_cDecodeMode = cMode; }
