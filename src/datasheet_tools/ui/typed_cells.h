#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class QPainter;
class QRect;
class QWidget;

// Drawing and editing of typed datasheet cells: colours, line types,
// patterns, symbols, switches, dates, files, links, meridians, linked
// datasheets, table names and pick-list items. The row editor uses these
// two routines for every field; the sheet's own cells use the picture
// helpers with their own insets.

// Draws the cell into the rectangle. Selected cells shrink by 4 pixels on
// every side; with fit_left, pictures use the left part of the rectangle (a
// square for switches and symbols, a box three times as wide as high for
// colours, lines and patterns) and text is left-aligned.
void Draw_Typed_Cell(QPainter& painter, const QRect& rect, std::string_view text, bool fit_left, bool selected,
                     std::int32_t column_type, QWidget* widget);

// Edits the cell text with the picker of the column type; the text changes
// only where the picker says so. True when the type has an editor here
// (false after the "Undefined Cell_Type" message). cell_rect is the cell on
// the screen, for pickers placed at the cell.
bool Edit_Typed_Cell(std::string& text, const std::string& column_title, std::int32_t column_type,
                     const QRect& cell_rect, QWidget* parent);

// Whether a column type is edited through Edit_Typed_Cell (a picker) rather
// than in place.
bool Is_Picker_Type(std::int32_t column_type);

// --- Picture helpers ----------------------------------------------------------------------------

// The switch picture stretched into the largest centred square.
void Draw_Switch_Cell(QPainter& painter, const QRect& rect, bool on, bool selected, QWidget* widget);
// The colour of a COLOR cell filling the rectangle.
void Draw_Color_Cell(QPainter& painter, const QRect& rect, std::string_view text);
void Draw_Line_Cell(QPainter& painter, const QRect& rect, std::string_view text);
void Draw_Pattern_Cell(QPainter& painter, const QRect& rect, std::string_view text);
// Nothing when the symbol picture does not exist.
void Draw_Raster_Symbol_Cell(QPainter& painter, const QRect& rect, std::string_view text);
void Draw_Symbol_Cell(QPainter& painter, const QRect& rect, std::string_view text);
// One line, vertically centred; left-aligned when forced or when the text
// holds a letter, else right-aligned. A text wider than the cell shows its
// beginning and an ellipsis.
void Draw_Text_Cell(QPainter& painter, const QRect& rect, std::string_view text, bool left);
