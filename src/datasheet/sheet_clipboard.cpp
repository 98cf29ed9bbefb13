/*
 * Turns a block of cells into TAB-separated text and spreads such text over the cells again.
 * Paste_Text lets Is_Single_Value decide between filling the selection with one value and laying
 * out a block from the selection's top left corner. Rows are added when the block needs them;
 * columns are not, because Set_Cells ignores a position outside the sheet.
 */
#include "datasheet/sheet_clipboard.h"

#include <algorithm>

#include "core/file_utilities.h"
#include "core/text_conversions.h"

namespace {

// The grid column from which pasted fields are dropped.
constexpr std::int32_t Paste_Column_Limit = 200;

// A rectangle may arrive with its corners reversed; the loops here count upwards and would visit
// nothing without this ordering.
TGridRect ordered(const TGridRect& block) {
  return {std::min(block.Left, block.Right), std::min(block.Top, block.Bottom), std::max(block.Left, block.Right),
          std::max(block.Top, block.Bottom)};
}

// Only a cell that may be a grouped number pays for the conversion: most
// cells of a large copy are plain numbers or words.
std::string copied_cell(std::string_view cell, const std::string& grouping) {
  if (grouping.empty() || cell.find(grouping) == std::string_view::npos) return std::string(cell);
  return Strip_Grouping_If_Number(std::string(cell));
}

std::string without_line_characters(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text)
    if (c != '\t' && c != '\r' && c != '\n') out += c;
  return out;
}

}  // namespace

std::string Too_Many_Columns_Text() {
  return "This program can only read up to " + std::to_string(Paste_Column_Limit) + " data columns.";
}

std::string Block_Text(const TSuperGrid& sheet, const TGridRect& block) {
  const TGridRect range = ordered(block);
  const std::string& grouping = Local_Format_Settings().ThousandSeparator;
  std::string text;
  for (auto row = range.Top; row <= range.Bottom; ++row) {
    for (auto col = range.Left; col <= range.Right; ++col) {
      if (col > range.Left) text += '\t';
      text += copied_cell(sheet.Cell(col, row), grouping);
    }
    text += "\r\n";
  }
  return text;
}

bool Is_Single_Value(std::string_view text) {
  const std::size_t start = text.find_first_not_of("\t\r");
  // Text that is empty or holds nothing but TABs and CRs counts as one value, so pasting it into a
  // larger selection empties every selected cell.
  if (start == std::string_view::npos) return true;
  text.remove_prefix(start);
  // One CR is allowed because a copied single cell ends with one: "12" CR LF is a value, while
  // "12" CR LF "13" CR LF has two CRs and is a block.
  return text.find('\t') == std::string_view::npos && std::count(text.begin(), text.end(), '\r') <= 1;
}

TPasteResult Paste_Text(TSuperGrid& sheet, std::string_view text, const TGridRect& selection) {
  const TGridRect range = ordered(selection);
  TPasteResult result;
  if (Is_Single_Value(text)) {
    if (range.Left == range.Right && range.Top == range.Bottom) {
      sheet.Set_Cells(range.Left, range.Top, Trim_Text(text));
    } else {
      const std::string value = without_line_characters(text);
      for (auto row = range.Top; row <= range.Bottom; ++row)
        for (auto col = range.Left; col <= range.Right; ++col) sheet.Set_Cells(col, row, value);
    }
    sheet.Set_Modified(true);
    return result;
  }

  std::int32_t row = range.Top;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\r', start);
    const bool last_line = end == std::string_view::npos;
    if (last_line) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    while (row >= sheet.RowCount()) sheet.Increase_Rows();
    std::int32_t col = range.Left;
    std::size_t field_start = 0;
    // The second condition lets an empty line in once, so that it empties the cell in the left
    // column. After a trailing TAB field_start equals the line length and the loop ends without
    // another field.
    while (field_start < line.size() || (field_start == 0 && line.empty())) {
      // A line pasted at column 198 fills 198 and 199; its third field sets the flag and ends this
      // line only, and the next line is still pasted.
      if (col >= Paste_Column_Limit) {
        result.Columns_Dropped = true;
        break;
      }
      std::size_t tab = line.find('\t', field_start);
      const bool last_field = tab == std::string_view::npos;
      if (last_field) tab = line.size();
      sheet.Set_Cells(col, row, line.substr(field_start, tab - field_start));
      ++col;
      if (last_field) break;
      field_start = tab + 1;
    }
    ++row;
    // Text that ends with CR LF leaves by the outer loop condition instead: start then equals the
    // text size, so no extra row below the block is emptied.
    if (last_line) break;
    // The character after a CR, normally its LF, belongs to the line end.
    start = end + 2;
  }
  sheet.Set_Modified(true);
  return result;
}

void Clear_Block(TSuperGrid& sheet, const TGridRect& block) {
  const TGridRect range = ordered(block);
  for (auto row = range.Top; row <= range.Bottom; ++row)
    for (auto col = range.Left; col <= range.Right; ++col) sheet.Set_Cells(col, row, {});
  sheet.Set_Modified(true);
}
