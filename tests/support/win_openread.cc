// Opens one file through the tool's own line-file layer and copies its lines
// to the console, for the black-box runs under Wine:
//
//   win_openread NAME
//
// The tool opens only one file for reading without probing it first, the
// internal driver list, and a run cannot make that file go missing between
// its capture and its reading. This program makes the same call on a name of
// the test's choosing, so the fatal report of a failed open can be seen from
// a Windows process.
#include "files/console_lines.h"
#include "files/line_file.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  LineFile file;
  OpenForReading(file, Str255(argv[1]));
  while (!AtEndOfFile(file)) WriteLine(Console(), ReadLine(file));
  CloseFile(file);
  return 0;
}
