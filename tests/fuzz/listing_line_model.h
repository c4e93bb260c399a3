// Plain models of the rules for one line of MAME's listing, in both layouts,
// written byte by byte from the rules rather than from the parser.
#ifndef VELKORAN_TESTS_FUZZ_LISTING_LINE_MODEL_H_
#define VELKORAN_TESTS_FUZZ_LISTING_LINE_MODEL_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

struct ModelLine {
  bool has_game = false;
  std::string game;
  std::string key;
  std::string file_name;
  std::string driver;  // empty: the line names no driver
  bool device_folder = false;  // current: the source begins with "devices/" or "devices\"
};

// The first position at which `text` holds `part` whole, or text.size().
inline std::size_t FirstAt(std::string_view text, std::string_view part) {
  for (std::size_t at = 0; at + part.size() <= text.size(); ++at) {
    bool same = true;
    for (std::size_t i = 0; i < part.size() && same; ++i) same = text[at + i] == part[i];
    if (same) return at;
  }
  return text.size();
}

inline std::size_t FirstOf(std::string_view text, char c, std::size_t from = 0) {
  while (from < text.size() && text[from] != c) ++from;
  return from;
}

// Classic: everything hangs on the first "src/drivers/". The key is the rest
// of the line; the game runs to the line's first blank, or with no blank to
// the marker; the driver runs from the marker to the next ".", none without
// one.
inline ModelLine ModelClassic(std::string_view text) {
  constexpr std::string_view kMarker = "src/drivers/";
  ModelLine line;
  const std::size_t marker = FirstAt(text, kMarker);
  if (marker == text.size()) return line;
  const std::size_t start = marker + kMarker.size();
  line.has_game = true;
  line.key = std::string(text.substr(start));
  const std::size_t blank = FirstOf(text, ' ');
  line.game = std::string(text.substr(0, blank < text.size() ? blank : marker));
  const std::size_t dot = FirstOf(text, '.', start);
  if (dot < text.size()) line.driver = std::string(text.substr(start, dot - start));
  return line;
}

// Current: the game up to the first blank, the source after the blanks that
// follow; no game without a blank, with an empty source or one under
// "devices/" or "devices\". The driver is the source's file name (after the
// last "/" or "\") up to its last ".", or whole without one; no game when it
// is empty.
inline ModelLine ModelCurrent(std::string_view text) {
  ModelLine line;
  const std::size_t blank = FirstOf(text, ' ');
  if (blank == text.size()) return line;
  std::size_t start = blank;
  while (start < text.size() && text[start] == ' ') ++start;
  const std::string_view source = text.substr(start);
  line.device_folder = !source.empty() && (FirstAt(source, "devices/") == 0 || FirstAt(source, "devices\\") == 0);
  if (source.empty() || line.device_folder) return line;
  std::size_t name_start = 0;
  for (std::size_t i = 0; i < source.size(); ++i) {
    if (source[i] == '/' || source[i] == '\\') name_start = i + 1;
  }
  const std::string_view file_name = source.substr(name_start);
  std::size_t name_end = file_name.size();
  for (std::size_t i = 0; i < file_name.size(); ++i) {
    if (file_name[i] == '.') name_end = i;
  }
  if (name_end == 0) return line;
  line.has_game = true;
  line.game = std::string(text.substr(0, blank));
  line.key = std::string(file_name.substr(0, name_end));
  line.file_name = std::string(file_name);
  line.driver = line.key;
  return line;
}

// Whether `a` sorts before `b`, byte by byte as unsigned values, a text
// before the longer ones that begin with it.
inline bool SortsBefore(std::string_view a, std::string_view b) {
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    const unsigned char x = static_cast<unsigned char>(a[i]);
    const unsigned char y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

// The current layout's lines of one reading, in order, as the index takes
// them. The descent is the first line with a game that sorts before the game
// of the last line above it with one. It and every line after it give
// nothing when any line's source begins with "devices/" or "devices\", or
// when the lines above it give at least 1,000 games and no fewer than the
// lines from it on.
inline void ModelMachinesOnly(std::vector<ModelLine>& lines) {
  bool devices = false;
  for (const ModelLine& line : lines) devices = devices || line.device_folder;
  const ModelLine* above = nullptr;
  std::size_t cut = lines.size();
  for (std::size_t i = 0; i < lines.size() && cut == lines.size(); ++i) {
    if (!lines[i].has_game) continue;
    if (above != nullptr && SortsBefore(lines[i].game, above->game)) cut = i;
    above = &lines[i];
  }
  std::size_t before = 0;
  std::size_t after = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].has_game) ++(i < cut ? before : after);
  }
  if (!devices && !(before >= 1000 && before >= after)) return;
  for (std::size_t i = cut; i < lines.size(); ++i) lines[i] = ModelLine{};
}

}  // namespace fuzz

#endif  // VELKORAN_TESTS_FUZZ_LISTING_LINE_MODEL_H_
