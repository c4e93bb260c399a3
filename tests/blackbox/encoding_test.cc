// The files that users edit, as today's editors save them (UTF-8 with or
// without its mark, UTF-16 with its mark) or as older ones did (ANSI), and
// names with any letter: in the folders of velkoran.cfg, in display names,
// in job entries and on the command line. Names reach the console in its
// code page, one "?" for a letter it lacks; the tool's own texts keep their
// OEM bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"

namespace bb {
namespace {

enum class Encoding { kAnsi, kUtf8, kUtf8Marked, kUtf16Le, kUtf16Be };

const char* NameOf(Encoding encoding) {
  switch (encoding) {
    case Encoding::kAnsi: return "ANSI";
    case Encoding::kUtf8: return "UTF-8";
    case Encoding::kUtf8Marked: return "UTF-8 with mark";
    case Encoding::kUtf16Le: return "UTF-16 LE";
    case Encoding::kUtf16Be: return "UTF-16 BE";
  }
  return "";
}

// The letters of UTF-8 text (which the tests write well formed).
std::u32string Letters(const std::string& text) {
  std::u32string letters;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t letter = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) letter = (letter << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    letters += letter;
    i += length;
  }
  return letters;
}

// `text` (UTF-8) as a file saved in `encoding`. ANSI is Windows-1252, whose
// letters from 0xA0 on are Latin-1's.
std::string Saved(const std::string& text, Encoding encoding) {
  std::string bytes;
  const auto unit = [&](char32_t u) {
    const char high = static_cast<char>(u >> 8);
    const char low = static_cast<char>(u & 0xFF);
    bytes += encoding == Encoding::kUtf16Le ? std::string{low, high} : std::string{high, low};
  };
  switch (encoding) {
    case Encoding::kAnsi:
      for (const char32_t letter : Letters(text)) bytes += static_cast<char>(letter);
      return bytes;
    case Encoding::kUtf8: return text;
    case Encoding::kUtf8Marked: return "\xEF\xBB\xBF" + text;
    case Encoding::kUtf16Le:
    case Encoding::kUtf16Be:
      unit(0xFEFF);
      for (const char32_t letter : Letters(text)) {
        if (letter >= 0x10000) {
          unit(0xD800 + ((letter - 0x10000) >> 10));
          unit(0xDC00 + ((letter - 0x10000) & 0x3FF));
        } else {
          unit(letter);
        }
      }
      return bytes;
  }
  return bytes;
}

const std::string kConfig = "work/velkoran.cfg";
const std::string kNames = "work/Mame Sublists Names.bd";
const std::string kJobList = "work/Mame Sublists Job List.tra";

std::string Listing() {
  return ListingLine("sf2", "cps1") + ListingLine("pacman", "pacman") + ListingLine("ffight", "cps1");
}

// The three files in one encoding, with Spanish letters in the folders, the
// display names, a job entry and the "Sí" of the job list setting, and
// "[config]" on the first line (right after a mark).
TEST(Encoding, FilesSavedInEveryEncodingReadAlike) {
  const std::string config = Lines({"[config]", "Mame Path = ..\\Emulación\\MAME\\",
                                    "Destiny Path = ..\\Sublistas de Iñaki\\", "Job list by default = Sí"});
  const std::string names = Lines({"cps1.lst                                Capcom Señor.lst",
                                   "pacman.lst    Pac-Man Ñandú ¡Olé!.lst"});
  const std::string jobs = Lines({"cps1", "pacman", "ñandú"});
  // On the console, in the OEM code page: ñ 0xA4, Ñ 0xA5, ú 0xA3, ¡ 0xAD,
  // é 0x82.
  const std::string expected_out = Header() + Lines({""}) + CreatingSublistLines("Capcom Se\xA4or.lst") +
                                   CreatingSublistLines("Pac-Man \xA5" "and\xA3 \xADOl\x82!.lst") +
                                   MissingDriverLines("\xA4" "AND\xA3") + JobClosingLines();
  for (const Encoding encoding :
       {Encoding::kAnsi, Encoding::kUtf8, Encoding::kUtf8Marked, Encoding::kUtf16Le, Encoding::kUtf16Be}) {
    SCOPED_TRACE(NameOf(encoding));
    Scratch s;
    s.InstallMame(Listing(), "Emulación/MAME");
    s.MakeDir("Sublistas de Iñaki");
    s.Write(kConfig, Saved(config, encoding));
    s.Write(kNames, Saved(names, encoding));
    s.Write(kJobList, Saved(jobs, encoding));
    const Result r = s.Run({});
    EXPECT_EQ(r.out, expected_out);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(s.List("Sublistas de Iñaki"),
              (std::vector<std::string>{"Capcom Señor.lst", "Pac-Man Ñandú ¡Olé!.lst"}));
    EXPECT_EQ(s.Read("Sublistas de Iñaki/Capcom Señor.lst"), SublistHeader("cps1") + Lines({"sf2", "ffight"}));
    EXPECT_EQ(s.Read("Sublistas de Iñaki/Pac-Man Ñandú ¡Olé!.lst"), SublistHeader("pacman") + Lines({"pacman"}));
    // The user's files keep their bytes.
    EXPECT_EQ(s.Read(kConfig), Saved(config, encoding));
    EXPECT_EQ(s.Read(kNames), Saved(names, encoding));
    EXPECT_EQ(s.Read(kJobList), Saved(jobs, encoding));
    EXPECT_EQ(s.List("work"), ToolFiles());
  }
}

// MAME and the sublists in folders with Spanish or Japanese letters, named
// in a UTF-8 or a UTF-16 velkoran.cfg, for every way of making sublists. A
// display name in Japanese names the file; the console, whose code page
// lacks those letters, shows one "?" for each.
TEST(Encoding, FoldersAndNamesWithAnyLetter) {
  struct Folders {
    const char* what;
    std::string mame;  // below the scratch root, "/" between the parts
    std::string dest;
  };
  const Folders folders[] = {
      {"Spanish", "Juegos/Emulación/MAME", "Sublistas ñú"},
      {"Japanese", "ゲーム/エミュレータ", "サブリスト"},
  };
  const std::string names = Lines({"cps1.lst                                カプコン CPS-1.lst",
                                   "pacman.lst                              Pac-Man Ñandú.lst"});
  const std::string cps1_shown = CreatingSublistLines("???? CPS-1.lst");
  const std::string pacman_shown = CreatingSublistLines("Pac-Man \xA5" "and\xA3.lst");
  struct Run {
    const char* argument;
    std::string out;  // after the header and the empty line
    std::vector<std::string> made;
  };
  const Run runs[] = {
      {"-all", cps1_shown + pacman_shown + AllClosingLines(), {"Pac-Man Ñandú.lst", "カプコン CPS-1.lst"}},
      {"-job", cps1_shown + pacman_shown + JobClosingLines(), {"Pac-Man Ñandú.lst", "カプコン CPS-1.lst"}},
      {"cps1", cps1_shown + FinishedLines(), {"カプコン CPS-1.lst"}},
      // On the command line too; the classic cut to 8 bytes keeps "カプ"
      // whole and drops the letter it would split.
      {"カプコン", MissingDriverLines("??"), {}},
      {"ñandú", MissingDriverLines("\xA4" "AND\xA3"), {}},
  };
  for (const Folders& f : folders) {
    for (const Encoding encoding : {Encoding::kUtf8, Encoding::kUtf16Le}) {
      for (const Run& run : runs) {
        SCOPED_TRACE(std::string(f.what) + ", " + NameOf(encoding) + ", " + run.argument);
        Scratch s;
        s.InstallMame(Listing(), f.mame);
        s.MakeDir(f.dest);
        std::string mame_path = "..\\" + f.mame + "\\";
        for (char& c : mame_path) {
          if (c == '/') c = '\\';
        }
        s.Write(kConfig, Saved(Lines({"[config]", "Mame Path = " + mame_path, "Destiny Path = ..\\" + f.dest}),
                               encoding));
        s.Write(kNames, Saved(names, encoding));
        s.Write(kJobList, Lines({"cps1", "pacman"}));
        const Result r = s.Run({run.argument});
        EXPECT_EQ(r.out, Header() + Lines({""}) + run.out);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(s.List(f.dest), run.made);
        if (!run.made.empty()) {
          EXPECT_EQ(s.Read(f.dest + "/" + run.made.back()), SublistHeader("cps1") + Lines({"sf2", "ffight"}));
        }
        EXPECT_EQ(s.List("work"), ToolFiles());
        // The interpreter got MAME's folder with its letters.
        const std::vector<std::string> lines = s.CommandLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].substr(0, 7 + mame_path.size() + 8), "- /c \"\"" + mame_path + "mame.exe");
      }
    }
  }
}

}  // namespace
}  // namespace bb
