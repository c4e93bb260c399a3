// Every call of the seam fails in turn. A small scratch (older sublists,
// display names, a leftover short-named sublist, an older drivers list) is
// worked once without a fault, which counts the seam's calls, and then once
// for each call with that call alone failing: natively with an I/O error and
// with access denied; under Wine with the Windows errors below. After each
// run:
// - velkoran.cfg, the names database and the job list keep their bytes;
// - every file is byte for byte what it was before the run or what the run
//   without a fault leaves; none is lost that both of those have, and no
//   other file (an internal list, a file written aside) is left;
// - the status is 217 with the report of the failure, 1 with the lines of
//   a missing folder, MAME or internal list, or 0 where the folders and the
//   console are exactly those of the run without a fault.
// One failure is the seam's "held by another process" (natively its
// imitation, under Wine ERROR_SHARING_VIOLATION), once: a call that waits
// for a held file (a move, a removal, an open or a whole read of a file)
// tries again and succeeds, so such a run must be exactly the run without a
// fault; any other call reports it as access denied.
//
// A fatal report names the file of the failed call: the call's own, or for a
// file written aside, the file it was to become; none for the console.
//
// Under Wine the five errors take a while (scripts/fault-sweep.sh runs them
// all); the test command runs the sharing violation and the I/O error, or
// all five with VELKORAN_FAULT_SWEEP=full.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "harness.h"

namespace bb {
namespace {

namespace fs = std::filesystem;

// Relative path below the scratch root ("work/...", "dest/...") to bytes; a
// folder is "<folder>".
using Snapshot = std::map<std::string, std::string>;

Snapshot Take(const Scratch& scratch) {
  Snapshot files;
  for (const std::string top : {"work", "dest"}) {
    const fs::path root = scratch.Path(top);
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      const std::string relative = top + "/" + fs::relative(entry.path(), root).string();
      files[relative] = entry.is_directory() ? std::string("<folder>") : ReadFileBytes(entry.path().string());
    }
  }
  return files;
}

std::optional<std::string> Find(const Snapshot& files, const std::string& name) {
  const auto found = files.find(name);
  if (found == files.end()) return std::nullopt;
  return found->second;
}

std::string GameLines(std::initializer_list<std::string> games) {
  std::string lines;
  for (const std::string& game : games) lines += game + "\r\n";
  return lines;
}

void WriteFixture(const Scratch& scratch) {
  scratch.WriteConfig();
  scratch.Write("work/Mame Sublists Names.bd",
                Lines({"cps1.lst    Capcom CPS-1.lst", "cps2.lst    Capcom CPS-2.lst", "leland.lst  Leland.lst"}));
  scratch.Write("work/Mame Sublists Job List.tra", Lines({"cps1", "pacman", "nosuch", "leland"}));
  scratch.Write("work/Mame Drivers List.txt", Lines({"cps1", "oldone"}));
  scratch.InstallMame(ListingLine("forgottn", "cps1") + ListingLine("sf2", "cps1") + ListingLine("ssf2", "cps2") +
                      ListingLine("ddtod", "cps2") + ListingLine("pacman", "pacman") +
                      ListingLine("galaxian", "galaxian") + ListingLine("offroad", "leland"));
  // Older sublists: one that changes, one that stays as it is, one without
  // a display name, one whose display name differs only in letter case, a
  // short-named file left by a run that was cut short, and the sublist of a
  // job entry that names no driver.
  scratch.Write("dest/Capcom CPS-1.lst", SublistHeader("cps1") + GameLines({"forgottn"}));
  scratch.Write("dest/Capcom CPS-2.lst", SublistHeader("cps2") + GameLines({"ssf2", "ddtod"}));
  scratch.Write("dest/pacman.lst", SublistHeader("pacman") + GameLines({"puckman"}));
  scratch.Write("dest/Leland.lst", SublistHeader("leland") + GameLines({"redline"}));
  scratch.Write("dest/cps1.lst", SublistHeader("cps1"));
  scratch.Write("dest/nosuch.lst", "half a sub");
}

std::vector<std::string> LogLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct Fault {
  int error;
  const char* name;
  const char* report;  // the message of the fatal report
  bool held;           // a file held by another process
  bool always;         // swept by the test command under Wine too
  // Another message that the report may show: a missing folder on the way
  // is "nothing there" too, and a file that a run looks for and no longer
  // finds is reported as such.
  const char* also = nullptr;
};

constexpr Fault kNativeFaults[] = {
    {EIO, "EIO", "Unknown Run-Time error : 005", false, true},
    {EACCES, "EACCES", "Access denied", false, true},
    {EWOULDBLOCK, "held once", "Access denied", true, true},
};

constexpr Fault kWindowsFaults[] = {
    {32, "ERROR_SHARING_VIOLATION", "Access denied", true, true},
    {1117, "ERROR_IO_DEVICE", "Unknown Run-Time error : 1117", false, true},
    {5, "ERROR_ACCESS_DENIED", "Access denied", false, false},
    {112, "ERROR_DISK_FULL", "Disk Full", false, false},
    {3, "ERROR_PATH_NOT_FOUND", "Invalid filename", false, false, "File not found"},
};

// The faults swept in this run.
std::vector<Fault> Faults() {
  if (!OnWine()) return {std::begin(kNativeFaults), std::end(kNativeFaults)};
  const char* sweep = std::getenv("VELKORAN_FAULT_SWEEP");
  const bool full = sweep != nullptr && std::string(sweep) == "full";
  std::vector<Fault> faults;
  for (const Fault& fault : kWindowsFaults) {
    if (full || fault.always) faults.push_back(fault);
  }
  return faults;
}

// Whether the seam waits for a file that another process holds in the
// call of this log line ("N call name").
bool WaitsWhenHeld(const std::string& log_line) {
  std::istringstream in(log_line);
  std::string number;
  std::string call;
  in >> number >> call;
  if (call == "move" || call == "remove" || call == "open-read" || call == "read-whole") return true;
  // Windows waits for a folder that another program holds as well.
  return OnWine() && (call == "find" || call == "list-folder");
}

// The name that a log line's call was made on: the target of a move; "" for
// the console; "fd" for a file reached by its handle alone.
std::string CallName(const std::string& log_line) {
  std::istringstream in(log_line);
  std::string number;
  std::string call;
  in >> number >> call;
  std::string name;
  std::getline(in >> std::ws, name);
  const std::size_t arrow = name.find(" -> ");
  if (arrow != std::string::npos) name = name.substr(arrow + 4);
  if (name == "stdout") return "";
  // A handle: "fd3" natively, "h120" under Wine.
  for (const std::string prefix : {"fd", "h"}) {
    if (name.size() > prefix.size() && name.starts_with(prefix) &&
        name.find_first_not_of("0123456789", prefix.size()) == std::string::npos) {
      return "fd";
    }
  }
  std::replace(name.begin(), name.end(), '\\', '/');
  // A folder is looked for through its "nul" device.
  if (call == "find" && name.ends_with("/nul")) name.resize(name.size() - 3);
  return name;
}

bool IsAsideName(const std::string& native) {
  const std::string last = native.substr(native.find_last_of('/') + 1);
  return last.starts_with("velkoran-") && last.ends_with(".tmp");
}

// What is wrong with the file that a fatal report names, for the call of
// `log_line`.
std::optional<std::string> WrongFileNamed(const std::string& out, const std::string& log_line) {
  const std::regex named("\r\nThe file ([^\r\n]*) could not be used\r\nAn unhandled exception occurred");
  std::smatch match;
  std::string file;
  if (std::regex_search(out, match, named)) file = match[1];
  std::replace(file.begin(), file.end(), '\\', '/');
  const std::string call = CallName(log_line);
  if (call.empty()) {
    if (!file.empty()) return "the report names " + file + " for the console";
  } else if (file.empty()) {
    return "the report names no file";
  } else if (IsAsideName(file)) {
    return "the report names the file aside " + file;
  } else if (call == "fd") {
    // Any file of the run's, as the report names it; the call's own name is
    // not logged.
  } else if (IsAsideName(call)) {
    if (file.substr(0, file.find_last_of('/') + 1) != call.substr(0, call.find_last_of('/') + 1)) {
      return "the report names " + file + " for the file aside " + call;
    }
  } else if (file != call && !(std::regex_match(file, std::regex(InternalListPattern())) &&
                                 std::regex_match(call, std::regex(InternalListPattern())))) {
    // (The internal list's name is drawn anew in every run.)
    return "the report names " + file;
  }
  return std::nullopt;
}

// The messages of a run that ends with status 1: something missing, or a
// MAME whose status could not be learned (which counts as failed).
bool EndsAsMissing(const std::string& out) {
  for (const std::string& lines : {MamePathMissingLines(), DestinationMissingLines(), MameMissingLines(),
                                   NoInternalListLines(), MameFailedLines("4294967295")}) {
    if (out.find(lines) != std::string::npos) return true;
  }
  return false;
}

// Whether the call of this log line looks up standard output itself: a
// failure there leaves the write that follows no handle, and the report
// names that.
bool FindsStandardOutput(const std::string& log_line) {
  return log_line.ends_with(" std-handle stdout") || log_line.ends_with(" file-type stdout");
}

// The folders that a faultless run leaves, as a run must leave them that
// was told once that nothing is there where an older file stands: a look-up
// under Windows that failed with ERROR_PATH_NOT_FOUND ("find", "exists",
// "entry-info") may keep, with its bytes, an older file that the faultless
// run removes. Any other failure changes nothing here.
Snapshot AsToldNothingIsThere(const Snapshot& before, const Snapshot& after, const Snapshot& got, const Fault& fault,
                              const std::string& call) {
  std::istringstream in(call);
  std::string number;
  std::string name;
  in >> number >> name;
  const bool look_up = name == "find" || name == "exists" || name == "entry-info";
  if (!OnWine() || fault.error != 3 || !look_up) return after;
  Snapshot allowed = after;
  for (const auto& [file, bytes] : got) {
    const auto old_bytes = Find(before, file);
    if (!Find(after, file) && old_bytes == bytes) allowed[file] = bytes;
  }
  return allowed;
}

// What is wrong with a run that failed call `call`; nothing when it is sound.
// Whether the call of this log line is the probed open of one of the
// user's files (velkoran.cfg, the names database, the job list), which the
// run takes for a missing file when told ERROR_PATH_NOT_FOUND: it then goes
// on as it does without that file (default settings, sublists under their
// short names, no job), whose outcome no faultless run shows.
bool ToldAUserFileIsMissing(const Fault& fault, const std::string& call) {
  if (!OnWine() || fault.error != 3) return false;
  for (const std::string name : {"velkoran.cfg", "Mame Sublists Names.bd", "Mame Sublists Job List.tra"}) {
    if (call.ends_with(" open-read " + name)) return true;
  }
  return false;
}

// A file that a run writes for itself and must not leave: an internal list
// or a file written aside.
bool RunTemporary(const std::string& name) {
  const std::string last = name.substr(name.rfind('/') + 1);
  return std::regex_match(last, std::regex(InternalListPattern())) ||
         (last.starts_with("velkoran-") && last.ends_with(".tmp"));
}

std::vector<std::string> Findings(const Snapshot& before, const Snapshot& after, const std::string& faultless_out,
                                  const Fault& fault, const std::string& call, bool waited, const Result& run,
                                  const Snapshot& got) {
  std::vector<std::string> findings;
  if (ToldAUserFileIsMissing(fault, call)) {
    for (const std::string user_file :
         {"work/velkoran.cfg", "work/Mame Sublists Names.bd", "work/Mame Sublists Job List.tra"}) {
      if (Find(got, user_file) != Find(before, user_file)) findings.push_back(user_file + " changed");
    }
    for (const auto& [name, bytes] : got) {
      if (RunTemporary(name)) findings.push_back(name + " is left behind");
    }
    if (run.status != 0 && run.status != 1 && run.status != 217) {
      findings.push_back("status " + std::to_string(run.status));
    }
    return findings;
  }
  if (waited && run.status != 0) findings.push_back("a held file waited for, yet status " + std::to_string(run.status));
  for (const std::string user_file :
       {"work/velkoran.cfg", "work/Mame Sublists Names.bd", "work/Mame Sublists Job List.tra"}) {
    if (Find(got, user_file) != Find(before, user_file)) findings.push_back(user_file + " changed");
  }
  std::map<std::string, bool> names;
  for (const Snapshot* files : {&before, &after, &got}) {
    for (const auto& [name, bytes] : *files) names[name] = true;
  }
  for (const std::string user_file :
       {"work/velkoran.cfg", "work/Mame Sublists Names.bd", "work/Mame Sublists Job List.tra"}) {
    names.erase(user_file);
  }
  for (const auto& [name, unused] : names) {
    const auto old_bytes = Find(before, name);
    const auto new_bytes = Find(after, name);
    const auto bytes = Find(got, name);
    if (!bytes) {
      if (old_bytes && new_bytes) findings.push_back(name + " is gone");
    } else if (bytes != old_bytes && bytes != new_bytes) {
      findings.push_back(!old_bytes && !new_bytes ? name + " is left behind"
                                                   : name + " is neither the old file nor the new one (" +
                                                         std::to_string(bytes->size()) + " bytes)");
    }
  }
  if (run.status == 217) {
    const std::string report = FindsStandardOutput(call) ? "Invalid file handle" : fault.report;
    const auto shows = [&run](const std::string& message) {
      return run.out.find(" :\r\n" + message + "\r\n") != std::string::npos;
    };
    if (!shows(report) && (fault.also == nullptr || !shows(fault.also))) {
      findings.push_back("status 217 without the report \"" + report + "\", its output ending \"" +
                         run.out.substr(run.out.size() > 120 ? run.out.size() - 120 : 0) + "\"");
    }
    if (const auto wrong = WrongFileNamed(run.out, call)) findings.push_back(*wrong);
  } else if (run.status == 0) {
    if (got != AsToldNothingIsThere(before, after, got, fault, call)) {
      findings.push_back("status 0, but the folders differ from a run without a fault");
    }
    if (run.out != faultless_out) findings.push_back("status 0, but the console differs from a run without a fault");
  } else if (run.status == 1) {
    if (!EndsAsMissing(run.out)) findings.push_back("status 1 without the lines of something missing");
  } else {
    findings.push_back("status " + std::to_string(run.status));
  }
  return findings;
}

TEST(FaultInjection, EverySeamCallFailsInTurn) {
  if (!OnWine()) {
    const char* tool = std::getenv("VELKORAN_FAULT_TOOL");
    if (tool == nullptr || *tool == '\0') GTEST_SKIP() << "VELKORAN_FAULT_TOOL is not set";
  }
  const std::vector<Fault> faults = Faults();
  const std::string error_variable = OnWine() ? "VELKORAN_FAULT_ERROR=" : "VELKORAN_FAULT_ERRNO=";

  std::vector<std::string> findings;
  for (const std::string mode : {"-all", "-job", "-cld", "cps1"}) {
    Scratch clean;
    WriteFixture(clean);
    const Snapshot before = Take(clean);
    const std::string log = OnWine() ? WindowsPath(clean.Path("calls.log")) : clean.Path("calls.log");
    const Result faultless = clean.RunFaultTool({mode}, {"VELKORAN_FAULT_LOG=" + log});
    ASSERT_EQ(faultless.status, 0) << mode << "\n" << faultless.out;
    const Snapshot after = Take(clean);
    const std::vector<std::string> calls = LogLines(clean.Read("calls.log"));
    ASSERT_FALSE(calls.empty()) << "the fault tool logged no call";

    std::size_t runs = 0;
    std::size_t waited_runs = 0;
    for (const Fault& fault : faults) {
      for (std::size_t n = 1; n <= calls.size(); ++n) {
        Scratch scratch;
        WriteFixture(scratch);
        const Result run = scratch.RunFaultTool(
            {mode}, {"VELKORAN_FAULT_AT=" + std::to_string(n), error_variable + std::to_string(fault.error)});
        ++runs;
        const bool waited = fault.held && WaitsWhenHeld(calls[n - 1]);
        if (waited) ++waited_runs;
        for (const std::string& finding :
             Findings(before, after, faultless.out, fault, calls[n - 1], waited, run, Take(scratch))) {
          findings.push_back(mode + " fault at call " + calls[n - 1] + ", " + fault.name + ": " + finding);
        }
      }
    }
    std::cout << mode << ": " << calls.size() << " calls, " << runs << " runs, " << waited_runs
              << " of them with a held file waited for\n";
  }
  if (!findings.empty()) {
    std::string text;
    for (const std::string& finding : findings) text += finding + "\n";
    ADD_FAILURE() << findings.size() << " findings:\n" << text;
  }
}

// What the Windows sweep found once, one call each: a wait for MAME that
// failed let the run go on while MAME still wrote the internal list, which
// was left behind; an older short-named sublist was kept beside the new one
// with status 0 when its identity could not be had, when its removal said
// that nothing was there, or when the new one was not found right after its
// move.
TEST(FaultInjection, WindowsCallsThatOnceMisled) {
  if (!OnWine()) GTEST_SKIP() << "calls of the Win32 seam";
  struct Case {
    const char* call;  // the first call of the log line that begins so
    int error;
    int status;
    const char* report;  // of status 217
  };
  const Case cases[] = {
      {"wait-child ", 1117, 0, ""},
      {"open-identity ..\\dest\\cps1.lst", 1117, 217, "Unknown Run-Time error : 1117"},
      {"identity ..\\dest\\cps1.lst", 1117, 217, "Unknown Run-Time error : 1117"},
      {"remove ..\\dest\\cps1.lst", 3, 217, "File not found"},
      {"entry-info ..\\dest\\Capcom CPS-1.lst", 3, 217, "File not found"},
  };
  Scratch clean;
  WriteFixture(clean);
  const Result faultless = clean.RunFaultTool({"-all"}, {"VELKORAN_FAULT_LOG=" + WindowsPath(clean.Path("calls.log"))});
  ASSERT_EQ(faultless.status, 0) << faultless.out;
  const Snapshot after = Take(clean);
  const std::vector<std::string> calls = LogLines(clean.Read("calls.log"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    std::size_t n = 0;
    while (n < calls.size() && calls[n].find(std::string(" ") + c.call) == std::string::npos) ++n;
    ASSERT_LT(n, calls.size()) << "no such call";
    Scratch s;
    WriteFixture(s);
    const Result run = s.RunFaultTool(
        {"-all"}, {"VELKORAN_FAULT_AT=" + std::to_string(n + 1), "VELKORAN_FAULT_ERROR=" + std::to_string(c.error)});
    EXPECT_EQ(run.status, c.status) << run.out;
    if (c.status == 0) {
      EXPECT_EQ(run.out, faultless.out);
      EXPECT_EQ(Take(s), after);
    } else {
      EXPECT_NE(run.out.find(std::string(" :\r\n") + c.report + "\r\n"), std::string::npos) << run.out;
    }
  }
}

}  // namespace
}  // namespace bb
