/*
 * Draws and edits datasheet cells according to their column type, with the cell's text as the only
 * value passed in and out. For drawing, Draw_Typed_Cell trims the text, works out the box and
 * hands both to one picture helper, or to the plain text helper for a type without a picture. For
 * editing, Edit_Typed_Cell opens the picker of the type, and the pickers that can be cancelled
 * write the text back only once a choice is made. Drawing and editing of vector symbols share one
 * outside state, the symbol file named by SYS SYMBOL_TABLE, so a new choice there affects how all
 * symbol cells are drawn.
 */
#include "datasheet_tools/ui/typed_cells.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QStyleOptionButton>
#include <QWidget>

#include <algorithm>
#include <exception>
#include <filesystem>

#include "coords/ui/projection_pickers.h"
#include "core/date_time.h"
#include "core/drawing_attributes.h"
#include "core/file_utilities.h"
#include "core/message_boxes.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/text_conversions.h"
#include "core/ui/date_dialog.h"
#include "core/ui/form_style.h"
#include "core/zardoz.h"
#include "datasheet/column_types.h"
#include "datasheet/datasheet_dialogs.h"
#include "datasheet/typed_cell_text.h"
#include "datasheet_tools/ui/pick_list_form.h"
#include "datasheet_tools/ui/super_grid_editor.h"
#include "graphics_tables/color_helpers.h"
#include "graphics_tables/line_type.h"
#include "graphics_tables/pattern_list.h"
#include "graphics_tables/render/qpainter_canvas.h"
#include "graphics_tables/symbol_drawing.h"
#include "graphics_tables/ui/line_type_dialog.h"
#include "graphics_tables/ui/pattern_picker.h"
#include "graphics_tables/ui/raster_symbol_picker.h"
#include "graphics_tables/ui/symbol_picker.h"
#include "plot2d/ui/plot_dialog_services.h"

namespace {

// Captions and patterns alternate, separated by bars, and the patterns of one entry are separated
// by semicolons. An entry added here needs both halves, or the entries after it would pair up
// wrongly.
const char* const Image_Filter =
    "All Raster Images|*.bmp;*.jpg;*.jpeg;*.tif;*.tiff;*.png|Bitmap (*.bmp)|*.bmp|JPEG (*.jpeg,*.jpg)|*.jpeg;*.jpg|PNG "
    "(*.png)|*.png|Targa (*.tga)|*.tga|Tiff (*.tiff,*.tif)|*.tiff;*.tif|All Files (*.*)|*.*";

// A TColor keeps red in its lowest byte, then green, then blue: 255 is pure red and 16711680
// (0xFF0000) pure blue. Passing the number to QColor directly would exchange red and blue.
QColor colour_of_typed_cells(TColor colour) { return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }

// QRect's right() and bottom() name the last pixel inside, while the drawing routines take edges
// just past it. A QRect at 10, 20 of size 30 x 5 has right() 39 and bottom() 24 and becomes {10,
// 20, 40, 25}.
TRect t_rect(const QRect& rect) { return {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1}; }

// The box never grows wider than the cell: with a factor of 3, a cell of 100 x 20 gives a box 60
// wide, but a cell of 40 x 20 gives one of 40.
QRect left_box(const QRect& rect, int width_per_height) {
  return QRect(rect.left(), rect.top(), std::min(rect.width(), rect.height() * width_per_height), rect.height());
}

// Returns false and leaves the text alone when no dialog service is installed or the user cancels.
// The chosen path is stored in the form File_Cell_Text gives it, not as the dialog returned it.
bool choose_file(std::string& text, const std::string& filter) {
  IDatasheetDialogs* dialogs = Datasheet_Dialogs();
  TDatasheetFileRequest request;
  request.Title = "Open";
  request.Initial_Folder = Current_Project_Folder();
  request.File_Name = text;
  request.Filter = filter;
  request.File_Must_Exist = true;
  std::string chosen;
  if (!dialogs || !dialogs->Open_File(request, chosen)) return false;
  text = File_Cell_Text(chosen);
  return true;
}

bool edit_date(std::string& text, const QRect& cell_rect, QWidget* parent) {
  TdlgDate dialog(parent);
  double value = 0;
  int status = -1;
  // The status starts at -1, so an empty cell skips the conversion and, like a text that does not
  // convert, opens the dialog on today's date.
  if (!text.empty()) Text_To_DateTime_Status(text, value, status);
  dialog.Set_Date_Time(status == 0 ? value : Date_Today());
  // bottomLeft() is still inside the cell, so one more pixel puts the dialog directly below it
  // without covering the text being edited.
  dialog.move(cell_rect.bottomLeft() + QPoint(0, 1));
  if (dialog.exec() != QDialog::Accepted) return false;
  text = Date_Time_Cell_Text(dialog.Get_Date_Time());
  return true;
}

// The pattern picker on the cell's pattern; the grid repaints the cell with
// the pattern picked.
bool edit_pattern(std::string& text, const QRect& cell_rect) {
  pattern_rec pattern;
  pattern.SetPattern(text);
  // The picker takes the cell's edges with right and bottom just outside the cell, as t_rect
  // computes them.
  if (!Select_Pattern_Dialog(pattern, nullptr, cell_rect.left(), cell_rect.top(), cell_rect.right() + 1,
                             cell_rect.bottom() + 1))
    return false;
  text = pattern.AsString();
  return true;
}

// The raster-symbol picker on the folder of raster symbols: the symbol's
// number is the chosen file's name up to its first full stop.
bool edit_raster_symbol(std::string& text) {
  if (!DNA) return false;
  int index = Text_To_Integer_Def(text, 0);
  std::string file_name;
  if (!Select_Raster_Symbol_Dialog(DNA->Raster_Symbols_Folder, index, file_name)) return false;
  // For "0001.bmp" the part before the full stop is "0001", which reads as 1 and is stored as "1",
  // without the zeros. A name without a full stop is tried whole, and a name that is no number or
  // a negative one is refused with the message below.
  const std::string stem = std::filesystem::path(file_name).filename().string();
  int number = -1;
  if (!Try_Val_Integer(stem.substr(0, stem.find('.')), number) || number < 0) {
    ShowError("Error", "Invalid filename for raster symbol.  Expecting a name such as '0001.bmp'");
    return false;
  }
  text = std::to_string(number);
  return true;
}

// The vector-symbol picker on the symbol file of SYS SYMBOL_TABLE; a symbol
// file opened in the picker becomes that setting.
bool edit_symbol(std::string& text) {
  // These starting values match those of Draw_Symbol_Cell, so that the picker opens on the symbol
  // the cell shows. Change them in both places.
  std::int32_t number = 14;
  TColor colour = 0;
  Parse_Size_Color(text, number, colour);
  std::string symbol_file = GetVarFileName("SYS", "SYMBOL_TABLE", "");
  int picked = number;
  if (!Select_Symbol_Dialog(symbol_file, picked, colour, true)) return false;
  // Saved only after the picker was accepted; a cancelled picker leaves the setting as it was.
  // Draw_Symbol_Cell reads the setting on each call, so other symbol cells take up the new file
  // when they are next painted.
  SetVarString("SYS", "SYMBOL_TABLE", symbol_file);
  // The cell holds number and colour in one text: symbol 14 in pure red is stored as "14/255".
  text = std::to_string(picked) + "/" + std::to_string(colour);
  return true;
}

}  // namespace

// This list has to match the cases of Edit_Typed_Cell. A type added only here would end in its
// "Undefined Cell_Type" message, and one added only there would never be sent to its picker by
// callers that ask here first.
bool Is_Picker_Type(std::int32_t column_type) {
  switch (column_type) {
    case ctBoolean:
    case ctColor:
    case ctDate:
    case ctFile:
    case ctHyperlink:
    case ctImage:
    case ctLine:
    case ctMeridian:
    case ctPattern:
    case ctPicklist:
    case ctRasterSym:
    case ctOvDat:
    case ctSymbol:
    case ctXYZTable:
      return true;
    default:
      return false;
  }
}

void Draw_Switch_Cell(QPainter& painter, const QRect& rect, bool on, bool selected, QWidget* widget) {
  const int side = std::min(rect.width(), rect.height());
  // In a cell of 60 x 20 the side is 20, and the square starts 20 pixels from the left.
  const QRect square(rect.left() + (rect.width() - side) / 2, rect.top() + (rect.height() - side) / 2, side, side);
  QStyleOptionButton option;
  // initFrom overwrites the option's rectangle and state with those of the widget, so it has to
  // come before both are set below.
  if (widget) option.initFrom(widget);
  option.rect = square.adjusted(2, 2, -2, -2);
  option.state |= QStyle::State_Enabled | (on ? QStyle::State_On : QStyle::State_Off);
  if (selected) option.state |= QStyle::State_HasFocus | QStyle::State_MouseOver;
  QStyle* style = widget ? widget->style() : QApplication::style();
  style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, widget);
}

void Draw_Color_Cell(QPainter& painter, const QRect& rect, std::string_view text) {
  painter.fillRect(rect, colour_of_typed_cells(Cell_Color(text)));
}

void Draw_Line_Cell(QPainter& painter, const QRect& rect, std::string_view text) {
  LType line;
  line.SetLine(Trim_Text(text));
  TQPainterCanvas canvas(painter);
  Draw_Line_Type_In_Rect(canvas, line, t_rect(rect));
}

void Draw_Pattern_Cell(QPainter& painter, const QRect& rect, std::string_view text) {
  pattern_rec pattern;
  pattern.SetPattern(Trim_Text(text));
  TQPainterCanvas canvas(painter);
  try {
    Draw_Pattern_In_Rect(canvas, pattern, rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1, true, true);
  } catch (const std::exception&) {
    // Without the pattern library the cell shows its text instead.
    canvas.RemoveClip();
    Draw_Text_Cell(painter, rect, text, true);
  }
}

void Draw_Raster_Symbol_Cell(QPainter& painter, const QRect& rect, std::string_view text) {
  if (!DNA) return;
  const std::string file = Raster_Symbol_File(DNA->Raster_Symbols_Folder, Text_To_Integer_Def(Trim_Text(text), 0));
  std::error_code error;
  // The error_code form reports a bad path as false instead of throwing in the middle of a paint.
  if (!std::filesystem::is_regular_file(file, error)) return;
  const QImage picture(QString::fromStdString(file));
  // The picture is stretched to the whole rectangle, so its proportions are kept only if the
  // caller passes a box of the same shape. An unreadable picture leaves the cell blank.
  if (!picture.isNull()) painter.drawImage(rect, picture);
}

void Draw_Symbol_Cell(QPainter& painter, const QRect& rect, std::string_view text) {
  std::int32_t number = 14;
  TColor colour = 0;
  Parse_Size_Color(text, number, colour);
  const std::string symbol_file = GetVarFileName("SYS", "SYMBOL_TABLE", "");
  TQPainterCanvas canvas(painter);
  try {
    Draw_Vector_Symbol_In_Rect(symbol_file, number, colour, 15, t_rect(rect), canvas);
  } catch (const std::exception&) {
    // The symbol drawing may have been interrupted with its clip still set, which would cut off
    // the text drawn in its place.
    canvas.RemoveClip();
    Draw_Text_Cell(painter, rect, text, true);
  }
}

void Draw_Text_Cell(QPainter& painter, const QRect& rect, std::string_view text, bool left) {
  if (text.empty()) return;
  const bool to_left = left || !Is_Right_Aligned_Text(text);
  // Two pixels are kept free at both sides. In a cell narrower than 4 pixels the width turns
  // negative, which is why it is raised to 0 before the text is shortened.
  const QRect area = rect.adjusted(2, 0, -2, 0);
  // A text wider than its cell keeps its beginning and ends in an ellipsis.
  // Cut at the left, a right-aligned number would show only its last digits:
  // 500100 and 4000100 would both read "00100", another number.
  const QString shown = painter.fontMetrics().elidedText(
      QString::fromUtf8(text.data(), static_cast<int>(text.size())), Qt::ElideRight, std::max(area.width(), 0));
  painter.drawText(area, Qt::AlignVCenter | (to_left ? Qt::AlignLeft : Qt::AlignRight), shown);
}

void Draw_Typed_Cell(QPainter& painter, const QRect& rect, std::string_view text, bool fit_left, bool selected,
                     std::int32_t column_type, QWidget* widget) {
  // The inset is taken before the picture box is worked out, so the box shrinks too: a selected
  // colour cell of 60 x 20 leaves an area of 52 x 12, and with fit_left a box 36 wide instead of
  // 60.
  QRect area = selected ? rect.adjusted(4, 4, -4, -4) : rect;
  const std::string trimmed = Trim_Text(text);
  switch (column_type) {
    case ctBoolean:
      // Any text other than "0" counts as on here, an empty one included.
      Draw_Switch_Cell(painter, fit_left ? left_box(area, 1) : area, trimmed != "0", selected, widget);
      break;
    case ctColor:
      Draw_Color_Cell(painter, fit_left ? left_box(area, 3) : area, trimmed);
      break;
    case ctLine:
      Draw_Line_Cell(painter, fit_left ? left_box(area, 3) : area, trimmed);
      break;
    case ctPattern:
      Draw_Pattern_Cell(painter, fit_left ? left_box(area, 3) : area, trimmed);
      break;
    case ctRasterSym:
      Draw_Raster_Symbol_Cell(painter, fit_left ? left_box(area, 1) : area, trimmed);
      break;
    case ctSymbol:
      Draw_Symbol_Cell(painter, fit_left ? left_box(area, 1) : area, trimmed);
      break;
    default:
      // Types without a picture end here. Without fit_left, the text itself decides on which side
      // it stands.
      Draw_Text_Cell(painter, area, trimmed, fit_left);
      break;
  }
}

bool Edit_Typed_Cell(std::string& text, const std::string& column_title, std::int32_t column_type,
                     const QRect& cell_rect, QWidget* parent) {
  // The caller's text is trimmed at once, so blanks around it are lost even if the picker is then
  // cancelled. The result says only that the type has an editor: a cancelled picker also returns
  // true, and a caller that needs to know of a change must compare the texts.
  text = Trim_Text(text);
  switch (column_type) {
    case ctBoolean:
      text = Toggled_Boolean_Text(text);
      return true;
    case ctColor:
      // The text is rewritten with whatever colour the picker returns, as a decimal number, so a
      // colour written in another form does not keep that form.
      text = std::to_string(Pick_Custom_Color(Cell_Color(text)));
      return true;
    case ctDate:
      edit_date(text, cell_rect, parent);
      return true;
    case ctFile:
      choose_file(text, "All Files (*.*)|*.*");
      return true;
    case ctHyperlink:
      // Only an empty cell asks for a file, which is then opened straight away. A filled cell
      // opens its link without asking, and a cancelled choice leaves the text empty and opens
      // nothing.
      if (text.empty()) choose_file(text, "All Files (*.*)|*.*");
      if (!text.empty()) Shell_Open(text);
      return true;
    case ctImage:
      choose_file(text, Image_Filter);
      return true;
    case ctLine: {
      LType line;
      line.SetLine(text);
      if (Line_Type_Dialog(line, true)) text = LType_To_Text(line);
      return true;
    }
    case ctMeridian: {
      int meridian = text.empty() ? 0 : Text_To_Integer_Def(text, 0);
      if (Select_Meridian_Dialog(meridian)) text = std::to_string(meridian);
      return true;
    }
    case ctPattern:
      edit_pattern(text, cell_rect);
      return true;
    case ctPicklist:
      // The column title decides which pick list file is used, so renaming a column also changes
      // its list.
      Pick_From_Pick_List(Pick_List_File_Name(column_title), text, parent);
      return true;
    case ctRasterSym:
      edit_raster_symbol(text);
      return true;
    case ctOvDat:
      Edit_Nested_Datasheet(text, text, parent);
      return true;
    case ctSymbol:
      edit_symbol(text);
      return true;
    case ctXYZTable: {
      // The dialog works on a copy, so nothing it does reaches the cell unless it is accepted.
      std::string table = text;
      if (Table_List_Dialog("Select XYZ Table", "XYZ Table", table)) text = table;
      return true;
    }
    default:
      ShowMessage("Undefined Cell_Type (" + std::to_string(column_type) + ") within Cell_Edit.");
      return false;
  }
}
