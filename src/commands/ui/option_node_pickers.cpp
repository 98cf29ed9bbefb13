#include "commands/ui/option_node_pickers.h"

#include <QFontDatabase>
#include <QPainter>
#include <filesystem>

#include "commands/file_menu_nodes.h"
#include "commands/option_node_dialogs.h"
#include "commands/projection_menu_nodes.h"
#include "commands/style_menu_nodes.h"
#include "commands/table_menu_node.h"
#include "commands/ui/file_dialogs.h"
#include "coords/ui/projection_pickers.h"
#include "platform/errors/ov_error.h"
#include "graphics_tables/line_type.h"
#include "graphics_tables/pattern_list.h"
#include "graphics_tables/render/qpainter_canvas.h"
#include "graphics_tables/symbol_drawing.h"
#include "graphics_tables/ui/line_type_dialog.h"
#include "graphics_tables/ui/pattern_picker.h"
#include "graphics_tables/ui/raster_symbol_picker.h"
#include "graphics_tables/ui/symbol_picker.h"

namespace {

TCommandFileRequest dialog_request(const TNodeFileRequest& request) {
  TCommandFileRequest dialog;
  dialog.Title = QString::fromStdString(request.Title);
  dialog.Folder = QString::fromStdString(request.Folder);
  dialog.File_Name = QString::fromStdString(request.File_Name);
  dialog.Filter = QString::fromStdString(request.Filter);
  dialog.Default_Suffix = QString::fromStdString(request.Default_Ext);
  return dialog;
}

bool ask_file(QWidget* parent, const TNodeFileRequest& request, std::string& file_name) {
  return request.Save ? Ask_Save_File_Name(parent, dialog_request(request), file_name)
                      : Ask_Open_File_Name(parent, dialog_request(request), file_name);
}

// INPUT, INPICT, OUTPUT and OUTPICT share the way a choice or a cancel
// reaches the node.
template <typename TNode>
bool pick_file(TMenuNode& menu_node, QWidget* parent) {
  auto* node = dynamic_cast<TNode*>(&menu_node);
  if (!node) return false;
  std::string file_name;
  if (!ask_file(parent, node->File_Request(), file_name)) {
    node->Dialog_Cancelled();
    return false;
  }
  return node->Take_Dialog_File(file_name);
}

bool pick_table_file(TMenuNode& menu_node, QWidget* parent) {
  auto* node = dynamic_cast<TTableMenuNode*>(&menu_node);
  if (!node || node->Is_Lookup_Table()) return false;
  std::string file_name = node->Value;
  ask_file(parent, node->File_Request(), file_name);
  node->Take_Dialog_File(file_name);
  return true;
}

bool pick_line_type(TMenuNode& menu_node, QWidget*) {
  auto* node = dynamic_cast<TLTypeMenuNode*>(&menu_node);
  if (!node) return false;
  LType line = node->line;
  if (!Line_Type_Dialog(line, true)) return false;
  node->Take_Line(line);
  return true;
}

bool pick_pattern(TMenuNode& menu_node, QWidget*) {
  auto* node = dynamic_cast<TPatternMenuNode*>(&menu_node);
  if (!node) return false;
  pattern_rec pattern = node->pattern;
  if (!Select_Pattern_Dialog(pattern, nullptr, 0, 0, 0, 0)) return false;
  node->Take_Pattern(pattern);
  return true;
}

bool pick_symbol(TMenuNode& menu_node, QWidget*) {
  auto* node = dynamic_cast<TSymbolMenuNode*>(&menu_node);
  if (!node) return false;
  std::string symbol_file = TSymbolMenuNode::Symbol_File();
  int number = node->symbol;
  TColor colour = node->color;
  if (!Select_Symbol_Dialog(symbol_file, number, colour, true)) return false;
  node->Take_Symbol(symbol_file, number, colour);
  return true;
}

bool pick_raster_symbol(TMenuNode& menu_node, QWidget*) {
  auto* node = dynamic_cast<TRasterSymbolMenuNode*>(&menu_node);
  if (!node) return false;
  int number = node->Value;
  std::string file_name;
  if (!Select_Raster_Symbol_Dialog(TRasterSymbolMenuNode::Raster_Symbols_Folder(), number, file_name)) return false;
  node->Take_Raster_Symbol(number);
  return true;
}

bool pick_utm_zone(TMenuNode& menu_node, QWidget*) {
  auto* node = dynamic_cast<TUtmZone*>(&menu_node);
  if (!node) return false;
  int zone = node->Value;
  return Select_UTM_Zone_Dialog(zone) && node->Take_Zone(zone);
}

bool pick_meridian(TMenuNode& menu_node, QWidget*) {
  auto* node = dynamic_cast<TMeridianMenuNode*>(&menu_node);
  if (!node) return false;
  int number = node->Value;
  if (!Select_Meridian_Dialog(number)) return false;
  node->Take_Meridian(number);
  return true;
}

// The kinds whose nodes open their dialogs by themselves.
bool node_own_editor(TMenuNode& node, QWidget*) { return node.EditValue(); }

// A white swatch with a black frame, inset by 1 pixel; the area inside the frame.
QRect framed_swatch(QPainter& painter, const QRect& rect) {
  const QRect swatch = rect.adjusted(1, 1, -2, -2);
  painter.save();
  painter.setPen(Qt::black);
  painter.setBrush(Qt::white);
  painter.drawRect(swatch);
  painter.restore();
  return swatch.adjusted(1, 1, -1, -1);
}

TRect to_rect(const QRect& rect) { return TRect{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1}; }

// A drawing whose library is missing (no pattern or symbol file yet) leaves
// the swatch empty; painting must not stop the tree.
template <typename TDraw>
void draw_guarded(QPainter& painter, TDraw draw) {
  painter.save();
  try {
    TQPainterCanvas canvas(painter);
    draw(canvas);
  } catch (const EOvError&) {
  }
  painter.restore();
}

void draw_line_type(const TMenuNode& menu_node, QPainter& painter, const QRect& rect) {
  const auto* node = dynamic_cast<const TLTypeMenuNode*>(&menu_node);
  if (!node) return;
  draw_guarded(painter,
               [&](TOvCanvas& canvas) { Draw_Line_Type_In_Rect(canvas, node->line, to_rect(rect.adjusted(1, 1, -1, -1))); });
}

void draw_pattern(const TMenuNode& menu_node, QPainter& painter, const QRect& rect) {
  const auto* node = dynamic_cast<const TPatternMenuNode*>(&menu_node);
  if (!node) return;
  const QRect inside = framed_swatch(painter, rect);
  draw_guarded(painter, [&](TOvCanvas& canvas) {
    Draw_Pattern_In_Rect(canvas, node->pattern, inside.left(), inside.top(), inside.right() + 1, inside.bottom() + 1,
                         false, true);
  });
}

void draw_symbol(const TMenuNode& menu_node, QPainter& painter, const QRect& rect) {
  const auto* node = dynamic_cast<const TSymbolMenuNode*>(&menu_node);
  if (!node) return;
  const QRect inside = framed_swatch(painter, rect);
  const std::string symbol_file = TSymbolMenuNode::Symbol_File();
  if (symbol_file.empty() || !std::filesystem::is_regular_file(symbol_file)) return;
  draw_guarded(painter, [&](TOvCanvas& canvas) {
    Draw_Vector_Symbol_In_Rect(symbol_file, node->symbol, node->color, 10, to_rect(inside), canvas);
  });
}

void draw_raster_symbol(const TMenuNode& menu_node, QPainter& painter, const QRect& rect) {
  const auto* node = dynamic_cast<const TRasterSymbolMenuNode*>(&menu_node);
  if (!node) return;
  const QRect inside = framed_swatch(painter, rect);
  const std::string file_name = node->Symbol_File_Name();
  std::error_code error;
  if (!std::filesystem::is_regular_file(file_name, error)) return;
  painter.save();
  TGoogleSymFrm::DrawSymbolToControl(file_name, painter, inside);
  painter.restore();
}

// The screen's scalable font families: what the font list of a FONTNAME
// node offers.
std::vector<std::string> screen_font_names() {
  std::vector<std::string> names;
  for (const QString& family : QFontDatabase::families())
    if (QFontDatabase::isSmoothlyScalable(family) && !family.startsWith('@')) names.push_back(family.toStdString());
  return names;
}

}  // namespace

void Add_Option_Node_Pickers(std::map<TMenuNodeType, TNodePicker>& pickers,
                             std::map<TMenuNodeType, TNodeDrawing>& drawings) {
  pickers[mntInput] = pick_file<TInputMenuNode>;
  pickers[mntInPict] = pick_file<TInputMenuNode>;
  pickers[mntOutput] = pick_file<TOutputMenuNode>;
  pickers[mntOutPict] = pick_file<TOutputMenuNode>;
  pickers[mntTable] = pick_table_file;
  pickers[mntLType] = pick_line_type;
  pickers[mntPattern] = pick_pattern;
  pickers[mntSymbol] = pick_symbol;
  pickers[mntRasterSymbol] = pick_raster_symbol;
  pickers[mntUtmZone] = pick_utm_zone;
  pickers[mntMeridian] = pick_meridian;
  for (const TMenuNodeType type : {mntFolder, mntFpick, mntFont2d, mntFont3d, mntLocfields, mntSpecial, mntDelimiter})
    pickers[type] = node_own_editor;

  drawings[mntLType] = draw_line_type;
  drawings[mntPattern] = draw_pattern;
  drawings[mntSymbol] = draw_symbol;
  drawings[mntRasterSymbol] = draw_raster_symbol;
}

void Install_Option_Node_Sources() {
  TOptionNodeDialogs& dialogs = Option_Node_Dialogs();
  if (!dialogs.Screen_Font_Names) dialogs.Screen_Font_Names = screen_font_names;
}
