#include "run/help.h"

#include <cstddef>
#include <string_view>

#include "text/ascii_case.h"
#include "files/line_file.h"

namespace {

constexpr std::string_view kHelpOptions[] = {"/?", "-?", "-h", "/h", "-help", "--help"};
constexpr std::string_view kVersionOptions[] = {"--version", "-version"};

constexpr std::string_view kSummaryLines[] = {
    "Formas de uso:",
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
    "",
};

template <std::size_t N>
bool IsOneOf(const Str255& argument, const std::string_view (&options)[N]) {
  const Str255 lower = ToLowerAscii(argument);
  for (std::string_view option : options) {
    if (lower == option) return true;
  }
  return false;
}

}  // namespace

bool IsHelpOption(const Str255& argument) { return IsOneOf(argument, kHelpOptions); }

bool IsVersionOption(const Str255& argument) { return IsOneOf(argument, kVersionOptions); }

void PrintHelpSummary() {
  for (std::string_view line : kSummaryLines) WriteLine(Console(), line);
}
