// Which of the entries in the MAME folder is run: the same rule on every
// system, whatever order its directory search yields them in.
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "text/ascii_case.h"

namespace platform {
namespace {

// "mame*.exe" with letters in any case, as the Windows directory search has
// it; the long name is what counts, never a short alias.
bool FitsMamePattern(const std::string& lower) {
  return lower.size() >= 8 && lower.starts_with("mame") && lower.ends_with(".exe");
}

}  // namespace

bool ChooseMameExecutable(const std::vector<Str255>& names, Str255* name) {
  const Str255* best = nullptr;
  std::string best_lower;
  for (const Str255& candidate : names) {
    const std::string lower(ToLowerAscii(candidate).view());
    if (!FitsMamePattern(lower)) continue;
    // "mame.exe" itself is the MAME users mean; the others (copies, older
    // versions) only stand in when it is not there.
    const bool exact = lower == "mame.exe";
    const bool best_exact = best != nullptr && best_lower == "mame.exe";
    bool better = best == nullptr;
    if (!better && exact != best_exact) better = exact;
    if (!better && exact == best_exact) {
      better = lower < best_lower || (lower == best_lower && candidate.view() < best->view());
    }
    if (better) {
      best = &candidate;
      best_lower = lower;
    }
  }
  if (best == nullptr) return false;
  *name = *best;
  return true;
}

bool FindMameExecutable(const Str255& path, Str255* name, IoResult* failure) {
  // Entries of every kind, the folders included, as the search without an
  // attribute mask yields them. A MAME folder that is not there holds none.
  std::vector<Str255> names;
  const IoResult listed = ListFolder(path, &names);
  if (!listed.ok()) {
    if (!listed.missing && failure != nullptr) *failure = listed;
    return false;
  }
  return ChooseMameExecutable(names, name);
}

}  // namespace platform
