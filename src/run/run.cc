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

void WorkSingleDriver(SublistBatch& batch) {
  Run.DriverFound = MakeSublist(batch, Run.DriverName);
  if (Run.DriverFound) WriteMessage(kFinished);
}

}  // namespace

int RunTool(bool has_argument, const Str255& argument) {
  Run = RunState{};
  if (has_argument && AnswerHelpOrVersion(argument)) return kExitDone;
  Run.CommandInterpreter = FindComspec();

  PrintHeader();

  LoadConfig(Run.Config);
  EnsureDataFiles();

  if (!has_argument && !Run.Config.JobListByDefault) {
    PrintUsage();
    return kExitDone;
  }

  // A folder that could not be looked at (an I/O error, access refused) is
  // no missing one.
  bool exists = false;
  platform::IoResult looked = platform::DirectoryExists(Run.Config.MamePath, &exists);
  if (!looked.ok()) FatalError(looked, Run.Config.MamePath.view());
  if (!exists) {
    WriteMessage(kMamePathNotFound);
    return kExitMissing;
  }
  looked = platform::DirectoryExists(Run.Config.DestinationPath, &exists);
  if (!looked.ok()) FatalError(looked, Run.Config.DestinationPath.view());
  if (!exists) {
    WriteMessage(kDestinationNotFound);
    return kExitMissing;
  }

  ListOption option;
  if (!ListOptionOfSetting(Run.Config.MameListOption, &option)) {
    WriteMessage(kInvalidListOption, Run.Config.MameListOption.view());
    return kExitMissing;
  }
  ListingLayout layout;
  if (!CaptureDriverList(Run.Config, option, Run.CommandInterpreter, &Run.MameExeName, &Run.TempListName,
                         &layout)) {
    return platform::Interrupted() ? EndInterrupted() : kExitMissing;
  }

  // MAME's listing is read once, whatever the mode asks of it.
  ListingIndex& listing = Run.Listing;
  ReadListingIndex(Run.TempListName, layout, &listing);
  // Every MAME lists machines: a listing that names no driver is no listing,
  // and no sublist, drivers list or other file is touched for it.
  if (listing.drivers.empty()) {
    WriteMessage(kNoMachines);
    return kExitMissing;
  }
  Print("");
  SublistBatch& batch = Run.Batch;
  batch.destination = Run.Config.DestinationPath;
  batch.listing = &listing;

  Run.Mode = ChooseMode(has_argument, argument);
  switch (Run.Mode) {
    case RunMode::ListDrivers:
      WriteDriversListFile(listing, Run.Config.DriversListFileName);
      WriteMessage(kDriversListMade, Run.Config.DriversListFileName.view());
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
      Run.DriverName = ToLowerAscii(Str255(layout == ListingLayout::kClassic ? ClassicDriverName(typed) : typed));
      WorkSingleDriver(batch);
      break;
    }
  }

  // The internal list is removed where every run ends (ExitRun).
  return kExitDone;
}
