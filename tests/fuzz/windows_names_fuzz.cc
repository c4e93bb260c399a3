// Names appended to a folder: whatever StaysInFolder allows resolves inside
// the folder under plain models of both platforms' clean-up of a path, and
// JoinInFolder joins exactly those names, whole, never cut at 255 bytes. The
// input's first byte gives the folder's length, the rest is the name.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "text/str255.h"
#include "text/windows_names.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Where `name` lands, appended to a folder, on either platform: true when
// inside the folder or one of its subfolders (the folder itself included).
// The system sees the name up to its first NUL. A leading separator is a
// root; on Windows ":" is a drive or a stream. Components are split at "\"
// and "/" (POSIX sees "\" as "/" too); "." and empty ones stay where they
// are, ".." goes one up. Windows also drops trailing dots and blanks, and
// old Windows took "..." for two up: a component of dots and blanks with n
// dots goes up n - 1 there.
bool ModelInside(std::string_view name, bool windows) {
  name = name.substr(0, name.find('\0'));
  if (!name.empty() && IsSeparator(name[0])) return false;
  if (windows && name.find(':') != std::string_view::npos) return false;
  long depth = 0;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = start;
    while (end < name.size() && !IsSeparator(name[end])) ++end;
    const std::string_view component = name.substr(start, end - start);
    start = end + 1;
    if (windows && component.find_first_not_of(". ") == std::string_view::npos) {
      const long dots = static_cast<long>(std::count(component.begin(), component.end(), '.'));
      if (dots >= 2) depth -= dots - 1;
    } else if (component == "..") {
      --depth;
    } else if (!component.empty() && component != ".") {
      ++depth;
    }
    if (depth < 0) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t folder_size = data[0];
  const std::string_view name = fuzz::Bytes(data + 1, size - 1);

  if (StaysInFolder(name)) FUZZ_CHECK(ModelInside(name, false) && ModelInside(name, true));

  Str255 folder;
  if (folder_size > 0) folder = Str255(std::string(folder_size - 1, 'd') + "\\");
  Str255 path = "unset";
  const Joined joined = JoinInFolder(folder, name, &path);
  FUZZ_CHECK((joined == Joined::kOutside) == !StaysInFolder(name));
  const bool fits = folder.size() + name.size() <= Str255::kCapacity;
  if (joined != Joined::kOutside) FUZZ_CHECK((joined == Joined::kInside) == fits);
  if (joined != Joined::kInside) {
    FUZZ_CHECK(path == "unset");
    return 0;
  }
  FUZZ_CHECK(path.view() == std::string(folder.view()) + std::string(name));
  const std::string_view tail = path.view().substr(folder.size());
  FUZZ_CHECK(ModelInside(tail, false) && ModelInside(tail, true));
  return 0;
}
