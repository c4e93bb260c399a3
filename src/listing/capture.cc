#include "listing/capture.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "files/console_lines.h"
#include "files/fatal.h"
#include "files/line_file.h"
#include "files/run_exit.h"
#include "files/temporary_name.h"
#include "listing/find_mame.h"
#include "platform/console_session.h"
#include "platform/platform.h"
#include "text/ascii_case.h"

namespace {

bool NeedsQuotes(std::string_view command) {
  for (char c : command) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '\\' ||
                       c == ':' || c == '.' || c == '_' || c == '-';
    if (!plain) return true;
  }
  return false;
}

std::string_view OptionOf(ListingLayout layout) {
  return layout == ListingLayout::kClassic ? "-listsourcefile" : "-listsource";
}

// Whether the file holds no byte at all. Looking is a file operation like
// any other: its failure is fatal.
bool IsEmptyFile(const Str255& name) {
  platform::FileHandle file;
  platform::IoResult result = platform::OpenForReading(name, &file);
  if (!result.ok()) FatalError(result, name.view());
  char byte;
  std::size_t got = 0;
  result = platform::Read(file, &byte, 1, &got);
  // Closed first, whatever the read gave: an open file cannot be removed
  // at the run's end.
  const platform::IoResult closed = platform::Close(file);
  if (!result.ok()) FatalError(result, name.view());
  if (!closed.ok()) FatalError(closed, name.view());
  return got == 0;
}

}  // namespace

bool ListOptionOfSetting(const Str255& setting, ListOption* option) {
  const Str255 lower = ToLowerAscii(setting);
  if (lower.empty()) {
    *option = ListOption::kAutomatic;
  } else if (lower == "-listsourcefile") {
    *option = ListOption::kClassic;
  } else if (lower == "-listsource" || lower == "-ls") {
    *option = ListOption::kCurrent;
  } else {
    return false;
  }
  return true;
}

Str255 MakeTempListName() {
  // The name is taken by creating the file, which only one process can do.
  platform::FileHandle file;
  const Str255 name = CreateRunTemporary("", [](int) {
    Str255 drawn;
    for (int i = 0; i < 12; ++i) drawn.Append(i == 8 ? '.' : static_cast<char>('A' + RandomBelow(25)));
    return drawn;
  }, &file);
  const platform::IoResult closed = platform::Close(file);
  if (!closed.ok()) FatalError(closed, name.view());
  return name;
}

bool BuildCaptureArguments(const Str255& mame_path, const Str255& mame_exe, const Str255& list, Str255* arguments,
                           ListingLayout layout) {
  const std::string mame = std::string(mame_path.view()) + std::string(mame_exe.view());
  const std::string option(OptionOf(layout));
  std::string line;
  if (NeedsQuotes(mame)) {
    line = "/c \"\"" + mame + "\" " + option + " >" + std::string(list.view()) + "\"";
  } else {
    line = "/c " + mame + " " + option + " >" + std::string(list.view());
  }
  if (line.size() > Str255::kCapacity) return false;
  *arguments = Str255(line);
  return true;
}

namespace {

// What MAME wrote on its error output while it was kept: written out to the
// tool's own error output, where it would have gone, and let go. Cosmetic:
// a failure here only loses MAME's words.
void ShowKeptErrors(platform::FileHandle kept_errors) {
  if (platform::RewindHeldOutput(kept_errors).ok()) {
    char buffer[4096];
    std::size_t got = 0;
    while (platform::Read(kept_errors, buffer, sizeof buffer, &got).ok() && got != 0) {
      (void)platform::Write(platform::StandardError(), buffer, got);
    }
  }
  (void)platform::Close(kept_errors);
}

// Has the interpreter run MAME with the option of `layout` into a fresh
// internal list, named in `list`, and gives MAME's exit status. False, with
// the lines printed, when the interpreter did not start or made no list;
// false, with nothing printed and no list left, after Ctrl+C.
bool RunMame(const Str255& mame_path, const Str255& mame_exe, ListingLayout layout, const Str255& interpreter,
             const platform::FileHandle* error_output, Str255* list, std::uint32_t* status) {
  *list = MakeTempListName();
  Str255 arguments;
  platform::ChildResult child;
  if (!platform::Interrupted() && BuildCaptureArguments(mame_path, mame_exe, *list, &arguments, layout)) {
    child = platform::RunChildAndWait(interpreter, arguments, error_output);
  }
  // Whatever MAME wrote after Ctrl+C, which it got as well, is not used.
  if (platform::Interrupted()) {
    DiscardRunTemporary(*list);
    return false;
  }
  // A list that could not be looked for is no missing one.
  bool made = false;
  if (child.started) {
    const platform::IoResult looked = platform::EntryExists(*list, &made);
    if (!looked.ok()) FatalError(looked, list->view());
  }
  if (!made) {
    DiscardRunTemporary(*list);
    WriteMessage(kListNotMade);
    return false;
  }
  *status = child.status;
  return true;
}

}  // namespace

bool CaptureDriverList(const RunConfig& config, ListOption option, const Str255& interpreter,
                       Str255* temp_list_name, ListingLayout* layout) {
  bool found = false;
  Str255 mame_exe_name;  // the entry found for "mame*.exe"
  const platform::IoResult looked = FindMameExecutable(config.MamePath, &mame_exe_name, &found);
  if (!looked.ok()) FatalError(looked, (config.MamePath + mame_exe_name).view());
  if (!found) {
    WriteMessage(kMameNotFound);
    return false;
  }
  *layout = option == ListOption::kCurrent ? ListingLayout::kCurrent : ListingLayout::kClassic;
  // A current MAME refuses "-listsourcefile" with a line on its error
  // output: kept while it is asked, and shown unless "-listsource" then
  // gives the list. Where nothing can be kept, it goes to the console.
  platform::FileHandle kept_errors;
  const bool keeping_errors = option == ListOption::kAutomatic && platform::CreateHeldOutput(&kept_errors).ok();
  std::uint32_t status = 0;
  bool listed = RunMame(config.MamePath, mame_exe_name, *layout, interpreter, keeping_errors ? &kept_errors : nullptr,
                        temp_list_name, &status);
  bool refused_alone = false;  // the second try gave the list
  if (listed && status != 0 && option == ListOption::kAutomatic && IsEmptyFile(*temp_list_name)) {
    // MAME since about 0.107 refuses "-listsourcefile" and lists with
    // "-listsource" instead.
    DiscardRunTemporary(*temp_list_name);
    *layout = ListingLayout::kCurrent;
    listed = RunMame(config.MamePath, mame_exe_name, *layout, interpreter, nullptr, temp_list_name, &status);
    refused_alone = listed && status == 0;
  }
  if (keeping_errors) {
    if (!refused_alone && !platform::Interrupted()) {
      ShowKeptErrors(kept_errors);
    } else {
      (void)platform::Close(kept_errors);
    }
  }
  if (!listed) return false;
  if (status != 0) {
    // Whatever MAME wrote before it failed may be cut short: none of it is
    // used.
    DiscardRunTemporary(*temp_list_name);
    const Str255 number(std::to_string(status));
    WriteMessage(kMameFailed, number.view());
    return false;
  }
  return true;
}
