#include "listing/find_mame.h"

#include <algorithm>
#include <string>

#include "text/ascii_case.h"

namespace {

// "mame*.exe" with letters in any case, as the Windows directory search has
// it; the long name is what counts, never a short alias.
bool FitsMamePattern(const std::string& lower) {
  return lower.size() >= 8 && lower.starts_with("mame") && lower.ends_with(".exe");
}

}  // namespace

std::vector<Str255> MameCandidates(const std::vector<Str255>& names) {
  struct Candidate {
    bool exact;
    std::string lower;
    Str255 name;
  };
  std::vector<Candidate> fitting;
  for (const Str255& name : names) {
    std::string lower(ToLowerAscii(name).view());
    // "mame.exe" itself is the MAME users mean; the others (copies, older
    // versions) only stand in when it is not there.
    if (FitsMamePattern(lower)) fitting.push_back({lower == "mame.exe", std::move(lower), name});
  }
  std::sort(fitting.begin(), fitting.end(), [](const Candidate& a, const Candidate& b) {
    if (a.exact != b.exact) return a.exact;
    if (a.lower != b.lower) return a.lower < b.lower;
    return a.name.view() < b.name.view();
  });
  std::vector<Str255> ordered;
  for (const Candidate& candidate : fitting) ordered.push_back(candidate.name);
  return ordered;
}

platform::IoResult FindMameExecutable(const Str255& path, Str255* name, bool* found) {
  *found = false;
  // Entries of every kind are listed; a MAME folder that is not there holds
  // none.
  std::vector<Str255> names;
  const platform::IoResult listed = platform::ListFolder(path, &names);
  if (!listed.ok()) {
    if (!listed.missing) *name = Str255();
    return listed.missing ? platform::IoResult{} : listed;
  }
  for (const Str255& candidate : MameCandidates(names)) {
    platform::EntryInfo info;
    const platform::IoResult looked = platform::GetEntryInfo(path + candidate, &info);
    if (!looked.ok() || (info.exists && !info.directory)) *name = candidate;
    if (!looked.ok()) return looked;
    if (info.exists && !info.directory) {
      *found = true;
      break;
    }
  }
  return {};
}
