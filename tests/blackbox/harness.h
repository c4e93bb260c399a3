// Drives a built velkoran in a scratch folder and reports what it printed,
// its exit status and what it left on disk. The folder holds "work" (the
// tool's working directory), "mame" (a stand-in MAME and its listing) and
// "dest" (a destination folder).
//
// VELKORAN_TARGET says which build runs: "posix" (the native tool, with the
// stand-in interpreter VELKORAN_FAKE_CMD as comspec) or "wine" (the Windows
// tool under Wine, with Wine's own cmd.exe).
//
// Under Wine the tool is started through win_launch.exe, which gives it the
// environment that the run asks for (Wine itself always hands a Windows
// program the ComSpec of its registry), its working directory and its
// standard output unchanged. There comspec names win_cmdlog.exe, a tap that
// records its command line and runs Wine's own C:\windows\system32\cmd.exe
// with that same command line; all the interpreting is cmd.exe's. The helpers
// are taken from VELKORAN_WINDOWS_HELPERS (the Windows build folder).
#ifndef VELKORAN_TESTS_BLACKBOX_HARNESS_H_
#define VELKORAN_TESTS_BLACKBOX_HARNESS_H_

#include <initializer_list>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace bb {

bool OnWine();
// Whether the C library has the locale `name` (such as "ja_JP.UTF-8"): Wine
// takes its code pages from it.
bool LocaleAvailable(const std::string& name);
// The shared data folder, or "" when it is not there.
std::string SharedDir();
// A file's bytes; "" when it cannot be read.
std::string ReadFileBytes(const std::string& path);

// How the run's environment names the command interpreter.
// Every other spelling of the name is taken out of the environment.
enum class Comspec {
  kLower,  // "comspec=..."
  kUpper,  // "COMSPEC=..."
  kNone,   // no such variable
};

struct Result {
  std::string out;  // standard output, byte for byte
  int status = -1;
};

// Lines joined, each followed by CR LF.
std::string Lines(std::initializer_list<std::string> lines);
// The start-up header: an empty line, the title line, 62 "=".
std::string Header();
// The title line as the tool prints it.
std::string TitleLine();
// The drivers of the default names database, in its order (the default job
// list's order too), each with the display name of its sublist.
std::vector<std::pair<std::string, std::string>> DefaultDisplayNames();
// The default velkoran.cfg, names database and job list, byte for byte.
std::string DefaultConfig();
std::string DefaultNamesDatabase();
std::string DefaultJobList();
// Messages printed when those three files are created.
std::string ConfigCreatedLines();
std::string NamesCreatedLines();
std::string JobListCreatedLines();
// The usage text.
std::string UsageLines();
// The four lines that report one sublist under the name it is shown by.
std::string CreatingSublistLines(const std::string& shown);
// The last lines of a run for one driver, of "-all" and of the job list.
std::string FinishedLines();
std::string AllClosingLines();
std::string JobClosingLines();
// The last lines of "-cld" that wrote the drivers list `list_name`.
std::string DriversListClosingLines(const std::string& list_name);
// The lines for a driver that no listing line names; `shown` is the name as
// the tool prints it, in capitals.
std::string MissingDriverLines(const std::string& shown);
// The messages of runs that end with status 1.
std::string MamePathMissingLines();
std::string DestinationMissingLines();
std::string MameMissingLines();
std::string NoInternalListLines();
// The lines for a listing that names no driver.
std::string NoMachinesLines();
// The lines for a MAME that ended with `status` (its decimal digits).
std::string MameFailedLines(const std::string& status);
// The tool's own files in work, sorted as Scratch::List gives them.
std::vector<std::string> ToolFiles();
// A regex for the internal driver list's name: 8 capitals, ".", 3 capitals,
// none of them "Z".
std::string InternalListPattern();
// `text` with every regex special character escaped.
std::string RegexEscaped(const std::string& text);
// The two lines that name the file whose operation failed, `file` as the
// tool formed its name (such as "..\\dest\\cps1.lst").
std::string FileFailedLines(const std::string& file);
// The console output `before` followed by the fatal report for `message`:
// the lines that name `file` (none when it is ""), the exception line, the
// message, trace lines and an empty line.
std::regex FatalReport(const std::string& before, const std::string& message, const std::string& file);
// Letters A to Z, and nothing else, lower-cased or upper-cased.
std::string AsciiLower(std::string text);
std::string AsciiUpper(std::string text);
// The twelve header lines of the sublist of `driver`.
std::string SublistHeader(const std::string& driver);
// The same header naming the source file `file_name` on its "Mame Driver:"
// line, as sublists made from a current MAME's listing do.
std::string SublistHeaderOfSource(const std::string& file_name);
// A listing line as MAME writes it: the game padded to 8, a blank, the source.
std::string ListingLine(const std::string& game, const std::string& driver);
// A line of a current MAME's "-listsource": the game padded to 16, a blank,
// the source as given (such as "capcom/cps1.cpp").
std::string SourceLine(const std::string& game, const std::string& source);

// How the stand-in MAME answers (see Scratch::SetMameAnswer).
enum class MameAnswer {
  // As MAME has since about 0.107: "-listsourcefile" is refused with status
  // 6 and a line on MAME's error output; "-listsource" and "-ls" list.
  kToday,
  // Refuses every option as kToday refuses "-listsourcefile".
  kRefuses,
  // Whatever the option: writes nothing, ends with the status given.
  kFails,
  // Lists, then ends with the status given.
  kListsThenFails,
  // Writes the first half of its listing and is killed; the status the tool
  // sees is CrashStatus().
  kCrashes,
  // Writes mame/started, waits until mame/go exists (60 seconds at most),
  // lists, and writes mame/listed.
  kWaits,
};
// The status of a stand-in MAME that crashed: 143 (128 + SIGTERM) on POSIX,
// 3221225477 (0xC0000005, an access violation) under Wine.
std::string CrashStatus();

class Scratch {
 public:
  Scratch();
  ~Scratch();
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  // Absolute path of something below the scratch root.
  std::string Path(const std::string& relative) const;
  void Write(const std::string& relative, const std::string& bytes) const;
  std::string Read(const std::string& relative) const;
  bool Exists(const std::string& relative) const;
  void MakeDir(const std::string& relative) const;
  void Remove(const std::string& relative) const;
  // The names in a folder, sorted.
  std::vector<std::string> List(const std::string& relative) const;

  // Puts the stand-in MAME, named `exe`, and `listing` into `folder`.
  void InstallMame(const std::string& listing, const std::string& folder = "mame",
                   const std::string& exe = "mame.exe") const;
  // Makes the stand-in MAME in `folder` answer so in later runs; without a
  // call it lists for every listing option and ends with status 0.
  void SetMameAnswer(MameAnswer answer, int status = 0, const std::string& folder = "mame") const;
  // Writes work/velkoran.cfg naming those values after "[config]".
  void WriteConfig(const std::string& mame_path = "..\\mame\\", const std::string& destination = "..\\dest\\",
                   const std::string& extra_lines = "") const;
  // Writes the default names database and job list into work.
  void WriteDefaultDataFiles() const;
  // The usual set-up: config, data files and MAME with `listing`.
  void Prepare(const std::string& listing) const;

  // Runs the tool in work with these arguments.
  Result Run(const std::vector<std::string>& arguments, Comspec comspec = Comspec::kLower) const;
  // What the runs so far wrote on their standard error, the programs they
  // started included (under Wine, with Wine's own diagnostics, which are
  // off unless VELKORAN_WINEDEBUG turns them on).
  std::string ErrorOutput() const;
  // Runs the tool in work once for each list of arguments, all started at
  // one common moment, and gives their results in the same order.
  std::vector<Result> RunAtOnce(const std::vector<std::vector<std::string>>& runs) const;
  // Runs the test build that fails the seam's calls to order in work, as
  // Run does the tool, with `environment` added (VELKORAN_FAULT_LOG,
  // VELKORAN_FAULT_AT, and VELKORAN_FAULT_ERRNO natively or
  // VELKORAN_FAULT_ERROR under Wine): natively VELKORAN_FAULT_TOOL, under
  // Wine velkoran_faults.exe of VELKORAN_WINDOWS_HELPERS. A run under Wine
  // is never made again.
  Result RunFaultTool(const std::vector<std::string>& arguments, const std::vector<std::string>& environment) const;
  // Makes comspec name `program` (a Windows path under Wine) in later runs
  // instead of the stand-in interpreter or the tap; nothing is recorded then.
  void UseInterpreter(const std::string& program) { interpreter_ = program; }
  // Under Wine: the locale (LANG) of later runs, whose code pages Wine
  // takes: "ja_JP.UTF-8" gives ANSI and OEM 932, "ru_RU.UTF-8" 1251 and 866,
  // "es_ES.UTF-8" 1252 and 850. Without a call, "C.UTF-8": 1252 and 437.
  void SetWineLocale(const std::string& locale) { wine_locale_ = locale; }

  // What the interpreter received, over all runs, one argument a line: per
  // start "-", "/c" and the rest of the command line, each followed by LF
  // (or "-" and the text after "- " when the command line does not begin
  // "- /c "). Under Wine it is cut from the whole command line that cmd.exe
  // got, so both targets give the same text.
  std::string CommandLog() const;
  // The whole command lines the interpreter received, one per start, such as
  // "- /c mame.exe -listsourcefile >QHBXKDLA.MEV". Under Wine exactly what
  // cmd.exe got; on POSIX rebuilt from the stand-in's arguments.
  std::vector<std::string> CommandLines() const;

  // Natively: runs `program` in work with the usual environment.
  Result RunProgram(const std::string& program, const std::vector<std::string>& arguments) const;
  // Under Wine: runs the Windows helper `exe` from VELKORAN_WINDOWS_HELPERS
  // in work, straight under Wine (Wine's own environment).
  Result RunWindowsHelper(const std::string& exe, const std::vector<std::string>& arguments) const;

  // Waits until something below the scratch root exists; false when it does
  // not within `seconds`.
  bool WaitUntilExists(const std::string& relative, int seconds = 30) const;

 private:
  friend class RunningTool;
  // The command that runs the tool in work, and its environment.
  void ToolCommand(const std::vector<std::string>& arguments, Comspec comspec, std::vector<std::string>* argv,
                   std::vector<std::string>* environment) const;

  std::string root_;
  std::string interpreter_;
  std::string wine_locale_ = "C.UTF-8";
};

// A run of the tool that goes on while the test acts on it: reads its output
// so far, interrupts it, then collects the rest. Its standard output is a
// pipe that is read only when the test asks: once the pipe is full, the tool
// waits in its next write.
class RunningTool {
 public:
  RunningTool(const Scratch& scratch, const std::vector<std::string>& arguments);
  // A run that is still going is killed.
  ~RunningTool();
  RunningTool(const RunningTool&) = delete;
  RunningTool& operator=(const RunningTool&) = delete;

  // Reads the output until it holds `text`; false when the output ended
  // first.
  bool ReadUntil(const std::string& text);

  // Who gets SIGINT: the tool alone, or, as with Ctrl+C in a terminal or a
  // console, the tool and the programs it started (the interpreter and
  // MAME). Under Wine, which turns SIGINT into Ctrl+C for a Windows program,
  // the signal goes to the Unix processes of those Windows programs; the
  // launcher and the tap in front of cmd.exe, which stand for nothing on
  // Windows, are left out.
  enum class Target { kTool, kEveryProgram };
  void Interrupt(Target target);

  // Native only: sends the tool alone the signal `number` (SIGTERM, SIGHUP).
  void SendSignal(int number);

  // Kills the tool and the programs it started outright (kill -9, End
  // task) and waits for the end.
  void Kill();

  // Whether the run has ended, waiting `seconds` at most.
  bool EndsWithin(int seconds);

  // Closes the test's end of the output, as a pager that quits does: the
  // tool's next write fails.
  void CloseOutput();

  // Reads the rest of the output and waits for the end.
  Result Finish();

 private:
  // Under Wine: the Unix processes whose working directory is work; the
  // tool's alone, or with the programs it started.
  std::vector<int> WineProcesses(Target target) const;

  std::string work_;
  std::string tool_;  // the tool's executable
  int pid_ = -1;  // the tool, or under Wine the launcher in front of it
  int out_ = -1;
  std::string out_text_;
  int status_ = -1;
  bool ended_ = false;
};

// Keeps a file or folder below a scratch folder open for exclusive use by another
// process for as long as it lives, as another program using the file would:
// under Wine a Windows process that opened it with share mode 0
// (win_holdfile.exe), on POSIX an exclusive flock. It must exist.
class HeldFile {
 public:
  HeldFile(const Scratch& scratch, const std::string& relative);
  ~HeldFile();
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;

 private:
  std::string release_;  // Wine: the holder lets go once this file exists
  int pid_ = -1;         // Wine: the holder
  int fd_ = -1;          // POSIX: the locked file
};

// A Unix path as a Windows program under Wine names it (drive Z: is "/").
std::string WindowsPath(const std::string& unix_path);
// The Unix path of the Windows helper `exe` (VELKORAN_WINDOWS_HELPERS).
std::string WindowsHelper(const std::string& exe);

}  // namespace bb

#endif  // VELKORAN_TESTS_BLACKBOX_HARNESS_H_
