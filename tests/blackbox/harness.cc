#include "harness.h"

#include <fcntl.h>
#include <locale.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace bb {
namespace fs = std::filesystem;

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

constexpr const char* kDefaultDrivers[][2] = {
    {"atarisy1", "Atari System 1.lst"}, {"atarisy2", "Atari System 2.lst"}, {"cps1", "Capcom CPS-1.lst"},
    {"cps2", "Capcom CPS-2.lst"},       {"decocass", "Deco Cassette.lst"},  {"m62", "Irem M62.lst"},
    {"m72", "Irem M72.lst"},            {"m92", "Irem M92.lst"},            {"leland", "Leland.lst"},
    {"mitchell", "Mitchell.lst"},       {"namcona1", "Namco NA-1.lst"},     {"namcos1", "Namco System 1.lst"},
    {"namcos2", "Namco System 2.lst"},  {"vsnes", "Nintendo VsNes.lst"},    {"playch10", "Play Choice 10.lst"},
    {"segac2", "Sega C2.lst"},          {"system1", "Sega System 1.lst"},   {"system16", "Sega System 16.lst"},
    {"system18", "Sega System 18.lst"}, {"neogeo", "SNK Neo-Geo.lst"},      {"taito_b", "Taito B.lst"},
    {"taito_f2", "Taito F2.lst"},       {"taito_f3", "Taito F3.lst"},       {"williams", "Williams.lst"},
};

// In a child that is about to start Wine. Wine hands its standard error on to
// every process it starts, the prefix's background services included, which
// outlive the run; with the test's own standard error they would keep the
// test runner waiting for its end. It goes to `error_file` instead (appended),
// or to /dev/null without one. The tool never writes there.
//
// Natively, standard error goes to `error_file` when one is given.
void RedirectWineStderr(const std::string& error_file) {
  if (!OnWine() && error_file.empty()) return;
  const int out = error_file.empty() ? open("/dev/null", O_WRONLY)
                                     : open(error_file.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0644);
  if (out >= 0) dup2(out, 2);
}

struct Child {
  pid_t pid;
  int out;  // the read end of its standard output
};

// Starts argv with `environment`, standard input /dev/null and standard output
// into a pipe; in `directory` unless that is "". With a `time_limit`, that
// many seconds after the start SIGALRM ends a run that hangs, so that it ends
// the test instead of the suite. Under Wine, standard error goes to
// `error_file`. With `own_group`, the child leads a process group of its
// own, as a terminal's foreground job does.
//
// With `start_at`, the child waits for that moment (CLOCK_REALTIME) before
// it starts the program: runs started with one such moment begin together.
Child Start(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
            const std::string& directory, unsigned time_limit, const std::string& error_file = "",
            bool own_group = false, const timespec* start_at = nullptr) {
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe");
  const pid_t child = fork();
  if (child == 0) {
    if (own_group) setpgid(0, 0);
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    const int null_in = open("/dev/null", O_RDONLY);
    dup2(null_in, 0);
    RedirectWineStderr(error_file);
    if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(126);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> env;
    for (const std::string& e : environment) env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
    if (time_limit > 0) alarm(time_limit);
    if (start_at != nullptr) {
      while (clock_nanosleep(CLOCK_REALTIME, TIMER_ABSTIME, start_at, nullptr) == EINTR) {
      }
    }
    execve(args[0], args.data(), env.data());
    _exit(127);
  }
  if (own_group) setpgid(child, 0);  // in both, so that it holds before either goes on
  close(out[1]);
  return {child, out[0]};
}

// Appends what `fd` has to `text` up to its end.
void ReadToEnd(int fd, std::string* text) {
  char buffer[65536];
  ssize_t got;
  while ((got = read(fd, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)) {
    if (got > 0) text->append(buffer, static_cast<std::size_t>(got));
  }
}

int StatusOf(int wait_status) {
  return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 1000 + WTERMSIG(wait_status);
}

// What a started child printed, to its end, and its exit status.
Result Collect(const Child& child) {
  Result result;
  ReadToEnd(child.out, &result.out);
  close(child.out);
  int status = 0;
  while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.status = StatusOf(status);
  return result;
}

// Runs argv in `directory` with `environment`; captures standard output.
Result Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
             const std::string& directory, const std::string& error_file) {
  return Collect(Start(argv, environment, directory, 120, error_file));
}

std::string WhichWine() {
  for (const char* candidate : {"/usr/bin/wine", "/usr/lib/wine/wine64", "/usr/bin/wine64"}) {
    if (access(candidate, X_OK) == 0) return candidate;
  }
  return "wine";
}

// This process's environment less every spelling of comspec; under Wine with
// Wine's own diagnostics off and without a display, which console programs
// never need.
std::vector<std::string> BaseEnvironment(const std::string& wine_locale = "C.UTF-8") {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    std::string name = text.substr(0, text.find('='));
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name == "comspec") continue;
    if (OnWine() && (name == "winedebug" || name == "winedlloverrides" || name == "display" ||
                     name == "wayland_display" || name == "lang" || name.rfind("lc_", 0) == 0)) {
      continue;
    }
    environment.push_back(text);
  }
  if (OnWine()) {
    // VELKORAN_WINEDEBUG turns Wine's diagnostics on again, into each
    // scratch folder's wine-stderr.txt.
    const std::string channels = Env("VELKORAN_WINEDEBUG");
    environment.push_back("WINEDEBUG=" + (channels.empty() ? std::string("-all") : channels));
    environment.push_back("WINEDLLOVERRIDES=mscoree,mshtml=");
    // A UTF-8 locale: Wine then keeps names on disk in UTF-8, as the native
    // build does, so both leave the same bytes there.
    environment.push_back("LANG=" + wine_locale);
  }
  return environment;
}

}  // namespace

std::string WindowsHelper(const std::string& exe) {
  const std::string folder = Env("VELKORAN_WINDOWS_HELPERS");
  if (folder.empty()) throw std::runtime_error("VELKORAN_WINDOWS_HELPERS is not set");
  return folder + "/" + exe;
}

std::string WindowsPath(const std::string& unix_path) {
  std::string path = "Z:" + unix_path;
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

bool OnWine() { return Env("VELKORAN_TARGET") == "wine"; }

bool LocaleAvailable(const std::string& name) {
  locale_t locale = newlocale(LC_ALL_MASK, name.c_str(), static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return false;
  freelocale(locale);
  return true;
}

std::string SharedDir() {
  const std::string dir = Env("VELKORAN_SHARED_DIR");
  return !dir.empty() && fs::is_directory(dir) ? dir : std::string();
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::string();
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

namespace {

// The LF-ended lines of a log.
std::size_t LineCount(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

std::string Lines(std::initializer_list<std::string> lines) {
  std::string joined;
  for (const std::string& line : lines) joined += line + "\r\n";
  return joined;
}

std::string TitleLine() { return "Velkoran - RomCenter sublists for MAME v1.66"; }

std::string Header() { return Lines({"", TitleLine(), std::string(62, '=')}); }

std::string DefaultConfig() {
  return Lines({"Ayuda/Help:", "",
                "Mame Path = Ruta donde tengas el mame / Path where you have the mame executable",
                "Destiny Path = Ruta para guardar las sublistas / Path for saving the sublists",
                "Mame Drivers List FileName = Nombre de archivo para el par\xA0metro -cld / Filename for the -cld "
                "parameter",
                "Job list by default = Yes/S\xA1/No", "", "[config]", "Mame Path = ", "Destiny Path = ",
                "Mame Drivers List FileName = ", "Job list by default = no"});
}

std::vector<std::pair<std::string, std::string>> DefaultDisplayNames() {
  std::vector<std::pair<std::string, std::string>> names;
  for (const auto& row : kDefaultDrivers) names.emplace_back(row[0], row[1]);
  return names;
}

std::string DefaultNamesDatabase() {
  std::string rows;
  for (const auto& row : kDefaultDrivers) {
    std::string key = std::string(row[0]) + ".lst";
    key.resize(40, ' ');
    rows += key + row[1] + "\r\n";
  }
  return rows;
}

std::string DefaultJobList() {
  std::string rows;
  for (const auto& row : kDefaultDrivers) rows += std::string(row[0]) + "\r\n";
  return rows;
}

std::string ConfigCreatedLines() {
  return Lines({"", "- Archivo de configuraci\xA2n VELKORAN.CFG creado -", "- VELKORAN.CFG config file created -", ""});
}

std::string NamesCreatedLines() {
  return Lines({"", "- Archivo Mame Sublists Names.bd creado -", "- Mame Sublists Names.bd file created -", ""});
}

std::string JobListCreatedLines() {
  return Lines(
      {"", "- Archivo Mame Sublists Job List.tra creado -", "- Mame Sublists Job List.tra file created -", ""});
}

std::string UsageLines() {
  return Lines({"Este programa crea una sublista partiendo de un driver del MAME", "para usarlo en el RomCenter.", "",
                "This program makes a sublist from a MAME driver for using it", "in RomCenter.", "",
                "Uso/Usage: VELKORAN.EXE DRIVER", "",
                "El nombre correcto de los drivers que puedes poner es determinado por",
                "los archivos del directorio src/drivers/ del c\xA2" "digo fuente del MAME", "sin la extensi\xA2n.", "",
                "The right name of the driver you can put in is determinated by the files of",
                "the directory src/drivers/ from the MAME source code without the", "extension.", ""});
}

std::string CreatingSublistLines(const std::string& shown) {
  return Lines({"", "Creando sublista " + shown + "...", "Creating " + shown + " Sublist...", ""});
}

std::string FinishedLines() { return Lines({"", "Finalizado...", "Finished...", ""}); }

std::string AllClosingLines() {
  return Lines({"", "Todas las sublistas posibles creadas...", "All possible sublists created...", ""});
}

std::string JobClosingLines() {
  return Lines(
      {"", "Todas las sublistas de la lista de trabajo creadas...", "All sublists of the job list created...", ""});
}

std::string DriversListClosingLines(const std::string& list_name) {
  return Lines({"", list_name + " creado...", list_name + " maked...", ""});
}

std::string MissingDriverLines(const std::string& shown) {
  return Lines({"No existe el driver " + shown + ".", "The driver " + shown + " do not exist", ""});
}

std::string MamePathMissingLines() { return Lines({"", "Ruta del MAME no encontrada.", "MAME path not found.", ""}); }

std::string DestinationMissingLines() {
  return Lines({"", "Ruta destino no encontrada.", "Destiny Path not found.", ""});
}

std::string MameMissingLines() { return Lines({"", "Mame no encontrado.", "Mame not found.", ""}); }

std::string NoInternalListLines() {
  return Lines({"", "No se ha podido crear la lista de drivers interna.",
                "This program could not create the intern driver list.", ""});
}

std::string NoMachinesLines() {
  return Lines({"", "El MAME no ha dado su lista de drivers: no nombra ninguna m\xA0quina.",
                "MAME did not give its driver list: it names no machine.", ""});
}

std::string MameFailedLines(const std::string& status) {
  return Lines({"", "El MAME ha terminado con el estado " + status + " sin dar su lista de drivers.",
                "MAME ended with status " + status + " without giving its driver list.", ""});
}

std::string CrashStatus() { return OnWine() ? "3221225477" : "143"; }

std::vector<std::string> ToolFiles() {
  return {"Mame Sublists Job List.tra", "Mame Sublists Names.bd", "velkoran.cfg"};
}

std::string InternalListPattern() { return "[A-Y]{8}\\.[A-Y]{3}"; }

std::string RegexEscaped(const std::string& text) {
  return std::regex_replace(text, std::regex(R"([\\^$.|?*+()\[\]{}])"), R"(\$&)");
}

std::string FileFailedLines(const std::string& file) {
  return Lines({"No se ha podido usar el archivo " + file, "The file " + file + " could not be used"});
}

std::regex FatalReport(const std::string& before, const std::string& message, const std::string& file) {
  return std::regex(RegexEscaped(before + (file.empty() ? "" : FileFailedLines(file))) +
                    "An unhandled exception occurred at 0x[0-9A-F]{8} :\r\n" + RegexEscaped(message) +
                    "\r\n(  0x[0-9A-F]{8}\r\n)+\r\n");
}

std::string AsciiLower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

std::string AsciiUpper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

std::string SublistHeader(const std::string& driver) { return SublistHeaderOfSource(driver + ".c"); }

std::string SublistHeaderOfSource(const std::string& file_name) {
  return Lines({"Sublist created with:", TitleLine(), "", "Thanks to:", "",
                "The MAME team, for MAME and its source file listing",
                "The RomCenter team, for RomCenter and its sublists",
                "The MinGW-w64 project, for the compiler of the Windows build", "", "Mame Driver: " + file_name, "",
                "[sublist]"});
}

std::string ListingLine(const std::string& game, const std::string& driver) {
  std::string padded = game;
  if (padded.size() < 8) padded.resize(8, ' ');
  return padded + " src/drivers/" + driver + ".c\r\n";
}

std::string SourceLine(const std::string& game, const std::string& source) {
  std::string padded = game;
  if (padded.size() < 16) padded.resize(16, ' ');
  return padded + " " + source + "\r\n";
}

Scratch::Scratch() {
  std::string pattern = (fs::temp_directory_path() / "velkoran-bb-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
  root_ = pattern;
  MakeDir("work");
  MakeDir("mame");
  MakeDir("dest");
}

Scratch::~Scratch() {
  if (Env("VELKORAN_KEEP_SCRATCH").empty()) {
    std::error_code ignored;
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root_, ignored);
  }
}

std::string Scratch::Path(const std::string& relative) const { return root_ + "/" + relative; }

void Scratch::Write(const std::string& relative, const std::string& bytes) const {
  const fs::path path = Path(relative);
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string Scratch::Read(const std::string& relative) const { return ReadFileBytes(Path(relative)); }

bool Scratch::Exists(const std::string& relative) const {
  std::error_code ignored;
  return fs::exists(fs::symlink_status(Path(relative), ignored));
}

void Scratch::MakeDir(const std::string& relative) const { fs::create_directories(Path(relative)); }

void Scratch::Remove(const std::string& relative) const { fs::remove_all(Path(relative)); }

std::vector<std::string> Scratch::List(const std::string& relative) const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(Path(relative))) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void Scratch::InstallMame(const std::string& listing, const std::string& folder, const std::string& exe) const {
  MakeDir(folder);
  fs::copy_file(Env("VELKORAN_FAKE_MAME"), Path(folder + "/" + exe), fs::copy_options::overwrite_existing);
  Write(folder + "/listing.txt", listing);
}

void Scratch::SetMameAnswer(MameAnswer answer, int status, const std::string& folder) const {
  const std::string number = std::to_string(status);
  std::string line;
  switch (answer) {
    case MameAnswer::kToday: line = "today"; break;
    case MameAnswer::kRefuses: line = "refuses"; break;
    case MameAnswer::kFails: line = "fails " + number; break;
    case MameAnswer::kListsThenFails: line = "lists " + number; break;
    case MameAnswer::kCrashes: line = "crashes"; break;
    case MameAnswer::kWaits: line = "waits"; break;
  }
  Write(folder + "/answer.txt", line + "\n");
}

void Scratch::WriteConfig(const std::string& mame_path, const std::string& destination,
                          const std::string& extra_lines) const {
  Write("work/velkoran.cfg",
        Lines({"[config]", "Mame Path = " + mame_path, "Destiny Path = " + destination}) + extra_lines);
}

void Scratch::WriteDefaultDataFiles() const {
  Write("work/Mame Sublists Names.bd", DefaultNamesDatabase());
  Write("work/Mame Sublists Job List.tra", DefaultJobList());
}

void Scratch::Prepare(const std::string& listing) const {
  WriteConfig();
  WriteDefaultDataFiles();
  InstallMame(listing);
}

void Scratch::ToolCommand(const std::vector<std::string>& arguments, Comspec comspec, std::vector<std::string>* argv_out,
                          std::vector<std::string>* environment_out) const {
  std::vector<std::string> argv;
  std::vector<std::string> environment = BaseEnvironment(wine_locale_);
  if (OnWine()) {
    // win_launch.exe takes every spelling of comspec out of the environment
    // that Wine built, then adds the run's own entries.
    const std::string interpreter =
        interpreter_.empty() ? WindowsPath(WindowsHelper("win_cmdlog.exe")) : interpreter_;
    argv = {WhichWine(), WindowsHelper("win_launch.exe"), "-comspec"};
    if (comspec == Comspec::kLower) argv.push_back("comspec=" + interpreter);
    if (comspec == Comspec::kUpper) argv.push_back("COMSPEC=" + interpreter);
    argv.push_back("VELKORAN_TEST_CMDLOG=" + WindowsPath(Path("cmd.log")));
    argv.push_back("VELKORAN_TEST_MAMELOG=" + WindowsPath(Path("mame.log")));
    argv.push_back("--");
    argv.push_back(WindowsPath(Env("VELKORAN_TOOL")));
  } else {
    const std::string interpreter = interpreter_.empty() ? Env("VELKORAN_FAKE_CMD") : interpreter_;
    argv = {Env("VELKORAN_TOOL")};
    environment.push_back("VELKORAN_TEST_CMDLOG=" + Path("cmd.log"));
    if (comspec == Comspec::kLower) environment.push_back("comspec=" + interpreter);
    if (comspec == Comspec::kUpper) environment.push_back("COMSPEC=" + interpreter);
  }
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  *argv_out = argv;
  *environment_out = environment;
}

Result Scratch::Run(const std::vector<std::string>& arguments, Comspec comspec) const {
  std::vector<std::string> argv;
  std::vector<std::string> environment;
  ToolCommand(arguments, comspec, &argv, &environment);
  if (!OnWine()) return Spawn(argv, environment, Path("work"), Path("stderr.txt"));
  // Now and then, on a loaded machine, a program that Wine starts ends at
  // once without running: the tool, the tap or the stand-in MAME. Such a
  // run is shown with what Wine said and made once more.
  for (int attempt = 1;; ++attempt) {
    const std::string tap_log = Read("cmd.log");
    const std::string mame_log = Read("mame.log");
    const std::size_t taps = LineCount(tap_log);
    const std::size_t mames = LineCount(mame_log);
    const Result result = Spawn(argv, environment, Path("work"), Path("wine-stderr.txt"));
    const std::size_t new_taps = LineCount(Read("cmd.log")) - taps;
    const std::size_t new_mames = LineCount(Read("mame.log")) - mames;
    const bool tapped = interpreter_.empty() && comspec != Comspec::kNone;
    std::string lost;
    if (result.out.empty() && result.status != 0) {
      lost = "the tool";  // it prints before anything else
    } else if (tapped && new_taps == 0 && result.out.find(NoInternalListLines()) != std::string::npos) {
      // The tool does the same when it starts no interpreter at all; the
      // second run then gives the same result.
      lost = "the tap, or the tool started none";
    } else if (tapped && new_mames < new_taps) {
      lost = "MAME";  // every start of the tap is a start of MAME
    }
    if (lost.empty() || attempt == 2) return result;
    std::cerr << "Wine did not run " << lost << "? (status " << result.status << "); Wine's standard error:\n"
              << Read("wine-stderr.txt") << "starting the run again\n";
    // The run that was lost leaves no trace in the logs: a case that counts
    // the starts of the interpreter and of MAME sees those of the run made
    // again.
    Write("cmd.log", tap_log);
    Write("mame.log", mame_log);
  }
}

std::vector<Result> Scratch::RunAtOnce(const std::vector<std::vector<std::string>>& runs) const {
  timespec at{};
  clock_gettime(CLOCK_REALTIME, &at);
  at.tv_nsec += 300 * 1000 * 1000;
  at.tv_sec += at.tv_nsec / 1000000000;
  at.tv_nsec %= 1000000000;
  std::vector<Child> children;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    std::vector<std::string> argv;
    std::vector<std::string> environment;
    ToolCommand(runs[i], Comspec::kLower, &argv, &environment);
    const std::string errors = Path(OnWine() ? "wine-stderr.txt" : "stderr.txt");
    children.push_back(Start(argv, environment, Path("work"), 120, errors, false, &at));
  }
  // Each run's output is small: read one after the other, no pipe fills up.
  std::vector<Result> results;
  for (const Child& child : children) results.push_back(Collect(child));
  return results;
}

std::string Scratch::ErrorOutput() const { return Read(OnWine() ? "wine-stderr.txt" : "stderr.txt"); }

Result Scratch::RunFaultTool(const std::vector<std::string>& arguments,
                              const std::vector<std::string>& environment) const {
  std::vector<std::string> argv;
  std::vector<std::string> base;
  ToolCommand(arguments, Comspec::kLower, &argv, &base);
  if (OnWine()) {
    // The launcher hands the entries before "--" to the test build, which
    // stands beside velkoran.exe. No run is made again here: a run that a
    // failed call cut short is what is looked at.
    const auto tool = std::find(argv.begin(), argv.end(), "--") + 1;
    *tool = WindowsPath(WindowsHelper("velkoran_faults.exe"));
    argv.insert(tool - 1, environment.begin(), environment.end());
    return Spawn(argv, base, Path("work"), Path("wine-stderr.txt"));
  }
  argv[0] = Env("VELKORAN_FAULT_TOOL");
  base.insert(base.end(), environment.begin(), environment.end());
  return Spawn(argv, base, Path("work"), "");
}

Result Scratch::RunProgram(const std::string& program, const std::vector<std::string>& arguments) const {
  std::vector<std::string> argv = {program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return Spawn(argv, BaseEnvironment(), Path("work"), Path("stderr.txt"));
}

Result Scratch::RunWindowsHelper(const std::string& exe, const std::vector<std::string>& arguments) const {
  std::vector<std::string> argv = {WhichWine(), WindowsHelper(exe)};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return Spawn(argv, BaseEnvironment(), Path("work"), Path("wine-stderr.txt"));
}

bool Scratch::WaitUntilExists(const std::string& relative, int seconds) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!Exists(relative)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

std::string Scratch::CommandLog() const {
  const std::string log = Read("cmd.log");
  if (!OnWine()) return log;
  std::string shaped;
  for (const std::string& line : CommandLines()) {
    if (line.rfind("- /c ", 0) == 0) {
      shaped += "-\n/c\n" + line.substr(5) + "\n";
    } else {
      shaped += "-\n" + line.substr(std::min<std::size_t>(2, line.size())) + "\n";
    }
  }
  return shaped;
}

std::vector<std::string> Scratch::CommandLines() const {
  std::vector<std::string> lines;
  std::istringstream log(Read("cmd.log"));
  std::string line;
  if (OnWine()) {
    // win_cmdlog.exe writes each command line and LF.
    while (std::getline(log, line)) lines.push_back(line);
    return lines;
  }
  // fake_cmd writes each argument and LF; every start begins with "-".
  while (std::getline(log, line)) {
    if (line == "-" || lines.empty()) {
      lines.push_back(line);
    } else {
      lines.back() += " " + line;
    }
  }
  return lines;
}

HeldFile::HeldFile(const Scratch& scratch, const std::string& relative) {
  if (!OnWine()) {
    fd_ = open(scratch.Path(relative).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0 || flock(fd_, LOCK_EX | LOCK_NB) != 0) throw std::runtime_error("cannot lock " + relative);
    return;
  }
  static std::atomic<int> count{0};
  release_ = scratch.Path("release-" + std::to_string(++count));
  const std::vector<std::string> argv = {WhichWine(), WindowsHelper("win_holdfile.exe"),
                                         WindowsPath(scratch.Path(relative)), WindowsPath(release_)};
  // Unlike a run, the holder has no time limit: it lives as long as the test
  // needs the file held.
  const Child child = Start(argv, BaseEnvironment(), "", 0);
  pid_ = child.pid;
  // The holder says "held" once the file is open; until then the tool could
  // still get it.
  std::string said;
  char c;
  ssize_t got;
  while ((got = read(child.out, &c, 1)) > 0 || (got < 0 && errno == EINTR)) {
    if (got > 0 && c == '\n') break;
    if (got > 0) said += c;
  }
  close(child.out);
  if (!said.empty() && said.back() == '\r') said.pop_back();  // a text-mode line end
  if (said != "held") {
    waitpid(pid_, nullptr, 0);
    throw std::runtime_error("win_holdfile could not hold " + relative + ": " + said);
  }
}

HeldFile::~HeldFile() {
  if (fd_ >= 0) close(fd_);
  if (pid_ < 0) return;
  std::ofstream(release_).put('\n');
  while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
  std::error_code ignored;
  fs::remove(release_, ignored);
}

}  // namespace bb

namespace bb {

RunningTool::RunningTool(const Scratch& scratch, const std::vector<std::string>& arguments)
    : work_(fs::canonical(scratch.Path("work")).string()),
      tool_(fs::canonical(Env("VELKORAN_TOOL")).string()) {
  std::vector<std::string> argv;
  std::vector<std::string> environment;
  scratch.ToolCommand(arguments, Comspec::kLower, &argv, &environment);
  const Child child = Start(argv, environment, work_, 120, OnWine() ? scratch.Path("wine-stderr.txt") : "",
                            /*own_group=*/true);
  pid_ = child.pid;
  out_ = child.out;
}

RunningTool::~RunningTool() {
  Kill();
  if (out_ >= 0) close(out_);
}

void RunningTool::Kill() {
  if (ended_) return;
  // Under Wine the group may hold Wine's own services, started with the
  // run: only the run's processes are ended.
  if (OnWine()) {
    for (int pid : WineProcesses(Target::kEveryProgram)) kill(pid, SIGKILL);
    kill(pid_, SIGKILL);
  } else {
    kill(-pid_, SIGKILL);
  }
  while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
  ended_ = true;
}

void RunningTool::SendSignal(int number) {
  if (OnWine()) throw std::runtime_error("SendSignal is for the native tool");
  kill(pid_, number);
}

bool RunningTool::ReadUntil(const std::string& text) {
  char buffer[4096];
  while (out_text_.find(text) == std::string::npos) {
    const ssize_t got = read(out_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    out_text_.append(buffer, static_cast<std::size_t>(got));
  }
  return true;
}

std::vector<int> RunningTool::WineProcesses(Target target) const {
  std::vector<int> pids;
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator("/proc", ignored)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    if (fs::read_symlink(entry.path() / "cwd", ignored).string() != work_) continue;
    // A Windows program's executable is among the files its process maps;
    // the tap runs with the command line meant for cmd.exe.
    const std::string maps = ReadFileBytes((entry.path() / "maps").string());
    if (maps.find("/win_launch.exe") != std::string::npos || maps.find("/win_cmdlog.exe") != std::string::npos) {
      continue;
    }
    if (target == Target::kTool && maps.find(tool_) == std::string::npos) continue;
    pids.push_back(std::stoi(name));
  }
  return pids;
}

void RunningTool::Interrupt(Target target) {
  if (!OnWine()) {
    kill(target == Target::kTool ? pid_ : -pid_, SIGINT);
    return;
  }
  // The tool's process may still be on its way.
  std::vector<int> tool;
  for (int attempt = 0; attempt < 100 && tool.empty(); ++attempt) {
    tool = WineProcesses(Target::kTool);
    if (tool.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (tool.empty()) throw std::runtime_error("no Windows process of the tool runs in " + work_);
  for (int pid : tool) kill(pid, SIGINT);
  if (target == Target::kTool) return;
  // Wine runs a program's Ctrl+C handler on a thread that it starts only
  // when the signal comes, and a program that Ctrl+C ends exits with status
  // 0 there, not 0xC000013A: a MAME that got the signal at the same moment
  // could end, unnoticed, before the tool's handler has run. The others get
  // it a second later.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  for (int pid : WineProcesses(Target::kEveryProgram)) {
    if (std::find(tool.begin(), tool.end(), pid) == tool.end()) kill(pid, SIGINT);
  }
}

bool RunningTool::EndsWithin(int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!ended_) {
    int status = 0;
    const pid_t waited = waitpid(pid_, &status, WNOHANG);
    if (waited == pid_) {
      ended_ = true;
      status_ = StatusOf(status);
    } else if (std::chrono::steady_clock::now() > deadline) {
      return false;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  return true;
}

void RunningTool::CloseOutput() {
  close(out_);
  out_ = -1;
}

Result RunningTool::Finish() {
  if (out_ >= 0) {
    ReadToEnd(out_, &out_text_);
    close(out_);
    out_ = -1;
  }
  if (!ended_) {
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    ended_ = true;
    status_ = StatusOf(status);
  }
  return {out_text_, status_};
}

}  // namespace bb
