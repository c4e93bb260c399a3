// Drives a built velkoran in a scratch folder and reports what it printed,
// its exit status and what it left on disk. The folder holds "work" (the
// tool's working directory), "mame" (a stand-in MAME and its listing) and
// "dest" (a destination folder).
//
// VELKORAN_TARGET says which build runs: "posix" (the native tool, with the
// stand-in interpreter VELKORAN_FAKE_CMD as comspec) or "wine" (the Windows
// tool under Wine, with Wine's own cmd.exe).
#ifndef VELKORAN_TESTS_BLACKBOX_HARNESS_H_
#define VELKORAN_TESTS_BLACKBOX_HARNESS_H_

#include <initializer_list>
#include <string>
#include <vector>

namespace bb {

bool OnWine();
// The shared data folder, or "" when it is not there.
std::string SharedDir();
// A file's bytes; "" when it cannot be read.
std::string ReadFileBytes(const std::string& path);

// How the run's environment names the command interpreter.
enum class Comspec {
  kLower,  // "comspec=..." (POSIX); Wine's own "COMSPEC" under Wine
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
// The twelve header lines of the sublist of `driver`.
std::string SublistHeader(const std::string& driver);
// A listing line as MAME writes it: the game padded to 8, a blank, the source.
std::string ListingLine(const std::string& game, const std::string& driver);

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
  // Writes work/velkoran.cfg naming those values after "[config]".
  void WriteConfig(const std::string& mame_path = "..\\mame\\", const std::string& destiny_path = "..\\dest\\",
                   const std::string& extra_lines = "") const;
  // Writes the default names database and job list into work.
  void WriteDefaultDataFiles() const;
  // The usual set-up: config, data files and MAME with `listing`.
  void Prepare(const std::string& listing) const;

  // Runs the tool in work with these arguments.
  Result Run(const std::vector<std::string>& arguments, Comspec comspec = Comspec::kLower) const;
  // What the stand-in interpreter received, one argument a line (POSIX runs).
  std::string CommandLog() const;

 private:
  std::string root_;
};

}  // namespace bb

#endif  // VELKORAN_TESTS_BLACKBOX_HARNESS_H_
