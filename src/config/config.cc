#include "config/config.h"

#include <string_view>

#include "files/aside_file.h"
#include "files/console_lines.h"
#include "files/line_file.h"
#include "text/ascii_case.h"

namespace {

constexpr std::string_view kConfigFileName = "velkoran.cfg";

constexpr std::string_view kDefaultConfigLines[] = {
    "Ayuda/Help:",
    "",
    "Mame Path = Ruta donde tengas el mame / Path where you have the mame executable",
    "Destiny Path = Ruta para guardar las sublistas / Path for saving the sublists",
    "Mame Drivers List FileName = Nombre de archivo para el par\xA0metro -cld / Filename for the -cld parameter",
    "Job list by default = Yes/S\xA1/No",
    "",
    "[config]",
    "Mame Path = ",
    "Destiny Path = ",
    "Mame Drivers List FileName = ",
    "Job list by default = no",
};

// The value of a settings line for `key`: after the first "=" past the key,
// leading blanks skipped, then one quote dropped from each end. False when
// the line is no settings line for the key or has no "=".
bool SettingValue(const Str255& line, std::string_view key, Str255* value) {
  const std::string_view text = line.view();
  if (text.size() <= key.size() || text.substr(0, key.size()) != key) return false;
  const std::size_t equals = text.find('=', key.size());
  if (equals == std::string_view::npos) return false;
  std::size_t start = equals + 1;
  while (start < text.size() && text[start] == ' ') ++start;
  Str255 result(text.substr(start));
  if (!result.empty() && result[0] == '"') result.DropFirst();
  if (!result.empty() && result.back() == '"') result.DropLast();
  *value = result;
  return true;
}

Str255 DirectoryValue(Str255 value) {
  if (value.empty() || value.back() != '\\') value.Append('\\');
  if (value == "\\") value.Clear();
  return value;
}

// Written aside and moved in only where nothing of that name is by then.
// Another run that made it first keeps its file; this one keeps the defaults
// and says nothing.
void WriteDefaultConfig() {
  LineFile file;
  CreateAside(file, kConfigFileName);
  for (std::string_view line : kDefaultConfigLines) WriteLine(file, line);
  if (!MoveAsideIn(file, kConfigFileName, ExistingFile::kKeep)) return;
  WriteMessage(kConfigFileCreated, ToUpperAscii(kConfigFileName).view());
}

}  // namespace

void ApplySettingsLine(RunConfig& config, const Str255& line) {
  Str255 value;
  if (SettingValue(line, "Mame Path", &value)) {
    config.MamePath = DirectoryValue(value);
  } else if (SettingValue(line, "Destiny Path", &value)) {
    config.DestinationPath = DirectoryValue(value);
  } else if (SettingValue(line, "Mame Drivers List FileName", &value)) {
    config.DriversListFileName = value.empty() ? Str255(kDefaultDriversListFileName) : value;
  } else if (SettingValue(line, "Mame List Option", &value)) {
    config.MameListOption = value;
  } else if (SettingValue(line, "Job list by default", &value)) {
    if (value.empty()) {
      config.JobListByDefault = false;
    } else {
      const char first = ToLowerAscii(value)[0];
      if (first == 'y' || first == 's') config.JobListByDefault = true;
      if (first == 'n') config.JobListByDefault = false;
    }
  }
}

void LoadConfig(RunConfig& config) {
  config = RunConfig{};
  LineFile file;
  if (!TryOpenUserFile(file, kConfigFileName)) {
    WriteDefaultConfig();
    return;
  }
  bool in_settings = false;
  while (!in_settings) {
    const Str255 line = ReadLine(file);
    if (AtEndOfFile(file)) break;
    in_settings = line == "[config]";
  }
  if (in_settings) {
    while (!AtEndOfFile(file)) ApplySettingsLine(config, ReadLine(file));
  }
  CloseFile(file);
}
