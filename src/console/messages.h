// Every bilingual text of the tool for the console, in one place, as UTF-8:
// each message's Spanish line, then its English one. "%s" marks where a
// value (a name, a number) goes. OwnText gives a text as the console has
// always had it: its letters beyond ASCII as the bytes of code page 850
// (á 0xA0, í 0xA1, ó 0xA2), which the console then shows as those letters
// whatever its code page (console/console.h).
#ifndef VELKORAN_CONSOLE_MESSAGES_H_
#define VELKORAN_CONSOLE_MESSAGES_H_

#include <string>
#include <string_view>

#include "text/str255.h"

struct Message {
  std::string_view spanish;
  std::string_view english;
};

// The run and its settings.
inline constexpr Message kMamePathNotFound{"Ruta del MAME no encontrada.", "MAME path not found."};
inline constexpr Message kDestinationNotFound{"Ruta destino no encontrada.", "Destiny Path not found."};
inline constexpr Message kInvalidListOption{"Opción de listado del MAME no válida: %s",
                                            "Invalid MAME list option: %s"};
inline constexpr Message kInterrupted{"Interrumpido por el usuario.", "Interrupted by the user."};
inline constexpr Message kConfigFileCreated{"- Archivo de configuración %s creado -", "- %s config file created -"};
inline constexpr Message kDataFileCreated{"- Archivo %s creado -", "- %s file created -"};

// MAME and its listing.
inline constexpr Message kMameNotFound{"Mame no encontrado.", "Mame not found."};
inline constexpr Message kListNotMade{"No se ha podido crear la lista de drivers interna.",
                                      "This program could not create the intern driver list."};
inline constexpr Message kMameFailed{"El MAME ha terminado con el estado %s sin dar su lista de drivers.",
                                     "MAME ended with status %s without giving its driver list."};
inline constexpr Message kNoMachines{"El MAME no ha dado su lista de drivers: no nombra ninguna máquina.",
                                     "MAME did not give its driver list: it names no machine."};
inline constexpr Message kDriversListMade{"%s creado...", "%s maked..."};

// The sublists.
inline constexpr Message kCreatingSublist{"Creando sublista %s...", "Creating %s Sublist..."};
// Written without the empty line before it.
inline constexpr Message kNoSuchDriver{"No existe el driver %s.", "The driver %s do not exist"};
inline constexpr Message kFinished{"Finalizado...", "Finished..."};
inline constexpr Message kAllSublistsMade{"Todas las sublistas posibles creadas...", "All possible sublists created..."};
inline constexpr Message kJobListMade{"Todas las sublistas de la lista de trabajo creadas...",
                                      "All sublists of the job list created..."};

// Right before the fatal report: the file whose operation failed.
inline constexpr Message kFileFailed{"No se ha podido usar el archivo %s", "The file %s could not be used"};

// The run's end.
inline constexpr Message kTemporaryNotDeleted{"No se ha podido borrar el archivo temporal %s.",
                                              "The temporary file %s could not be deleted."};
inline constexpr Message kPressAnyKey{"Pulsa una tecla para cerrar esta ventana.", "Press any key to close this window."};

// What a run without a driver shows, when the settings ask for no job list.
inline constexpr std::string_view kUsageLines[] = {
    "Este programa crea una sublista partiendo de un driver del MAME",
    "para usarlo en el RomCenter.",
    "",
    "This program makes a sublist from a MAME driver for using it",
    "in RomCenter.",
    "",
    "Uso/Usage: VELKORAN.EXE DRIVER",
    "",
    "El nombre correcto de los drivers que puedes poner es determinado por",
    "los archivos del directorio src/drivers/ del código fuente del MAME",
    "sin la extensión.",
    "",
    "The right name of the driver you can put in is determinated by the files of",
    "the directory src/drivers/ from the MAME source code without the",
    "extension.",
    "",
};

// What the help adds after those lines.
inline constexpr std::string_view kHelpSummaryLines[] = {
    "Formas de uso:",
    "  velkoran DRIVER     la sublista de un driver (por ejemplo: velkoran cps1)",
    "  velkoran -all       las sublistas de todos los drivers del MAME",
    "  velkoran -job       las sublistas de los drivers de la lista de trabajo",
    "  velkoran -cld       la lista de los nombres de los drivers, en un archivo",
    "  velkoran --version  la versión",
    "Archivos que guarda en la carpeta actual (se crean al primer uso):",
    "  velkoran.cfg                  la configuración",
    "  Mame Sublists Names.bd        el nombre de la sublista de cada driver",
    "  Mame Sublists Job List.tra    la lista de trabajo",
    "Guía completa: LEEME-README.txt, junto a velkoran.exe.",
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

// `text` as the console takes the tool's own texts, "%s" replaced by
// `value` as it stands: a line, cut at 255 bytes as every text is, piece by
// piece as it is joined.
Str255 OwnText(std::string_view text, std::string_view value = {});
// The same, whole: for a line that may run past 255 bytes.
std::string OwnTextWhole(std::string_view text, std::string_view value = {});

// How a message is laid out on the console. The usual shape has an empty
// line before and after the two lines; `whole` keeps lines that may run
// past 255 bytes (OwnTextWhole), for the lines that name a file in full.
struct MessageLayout {
  bool empty_before = true;
  bool empty_after = true;
  bool whole = false;
};

// The Spanish line, then the English line, of `message`, "%s" in them
// `value`, each ended by CR LF, with the empty lines `layout` asks for: the
// one layout of every bilingual message the console shows.
std::string MessageLines(const Message& message, std::string_view value = {}, MessageLayout layout = {});

#endif  // VELKORAN_CONSOLE_MESSAGES_H_
