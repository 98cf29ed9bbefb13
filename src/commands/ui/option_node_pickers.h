#pragma once

#include <functional>
#include <map>

#include "core/menu_node_type.h"

class QPainter;
class QRect;
class QWidget;
class TMenuNode;

// The pickers and cell drawings of the option kinds that hold files,
// folders, fonts, line types, fill patterns, symbols, table files, UTM zones
// and meridians, and of the kinds whose nodes reach their dialogs by
// themselves (pick lists, font dialogs, borehole-name fields, special
// option forms). The file dialogs are the command windows' own; the style
// pickers are those of the graphics tables and the projection pickers those
// of the coordinate systems.

using TNodePicker = std::function<bool(TMenuNode& node, QWidget* parent)>;
using TNodeDrawing = std::function<void(const TMenuNode& node, QPainter& painter, const QRect& rect)>;

// Adds the pickers and drawings of these kinds to the maps.
void Add_Option_Node_Pickers(std::map<TMenuNodeType, TNodePicker>& pickers,
                             std::map<TMenuNodeType, TNodeDrawing>& drawings);

// Gives the option nodes what only the window side knows: the screen's font
// names. Safe to call more than once.
void Install_Option_Node_Sources();
