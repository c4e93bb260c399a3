/*
 * Decides whether a name appended to a folder stays inside it, and builds that joined path.
 * StaysInFolder rejects a name that begins with a separator, holds a colon or a NUL byte, or has
 * any component of two or more dots with blanks aside. JoinInFolder joins first and then checks
 * only the appended part.
 */
#include "text/folder_name.h"

#include <cstddef>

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

}  // namespace

bool StaysInFolder(std::string_view name) {
  if (!name.empty() && IsSeparator(name.front())) return false;
  if (name.find_first_of(std::string_view(":\0", 2)) != std::string_view::npos) return false;
  std::size_t start = 0;
  // The <= also visits the empty component after a trailing separator; "a/" checks "a" and then
  // "".
  while (start <= name.size()) {
    std::size_t end = start;
    while (end < name.size() && !IsSeparator(name[end])) ++end;
    if (IsDotsComponent(name.substr(start, end - start))) return false;
    start = end + 1;
  }
  return true;
}

bool JoinInFolder(const Str255& folder, std::string_view name, Str255* path) {
  *path = folder + name;
  // `*path` is written even when the answer is false. The check covers only what of `name`
  // survived the 255-byte cut of the join.
  return StaysInFolder(path->view().substr(folder.size()));
}
