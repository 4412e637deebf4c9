// Decoding of a parsed property's value for a record field. A reader builds
// the parameter-text array of a property (element 0 the property name, then
// each parameter's value text: "CELL" for a bare CELL, "HOME" for TYPE=HOME)
// and hands one value component to one of these operations, which reads the
// ENCODING and CHARSET texts, undoes quoted-printable where the tokenizer
// has not, and turns the text of the charset named into UTF-8. A value that
// names no charset (or one nobody knows) and is no valid UTF-8 is read in
// the current phone's code page of undeclared text (CConfigA), by default
// as Windows-1252 byte by byte where it is invalid; the result is always
// valid UTF-8.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/CString.h"
#include "platform/Collections.h"

// Contact readers: delivers the decoded value into strOut and returns 1 when
// both keys are among the parameter texts (an empty key always matches);
// otherwise returns 0 and leaves strOut untouched. Whether quoted-printable
// is still to be decoded follows the current model's family.
int MatchParamsAndDecode(const CStringArray& arrParams, const CString& strKey1, const CString& strKey2,
                         const CString& strValue, CString& strOut);

// The same for the profile-driven reader: the decode mode of the running
// parse tells whether the tokenizer has decoded quoted-printable already.
int MatchParamsAndDecode12(const CStringArray& arrParams, const CString& strKey1, const CString& strKey2,
                           const CString& strValue, CString& strOut);

// Calendar readers: the same decoding without keys; always returns 1.
int DecodeCalendarValue(const CStringArray& arrParams, const CString& strValue, CString& strOut);
int DecodeCalendarValue12(const CStringArray& arrParams, const CString& strValue, CString& strOut);

class CParsedProperty;

// The encoding and charset a property's parameter texts name, read once for
// all its values (the last text of each kind counts, as above).
struct VALUE_CODING {
    int nEncoding = 0;           // 0 none, 1 quoted-printable, 2 Base64
    unsigned int nCodePage = 0;  // 0 when no charset is named
};
VALUE_CODING ScanValueCoding(const CParsedProperty& prop);
// Whether the text is one the scan reads as an encoding or a charset. A key
// equal to such a text is taken for the key instead, so a reader matching
// such a key scans with MatchParamsAndDecode.
bool IsCodingText(std::string_view text);
// Decodes as MatchParamsAndDecode and DecodeCalendarValue do once the keys
// matched, for the current model's family.
void DecodeCodedValue(const VALUE_CODING& coding, const CString& strValue, CString& strOut);

// A value whose charset can give a character a backslash as its second byte
// (Shift_JIS, Big5, GBK, GB18030: 0x94 0x5C is a Shift_JIS letter) is
// decoded whole before its escapes and components are read, or the splitter
// would take that byte for an escape: into strOut as UTF-8, quoted-printable
// undone as the readers would undo it (bModelDriven: the model-driven
// readers' way, else the profile-driven ones'). The property's charset text
// then reads UTF-8 and its encoding text no longer names quoted-printable
// where that is undone, so the readers take the text as it stands. False,
// with nothing changed, for any other charset.
bool DecodeBeforeSplit(CParsedProperty& prop, const char* pBytes, std::size_t nLength, bool bModelDriven,
                       CString& strOut);

// Reads the text as Windows code page 1252 and writes it as UTF-8 (the euro
// sign 0x80 becomes E2 82 AC). An empty text is returned as it is.
CString Latin1ToUtf8(CString strText);
