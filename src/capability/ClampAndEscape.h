// The one clamp-and-escape path of the writers: a value cut to its limit,
// then a backslash before the bytes its escape set marks. Which set a writer
// uses is decided by tables of rows, first matching row wins: by family
// (with the models excepted from their family's rule) for the contact and
// event writers, by decode mode for the profile-driven writers.
#pragma once

#include "models/ConfigA.h"
#include "platform/CString.h"

// Which bytes of a clamped value get a backslash before them.
enum class EscapeSet {
    Nothing,         // the value as it is
    Semicolon,       // ";"
    Separators,      // ":", ";", "," and "\"
    DropEverything,  // no value at all: the family is not one the writer knows
};

// The first `limit` UTF-16 code units of the text, as Utf8Clamp cuts them,
// then a backslash before every byte of the set. Made in one pass over the
// text that is kept, with one string for the result.
CString ClampAndEscape(const CString& text, int limit, EscapeSet set);

// ClampAndEscape appended to `out`.
void AppendClampAndEscape(std::string& out, const CString& text, int limit, EscapeSet set);

// AppendQP of ClampAndEscape's result (the current model's quoted-printable
// escapes), made in one pass over the kept text for valid UTF-8.
void AppendClampEscapeAndQP(std::string& out, const CString& text, int limit, EscapeSet set);

// A set of families, one bit each (PHONE_FAMILY_0 the lowest).
constexpr unsigned FamilyBit(PHONE_MODEL_ family) {
    const unsigned d = unsigned(family) - unsigned(PHONE_FAMILY_0);
    return d < 32 ? 1u << d : 0u;
}

// A row of a family table: the models of `families` for which `exception`
// holds (all of them when it is null) escape with `set`.
struct EscapeFamilyRow {
    unsigned families;
    bool (*exception)(const CConfigA& model);
    EscapeSet set;
};

// A row of a decode-mode table: the modes among `modes` (every mode when it
// is empty) escape with `set`.
struct EscapeModeRow {
    const char* modes;
    EscapeSet set;
};

// The contact writers' set for a model (kContactEscapeRows).
EscapeSet ContactEscapeSet(const CConfigA& model);
// The event and task writers' set for a model, DropEverything for none
// (kEventEscapeRows).
EscapeSet EventEscapeSet(const CConfigA* model);
// The profile-driven writers' sets for a decode mode (kContactModeRows,
// kEventModeRows).
EscapeSet ContactModeEscapeSet(char decodeMode);
EscapeSet EventModeEscapeSet(char decodeMode);
