// The class library's invalid-argument exception: the only exception the
// library raises itself (an empty record array handed to a conversion).
#pragma once

#include <stdexcept>

class CInvalidArgException : public std::invalid_argument {
public:
    CInvalidArgException() : std::invalid_argument("invalid argument") {}
};

// Raises the invalid-argument exception, as the class library's helper does.
[[noreturn]] inline void AfxThrowInvalidArgException() { throw CInvalidArgException(); }
