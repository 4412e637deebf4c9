// The character-driven tokenizer of vCard 2.1 / vCalendar 1.0 text. It
// unfolds lines, separates the property name, the parameters and the value,
// hands names and parameters over in upper case (ASCII letters), recognises
// the ENCODING parameter and, depending on the decode mode and the
// phone family, decodes quoted-printable while it reads; Base64 is always
// decoded. It keeps only the current property and reports it through two
// callbacks: the property handler when the name and parameter part ends, the
// value handler with the whole value (if not empty) and then once more with
// (null, 0) at the end of every value. A Base64 value with a byte outside
// the alphabet gets no value call at all: the property is dropped.
//
// A plain structure with free functions; the parser objects drive it for one
// parse. Results: 1 for done, 0 for a tokenizer error (the rest of the text
// is not read): a buffer that cannot grow. A line the tokenizer cannot read
// (no ":" before its line end) is dropped on its own.
#pragma once

#include <cstddef>
#include <cstdint>

// One parameter as the property handler sees it: "pname=pvalue" gives both,
// a bare parameter (CELL) gives its text as the name and a null value, each
// with its length in bytes. The table ends with an entry whose names are
// null; its nName is the length of the property name and its nValue that of
// the whole name and parameter part the texts lie in (from the property
// name on), so a handler can take the part in one copy.
struct VOBJ_PARAM {
    const char* pszName;
    const char* pszValue;
    std::int32_t nName = 0;
    std::int32_t nValue = 0;
};

using VOBJ_PROPERTY_HANDLER = void (*)(void* pUserData, const char* pszName, const VOBJ_PARAM* pParams);
using VOBJ_VALUE_HANDLER = void (*)(void* pUserData, const char* pBytes, int nLength);
// A line the tokenizer did not make a property of (no ":" before its line
// end, or a Base64 value with a byte outside the alphabet), by the offset in
// the text fed where it starts.
using VOBJ_DROP_HANDLER = void (*)(void* pUserData, std::size_t nOffset);

enum VOBJ_STATE : std::int32_t {
    VOBJ_STATE_NAME = 0,
    VOBJ_STATE_BEFORE_PARAM = 1,
    VOBJ_STATE_PARAM_NAME = 2,
    VOBJ_STATE_BEFORE_PARAM_VALUE = 3,
    VOBJ_STATE_PARAM_VALUE = 4,
    VOBJ_STATE_VALUE = 5
};

enum VOBJ_ENCODING : std::int32_t {
    VOBJ_ENCODING_NONE = 0,
    VOBJ_ENCODING_QP = 1,
    VOBJ_ENCODING_BASE64 = 2,
    VOBJ_ENCODING_8BIT = 3
};

struct VOBJ_TOKENIZER {
    std::int32_t nLineStart;  // at the beginning of a text line (1 after creation)
    std::int32_t nFolding;    // the current text line began with a space
    char* pBuffer;            // name, parameters, then the value of the current property
    std::int32_t nCapacity;
    std::int32_t nLength;
    std::int32_t nState;       // VOBJ_STATE
    std::int32_t nSkipSpaces;  // leading spaces of a value are dropped
    // Parameters while reading: (name, value) offsets into the buffer, a
    // value offset of 0 meaning a bare parameter.
    std::int32_t* pParamOffsets;
    std::int32_t nParamCount;
    std::int32_t nParamCapacity;
    VOBJ_PARAM* pParams;  // the table handed to the property handler
    std::int32_t nParamTableCapacity;
    std::int32_t nEscape;     // a backslash came inside a parameter value
    std::int32_t nEncoding;   // VOBJ_ENCODING, set when the name part ends
    std::int32_t nDecodeQP;   // quoted-printable of this value is decoded here
    std::int32_t nQPPending;  // after an "=" of a decoded quoted-printable value
    char groupBytes[4];       // a quoted-printable pair or a Base64 group
    std::int32_t nGroupCount;
    std::int32_t nBadValue;  // a Base64 value held a byte outside the alphabet: the property is dropped
    char cDecodeMode;
    void* pUserData;
    VOBJ_PROPERTY_HANDLER pfnProperty;
    VOBJ_VALUE_HANDLER pfnValue;
    VOBJ_DROP_HANDLER pfnDrop;  // optional
    // Where the current property's name starts, as an offset into the text
    // of the running VObjParse, and the offset of the character being read.
    std::size_t nNameAt;
    std::size_t nCharAt;
};

// A new tokenizer in state 0 at a line start, or null when it cannot be
// allocated. The decode mode is fixed for its life.
VOBJ_TOKENIZER* VObjTokenizerNew(char cDecodeMode);
void VObjTokenizerFree(VOBJ_TOKENIZER* pCtx);

void VObjSetUserData(VOBJ_TOKENIZER* pCtx, void* pUserData);
void VObjSetPropertyHandler(VOBJ_TOKENIZER* pCtx, VOBJ_PROPERTY_HANDLER pfn);
void VObjSetValueHandler(VOBJ_TOKENIZER* pCtx, VOBJ_VALUE_HANDLER pfn);
void VObjSetDropHandler(VOBJ_TOKENIZER* pCtx, VOBJ_DROP_HANDLER pfn);

// Feeds a text, read up to its terminating zero (nLength is not used). A
// UTF-8 byte-order mark at the start of the text is skipped. With bFinal
// non-zero the last line is ended afterwards. Returns 1, or 0 on a tokenizer
// error.
int VObjParse(VOBJ_TOKENIZER* pCtx, const char* pszText, int nLength, int bFinal);

// Feeds one character to the state machine. Returns 1, or 0 on an error.
int VObjParseChar(VOBJ_TOKENIZER* pCtx, char c);

// Inside the value handler: takes the block holding the value just handed
// over (its bytes start at the pointer the handler got), to be released
// with free. The tokenizer goes on with a new buffer. Null when there is
// no block.
char* VObjTakeValueBuffer(VOBJ_TOKENIZER* pCtx);

// Back to state 0 for the next property; a buffer grown beyond 1024 bytes is
// released.
void VObjTokenizerReset(VOBJ_TOKENIZER* pCtx);
// Back to the state of a new tokenizer for the next text, keeping the
// buffers Reset keeps, so a parser object reading item after item does not
// allocate them again.
void VObjTokenizerRestart(VOBJ_TOKENIZER* pCtx);

// The allocator of the tokenizer's context, buffer and tables: realloc
// semantics, null is failure, and the blocks are released with free, so a
// replacement must hand out the C run-time's memory. Tests replace it to
// exercise the failure paths; null restores realloc. Returns the one it
// replaces.
using VOBJ_REALLOC_FN = void* (*)(void* p, std::size_t nSize);
VOBJ_REALLOC_FN VObjSetReallocFunction(VOBJ_REALLOC_FN pfn);
