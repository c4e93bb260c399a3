// "Mame Sublists Job List.tra", the job list: one driver a line, whose
// sublists "-job" (or a run without arguments, when the settings ask for
// it) makes.
#ifndef VELKORAN_DATA_JOB_LIST_H_
#define VELKORAN_DATA_JOB_LIST_H_

#include <string_view>

#include "data/default_drivers.h"
#include "files/line_file.h"
#include "text/str255.h"

inline constexpr std::string_view kJobListName = "Mame Sublists Job List.tra";

// A driver name as typed, on the command line or a line of the job list,
// without the blanks and tabs at either end.
std::string_view WithoutEndBlanks(std::string_view name);

// A default entry, as the seeding writes it: the driver.
Str255 JobEntry(const DefaultDriver& row);

// Opens the job list for reading; false, with nothing said, when there is
// none.
bool OpenJobList(LineFile& jobs);

// The next entry of the job list into `*entry`; false at its end. An entry
// names its driver as the command line does: in lower case (ASCII letters),
// and without the blanks and tabs at either end of its line. Empty entries
// are passed over, and so are entries of the classic layout (`classic`)
// longer than a driver name; current ones of any length count.
bool NextJobEntry(LineFile& jobs, bool classic, Str255* entry);

#endif  // VELKORAN_DATA_JOB_LIST_H_
