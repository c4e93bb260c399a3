#include "text/windows_names.h"

#include "text/ascii_case.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// "..", "...", ".. ", ". .": what Windows may take for the parent.
bool IsDotsComponent(std::string_view component) {
  std::size_t dots = 0;
  for (const char c : component) {
    if (c == '.') {
      ++dots;
    } else if (c != ' ') {
      return false;
    }
  }
  return dots >= 2;
}

// A character that Windows takes in no file name: a control character (NUL
// among them) or one of < > : " | ? *.
bool IsForbidden(char c) {
  return (c >= 0 && c < 32) || std::string_view("<>:\"|?*").find(c) != std::string_view::npos;
}

bool SameLetters(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (ToLowerAscii(text[i]) != lower[i]) return false;
  }
  return true;
}

// The number of a COM or LPT port: a digit 0 to 9, or a superscript one,
// two or three, in UTF-8 or as a byte of the ANSI code page.
bool IsPortNumber(std::string_view text) {
  if (text.size() == 1) return (text[0] >= '0' && text[0] <= '9') || text == "\xB9" || text == "\xB2" || text == "\xB3";
  return text == "\xC2\xB9" || text == "\xC2\xB2" || text == "\xC2\xB3";
}

}  // namespace

std::string_view FolderPart(std::string_view name) {
  const std::size_t separator = name.find_last_of("\\/:");
  return separator == std::string_view::npos ? std::string_view() : name.substr(0, separator + 1);
}

std::string_view LastPart(std::string_view name) { return name.substr(FolderPart(name).size()); }

bool IsDeviceName(std::string_view component) {
  while (!component.empty() && (component.back() == ' ' || component.back() == '.')) component.remove_suffix(1);
  std::string_view base = component.substr(0, component.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  for (const std::string_view device : {"con", "prn", "aux", "nul", "conin$", "conout$"}) {
    if (SameLetters(base, device)) return true;
  }
  if (base.size() < 4) return false;
  const std::string_view port = base.substr(0, 3);
  return (SameLetters(port, "com") || SameLetters(port, "lpt")) && IsPortNumber(base.substr(3));
}

bool StaysInFolder(std::string_view name) {
  if (!name.empty() && IsSeparator(name.front())) return false;
  for (const char c : name) {
    if (IsForbidden(c)) return false;
  }
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = start;
    while (end < name.size() && !IsSeparator(name[end])) ++end;
    if (IsDotsComponent(name.substr(start, end - start))) return false;
    if (end == name.size() && IsDeviceName(name.substr(start))) return false;
    start = end + 1;
  }
  return true;
}

std::string_view WithoutTrailingBlanksAndDots(std::string_view name) {
  // Never past the folder part: a separator is no blank and no dot.
  const std::size_t last_part = FolderPart(name).size();
  while (name.size() > last_part && (name.back() == ' ' || name.back() == '.')) name.remove_suffix(1);
  return name;
}

bool FitsJoined(const Str255& folder, std::string_view name) { return folder.size() + name.size() <= Str255::kCapacity; }

Joined JoinInFolder(const Str255& folder, std::string_view name, Str255* path) {
  if (!StaysInFolder(name)) return Joined::kOutside;
  if (!FitsJoined(folder, name)) return Joined::kTooLong;
  *path = folder + name;
  return Joined::kInside;
}

bool AsideNameFits(const Str255& final_name) {
  return FolderPart(final_name.view()).size() + kAsideNameSize <= Str255::kCapacity;
}
