// Splitting a property value into its components at unescaped ';'. Each
// function appends the components of the value to arrComponents; an empty
// value gives one empty component, "a;;b" gives "a", "", "b".
#pragma once

#include "platform/CString.h"
#include "platform/Collections.h"

// A backslash escapes the next backslash or ';', "\n" and "\N" are a line
// break (CR LF), and a backslash is dropped before any other character
// ("a\;b" is one component "a;b", "a\b" gives "ab", "a\nb" gives "a" CR LF "b").
void SplitValue(const CString& strValue, CStringArray& arrComponents);

// The splitter of the model-driven parse: on families 0x50000 and 0x50001 a
// backslash stays as text unless a ';' follows it ("a\b" stays "a\b",
// "a\;b" gives "a;b"); every other family splits as SplitValue.
void SplitValueByModel(const CString& strValue, CStringArray& arrComponents);
