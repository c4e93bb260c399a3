// Drives the Win32 seam with names of any letter, for the black-box runs
// under Wine, and prints one line per step:
//
//   win_seam ARGUMENT
//
// run in a folder that holds "エミュ\mameÑ.exe" and with VELKORAN_LETTERS in
// its environment. Every name goes in as UTF-8 and must reach the file
// system with its letters; what comes back (the argument, an entry found,
// the environment) must come back in UTF-8. A name whose bytes are no UTF-8
// is taken in the ANSI code page, as the ANSI calls would take it.
#include <string>

#include "listing/find_mame.h"
#include "platform/platform.h"

namespace {

void Say(const std::string& line) {
  const std::string ended = line + "\n";
  (void)platform::Write(platform::StandardOutput(), ended.data(), ended.size());
}

const char* YesNo(bool value) { return value ? "yes" : "no"; }

bool Exists(const Str255& name) {
  bool exists = false;
  return platform::EntryExists(name, &exists).ok() && exists;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  Str255 argument;
  if (!platform::FirstArgument(argc, argv, &argument)) return 2;
  Say("argument: " + std::string(argument.view()));

  const Str255 made = "カプコン ñ.txt";
  platform::FileHandle file;
  if (!platform::CreateNew(made, &file).ok() || !platform::Write(file, "x", 1).ok() ||
      !platform::Close(file).ok()) {
    return 3;
  }
  Say(std::string("made, found: ") + YesNo(Exists(made)));
  Say(std::string("renamed: ") + YesNo(platform::Move(made, "Ωμέγα.txt", false).ok()));
  Say(std::string("old name found: ") + YesNo(Exists(made)));
  if (!platform::CreateNew("caf\xE9.txt", &file).ok() || !platform::Close(file).ok()) return 4;
  Say(std::string("ANSI name found as UTF-8: ") + YesNo(Exists("café.txt")));
  Say(std::string("deleted: ") + YesNo(platform::Remove("café.txt").ok()));

  Str255 mame;
  bool folder = false;
  Say(std::string("folder found: ") + YesNo(platform::DirectoryExists("エミュ\\", &folder).ok() && folder));
  bool found = false;
  if (FindMameExecutable("エミュ\\", &mame, &found).ok() && found) Say("MAME: " + std::string(mame.view()));
  for (const Str255& entry : platform::EnvironmentEntries()) {
    if (entry.view().starts_with("VELKORAN_LETTERS=")) Say("environment: " + std::string(entry.view()));
  }
  Say(std::string("console window: ") + YesNo(platform::IsConsoleWindow(platform::StandardOutput())));
  Say(std::string("ANSI 0xE9 is e-acute: ") + YesNo(platform::AnsiCodePage().letters[0xE9] == u'\u00E9'));
  Say(std::string("OEM 0xA4 is n-tilde: ") + YesNo(platform::ConsoleCodePage().letters[0xA4] == u'\u00F1'));
  return 0;
}
