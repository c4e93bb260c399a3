// A hash for hash containers keyed by std::string that are searched with a
// std::string_view, without building a string for every lookup.
#ifndef VELKORAN_TEXT_TEXT_HASH_H_
#define VELKORAN_TEXT_TEXT_HASH_H_

#include <cstddef>
#include <functional>
#include <string_view>

struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

#endif  // VELKORAN_TEXT_TEXT_HASH_H_
