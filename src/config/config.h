// velkoran.cfg: the settings of a run, or a commented default file written
// in its place when it cannot be opened.
#ifndef VELKORAN_CONFIG_CONFIG_H_
#define VELKORAN_CONFIG_CONFIG_H_

#include <string_view>

#include "text/str255.h"

// The drivers list's file name ("-cld") when the settings give none.
inline constexpr std::string_view kDefaultDriversListFileName = "Mame Drivers List.txt";

struct RunConfig {
  Str255 MamePath;     // empty (the current directory) or ending in "\"
  Str255 DestinationPath;  // empty (the current directory) or ending in "\"
  Str255 DriversListFileName = kDefaultDriversListFileName;
  bool JobListByDefault = false;
  // The option MAME lists its drivers with. Optional, and not in the default
  // file: empty, "-listsourcefile" is tried first and "-listsource" when
  // MAME refuses it.
  Str255 MameListOption;
};

// Fills `config` from velkoran.cfg, or writes the default file and keeps the
// defaults.
void LoadConfig(RunConfig& config);

// Applies one line read after "[config]" to `config`; a line that is no
// settings line changes nothing.
void ApplySettingsLine(RunConfig& config, const Str255& line);

#endif  // VELKORAN_CONFIG_CONFIG_H_
