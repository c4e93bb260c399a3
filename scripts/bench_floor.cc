// The floor of scripts/bench.sh: writes the sublists of a listing in MAME's
// classic layout, each replaced whole, with the fewest system calls that can
// do it: per sublist one exclusive create of a name aside, one write, one
// close and one rename onto its final name. The listing is read whole, and
// the games are grouped by driver in order of first appearance, as the tool
// does; the sublists are the tool's own, byte for byte, with every sublist
// under its short name. With --rerun, over a folder of older sublists, each
// older sublist is first read with one open, one read and one close, and one
// whose bytes are those already is left as it is.
//   bench_floor [--rerun] <listing> <output folder> <title line>
#include <fcntl.h>
#include <stdio.h>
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

}  // namespace

int main(int argc, char** argv) {
  const bool rerun = argc > 1 && std::string_view(argv[1]) == "--rerun";
  if (rerun) {
    --argc;
    ++argv;
  }
  if (argc != 4) {
    fprintf(stderr, "usage: bench_floor [--rerun] <listing> <output folder> <title line>\n");
    return 2;
  }
  std::string listing;
  if (!ReadAll(argv[1], &listing)) {
    perror(argv[1]);
    return 1;
  }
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
  constexpr std::string_view kMarker = "src/drivers/";
  std::size_t start = 0;
  while (start < listing.size()) {
    std::size_t end = listing.find_first_of("\r\n", start);
    if (end == std::string::npos) end = listing.size();
    const std::string_view line(listing.data() + start, end - start);
    start = end + 1;
    if (start < listing.size() && listing[end] == '\r' && listing[start] == '\n') ++start;
    const std::size_t marker = line.find(kMarker);
    if (marker == std::string_view::npos) continue;
    std::string_view driver = line.substr(marker + kMarker.size());
    if (driver.size() < 3 || driver.substr(driver.size() - 2) != ".c") continue;
    driver.remove_suffix(2);
    const auto [at, added] = index.try_emplace(driver, drivers.size());
    if (added) {
      drivers.push_back(driver);
      games.push_back(head + std::string(driver) + ".c\r\n\r\n[sublist]\r\n");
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
