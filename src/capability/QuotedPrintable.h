// The quoted-printable codec of property values. The encoders escape a set
// of bytes chosen by the phone: EncodeQP asks the current model, and
// EncodeQPByMode follows the decode-mode character of the profile-driven
// path. Both write one line: no soft breaks, no length limit. The decoder is
// shared by every reader. Each call returns a new text; nothing is kept.
#pragma once

#include <string>
#include <string_view>

#include "platform/CString.h"

// Escapes the text for the current model's family. A family outside the
// seven known ones (or no current model) writes nothing for any byte.
CString EncodeQP(const CString& strText);

// Escapes the text with the set the decode mode selects: 'A' and 'C' the
// extended set, any other character the basic set. No model is consulted.
CString EncodeQPByMode(const CString& strText, char cMode);

// EncodeQP and EncodeQPByMode appended to `out`, for the line builders.
void AppendQP(std::string& out, std::string_view text);
void AppendQPByMode(std::string& out, std::string_view text, char cMode);

// The bytes AppendQP writes as "=XX" for the current model, one flag per
// byte value; null when the model's family writes nothing at all.
const bool* CurrentModelQPEscapes();

// The value of a hexadecimal digit (0-9, A-F, a-f), -1 for any other byte:
// the one reading of the digits of an "=XX" escape, for this decoder, the
// tokenizer's own decoding while it reads, and the tool.
inline int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Undoes quoted-printable: "=" LF soft breaks are removed; "=" and two
// hexadecimal digits give one byte (an escaped LF becomes CR LF, an escaped
// CR is dropped); an "=" that does not start such an escape stays as it is.
CString DecodeQP(CString strText);
