// The decode mode of the running parse: one character fixed by the parse
// entry that starts a parse ('0' for the model-driven entries, the device
// profile's character for the profile-driven ones). It selects where
// quoted-printable is decoded and which component splitter is used, and the
// value decoders of the profile-driven readers read it after the parse.
// One per thread: the parse running on the calling thread sets and reads
// its own, so parses on several threads do not meet here.
#pragma once

// '0' until a parse entry of the calling thread sets another.
char GetDecodeMode();
void SetDecodeMode(char cMode);
