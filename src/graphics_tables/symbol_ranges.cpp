#include "graphics_tables/symbol_ranges.h"

#include <vector>

#include "graphics_tables/symbol_object.h"

namespace {

bool In_File(int number) { return number >= 0 && number <= Symbol_Last; }

}  // namespace

void Move_Symbol_Range(Symbol_Object& symbols, int start, int end, int destination) {
  // All records are read before anything is written, so a destination range
  // that overlaps the source cannot overwrite a symbol not yet moved.
  std::vector<std::pair<int, symbol_type>> moved;
  for (int k = 0; k <= end - start; ++k) {
    if (!In_File(start + k) || !In_File(destination + k)) continue;
    symbols.Load(start + k);
    moved.emplace_back(destination + k, symbols.symbol);
  }
  // Old places emptied first, then the moved records, in one replacement of
  // the file: an interrupted move loses no symbol.
  std::vector<std::pair<int, symbol_type>> writes;
  for (int k = 0; k <= end - start; ++k) {
    if (!In_File(start + k) || !In_File(destination + k)) continue;
    writes.emplace_back(start + k, symbol_type{});
  }
  writes.insert(writes.end(), moved.begin(), moved.end());
  symbols.Save_Records(writes);
}

void Import_Symbol_Range(Symbol_Object& symbols, const std::string& source_file, int start, int end,
                         int destination) {
  Symbol_Object source(source_file);
  std::vector<std::pair<int, symbol_type>> writes;
  for (int k = 0; k <= end - start; ++k) {
    if (!In_File(start + k) || !In_File(destination + k)) continue;
    source.Load(start + k);
    writes.emplace_back(destination + k, source.symbol);
  }
  symbols.Save_Records(writes);
}
