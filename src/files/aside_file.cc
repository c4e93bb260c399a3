#include "files/aside_file.h"

#include <cstdint>

#include "platform/platform.h"
#include "files/fatal.h"
#include "files/run_exit.h"

namespace {

// A name taken by another file is tried again with other letters; so many
// taken in a row is no chance but a folder that refuses every new name.
constexpr int kTries = 64;

std::uint32_t NextRandom() {
  // Seeded from the clock, the process number and where this program was
  // loaded: two runs started in the same instant draw different names.
  // xorshift from there.
  static std::uint32_t state = [] {
    const auto place = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&NextRandom) >> 4);
    const std::uint32_t seed = platform::TickCount() * 2654435761u ^ platform::ProcessId() * 0x9E3779B9u ^ place;
    return seed != 0 ? seed : 1u;
  }();
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

// "velkoran-", six capitals or digits drawn anew, ".tmp".
Str255 AsideName() {
  constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  Str255 name(kAsidePrefix);
  std::uint32_t bits = NextRandom();
  for (int i = 0; i < 6; ++i) {
    name.Append(kLetters[bits % kLetters.size()]);
    bits /= static_cast<std::uint32_t>(kLetters.size());
  }
  name += ".tmp";
  return name;
}

}  // namespace

void CreateAside(LineFile& file, const Str255& final_name) {
  if (!AsideNameFits(final_name)) FatalError({platform::IoStatus::kInvalidFilename});
  const std::string_view folder = FolderPart(final_name.view());
  // The last name aside is tried first: that file has been moved away, and
  // a name the folder has just seen is found faster.
  static Str255 last_name;
  platform::IoResult result;
  for (int i = 0; i < kTries; ++i) {
    if (i > 0 || last_name.empty()) last_name = AsideName();
    const Str255 name = folder + last_name;
    platform::FileHandle handle;
    result = platform::CreateNew(name, &handle);
    if (result.status == platform::IoStatus::kFileExists) continue;
    if (!result.ok()) break;
    AttachForWriting(file, name, handle);
    AddRunTemporary(name, &file);
    return;
  }
  FatalError(result);
}

bool MoveAsideIn(LineFile& file, const Str255& final_name, ExistingFile existing) {
  const Str255 aside = file.name;
  CloseFile(file);
  const platform::IoResult moved = platform::Move(aside, final_name, existing == ExistingFile::kReplace);
  if (moved.status == platform::IoStatus::kFileExists && existing == ExistingFile::kKeep) {
    // Left to the run's end should it stay.
    if (platform::Remove(aside).ok()) DropRunTemporary(aside);
    return false;
  }
  if (!moved.ok()) FatalError(moved);
  DropRunTemporary(aside);
  return true;
}
