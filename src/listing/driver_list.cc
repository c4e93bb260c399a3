#include "listing/driver_list.h"

#include <new>
#include <string_view>

#include "listing/capture.h"
#include "run/run_state.h"
#include "text/fatal.h"
#include "text/line_file.h"

namespace {

bool Contains(const DriverList& list, const DriverName8& name) {
  for (const DriverNode* node = list.First; node != nullptr; node = node->Next) {
    if (node->Name == name) return true;
  }
  return false;
}

void Append(DriverList& list, const DriverName8& name) {
  DriverNode* node = new (std::nothrow) DriverNode;
  if (node == nullptr) FatalOutOfMemory();
  node->Name = name;
  node->Previous = list.Last;
  if (list.Last != nullptr) {
    list.Last->Next = node;
  } else {
    list.First = node;
  }
  list.Last = node;
}

}  // namespace

bool DriverNameOfLine(const Str255& line, Str255* name) {
  // An empty name ("src/drivers/.c") names no driver either.
  const std::string_view text = line.view();
  const std::size_t marker = text.find(kDriversMarker);
  if (marker == std::string_view::npos) return false;
  const std::size_t start = marker + kDriversMarker.size();
  const std::size_t dot = text.find('.', start);
  if (dot == std::string_view::npos) return false;
  *name = Str255(text.substr(start, dot - start));
  return !name->empty();
}

void BuildDriverList() {
  // Lines that name no driver add nothing, so an odd listing may give an
  // empty list. Names are compared as stored, cut to 8 bytes, so the lines of
  // one long-named driver make one node.
  DriverList& list = Run.Drivers;
  list = DriverList{};
  LineFile listing;
  OpenForReading(listing, Run.TempListName);
  // The first line is read before any end test.
  bool first = true;
  while (first || !AtEndOfFile(listing)) {
    first = false;
    Str255 driver;
    if (!DriverNameOfLine(ReadLine(listing), &driver)) continue;
    const DriverName8 name(driver);
    if (!Contains(list, name)) Append(list, name);
  }
  CloseFile(listing);
}

void FreeDriverList() {
  DriverNode* node = Run.Drivers.First;
  while (node != nullptr) {
    DriverNode* next = node->Next;
    delete node;
    node = next;
  }
  Run.Drivers = DriverList{};
}

void WriteDriversListFile() {
  BuildDriverList();
  LineFile file;
  CreateForWriting(file, Run.Config.DriversListFileName);
  for (const DriverNode* node = Run.Drivers.First; node != nullptr; node = node->Next) WriteLine(file, node->Name);
  CloseFile(file);
  FreeDriverList();
}
