// ASCII-only case mapping: only a-z and A-Z change; every other byte,
// the OEM accented letters included, stays as it is.
#ifndef VELKORAN_TEXT_ASCII_CASE_H_
#define VELKORAN_TEXT_ASCII_CASE_H_

#include "text/str255.h"

constexpr char ToLowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
constexpr char ToUpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

Str255 ToUpperAscii(const Str255& text);
Str255 ToLowerAscii(const Str255& text);

#endif  // VELKORAN_TEXT_ASCII_CASE_H_
