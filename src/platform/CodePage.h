// Code-page conversions under the Windows names the converters call, for the
// two code pages they use: 65001 (UTF-8) and 1252 (Windows Latin-1).
//
// Semantics kept from the host:
// - A byte length of -1 means "up to and including the terminating zero", and
//   the terminator is then counted in the result.
// - An output size of 0 asks for the needed size; a too-small output buffer
//   fails with 0.
// - Invalid UTF-8 (stray continuation bytes, overlong forms, surrogates,
//   truncated sequences) decodes to U+FFFD per bad sequence; a lone surrogate
//   half encodes to U+FFFD (EF BF BD).
// - Code page 1252 decodes 0x80-0x9F to the Windows characters (the euro sign
//   for 0x80); its five unassigned bytes map to the same code point. Encoding
//   a character 1252 lacks writes '?'.
// Any other code page fails with 0.
#pragma once

#include <cstdint>

using WCHAR = char16_t;
using UINT = unsigned int;
using DWORD = std::uint32_t;

constexpr UINT CP_UTF8 = 65001;
constexpr UINT CP_WINDOWS_1252 = 1252;

int MultiByteToWideChar(UINT codePage, DWORD flags, const char* src, int srcLen, WCHAR* dst, int dstLen);
int WideCharToMultiByte(UINT codePage, DWORD flags, const WCHAR* src, int srcLen, char* dst, int dstLen,
                        const char* defaultChar = nullptr, int* usedDefaultChar = nullptr);
