#include "text/ascii_case.h"

Str255 ToUpperAscii(const Str255& text) {
  Str255 mapped;
  for (char c : text.view()) mapped.Append(c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c);
  return mapped;
}

Str255 ToLowerAscii(const Str255& text) {
  Str255 mapped;
  for (char c : text.view()) mapped.Append(c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c);
  return mapped;
}
