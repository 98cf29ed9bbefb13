#pragma once

#include <cstdint>
#include <string>
#include <vector>

class QPagedPaintDevice;

// The printed index of a pattern library or a symbol file: numbers 1 to
// 1000 in cells laid out row by row over as many pages as they need, each
// cell holding its number and the pattern or symbol.

struct TIndexLayout {
  std::int32_t Cell_Width = 0;
  std::int32_t Cell_Height = 0;
  std::int32_t Margin = 0;
};

// Cell width = page width div per-row count - 1; cell height = Round(width x
// 1.2) - 1 + text height for symbols, Round(width x 0.6) - 1 + text height
// for patterns; margin = Round(width x 0.05), at least 1. The text height is
// that of "1" in the index font.
TIndexLayout Index_Layout(std::int32_t page_width, std::int32_t per_row, std::int32_t text_height, bool symbols);

struct TIndexCell {
  std::int32_t Number = 0;
  std::int32_t Page = 0;
  std::int32_t Left = 0;
  std::int32_t Top = 0;
};

// Numbers 1 to 1000 from the page's top-left corner: a cell goes into the
// row while its right edge (left + width - 1) lies within the page width,
// the row onto the page while its bottom edge lies within the page height.
// Raises EOvError when not even one cell fits on a page.
std::vector<TIndexCell> Index_Cells(const TIndexLayout& layout, std::int32_t page_width, std::int32_t page_height);

// Prints the index on the device (a printer or a PDF file) in Arial 10:
// the symbols of the symbol file in black, or the patterns of the
// program-wide library in black on white at the size that is 3 at the
// device's resolution. Returns the number of pages.
int Print_Index(QPagedPaintDevice& device, const std::string& symbol_file, bool symbol_index, std::int32_t per_row);
