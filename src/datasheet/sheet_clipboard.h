#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "datasheet/super_grid.h"

// The text that the datasheet puts on the clipboard and takes from it:
// blocks of cells as TAB-separated lines, each ended by CR LF. The window
// side moves the text to and from the system clipboard; the rules live here
// so that they hold for any caller.

// The cells of the block (grid columns and rows, corners included) row by
// row: the cells of a row separated by a TAB, every row (the last one too)
// followed by CR LF. A cell that reads as a number in the user's format once
// its thousands separators are removed is copied without them.
std::string Block_Text(const TSuperGrid& sheet, const TGridRect& block);

// What a paste did.
struct TPasteResult {
  // A field fell at grid column 200 or beyond and was dropped with the rest
  // of its line.
  bool Columns_Dropped = false;
};

// Whether the text is one value: after leading TABs and CRs it holds no TAB
// and at most one CR.
bool Is_Single_Value(std::string_view text);

// Pastes the text into the selection of the sheet:
// - one value into a one-cell selection: trimmed of blanks;
// - one value into a larger selection: without TABs, CRs and LFs, into every
//   selected cell;
// - a block: lines (split at each CR, the character after it skipped) to
//   consecutive rows from the selection's top row, TAB-separated fields to
//   consecutive columns from its left column; an empty field empties its
//   cell, a trailing TAB adds no field. Reaching the end of the sheet adds
//   100 rows; fields past the sheet's last column are not kept.
// The sheet is marked modified.
TPasteResult Paste_Text(TSuperGrid& sheet, std::string_view text, const TGridRect& selection);

// Empties every cell of the block and marks the sheet modified.
void Clear_Block(TSuperGrid& sheet, const TGridRect& block);

// The message of a paste that dropped columns.
std::string Too_Many_Columns_Text();
