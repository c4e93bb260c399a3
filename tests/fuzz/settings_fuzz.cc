// The settings of velkoran.cfg: ApplySettingsLine on every row of the input
// in turn, then LoadConfig on the input as a whole file, decoded as files
// that users edit are, both against a plain model of the key rule and the
// section search; ListOptionOfSetting on every value and row.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/config.h"
#include "fuzz_support.h"
#include "listing/capture.h"

namespace {

struct ModelConfig {
  std::string mame_path;
  std::string destination;
  std::string drivers_list_file_name = "Mame Drivers List.txt";
  bool job_list_by_default = false;
  std::string mame_list_option;
};

bool Same(const RunConfig& config, const ModelConfig& model) {
  return config.MamePath.view() == model.mame_path && config.DestinationPath.view() == model.destination &&
         config.DriversListFileName.view() == model.drivers_list_file_name &&
         config.JobListByDefault == model.job_list_by_default && config.MameListOption.view() == model.mame_list_option;
}

bool Same(const RunConfig& a, const RunConfig& b) {
  return a.MamePath == b.MamePath && a.DestinationPath == b.DestinationPath && a.DriversListFileName == b.DriversListFileName &&
         a.JobListByDefault == b.JobListByDefault && a.MameListOption == b.MameListOption;
}

bool StartsWith(std::string_view text, std::string_view key) {
  if (text.size() < key.size()) return false;
  for (std::size_t i = 0; i < key.size(); ++i) {
    if (text[i] != key[i]) return false;
  }
  return true;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

std::string Directory(std::string value) {
  if (value.empty() || value.back() != '\\') value += '\\';
  if (value == "\\") value.clear();
  return value;
}

constexpr std::string_view kKeys[] = {"Mame Path", "Destiny Path", "Mame Drivers List FileName", "Mame List Option",
                                      "Job list by default"};

// The key a settings line starts with: a line longer than the key whose
// first bytes are the key; none when no key fits.
const std::string_view* KeyOf(std::string_view line) {
  for (const std::string_view& key : kKeys) {
    if (line.size() > key.size() && StartsWith(line, key)) return &key;
  }
  return nullptr;
}

void ModelApply(ModelConfig& config, std::string_view line) {
  const std::string_view* key = KeyOf(line);
  if (key == nullptr) return;
  std::size_t at = key->size();
  while (at < line.size() && line[at] != '=') ++at;
  if (at == line.size()) return;  // no "=": no value
  ++at;
  while (at < line.size() && line[at] == ' ') ++at;
  std::string value(line.substr(at));
  if (!value.empty() && value.front() == '"') value.erase(0, 1);
  if (!value.empty() && value.back() == '"') value.pop_back();

  if (*key == kKeys[0]) {
    config.mame_path = Directory(value);
  } else if (*key == kKeys[1]) {
    config.destination = Directory(value);
  } else if (*key == kKeys[2]) {
    config.drivers_list_file_name = value.empty() ? "Mame Drivers List.txt" : value;
  } else if (*key == kKeys[3]) {
    config.mame_list_option = value;
  } else if (value.empty()) {
    config.job_list_by_default = false;
  } else if (Lower(value[0]) == 'y' || Lower(value[0]) == 's') {
    config.job_list_by_default = true;
  } else if (Lower(value[0]) == 'n') {
    config.job_list_by_default = false;
  }
}

void CheckInvariants(const RunConfig& config) {
  for (const Str255* path : {&config.MamePath, &config.DestinationPath}) {
    FUZZ_CHECK(path->size() <= fuzz::kLineLimit);
    FUZZ_CHECK(path->empty() || (path->back() == '\\' && *path != "\\"));
  }
  FUZZ_CHECK(!config.DriversListFileName.empty() && config.DriversListFileName.size() <= fuzz::kLineLimit);
  FUZZ_CHECK(config.MameListOption.size() <= fuzz::kLineLimit);
}

void CheckListOption(const Str255& setting) {
  std::string lower;
  for (const char c : setting.view()) lower += Lower(c);
  const bool automatic = lower.empty();
  const bool classic = lower == "-listsourcefile";
  const bool current = lower == "-listsource" || lower == "-ls";
  // Set to another option first, so that a wrong or missing store shows.
  ListOption option = current ? ListOption::kClassic : ListOption::kCurrent;
  const ListOption before = option;
  const bool known = ListOptionOfSetting(setting, &option);
  FUZZ_CHECK(known == (automatic || classic || current));
  if (automatic) FUZZ_CHECK(option == ListOption::kAutomatic);
  if (classic) FUZZ_CHECK(option == ListOption::kClassic);
  if (current) FUZZ_CHECK(option == ListOption::kCurrent);
  if (!known) FUZZ_CHECK(option == before);
}

// LoadConfig's section search over the decoded file: every line up to and
// including the first "[config]" is commentary, and a line read at the end
// of the file is never compared.
ModelConfig ModelLoad(std::string_view bytes) {
  ModelConfig config;
  const std::string text = fuzz::ModelDecode(bytes);
  fuzz::ModelReader reader(text);
  bool in_settings = false;
  while (!in_settings) {
    const std::string line = reader.ReadLine();
    if (reader.AtEnd()) break;
    in_settings = line == "[config]";
  }
  if (in_settings) {
    while (!reader.AtEnd()) ModelApply(config, reader.ReadLine());
  }
  return config;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = fuzz::Bytes(data, size);

  RunConfig config;
  ModelConfig model;
  for (const Str255& row : fuzz::Rows(input)) {
    const RunConfig before = config;
    ApplySettingsLine(config, row);
    ModelApply(model, row.view());
    FUZZ_CHECK(Same(config, model));
    CheckInvariants(config);
    if (KeyOf(row.view()) == nullptr) FUZZ_CHECK(Same(config, before));
    CheckListOption(row);
    CheckListOption(config.MameListOption);
  }

  fuzz::PutFile("velkoran.cfg", input);
  RunConfig loaded;
  loaded.MamePath = "stale\\";  // LoadConfig starts from the defaults
  {
    const fuzz::InScratchDir here;
    LoadConfig(loaded);
  }
  FUZZ_CHECK(Same(loaded, ModelLoad(input)));
  CheckInvariants(loaded);
  return 0;
}
