#include "commands/ui/node_value_editors.h"

#include <QPainter>
#include <map>

#include "commands/command_services.h"
#include "commands/menu_node.h"
#include "commands/menu_value_nodes.h"
#include "commands/ui/option_node_pickers.h"
#include "core/zardoz.h"

namespace {

struct TBuiltIns {
  std::map<TMenuNodeType, TNodeValueEditor> editors;
  std::map<TMenuNodeType, TNodeCellPainter> painters;
};

void paint_color_swatch(const TMenuNode& node, QPainter& painter, const QRect& rect);

TBuiltIns& built_ins() {
  static TBuiltIns maps = [] {
    TBuiltIns made;
    made.painters = {{mntColor, paint_color_swatch}, {mntTranscolor, paint_color_swatch}};
    Add_Option_Node_Pickers(made.editors, made.painters);
    return made;
  }();
  return maps;
}

std::map<TMenuNodeType, TNodeValueEditor>& value_editors() { return built_ins().editors; }

void paint_color_swatch(const TMenuNode& node, QPainter& painter, const QRect& rect) {
  const auto* colour_node = dynamic_cast<const TColorMenuNode*>(&node);
  if (!colour_node) return;
  const int colour = colour_node->Value;
  const QRect swatch = rect.adjusted(1, 2, -1, -2);
  painter.save();
  painter.setPen(Qt::black);
  painter.setBrush(QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
  painter.drawRect(swatch.adjusted(0, 0, -1, -1));
  painter.restore();
}

std::map<TMenuNodeType, TNodeCellPainter>& cell_painters() { return built_ins().painters; }

}  // namespace

void Register_Node_Value_Editor(TMenuNodeType type, TNodeValueEditor editor) {
  value_editors()[type] = std::move(editor);
}

bool Edit_Node_Value(TMenuNode& node, QWidget* parent) {
  const auto found = value_editors().find(node.NodeType);
  if (found == value_editors().end() || !found->second) {
    Zardoz_Error(Not_Available_Text(std::string("Editing ") + Menu_Node_Keyword(node.NodeType) + " options (\"" +
                                    node.Caption + "\")"));
    return false;
  }
  return found->second(node, parent);
}

void Register_Node_Cell_Painter(TMenuNodeType type, TNodeCellPainter painter) {
  cell_painters()[type] = std::move(painter);
}

bool Paint_Node_Cell(const TMenuNode& node, QPainter& painter, const QRect& rect) {
  const auto found = cell_painters().find(node.NodeType);
  if (found == cell_painters().end() || !found->second) return false;
  found->second(node, painter, rect);
  return true;
}
