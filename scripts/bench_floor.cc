// The floor of scripts/bench.sh: writes the sublists of a listing in MAME's
// classic layout, each replaced whole, with the fewest system calls that can
// do it: per sublist one exclusive create of a name aside, one write, one
// close and one rename onto its final name. The listing is read whole, and
// the games are grouped by driver in order of first appearance, as the tool
// does; the sublists are the tool's own, byte for byte, with every sublist
// under its short name. With --rerun, over a folder of older sublists, each
// older sublist is first read with one open, one read and one close, and one
// whose bytes are those already is left as it is.
// With --mame, the work of the tool's run with the default files, one step
// after the other and nothing more: MAME is asked for "-listsourcefile" and,
// when it refuses, for "-listsource", into a file; the sublists of the
// current layout (devices left out: the lines under "devices/", and all from
// the first game that sorts before the one above it; every sublist under its
// short name) are then worked as with --rerun.
//   bench_floor [--rerun] <listing> <output folder> <title line>
//   bench_floor --mame <mame program> <output folder> <title line>
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

bool ReadAll(const char* name, std::string* bytes) {
  const int fd = open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buffer[1 << 16];
  ssize_t got;
  while ((got = read(fd, buffer, sizeof buffer)) > 0) bytes->append(buffer, static_cast<std::size_t>(got));
  close(fd);
  return got == 0;
}

// Whether `name` holds exactly `bytes`: one read of a byte more than those.
bool Holds(const std::string& name, const std::string& bytes, std::string* buffer) {
  const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  buffer->resize(bytes.size() + 1);
  const ssize_t got = read(fd, buffer->data(), buffer->size());
  close(fd);
  return got == static_cast<ssize_t>(bytes.size()) && buffer->compare(0, bytes.size(), bytes) == 0;
}

// Runs `program option` with its standard output into `output` and its
// error output into /dev/null; its exit status, or -1.
int RunInto(const char* program, const char* option, const char* output) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output, O_WRONLY | O_CREAT | O_TRUNC, 0666);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  char* const arguments[] = {const_cast<char*>(program), const_cast<char*>(option), nullptr};
  pid_t child;
  const int started = posix_spawn(&child, program, &actions, nullptr, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  int status;
  if (started != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace

int main(int argc, char** argv) {
  bool rerun = argc > 1 && std::string_view(argv[1]) == "--rerun";
  const bool mame = argc > 1 && std::string_view(argv[1]) == "--mame";
  if (rerun || mame) {
    --argc;
    ++argv;
  }
  if (argc != 4) {
    fprintf(stderr,
            "usage: bench_floor [--rerun] <listing> <output folder> <title line>\n"
            "       bench_floor --mame <mame program> <output folder> <title line>\n");
    return 2;
  }
  const char* listing_name = argv[1];
  bool current = false;
  if (mame) {
    listing_name = "bench-floor-listing.txt";
    if (RunInto(argv[1], "-listsourcefile", listing_name) != 0) {
      current = true;
      if (RunInto(argv[1], "-listsource", listing_name) != 0) {
        fprintf(stderr, "%s did not list\n", argv[1]);
        return 1;
      }
    }
    rerun = true;
  }
  std::string listing;
  if (!ReadAll(listing_name, &listing)) {
    perror(listing_name);
    return 1;
  }
  if (mame) unlink(listing_name);
  const std::string folder = std::string(argv[2]) + "/";
  const std::string head = std::string("Sublist created with:\r\n") + argv[3] +
                           "\r\n\r\nThanks to:\r\n\r\n"
                           "The MAME team, for MAME and its source file listing\r\n"
                           "The RomCenter team, for RomCenter and its sublists\r\n"
                           "The MinGW-w64 project, for the compiler of the Windows build\r\n"
                           "\r\nMame Driver: ";
  std::unordered_map<std::string_view, std::size_t> index;
  std::vector<std::string_view> drivers;
  std::vector<std::string> games;
  std::string_view last_game;  // current layout
  constexpr std::string_view kMarker = "src/drivers/";
  std::size_t start = 0;
  while (start < listing.size()) {
    std::size_t end = listing.find_first_of("\r\n", start);
    if (end == std::string::npos) end = listing.size();
    const std::string_view line(listing.data() + start, end - start);
    start = end + 1;
    if (start < listing.size() && listing[end] == '\r' && listing[start] == '\n') ++start;
    std::string_view driver;
    std::string_view source;  // as the header names it
    if (current) {
      // "<game>", blanks, "<folder>/<driver>.cpp"; devices have no sublist.
      // MAME lists its machines sorted by game, then its devices.
      const std::size_t blank = line.find(' ');
      if (blank == 0 || blank == std::string_view::npos) continue;
      if (line.substr(0, blank) < last_game) break;
      last_game = line.substr(0, blank);
      const std::size_t from = line.find_first_not_of(' ', blank);
      if (from == std::string_view::npos) continue;
      source = line.substr(from);
      if (source.starts_with("devices/")) continue;
      if (const std::size_t slash = source.find_last_of("/\\"); slash != std::string_view::npos) {
        source.remove_prefix(slash + 1);
      }
      driver = source.substr(0, source.rfind('.'));
      if (driver.empty()) continue;
    } else {
      const std::size_t marker = line.find(kMarker);
      if (marker == std::string_view::npos) continue;
      driver = line.substr(marker + kMarker.size());
      if (driver.size() < 3 || driver.substr(driver.size() - 2) != ".c") continue;
      source = driver;
      driver.remove_suffix(2);
    }
    const auto [at, added] = index.try_emplace(driver, drivers.size());
    if (added) {
      drivers.push_back(driver);
      games.push_back(head + std::string(source) + "\r\n\r\n[sublist]\r\n");
    }
    games[at->second].append(line.substr(0, line.find(' '))).append("\r\n");
  }
  const std::string aside = folder + "velkoran-FLOOR0.tmp";
  std::string older;
  for (std::size_t i = 0; i < drivers.size(); ++i) {
    if (rerun && Holds(folder + std::string(drivers[i]) + ".lst", games[i], &older)) continue;
    const int fd = open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 || write(fd, games[i].data(), games[i].size()) != static_cast<ssize_t>(games[i].size()) ||
        close(fd) != 0 || rename(aside.c_str(), (folder + std::string(drivers[i]) + ".lst").c_str()) != 0) {
      perror(aside.c_str());
      return 1;
    }
  }
  return 0;
}
