#pragma once

#include <functional>

#include "core/menu_node_type.h"

class QPainter;
class QRect;
class QWidget;
class TMenuNode;

// What the option tree cannot do with the node model alone: the picker
// dialogs of the kinds that are edited through a dialog (line types,
// patterns, symbols, the character picker of DELIM, the options of special
// nodes) and the drawing of owner-drawn value cells. The module that builds
// a kind's dialog or drawing registers it here.

// Edits the node's value through a dialog; true when the value changed and
// was stored.
using TNodeValueEditor = std::function<bool(TMenuNode& node, QWidget* parent)>;
void Register_Node_Value_Editor(TMenuNodeType type, TNodeValueEditor editor);
// Runs the dialog of the node's kind. Without one it says that editing the
// kind is not available yet and returns false.
bool Edit_Node_Value(TMenuNode& node, QWidget* parent);

// Paints an owner-drawn value cell into the rectangle. COLOR and TRANSCOLOR
// are built in: a swatch of the colour inset by 1 pixel horizontally and 2
// vertically, outlined in black.
using TNodeCellPainter = std::function<void(const TMenuNode& node, QPainter& painter, const QRect& rect)>;
void Register_Node_Cell_Painter(TMenuNodeType type, TNodeCellPainter painter);
// False when the kind has no painter (the cell then shows the value text).
bool Paint_Node_Cell(const TMenuNode& node, QPainter& painter, const QRect& rect);
