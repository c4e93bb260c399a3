// The line reader on arbitrary bytes, through buffers from 1 byte up, so
// that line ends, CR LF pairs and 0x1A fall across refills, checked against
// the plain model of fuzz_support.h.
//
// Input: one control byte, then the file's bytes. The control byte picks the
// buffer size, whether the first line is read before any end test (as the
// listing index reads it), and whether lines are read in place.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "files/line_file.h"
#include "fuzz_support.h"

namespace {

// 0: the file's own buffer.
constexpr std::size_t kBufferSizes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 254, 255, 256};

// `in_place`: through ReadLineView, which must read the same lines.
void CheckSameLine(LineFile& file, fuzz::ModelReader& model, bool in_place) {
  Str255 held;
  const std::string_view line = in_place ? ReadLineView(file, held) : (held = ReadLine(file)).view();
  FUZZ_CHECK(line.size() <= fuzz::kLineLimit);
  FUZZ_CHECK(line == model.ReadLine());
}

void CheckSameEnd(LineFile& file, const fuzz::ModelReader& model) {
  const bool at_end = AtEndOfFile(file);
  FUZZ_CHECK(at_end == model.AtEnd());
  FUZZ_CHECK(AtEndOfFile(file) == at_end);  // the test consumes nothing
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t control = data[0];
  const std::size_t buffer_size = kBufferSizes[control % std::size(kBufferSizes)];
  const bool first_line_unchecked = (control & 0x80) != 0;
  const bool in_place = (control & 0x40) != 0;
  const std::string_view bytes = fuzz::Bytes(data + 1, size - 1);
  const std::string path = fuzz::PutFile("lines.txt", bytes);

  LineFile file;
  if (buffer_size != 0) {
    file.buffer = std::make_unique<char[]>(buffer_size);
    file.capacity = buffer_size;
  }
  OpenForReading(file, Str255(path));
  FUZZ_CHECK(buffer_size == 0 || file.capacity == buffer_size);
  fuzz::ModelReader model(bytes);

  if (first_line_unchecked) CheckSameLine(file, model, in_place);
  for (;;) {
    CheckSameEnd(file, model);
    if (model.AtEnd()) break;
    CheckSameLine(file, model, in_place);
  }
  // Past the end: reading on over a 0x1A, or the empty text once the bytes
  // are exhausted.
  for (int i = 0; i < 3; ++i) {
    CheckSameLine(file, model, in_place);
    CheckSameEnd(file, model);
  }
  CloseFile(file);
  return 0;
}
