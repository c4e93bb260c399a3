// Running MAME with "-listsourcefile", or "-listsource" for current MAME
// versions, into the internal driver list, a temporary file in the current
// directory.
#ifndef VELKORAN_LISTING_CAPTURE_H_
#define VELKORAN_LISTING_CAPTURE_H_


#include "config/config.h"
#include "listing/listing_index.h"
#include "text/str255.h"

// How MAME is asked for its listing: with "-listsourcefile" (classic
// layout), with "-listsource" (current layout), or first the one and, when
// MAME refuses it, the other.
enum class ListOption { kAutomatic, kClassic, kCurrent };

// Finds "mame*.exe" in the MAME path and has the command interpreter run it
// into a fresh temporary file; gives that file's name and the layout that
// it holds. With `kAutomatic`, a MAME that ends with a status other
// than 0 and lists nothing for "-listsourcefile" is run once more with
// "-listsource". False, with the reason printed, when MAME or the file is
// missing afterwards, or when MAME ended with a status other than 0; the
// file is deleted in that last case. Once Ctrl+C has been pressed (asked
// before MAME is started and once it has ended), MAME is not started
// (again), the file is deleted and the answer is false with nothing printed.
bool CaptureDriverList(const RunConfig& config, ListOption option, const Str255& interpreter,
                       Str255* temp_list_name, ListingLayout* layout);

// The option that the setting "Mame List Option" asks for, letter case
// ignored: automatic for "", classic for "-listsourcefile", current for
// "-listsource" and "-ls". False for any other value, which is never run.
bool ListOptionOfSetting(const Str255& setting, ListOption* option);

// A 12-byte name, 8 letters "." 3 letters, from "A" to "Y", that no entry of
// the current directory has.
Str255 MakeTempListName();

// The interpreter's arguments for running `mame` (path and executable name)
// with the listing option of `layout` into `list`. A name with characters
// that cmd.exe would split or treat specially is quoted. False when the
// arguments would not fit in 255 bytes: a cut line could redirect MAME into
// a stray file.
bool BuildCaptureArguments(const Str255& mame_path, const Str255& mame_exe, const Str255& list, Str255* arguments,
                           ListingLayout layout = ListingLayout::kClassic);

#endif  // VELKORAN_LISTING_CAPTURE_H_
