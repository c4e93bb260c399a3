// Names as Windows takes them, every rule in one place: a name's folder
// part, whether a name appended to a folder of the user's (the
// destination) stays inside it, device names, forbidden characters,
// trailing blanks and dots, and whether a joined name, or the name of a
// file written aside of it, fits a Str255 whole.
#ifndef VELKORAN_TEXT_WINDOWS_NAMES_H_
#define VELKORAN_TEXT_WINDOWS_NAMES_H_

#include <cstddef>
#include <string_view>

#include "text/str255.h"

// The folder part of a name: up to its last "\", "/" or ":", or empty.
std::string_view FolderPart(std::string_view name);
// The rest: the name of the entry itself.
std::string_view LastPart(std::string_view name);

// Whether `name`, appended to a folder's path, names an entry of that folder
// or of one of its subfolders, on every platform. "\" and "/" both separate
// components. The name leaves the folder when it:
//  - begins with a separator (the root of a drive, or a server);
//  - holds ":" (a drive, or a stream of a file);
//  - holds a character that Windows takes in no file name: a control
//    character (a NUL byte among them, at which the system would end the
//    name) or one of < > " | ? * (wildcards among them);
//  - has a component made of two or more dots, blanks aside ("..", "...",
//    ".. "): Windows drops a component's trailing dots and blanks, so each
//    of these can name the parent;
//  - ends in a Windows device name (IsDeviceName), which names a device in
//    every folder.
// The empty name stays: it names the folder itself.
bool StaysInFolder(std::string_view name);

// Whether Windows takes the last component of a name for a device: CON, PRN,
// AUX, NUL, CONIN$, CONOUT$, COM0 to COM9, LPT0 to LPT9, or COM or LPT
// followed by "¹", "²" or "³", in any letter case, with or without an extension, and with
// blanks or dots at its end, or blanks before the extension.
bool IsDeviceName(std::string_view component);

// The name as Windows takes it: the blanks and dots at the end of its last
// part dropped ("Capcom CPS-1.lst. " names "Capcom CPS-1.lst"). A last part
// made only of blanks and dots is left empty.
std::string_view WithoutTrailingBlanksAndDots(std::string_view name);

// Whether `folder` + `name` fits a Str255 whole.
bool FitsJoined(const Str255& folder, std::string_view name);

enum class Joined { kInside, kOutside, kTooLong };

// `folder` + `name`, whole, into `*path` (kInside). kOutside when the name
// leaves the folder (StaysInFolder), else kTooLong when the two do not fit
// a Str255 whole; `*path` is left as it was then.
Joined JoinInFolder(const Str255& folder, std::string_view name, Str255* path);

// The name of a file written aside of another, in the same folder:
// "velkoran-", six capitals or digits, ".tmp".
inline constexpr std::string_view kAsidePrefix = "velkoran-";
inline constexpr std::size_t kAsideNameSize = 19;

// Whether the name of a file aside of `final_name` fits a Str255.
bool AsideNameFits(const Str255& final_name);

#endif  // VELKORAN_TEXT_WINDOWS_NAMES_H_
