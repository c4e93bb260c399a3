// The files that users edit, as today's editors save them (UTF-8 with or
// without its mark, UTF-16 with its mark) or as older ones did (ANSI), and
// names with any letter: in the folders of velkoran.cfg, in display names,
// in job entries and on the command line. Names reach the console in its
// code page, one "?" for a letter it lacks; the tool's own texts keep their
// OEM bytes.
#include <gtest/gtest.h>

#include <algorithm>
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

// A letter of a language as its Windows code pages hold it.
struct PageLetter {
  std::string utf8;
  std::string ansi;
  std::string oem;
};

// `text` (UTF-8) in a code page: its letters as `letters` give them, ASCII
// as it stands.
std::string InPage(const std::string& text, const std::vector<PageLetter>& letters, bool oem) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size();) {
    bool found = false;
    for (const PageLetter& letter : letters) {
      if (text.compare(i, letter.utf8.size(), letter.utf8) == 0) {
        bytes += oem ? letter.oem : letter.ansi;
        i += letter.utf8.size();
        found = true;
        break;
      }
    }
    if (!found) bytes += text[i++];
  }
  return bytes;
}

// Windows in Japanese, Russian and Spanish (Wine takes its code pages from
// the locale): the three files saved in the ANSI page of each (Shift-JIS,
// Windows-1251, Windows-1252), in UTF-8 and in UTF-16, with the language's
// letters in the MAME folder, the destination and the display names, make
// the same sublists under the same names; the console, redirected, shows
// the names in the OEM page (932, 866, 850) and the tool's own texts as
// ever, as do the files it writes. In Shift-JIS the second byte of 表 is
// 0x5C, a backslash alone.
TEST(Encoding, WindowsInOtherLanguages) {
  if (!OnWine()) GTEST_SKIP() << "the code pages of Windows in other languages are Wine's";
  struct Language {
    const char* locale;
    std::string mame;  // below the scratch root
    std::string dest;
    std::string cps1;  // display names
    std::string pacman;
    std::vector<PageLetter> letters;
  };
  const Language languages[] = {
      {"ja_JP.UTF-8", "エミュ", "サブ", "表示 CPS-1.lst", "パックマン.lst",
       {{"パ", "\x83\x70", "\x83\x70"}, {"ッ", "\x83\x62", "\x83\x62"}, {"ン", "\x83\x93", "\x83\x93"},
        {"ク", "\x83\x4E", "\x83\x4E"}, {"マ", "\x83\x7D", "\x83\x7D"}, {"表", "\x95\x5C", "\x95\x5C"},
        {"示", "\x8E\xA6", "\x8E\xA6"}, {"エ", "\x83\x47", "\x83\x47"}, {"ミ", "\x83\x7E", "\x83\x7E"},
        {"ュ", "\x83\x85", "\x83\x85"}, {"サ", "\x83\x54", "\x83\x54"}, {"ブ", "\x83\x75", "\x83\x75"}}},
      {"ru_RU.UTF-8", "Эмулятор", "Списки", "Капком CPS-1.lst", "Пакман.lst",
       {{"Э", "\xDD", "\x9D"}, {"м", "\xEC", "\xAC"}, {"у", "\xF3", "\xE3"}, {"л", "\xEB", "\xAB"},
        {"я", "\xFF", "\xEF"}, {"т", "\xF2", "\xE2"}, {"о", "\xEE", "\xAE"}, {"р", "\xF0", "\xE0"},
        {"С", "\xD1", "\x91"}, {"п", "\xEF", "\xAF"}, {"и", "\xE8", "\xA8"}, {"с", "\xF1", "\xE1"},
        {"к", "\xEA", "\xAA"}, {"К", "\xCA", "\x8A"}, {"а", "\xE0", "\xA0"}, {"П", "\xCF", "\x8F"},
        {"н", "\xED", "\xAD"}}},
      {"es_ES.UTF-8", "Emulación", "Sublistas ñ", "Capcom Señor.lst", "Pac-Man Ñandú.lst",
       {{"ó", "\xF3", "\xA2"}, {"ñ", "\xF1", "\xA4"}, {"Ñ", "\xD1", "\xA5"}, {"ú", "\xFA", "\xA3"}}},
  };
  std::string missing;
  for (const Language& language : languages) {
    if (!LocaleAvailable(language.locale)) {
      missing += std::string(" ") + language.locale;
      continue;
    }
    const std::string config =
        Lines({"[config]", "Mame Path = ..\\" + language.mame + "\\", "Destiny Path = ..\\" + language.dest + "\\"});
    const std::string names = Lines({"cps1.lst   " + language.cps1, "pacman.lst   " + language.pacman});
    const std::string expected_out =
        Header() + Lines({""}) + CreatingSublistLines(InPage(language.cps1, language.letters, true)) +
        CreatingSublistLines(InPage(language.pacman, language.letters, true)) + JobClosingLines();
    {
      SCOPED_TRACE(std::string(language.locale) + ", first run");
      Scratch s;
      s.SetWineLocale(language.locale);
      const Result r = s.Run({});
      EXPECT_EQ(r.out, Header() + ConfigCreatedLines() + NamesCreatedLines() + JobListCreatedLines() + UsageLines());
      EXPECT_EQ(s.Read(kConfig), DefaultConfig());
      EXPECT_EQ(s.Read(kNames), DefaultNamesDatabase());
    }
    std::vector<std::string> made = {language.cps1, language.pacman};
    std::sort(made.begin(), made.end());
    for (const Encoding encoding : {Encoding::kAnsi, Encoding::kUtf8, Encoding::kUtf16Le}) {
      SCOPED_TRACE(std::string(language.locale) + ", " + NameOf(encoding));
      const auto saved = [&](const std::string& text) {
        return encoding == Encoding::kAnsi ? InPage(text, language.letters, false) : Saved(text, encoding);
      };
      Scratch s;
      s.SetWineLocale(language.locale);
      s.InstallMame(Listing(), language.mame);
      s.MakeDir(language.dest);
      s.Write(kConfig, saved(config));
      s.Write(kNames, saved(names));
      s.Write(kJobList, Lines({"cps1", "pacman"}));
      const Result r = s.Run({"-job"});
      EXPECT_EQ(r.out, expected_out);
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(s.List(language.dest), made);
      EXPECT_EQ(s.Read(language.dest + "/" + language.cps1), SublistHeader("cps1") + Lines({"sf2", "ffight"}));
      EXPECT_EQ(s.List("work"), ToolFiles());
    }
  }
  if (!missing.empty()) GTEST_SKIP() << "locales not installed (scripts/test.sh generates them):" << missing;
}

}  // namespace
}  // namespace bb
