/*
 * Maps a text byte by byte through the one-letter case functions into a new text.
 */
#include "text/ascii_case.h"

Str255 ToUpperAscii(const Str255& text) {
  Str255 mapped;
  for (char c : text.view()) mapped.Append(ToUpperAscii(c));
  return mapped;
}

Str255 ToLowerAscii(const Str255& text) {
  Str255 mapped;
  for (char c : text.view()) mapped.Append(ToLowerAscii(c));
  return mapped;
}
