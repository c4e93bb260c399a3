// Sublists stay in the destination folder: a name from the command line, the
// job list, MAME's listing or the names database that would reach another
// folder, or a Windows device, touches no file, and every file of the user's
// own keeps its bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "harness.h"

namespace bb {
namespace {

namespace fs = std::filesystem;

const std::string kJobList = "work/Mame Sublists Job List.tra";
const std::string kNames = "work/Mame Sublists Names.bd";

// Every entry below the scratch root, folders as "<folder>", files with
// their bytes (a program by its size and hash, to keep failures readable);
// the harness' own logs left out.
std::map<std::string, std::string> Tree(const Scratch& s) {
  std::map<std::string, std::string> tree;
  const fs::path root = s.Path("");
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string relative = fs::relative(entry.path(), root).generic_string();
    if (relative == "cmd.log" || relative == "mame.log" || relative == "wine-stderr.txt" || relative == "stderr.txt") {
      continue;
    }
    std::string bytes = entry.is_directory() ? "<folder>" : ReadFileBytes(entry.path().string());
    if (bytes.size() > 4096) {
      bytes = "<" + std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(bytes)) + ">";
    }
    tree[relative] = bytes;
  }
  return tree;
}

// A scratch folder with files of the user's own beside the destination, in
// the working folder and in the destination and a subfolder of it.
void PutUserFiles(const Scratch& s) {
  for (const char* name : {"x.lst", "victim.txt", "work/x.lst", "work/victim.txt", "dest/keep.txt", "dest/sub/x.lst"}) {
    s.Write(name, std::string("the user's own ") + name + "\r\n");
  }
}

// The scratch root as the tool names it: "\tmp\velkoran-bb-..." on both
// builds (Wine's current drive is the Unix root's).
std::string RootFromDriveRoot(const Scratch& s) {
  std::string path = fs::path(s.Path("")).parent_path().string();
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

// The names that try to leave the destination folder ("dest"), each aimed at
// `x` beside it, or in the working folder: through the parent, a root, a
// drive or a stream. Windows drops trailing dots and blanks from a name, so
// "...", ".. " and ". ." may name the parent there.
std::vector<std::string> WaysOut(const Scratch& s, const std::string& x) {
  const std::string rooted = RootFromDriveRoot(s) + "\\" + x;
  return {"..\\" + x, "../" + x,    "sub\\..\\..\\" + x, "\\" + x,   rooted, "Z:" + rooted,
          "c:" + x,    x + ":y",     "...\\" + x,          ".. \\" + x, ". .\\" + x, "..\\work\\" + x};
}

void Configure(const Scratch& s, bool current) {
  s.WriteConfig("..\\mame\\", "..\\dest\\", current ? Lines({"Mame List Option = -listsource"}) : "");
}

std::string Cps1Listing(bool current) {
  return current ? SourceLine("sf2", "capcom/cps1.cpp") : ListingLine("sf2", "cps1");
}

std::string Cps1Sublist(bool current) {
  return (current ? SublistHeaderOfSource("cps1.cpp") : SublistHeader("cps1")) + Lines({"sf2"});
}

TEST(Destination, ArgumentsThatLeaveAreMissingDrivers) {
  const std::size_t count = WaysOut(Scratch(), "x").size();
  for (const bool current : {false, true}) {
    for (std::size_t i = 0; i < count; ++i) {
      Scratch s;
      const std::string argument = WaysOut(s, "x")[i];
      // Classic arguments are cut to 8 bytes, current ones kept whole: the
      // short ones come out the same.
      if (current && argument.size() <= 8) continue;
      SCOPED_TRACE((current ? "current: " : "classic: ") + argument);
      s.Prepare(Cps1Listing(current));
      Configure(s, current);
      PutUserFiles(s);
      const auto before = Tree(s);
      const Result r = s.Run({argument});
      const std::string shown = AsciiUpper(current ? argument : argument.substr(0, 8));
      EXPECT_EQ(r.out, Header() + Lines({""}) + MissingDriverLines(shown));
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(Tree(s), before);
    }
  }
}

// A job entry that ends early at a NUL byte, aimed at a file of the user's in
// the destination folder.
const std::string kNulEntry("keep.txt\0", 9);

TEST(Destination, JobEntriesThatLeaveAreMissingDrivers) {
  for (const bool current : {false, true}) {
    SCOPED_TRACE(current ? "current" : "classic");
    Scratch s;
    s.Prepare(Cps1Listing(current));
    Configure(s, current);
    PutUserFiles(s);
    std::vector<std::string> entries = WaysOut(s, "x");
    entries.push_back(kNulEntry);
    std::string jobs;
    std::string reports;
    for (const std::string& entry : entries) {
      jobs += entry + "\r\n";
      // Classic entries longer than 8 bytes are passed over silently.
      if (current || entry.size() <= 8) reports += MissingDriverLines(AsciiUpper(entry));
    }
    // The run goes on after them.
    s.Write(kJobList, jobs + "cps1\r\n");
    auto expected = Tree(s);
    expected["dest/Capcom CPS-1.lst"] = Cps1Sublist(current);
    const Result r = s.Run({"-job"});
    EXPECT_EQ(r.out, Header() + Lines({""}) + reports + CreatingSublistLines("Capcom CPS-1.lst") + JobClosingLines());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(Tree(s), expected);
  }
}

// "-all" passes over the drivers of MAME's listing whose sublist would leave
// the destination folder, without a word; "-cld" still lists them.
TEST(Destination, ListedDriversThatLeaveMakeNoSublist) {
  struct Case {
    bool current;
    std::string listing;
    std::vector<std::string> drivers;
  };
  const Case cases[] = {
      {false,
       ListingLine("g1", "\\x") + ListingLine("g2", "c:x") + ListingLine("g3", "x:y") + ListingLine("sf2", "cps1"),
       {"\\x", "c:x", "x:y", "cps1"}},
      {true,
       SourceLine("g1", "misc/c:x.cpp") + SourceLine("g2", std::string("misc/keep.txt\0.cpp", 19)) +
           SourceLine("sf2", "capcom/cps1.cpp"),
       {"c:x", kNulEntry, "cps1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current ? "current" : "classic");
    Scratch s;
    s.Prepare(c.listing);
    Configure(s, c.current);
    PutUserFiles(s);
    auto expected = Tree(s);
    expected["dest/Capcom CPS-1.lst"] = Cps1Sublist(c.current);
    Result r = s.Run({"-all"});
    EXPECT_EQ(r.out, Header() + Lines({""}) + CreatingSublistLines("Capcom CPS-1.lst") + AllClosingLines());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(Tree(s), expected);

    r = s.Run({"-cld"});
    EXPECT_EQ(r.out, Header() + Lines({""}) + DriversListClosingLines("Mame Drivers List.txt"));
    std::string list;
    for (const std::string& driver : c.drivers) list += driver + "\r\n";
    EXPECT_EQ(s.Read("work/Mame Drivers List.txt"), list);
  }
}

// A names database row whose display name would leave the destination folder
// names no file: the sublist keeps its short name, and the first row of its
// key still wins. A row naming a subfolder of the destination is kept.
TEST(Destination, DisplayNamesThatLeaveAreNoNames) {
  Scratch s;
  std::string listing;
  std::string rows;
  std::string jobs;
  std::string reports;
  std::map<std::string, std::string> made;  // in dest
  const auto add = [&](const std::string& driver, const std::string& display, const std::string& file) {
    listing += ListingLine("g" + driver, driver);
    rows += driver + ".lst   " + display + "\r\n";
    jobs += driver + "\r\n";
    reports += CreatingSublistLines(file == driver + ".lst" ? AsciiUpper(file) : display);
    made[file] = SublistHeader(driver) + Lines({"g" + driver});
  };
  const std::vector<std::string> ways = WaysOut(s, "victim.txt");
  for (std::size_t i = 0; i < ways.size(); ++i) add("d" + std::to_string(i), ways[i], "d" + std::to_string(i) + ".lst");
  add("zero", std::string("keep.txt\0.lst", 13), "zero.lst");
  add("first", "..\\x.lst", "first.lst");
  rows += "first.lst   First.lst\r\n";
  add("sub", "sub\\Capcom CPS-2.lst", "sub/Capcom CPS-2.lst");
  s.Prepare(listing);
  s.Write(kNames, rows);
  s.Write(kJobList, jobs);
  PutUserFiles(s);
  auto expected = Tree(s);
  for (const auto& [file, bytes] : made) expected["dest/" + file] = bytes;
  const Result r = s.Run({"-job"});
  EXPECT_EQ(r.out, Header() + Lines({""}) + reports + JobClosingLines());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(Tree(s), expected);
}

// Windows device names (CON, NUL, CONIN$, COM0, LPT¹... with or without an
// extension) as arguments, job entries, drivers of MAME's listing and
// display names, in both layouts: each is a name like any refused one, so
// nothing goes to a device and nothing is reported as made.
TEST(Destination, DeviceNamesAreNoFileNames) {
  const std::vector<std::string> devices = {"nul", "CON", "com1", "Lpt9", "aux", "prn", "lpt\xC2\xB9", "CONIN$", "com0"};
  // As the console shows it: "¹" is 0xFB in code page 850, and missing from
  // 437, Wine's.
  const auto shown = [](const std::string& device) {
    const std::string upper = AsciiUpper(device);
    const std::size_t one = upper.find("\xC2\xB9");
    return one == std::string::npos ? upper : upper.substr(0, one) + (OnWine() ? "?" : "\xFB");
  };
  for (const bool current : {false, true}) {
    SCOPED_TRACE(current ? "current" : "classic");
    Scratch s;
    std::string listing = Cps1Listing(current);
    std::string jobs;
    std::string reports;
    for (const std::string& device : devices) {
      listing += current ? SourceLine("g" + device, "misc/" + device + ".cpp") : ListingLine("g" + device, device);
      jobs += device + "\r\n";
      reports += MissingDriverLines(shown(device));
    }
    s.Prepare(listing);
    Configure(s, current);
    s.Write(kNames, Lines({"cps1.lst    NUL.lst", "nul.lst     Null device.lst"}));
    s.Write(kJobList, jobs + "cps1\r\n");
    PutUserFiles(s);
    auto expected = Tree(s);
    expected["dest/cps1.lst"] = Cps1Sublist(current);
    // The display name "NUL.lst" is no name: cps1's sublist keeps its own.
    const std::string cps1_made = CreatingSublistLines("CPS1.LST");

    Result r = s.Run({"-all"});
    EXPECT_EQ(r.out, Header() + Lines({""}) + cps1_made + AllClosingLines());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(Tree(s), expected);

    r = s.Run({"-job"});
    EXPECT_EQ(r.out, Header() + Lines({""}) + reports + cps1_made + JobClosingLines());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(Tree(s), expected);

    for (const std::string& device : devices) {
      SCOPED_TRACE(device);
      r = s.Run({device});
      EXPECT_EQ(r.out, Header() + Lines({""}) + MissingDriverLines(shown(device)));
      EXPECT_EQ(r.status, 0);
    }
    EXPECT_EQ(Tree(s), expected);

    // "-cld" lists them all.
    r = s.Run({"-cld"});
    EXPECT_EQ(r.status, 0);
    std::string list = "cps1\r\n";
    for (const std::string& device : devices) list += device + "\r\n";
    EXPECT_EQ(s.Read("work/Mame Drivers List.txt"), list);
  }
}

// Characters that Windows takes in no file name: a tab inside a job
// entry, a pipe, redirections, a wildcard in the argument, a display name's
// "*", "?" or quotes. Entries and arguments with one are drivers that do not
// exist, and the run goes on; display names with one leave the sublist its
// short name. The same on both builds.
TEST(Destination, CharactersWindowsForbidsAreNoFileNames) {
  Scratch s;
  s.Prepare(ListingLine("sf2", "cps1") + ListingLine("pacman", "pacman") + ListingLine("sfa", "cps2"));
  s.Write(kNames, Lines({"cps1.lst   Capcom*CPS-1.lst", "pacman.lst   Pac?Man.lst", "cps2.lst   Capcom \"CPS-2\".lst"}));
  s.Write(kJobList, Lines({"cps\t1", "pac|man", "cps1", "a<b>", "pacman", "cps2"}));
  PutUserFiles(s);
  // What "cps1*" would match if the C runtime expanded wildcards.
  s.Write("work/cps1 notes.txt", "the user's own\r\n");
  auto expected = Tree(s);
  expected["dest/cps1.lst"] = SublistHeader("cps1") + Lines({"sf2"});
  expected["dest/pacman.lst"] = SublistHeader("pacman") + Lines({"pacman"});
  expected["dest/cps2.lst"] = SublistHeader("cps2") + Lines({"sfa"});
  Result r = s.Run({"-job"});
  EXPECT_EQ(r.out, Header() + Lines({""}) + MissingDriverLines("CPS\t1") + MissingDriverLines("PAC|MAN") +
                       CreatingSublistLines("CPS1.LST") + MissingDriverLines("A<B>") +
                       CreatingSublistLines("PACMAN.LST") + CreatingSublistLines("CPS2.LST") + JobClosingLines());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(Tree(s), expected);

  r = s.Run({"cps1*"});
  EXPECT_EQ(r.out, Header() + Lines({""}) + MissingDriverLines("CPS1*"));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(Tree(s), expected);
}

}  // namespace
}  // namespace bb
