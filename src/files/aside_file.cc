#include "files/aside_file.h"

#include <cstdint>

#include "files/fatal.h"
#include "files/run_exit.h"
#include "files/temporary_name.h"
#include "platform/platform.h"

namespace {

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
  if (!AsideNameFits(final_name)) FatalError({platform::IoStatus::kInvalidFilename}, final_name.view());
  const std::string_view folder = FolderPart(final_name.view());
  // The name aside that `file` had last is tried first: that file has been
  // moved away, and a name the folder has just seen is found faster.
  const std::string_view last_part = LastPart(file.name.view());
  Str255 last_name = last_part.size() == kAsideNameSize && last_part.starts_with(kAsidePrefix) ? Str255(last_part)
                                                                                                 : Str255();
  platform::FileHandle handle;
  const Str255 name = CreateRunTemporary(folder, [&last_name](int attempt) {
    if (attempt > 0 || last_name.empty()) last_name = AsideName();
    return last_name;
  }, &handle, final_name.view());
  AttachForWriting(file, name, handle);
  // A failure while it is written is the final file's.
  file.report_name = final_name;
  // A run that ends while it is written closes it before removing it.
  SetRunTemporaryHandle(name, &file.handle);
}

bool MoveAsideIn(LineFile& file, const Str255& final_name, ExistingFile existing) {
  const Str255 aside = file.name;
  CloseFile(file);
  // Closed: the run's end has only the name left to remove.
  SetRunTemporaryHandle(aside, nullptr);
  const platform::IoResult moved = platform::Move(aside, final_name, existing == ExistingFile::kReplace);
  if (moved.status == platform::IoStatus::kFileExists && existing == ExistingFile::kKeep) {
    DiscardRunTemporary(aside);
    return false;
  }
  if (!moved.ok()) FatalError(moved, final_name.view());
  DropRunTemporary(aside);
  return true;
}
