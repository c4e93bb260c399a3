// Bounded byte strings. Every text of the tool lives in one of these: storing
// or joining keeps the first N bytes and drops the rest, so no caller can
// build a longer text by accident. Text is UTF-8, and a cut never splits a
// letter: one whose bytes the limit falls into is dropped whole.
#ifndef VELKORAN_TEXT_STR255_H_
#define VELKORAN_TEXT_STR255_H_

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "text/utf8.h"

template <std::size_t N>
class BoundedText {
 public:
  static constexpr std::size_t kCapacity = N;

  constexpr BoundedText() = default;
  // Keeps the first N bytes of `text`.
  constexpr BoundedText(std::string_view text) { Append(text); }  // NOLINT: implicit on purpose
  constexpr BoundedText(const char* text) { Append(std::string_view(text)); }  // NOLINT
  template <std::size_t M>
  constexpr BoundedText(const BoundedText<M>& other) { Append(other.view()); }  // NOLINT
  // Copies move only the bytes in use; the rest of the buffer is never read.
  constexpr BoundedText(const BoundedText& other) { Append(other.view()); }
  constexpr BoundedText& operator=(const BoundedText& other) {
    if (this != &other) {
      length_ = 0;
      Append(other.view());
    }
    return *this;
  }

  constexpr std::size_t size() const { return length_; }
  constexpr bool empty() const { return length_ == 0; }
  constexpr const char* data() const { return bytes_; }
  // The length is clamped for the compiler's sake: it cannot see the bound.
  constexpr std::string_view view() const { return std::string_view(bytes_, std::min(length_, N)); }
  constexpr char operator[](std::size_t i) const { return bytes_[i]; }
  constexpr char back() const { return bytes_[length_ - 1]; }

  // Appends what still fits; the rest is dropped, from the first letter
  // that does not fit whole (which may have begun in the text stored).
  constexpr BoundedText& Append(std::string_view text) {
    std::size_t take = text.size();
    if (take > N - length_) {
      const std::size_t end = CutOfJoined(text);
      if (end < length_) length_ = end;
      // Never more than the text or the room, as the compiler cannot see.
      take = std::min({end - length_, text.size(), N - length_});
    }
    if (std::is_constant_evaluated()) {
      for (std::size_t i = 0; i < take; ++i) bytes_[length_ + i] = text[i];
    } else if (take != 0) {
      std::memcpy(bytes_ + length_, text.data(), take);
    }
    length_ += take;
    return *this;
  }
  constexpr BoundedText& Append(char c) { return Append(std::string_view(&c, 1)); }
  constexpr BoundedText& operator+=(std::string_view text) { return Append(text); }
  template <std::size_t M>
  constexpr BoundedText& operator+=(const BoundedText<M>& text) { return Append(text.view()); }

  constexpr void Clear() { length_ = 0; }
  // Drops the first byte, or the last one; the text must not be empty.
  constexpr void DropFirst() {
    for (std::size_t i = 1; i < length_; ++i) bytes_[i - 1] = bytes_[i];
    --length_;
  }
  constexpr void DropLast() { --length_; }

  friend constexpr bool operator==(const BoundedText& a, const BoundedText& b) {
    return a.view() == b.view();
  }
  friend constexpr bool operator==(const BoundedText& a, std::string_view b) {
    return a.view() == b;
  }
  friend constexpr bool operator==(const BoundedText& a, const char* b) {
    return a.view() == std::string_view(b);
  }

 private:
  // Where the joined text of what is stored and `text` is cut at N bytes: the
  // letters around the limit, at most 3 bytes either side, decide it.
  constexpr std::size_t CutOfJoined(std::string_view text) const {
    const std::size_t start = N < 3 ? 0 : N - 3;
    const std::size_t stored = std::min(length_, N);  // as view() does
    char window[6] = {};
    std::size_t size = 0;
    for (std::size_t i = start; i < N + 3 && i < stored + text.size(); ++i) {
      window[size++] = i < stored ? bytes_[i] : text[i - stored];
    }
    return start + LetterSafeCut(std::string_view(window, size), N - start);
  }

  std::size_t length_ = 0;
  char bytes_[N];  // only the first length_ bytes are ever read
};

// The tool's one text type: 0 to 255 bytes, any byte value.
using Str255 = BoundedText<255>;

// Joining gives a Str255 cut at 255 bytes.
template <std::size_t N>
constexpr Str255 operator+(const BoundedText<N>& a, std::string_view b) {
  Str255 joined(a.view());
  joined.Append(b);
  return joined;
}
template <std::size_t N, std::size_t M>
constexpr Str255 operator+(const BoundedText<N>& a, const BoundedText<M>& b) {
  return a + b.view();
}
template <std::size_t N>
constexpr Str255 operator+(std::string_view a, const BoundedText<N>& b) {
  return Str255(a) + b.view();
}

#endif  // VELKORAN_TEXT_STR255_H_
