#pragma once

#include "platform/CString.h"

// The first `limit` UTF-16 code units of a UTF-8 text, as UTF-8. A character
// outside the Basic Multilingual Plane whose second half would fall past the
// limit is dropped whole, so the result is always valid UTF-8. Invalid input
// sequences come out as U+FFFD. A limit of 0 or less gives an empty text.
CString Utf8Clamp(const CString& text, int limit);

// The byte length of Utf8Clamp's result when the text before the cut is
// valid UTF-8 (the result is then that many bytes of the text itself), or -1
// when it is not and the clamp must replace a sequence.
int Utf8ClampLength(const CString& text, int limit);

// The clamp, then a backslash before every byte of the result that is one of
// `escaped` (none when it is null or empty). The writers' escape sets are
// ClampAndEscape's (capability/ClampAndEscape.h); this form takes any set.
CString Utf8ClampAndEscape(const CString& text, int limit, const char* escaped);
