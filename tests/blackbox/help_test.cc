// The help and the version: printed at once, in any folder, with nothing
// read, created, changed or run.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "harness.h"

namespace bb {
namespace {

// The summary that ends the help, Spanish lines first and then English; the escaped bytes are
// compared exactly as written.
std::string HelpSummaryLines() {
  // The literal is split after \xA1 because a hex escape would otherwise take the following "a" as
  // one more digit.
  return Lines({"Formas de uso:",
                "  velkoran DRIVER     la sublista de un driver (por ejemplo: velkoran cps1)",
                "  velkoran -all       las sublistas de todos los drivers del MAME",
                "  velkoran -job       las sublistas de los drivers de la lista de trabajo",
                "  velkoran -cld       la lista de los nombres de los drivers, en un archivo",
                "  velkoran --version  la versi\xA2n",
                "Archivos que guarda en la carpeta actual (se crean al primer uso):",
                "  velkoran.cfg                  la configuraci\xA2n",
                "  Mame Sublists Names.bd        el nombre de la sublista de cada driver",
                "  Mame Sublists Job List.tra    la lista de trabajo",
                "Gu\xA1" "a completa: LEEME-README.txt, junto a velkoran.exe.",
                "",
                "Ways to run it:",
                "  velkoran DRIVER     the sublist of one driver (for instance: velkoran cps1)",
                "  velkoran -all       the sublists of every driver MAME knows",
                "  velkoran -job       the sublists of the drivers in the job list",
                "  velkoran -cld       the list of the driver names, into a file",
                "  velkoran --version  the version",
                "Files it keeps in the current folder (made on first use):",
                "  velkoran.cfg                  the settings",
                "  Mame Sublists Names.bd        the name of each driver's sublist",
                "  Mame Sublists Job List.tra    the job list",
                "Full guide: LEEME-README.txt, beside velkoran.exe.",
                ""});
}

// Every file in the tool's folders (work, mame, dest) and its bytes.
std::map<std::string, std::string> Files(const Scratch& s) {
  // Keys are absolute paths; a folder is recorded as "(folder)", so a new empty folder changes the
  // map as much as a new file does.
  std::map<std::string, std::string> files;
  for (const char* folder : {"work", "mame", "dest"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(s.Path(folder))) {
      const std::string path = entry.path().string();
      files[path] = entry.is_regular_file() ? ReadFileBytes(path) : "(folder)";
    }
  }
  return files;
}

// Thirteen spellings, in mixed case and with "-", "--" or "/", each run once in an empty scratch
// and once with a complete set-up.
TEST(Help, EverySpellingPrintsAndTouchesNothing) {
  const std::string help = Header() + UsageLines() + HelpSummaryLines();
  const std::string version = Lines({TitleLine()});
  struct Case {
    const char* argument;
    const std::string& out;
  };
  const Case cases[] = {
      {"/?", help},         {"-?", help},          {"-h", help},        {"/h", help},
      {"-help", help},      {"--help", help},      {"/H", help},        {"-HELP", help},
      {"--Help", help},     {"--version", version}, {"-version", version}, {"--VERSION", version},
      {"-Version", version},
  };
  for (const Case& c : cases) {
    // An empty folder shows that nothing is created; a full one, whose config would otherwise run
    // the job list and whose MAME could list cps1, shows that nothing is read, changed or run.
    for (const bool every_file : {false, true}) {
      SCOPED_TRACE(std::string(c.argument) + (every_file ? ", every file present" : ", empty folder"));
      Scratch s;
      if (every_file) {
        // A configuration that would work the job list without an argument.
        s.WriteConfig("..\\mame\\", "..\\dest\\", Lines({"Job list by default = yes"}));
        s.WriteDefaultDataFiles();
        s.InstallMame(ListingLine("sf2", "cps1"));
        s.Write("work/Mame Drivers List.txt", Lines({"cps1"}));
        s.Write("dest/Capcom CPS-1.lst", SublistHeader("cps1") + Lines({"sf2"}));
      }
      const std::map<std::string, std::string> before = Files(s);
      // The driver after the option shows that the help or version wins over a driver that would
      // otherwise be worked.
      const Result r = s.Run({c.argument, "cps1"});
      EXPECT_EQ(r.out, c.out);
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(Files(s), before);
      // No interpreter start was recorded, so MAME was never asked.
      EXPECT_TRUE(s.CommandLines().empty());
      // Read gives "" both for a missing file and for an empty one, so either passes.
      EXPECT_EQ(s.Read("mame.log"), "");
    }
  }
}

}  // namespace
}  // namespace bb
