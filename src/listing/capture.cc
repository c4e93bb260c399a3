#include "listing/capture.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "text/ascii_case.h"
#include "text/file_system.h"
#include "text/line_file.h"

namespace {

// xorshift32, seeded once per name search.
struct Random {
  std::uint32_t state;
  std::uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  // A whole number from 0 to `count` - 1, each equally likely.
  std::uint32_t Below(std::uint32_t count) {
    const std::uint32_t limit = UINT32_MAX - UINT32_MAX % count;
    std::uint32_t value;
    do value = Next(); while (value >= limit);
    return value % count;
  }
};

bool NeedsQuotes(std::string_view command) {
  for (char c : command) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '\\' ||
                       c == ':' || c == '.' || c == '_' || c == '-';
    if (!plain) return true;
  }
  return false;
}

std::string_view ListOption(ListingLayout layout) {
  return layout == ListingLayout::kClassic ? "-listsourcefile" : "-listsource";
}

}  // namespace

bool ListingLayoutOfOption(const Str255& option, ListingLayout* layout) {
  const Str255 lower = ToLowerAscii(option);
  if (lower.empty() || lower == "-listsourcefile") {
    *layout = ListingLayout::kClassic;
  } else if (lower == "-listsource" || lower == "-ls") {
    *layout = ListingLayout::kCurrent;
  } else {
    return false;
  }
  return true;
}

Str255 MakeTempListName() {
  Random random{platform::TickCount() | 1u};  // xorshift needs a non-zero state
  Str255 name;
  do {
    name.Clear();
    for (int i = 0; i < 12; ++i) name.Append(i == 8 ? '.' : static_cast<char>('A' + random.Below(25)));
  } while (PathExists(name));
  return name;
}

bool BuildCaptureArguments(const Str255& mame_path, const Str255& mame_exe, const Str255& list, Str255* arguments,
                           ListingLayout layout) {
  const std::string mame = std::string(mame_path.view()) + std::string(mame_exe.view());
  const std::string option(ListOption(layout));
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

bool CaptureDriverList(const RunConfig& config, ListingLayout layout, const Str255& interpreter,
                       Str255* mame_exe_name, Str255* temp_list_name) {
  if (!platform::FindMameExecutable(config.MamePath, mame_exe_name)) {
    WriteMessage("Mame no encontrado.", "Mame not found.");
    return false;
  }
  *temp_list_name = MakeTempListName();
  Str255 arguments;
  if (BuildCaptureArguments(config.MamePath, *mame_exe_name, *temp_list_name, &arguments, layout)) {
    platform::RunChildAndWait(interpreter, arguments);
  }
  if (!PathExists(*temp_list_name)) {
    WriteMessage("No se ha podido crear la lista de drivers interna.",
                 "This program could not create the intern driver list.");
    return false;
  }
  return true;
}
