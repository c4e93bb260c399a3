#include "run/run.h"

#include <string_view>

#include "config/config.h"
#include "data/job_list.h"
#include "data/seed.h"
#include "files/console_lines.h"
#include "files/fatal.h"
#include "files/line_file.h"
#include "listing/capture.h"
#include "listing/driver_list.h"
#include "listing/listing_index.h"
#include "platform/console_session.h"
#include "platform/platform.h"
#include "run/help.h"
#include "run/run_state.h"
#include "sublist/batch.h"
#include "sublist/sublist_writer.h"
#include "text/ascii_case.h"

RunState Run;

namespace {

void Print(std::string_view line) { WriteOwnLine(line); }

void PrintHeader() {
  Print("");
  Print(kTitleLine);
  Print("==============================================================");
}

void PrintUsage() {
  for (std::string_view line : kUsageLines) Print(line);
}

// The help and the version are printed before anything is read, created or
// run; the run ends there. True when the argument asked for one of them.
bool AnswerHelpOrVersion(const Str255& argument) {
  if (IsHelpOption(argument)) {
    PrintHeader();
    PrintUsage();
    PrintHelpSummary();
    return true;
  }
  if (IsVersionOption(argument)) {
    Print(kTitleLine);
    return true;
  }
  return false;
}

// After Ctrl+C the run ends with the status of a program that Ctrl+C ended;
// the internal list goes with the run's other temporary files at its end.
int EndInterrupted() {
  WriteMessage(kInterrupted);
  return platform::InterruptedExitStatus();
}

Str255 FindComspec() {
  for (const Str255& entry : platform::EnvironmentEntries()) {
    const std::size_t equals = entry.view().find('=');
    if (equals == std::string_view::npos) continue;
    if (ToLowerAscii(Str255(entry.view().substr(0, equals))) == "comspec") return Str255(entry.view().substr(equals + 1));
  }
  return Str255();
}

enum class RunMode { SingleDriver, ListDrivers, AllDrivers, JobList };

RunMode ChooseMode(bool has_argument, const Str255& argument) {
  if (!has_argument) return RunMode::JobList;
  const Str255 option = ToLowerAscii(argument);
  if (option == "-cld") return RunMode::ListDrivers;
  if (option == "-all") return RunMode::AllDrivers;
  if (option == "-job") return RunMode::JobList;
  return RunMode::SingleDriver;
}

// False when Ctrl+C stopped the job list before its end.
bool WorkJobList(SublistBatch& batch) {
  LineFile jobs;
  if (!OpenJobList(jobs)) return true;
  const bool finished = MakeJobSublists(batch, jobs);
  CloseFile(jobs);
  if (finished) {
    WriteMessage(kJobListMade);
  }
  return finished;
}

void WorkSingleDriver(SublistBatch& batch, const Str255& driver) {
  if (MakeSublist(batch, driver)) WriteMessage(kFinished);
}

}  // namespace

int RunTool(bool has_argument, const Str255& argument) {
  Run = RunState{};
  if (has_argument && AnswerHelpOrVersion(argument)) return kExitDone;
  const Str255 interpreter = FindComspec();

  PrintHeader();

  RunConfig config;
  LoadConfig(config);
  EnsureDataFiles();

  if (!has_argument && !config.JobListByDefault) {
    PrintUsage();
    return kExitDone;
  }

  // A folder that could not be looked at (an I/O error, access refused) is
  // no missing one.
  bool exists = false;
  platform::IoResult looked = platform::DirectoryExists(config.MamePath, &exists);
  if (!looked.ok()) FatalError(looked, config.MamePath.view());
  if (!exists) {
    WriteMessage(kMamePathNotFound);
    return kExitMissing;
  }
  looked = platform::DirectoryExists(config.DestinationPath, &exists);
  if (!looked.ok()) FatalError(looked, config.DestinationPath.view());
  if (!exists) {
    WriteMessage(kDestinationNotFound);
    return kExitMissing;
  }

  ListOption option;
  if (!ListOptionOfSetting(config.MameListOption, &option)) {
    WriteMessage(kInvalidListOption, config.MameListOption.view());
    return kExitMissing;
  }
  ListingLayout layout;
  Str255 listing_name;  // the internal driver list, in the current folder
  if (!CaptureDriverList(config, option, interpreter, &listing_name, &layout)) {
    return platform::Interrupted() ? EndInterrupted() : kExitMissing;
  }

  // MAME's listing is read once, whatever the mode asks of it.
  ListingIndex& listing = Run.Listing;
  ReadListingIndex(listing_name, layout, &listing);
  // Every MAME lists machines: a listing that names no driver is no listing,
  // and no sublist, drivers list or other file is touched for it.
  if (listing.drivers.empty()) {
    WriteMessage(kNoMachines);
    return kExitMissing;
  }
  Print("");
  SublistBatch& batch = Run.Batch;
  batch.destination = config.DestinationPath;
  batch.listing = &listing;

  switch (ChooseMode(has_argument, argument)) {
    case RunMode::ListDrivers:
      WriteDriversListFile(listing, config.DriversListFileName);
      WriteMessage(kDriversListMade, config.DriversListFileName.view());
      break;
    case RunMode::AllDrivers:
      if (!MakeAllSublists(batch)) return EndInterrupted();
      WriteMessage(kAllSublistsMade);
      break;
    case RunMode::JobList:
      if (!WorkJobList(batch)) return EndInterrupted();
      break;
    case RunMode::SingleDriver: {
      // The argument names its driver as a job line does.
      const std::string_view typed = WithoutEndBlanks(argument.view());
      // Lower case; in the classic layout, at most 8 bytes.
      const Str255 driver = ToLowerAscii(Str255(layout == ListingLayout::kClassic ? ClassicDriverName(typed) : typed));
      WorkSingleDriver(batch, driver);
      break;
    }
  }

  // The internal list is removed where every run ends (ExitRun).
  return kExitDone;
}
