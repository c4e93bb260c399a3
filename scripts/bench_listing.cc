// Writes the synthetic listing of scripts/bench.sh: 48,000 games over 4,500
// drivers in MAME's classic "-listsourcefile" layout, one CR LF line a game:
// the game padded to 8 characters, a blank, "src/drivers/<driver>.c".
//   bench_listing <output file>
//
// The same file every time: a fixed seed and a generator of its own, so no
// library's random distributions come into it. Driver sizes follow a
// Zipf-like law, as in MAME (a few drivers with hundreds of games, most with a
// handful, none empty). Names are 3 to 8 lower-case letters and digits, every
// driver and every game unique. Each driver's games come in short runs that
// stay near the driver's place in the listing, so the listing is grouped by
// driver, though not strictly.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kGames = 48000;
constexpr std::size_t kDrivers = 4500;
// Weight of the driver of rank r (from 0): 1 / (r + kZipfShift)^kZipfExponent.
constexpr double kZipfExponent = 1.1;
constexpr double kZipfShift = 10.0;
// A run holds 1 to kLongestRun games; runs move up to kSpread drivers on.
constexpr std::uint64_t kLongestRun = 16;
constexpr std::uint64_t kSpread = 40;

// splitmix64.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
  std::uint64_t Below(std::uint64_t n) { return Next() % n; }
  // In [0, 1).
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1p-53; }

 private:
  std::uint64_t state_;
};

std::vector<std::string> UniqueNames(Random& random, std::size_t count) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::set<std::string> seen;
  std::vector<std::string> names;
  while (names.size() < count) {
    std::string name(static_cast<std::size_t>(3 + random.Below(6)), ' ');
    for (char& c : name) c = kLetters[random.Below(sizeof kLetters - 1)];
    if (seen.insert(name).second) names.push_back(name);
  }
  return names;
}

// Games per driver, by rank: one each, and the rest drawn one by one with the
// Zipf weights.
std::vector<std::size_t> DriverSizes(Random& random) {
  std::vector<double> cumulative(kDrivers);
  double total = 0;
  for (std::size_t rank = 0; rank < kDrivers; ++rank) {
    total += std::pow(static_cast<double>(rank) + kZipfShift, -kZipfExponent);
    cumulative[rank] = total;
  }
  std::vector<std::size_t> sizes(kDrivers, 1);
  for (std::size_t game = kDrivers; game < kGames; ++game) {
    const auto at = std::upper_bound(cumulative.begin(), cumulative.end(), random.Unit() * total);
    ++sizes[at == cumulative.end() ? kDrivers - 1 : static_cast<std::size_t>(at - cumulative.begin())];
  }
  return sizes;
}

struct Run {
  std::uint64_t place;
  std::size_t driver;
  std::size_t games;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_listing <output file>\n");
    return 2;
  }
  Random random(78);
  const std::vector<std::string> drivers = UniqueNames(random, kDrivers);
  const std::vector<std::string> games = UniqueNames(random, kGames);
  std::vector<std::size_t> sizes = DriverSizes(random);
  // Big drivers anywhere in the listing, not all at its top.
  for (std::size_t i = kDrivers - 1; i > 0; --i) std::swap(sizes[i], sizes[static_cast<std::size_t>(random.Below(i + 1))]);

  std::vector<Run> runs;
  for (std::size_t driver = 0; driver < kDrivers; ++driver) {
    for (std::size_t left = sizes[driver]; left > 0;) {
      const std::size_t games_in_run = std::min(left, static_cast<std::size_t>(1 + random.Below(kLongestRun)));
      runs.push_back({driver + random.Below(kSpread), driver, games_in_run});
      left -= games_in_run;
    }
  }
  std::stable_sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.place < b.place; });

  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  std::size_t game = 0;
  for (const Run& run : runs) {
    for (std::size_t i = 0; i < run.games; ++i) {
      std::fprintf(out, "%-8s src/drivers/%s.c\r\n", games[game++].c_str(), drivers[run.driver].c_str());
    }
  }
  if (std::fclose(out) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
