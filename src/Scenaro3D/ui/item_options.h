#pragma once

#include <functional>
#include <string>

#include "Scenaro3D/scene_types.h"

class QWidget;
class TDockForm;
class TS3DFrm;
class TSceneTreeItem;

// The option window of one scene object, opened with the viewer frame, the
// object's tree item and the frame's dock site; the window it showed, or
// nullptr when it showed none.
using TItemOptionsOpener = std::function<QWidget*(TS3DFrm& frame, TSceneTreeItem& item, TDockForm& dock)>;

// The option windows of the object kinds, installed by the modules that
// make them. A kind with no entry of its own opens the transparency
// options, the window every plain drawing object shares.
void Register_Item_Options_Dialog(T3DKey kind, TItemOptionsOpener opener);
void Register_Transparency_Options_Dialog(TItemOptionsOpener opener);
// The opener for a kind (its own, else the transparency one), or nullptr.
const TItemOptionsOpener* Item_Options_Dialog(T3DKey kind);

// The name of the option window a kind opens ("Grid Options",
// "Transparency Options", ...), for messages; empty for kinds without one
// (notes and legend items).
std::string Item_Options_Dialog_Name(T3DKey kind);

// Kinds whose objects are grids or models that take cutouts.
bool Is_Cutout_Kind(T3DKey kind);
