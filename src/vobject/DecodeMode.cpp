#include "vobject/DecodeMode.h"

namespace {
// The running parse is the calling thread's: each thread has its own.
thread_local char g_cDecodeMode = '0';
}  // namespace

char GetDecodeMode() { return g_cDecodeMode; }

void SetDecodeMode(char cMode) { g_cDecodeMode = cMode; }
