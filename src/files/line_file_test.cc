#include "files/line_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "testing/posix_test_support.h"

namespace {

constexpr std::size_t kBuffer = 64 * 1024;  // the line files' buffer size

class LineFileTest : public testing_support::ScratchDirTest {
 protected:
  LineFileTest() : ScratchDirTest("linefile") {}

  Str255 Name(const std::string& name) const { return Str255(Path(name)); }
  // A file made new and open for writing, as every file the tool writes.
  static void CreateNewFile(LineFile& file, const Str255& name) {
    platform::FileHandle handle;
    ASSERT_TRUE(platform::CreateNew(name, &handle).ok()) << name.view();
    AttachForWriting(file, name, handle);
  }

  // The lines a reading loop that tests AtEndOfFile before each ReadLine
  // gets from `bytes`, through a buffer of `buffer_size` bytes (0: the
  // file's own); with `in_place`, through ReadLineView.
  std::vector<std::string> ReadAll(const std::string& bytes, std::size_t buffer_size = 0,
                                   bool in_place = false) const {
    Put("in.txt", bytes);
    LineFile file;
    if (buffer_size != 0) {
      file.buffer = std::make_unique<char[]>(buffer_size);
      file.capacity = buffer_size;
    }
    OpenForReading(file, Name("in.txt"));
    if (buffer_size != 0) {
      EXPECT_EQ(file.capacity, buffer_size);  // the given buffer is the one in use
    }
    std::vector<std::string> lines;
    Str255 gathered;
    while (!AtEndOfFile(file)) lines.emplace_back(in_place ? ReadLineView(file, gathered) : ReadLine(file).view());
    CloseFile(file);
    return lines;
  }
};

using Lines = std::vector<std::string>;

struct ReadCase {
  const char* what;
  std::string bytes;
  Lines lines;
};

TEST_F(LineFileTest, ReadsLinesByTheLineEndRules) {
  const std::string x300(300, 'x');
  const ReadCase cases[] = {
      {"CR LF, LF and CR end lines", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"CR then CR LF", "a\r\r\n", {"a", ""}},
      {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
      {"last line without line end", "one\r\nlast", {"one", "last"}},
      {"empty lines", "\r\n\n\r", {"", "", ""}},
      {"long line cut at 255", x300 + "\r\nnext\r\n", {std::string(255, 'x'), "next"}},
      {"255 bytes kept whole", std::string(255, 'y') + "\nz", {std::string(255, 'y'), "z"}},
      {"0x1A at a line start ends the file", "a\r\n\x1A" "b\r\nc\r\n", {"a"}},
      {"0x1A first ends at once", "\x1A" "abc", {}},
      {"0x1A inside a line is a character", "a\x1A" "b\r\nc", {"a\x1A" "b", "c"}},
      {"OEM bytes pass unchanged", "S\xA1\r\nconfiguraci\xA2n\r\n", {"S\xA1", "configuraci\xA2n"}},
      // The cut at 255 drops a letter it would split, and all after it; a
      // byte that begins no letter is cut like any other.
      {"a letter across the limit is dropped", std::string(253, 'a') + "\xE2\x82\xAC\xC3\xA9\r\nnext",
       {std::string(253, 'a'), "next"}},
      {"a letter that just fits stays", std::string(253, 'a') + "\xC3\xA9\xC3\xA9\r\n", {std::string(253, 'a') + "\xC3\xA9"}},
      {"bytes that form no letter", std::string(254, 'a') + "\xD6x\x94\r\n", {std::string(254, 'a') + "\xD6"}},
      {"empty file", "", {}},
  };
  // Tiny buffers put every line end, CR LF pair and 0x1A across a refill.
  constexpr std::size_t kBufferSizes[] = {0, 1, 2, 3};
  for (const bool in_place : {false, true}) {
    for (const std::size_t buffer_size : kBufferSizes) {
      for (const ReadCase& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ", buffer " + std::to_string(buffer_size) +
                     (in_place ? ", in place" : ""));
        EXPECT_EQ(ReadAll(c.bytes, buffer_size, in_place), c.lines);
      }
    }
  }
}

TEST_F(LineFileTest, ReadsAcrossBufferRefills) {
  for (const bool in_place : {false, true}) {
    SCOPED_TRACE(in_place ? "in place" : "copied");
    // A line longer than the whole buffer still reads as its first 255 bytes.
    EXPECT_EQ(ReadAll(std::string(kBuffer + 1000, 'q') + "\r\nnext", 0, in_place),
              (Lines{std::string(255, 'q'), "next"}));

    // CR as the buffer's last byte, its LF as the next buffer's first: one end.
    EXPECT_EQ(ReadAll(std::string(kBuffer - 1, 'q') + "\r\nnext", 0, in_place),
              (Lines{std::string(255, 'q'), "next"}));

    // A CR alone at the buffer's end, the next line right after.
    EXPECT_EQ(ReadAll(std::string(kBuffer - 1, 'q') + "\rnext", 0, in_place),
              (Lines{std::string(255, 'q'), "next"}));

    // 0x1A as the first byte of the second buffer, where a line begins.
    EXPECT_EQ(ReadAll(std::string(kBuffer - 1, 'q') + "\n\x1A" "more", 0, in_place),
              (Lines{std::string(255, 'q')}));

    // Many short lines of every length mod the buffer: none lost or doubled.
    std::string bytes;
    Lines expected;
    for (int i = 0; bytes.size() < 3 * kBuffer; ++i) {
      std::string line = "line " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 17), '-');
      bytes += line + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
      expected.push_back(line);
    }
    EXPECT_EQ(ReadAll(bytes, 0, in_place), expected);
  }
}

TEST_F(LineFileTest, EmptyFileReadsTheEmptyTextAtOnce) {
  Put("empty.txt", "");
  LineFile file;
  OpenForReading(file, Name("empty.txt"));
  EXPECT_TRUE(AtEndOfFile(file));
  EXPECT_EQ(ReadLine(file).view(), "");
  EXPECT_TRUE(AtEndOfFile(file));
  CloseFile(file);
}

TEST_F(LineFileTest, FirstLineCanBeReadBeforeAnyEndTest) {
  Put("in.txt", "first\r\nsecond");
  LineFile file;
  OpenForReading(file, Name("in.txt"));
  EXPECT_EQ(ReadLine(file).view(), "first");
  EXPECT_FALSE(AtEndOfFile(file));
  EXPECT_FALSE(AtEndOfFile(file));  // the test consumes nothing
  EXPECT_EQ(ReadLine(file).view(), "second");
  EXPECT_TRUE(AtEndOfFile(file));
  CloseFile(file);
}

TEST_F(LineFileTest, WritesLinesEndedByCrLf) {
  LineFile file;
  CreateNewFile(file, Name("out.txt"));
  WriteLine(file, "x");
  WriteLine(file, "");
  // Lines built whole before they are written (a sublist's header) are not
  // cut at 255 bytes.
  WriteEndedLines(file, "Mame Driver: " + std::string(250, 'd') + ".c\r\n");
  WriteLine(file, "\xA0\xA1\xA2\x1A");
  CloseFile(file);
  EXPECT_EQ(Get("out.txt"), "x\r\n\r\nMame Driver: " + std::string(250, 'd') + ".c\r\n\xA0\xA1\xA2\x1A\r\n");
}

TEST_F(LineFileTest, WritesMoreThanTheBuffer) {
  std::string expected;
  LineFile file;
  CreateNewFile(file, Name("big.txt"));
  for (int i = 0; expected.size() < 3 * kBuffer; ++i) {
    const Str255 line(std::string(static_cast<std::size_t>(i % 251), static_cast<char>('a' + i % 26)));
    WriteLine(file, line);
    expected += std::string(line.view()) + "\r\n";
  }
  CloseFile(file);
  EXPECT_EQ(Get("big.txt"), expected);
}

TEST_F(LineFileTest, BackslashNamesADirectory) {
  std::filesystem::create_directory(Path("sub"));
  LineFile file;
  CreateNewFile(file, Str255(dir_) + "\\sub\\in.txt");
  WriteLine(file, "deep");
  CloseFile(file);
  EXPECT_EQ(Get("sub/in.txt"), "deep\r\n");
}

TEST_F(LineFileTest, FailedOpenLeavesNothingBehind) {
  LineFile file;
  EXPECT_FALSE(OpenIfThere(file, Name("missing.txt")));
  EXPECT_EQ(file.state, LineFile::State::kClosed);
  // A directory cannot be opened as a file either.
  platform::FileHandle handle;
  EXPECT_FALSE(platform::OpenForReading(Str255(dir_), &handle).ok());
  // The same record then works for every operation.
  CreateNewFile(file, Name("then.txt"));
  WriteLine(file, "ok");
  CloseFile(file);
  ASSERT_TRUE(OpenIfThere(file, Name("then.txt")));
  EXPECT_EQ(ReadLine(file).view(), "ok");
  EXPECT_TRUE(AtEndOfFile(file));
  CloseFile(file);
}

TEST_F(LineFileTest, ReadersShareAFileAndLetItBeReplaced) {
  Put("read.txt", "content\r\n");
  Put("new.txt", "new\r\n");
  LineFile reader;
  OpenForReading(reader, Name("read.txt"));
  LineFile other;
  ASSERT_TRUE(OpenIfThere(other, Name("read.txt")));
  CloseFile(other);
  // Another program may replace the file meanwhile; the reader goes on
  // reading the file it opened.
  EXPECT_TRUE(platform::Move(Name("new.txt"), Name("read.txt"), true).ok());
  EXPECT_EQ(ReadLine(reader).view(), "content");
  CloseFile(reader);
  EXPECT_EQ(Get("read.txt"), "new\r\n");
}

TEST_F(LineFileTest, OpenIfThereIsFalseOnlyForAMissingFile) {
  LineFile file;
  EXPECT_FALSE(OpenIfThere(file, Name("missing.txt")));
  EXPECT_FALSE(OpenIfThere(file, Name("nodir/missing.txt")));
  EXPECT_EQ(file.state, LineFile::State::kClosed);
  Put("there.txt", "x\r\n");
  ASSERT_TRUE(OpenIfThere(file, Name("there.txt")));
  EXPECT_EQ(ReadLine(file).view(), "x");
  CloseFile(file);
}

}  // namespace
