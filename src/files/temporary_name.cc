#include "files/temporary_name.h"

#include <climits>

#include "files/fatal.h"
#include "files/run_exit.h"

namespace {

// A name taken by another file is tried again with other letters; so many
// taken in a row is no chance but a folder that refuses every new name.
constexpr int kTries = 64;

}  // namespace

std::uint32_t NextRandom() {
  static std::uint32_t state = [] {
    const auto place = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&NextRandom) >> 4);
    const std::uint32_t seed = platform::TickCount() * 2654435761u ^ platform::ProcessId() * 0x9E3779B9u ^ place;
    return seed != 0 ? seed : 1u;  // xorshift needs a state other than 0
  }();
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

std::uint32_t RandomBelow(std::uint32_t count) {
  const std::uint32_t limit = UINT32_MAX - UINT32_MAX % count;
  std::uint32_t value;
  do value = NextRandom(); while (value >= limit);
  return value % count;
}

Str255 CreateRunTemporary(std::string_view folder, const std::function<Str255(int attempt)>& name_for,
                          platform::FileHandle* handle, std::string_view report_name) {
  platform::IoResult result;
  Str255 name;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    name = folder + name_for(attempt);
    result = platform::CreateNew(name, handle);
    if (result.status == platform::IoStatus::kFileExists) continue;
    if (!result.ok()) break;
    AddRunTemporary(name);
    return name;
  }
  FatalError(result, report_name.empty() ? name.view() : report_name);
}
