#pragma once

#include "Scenaro3D/scene_world.h"

class TSceneTreeItem;

// Gathers the extent of the objects under `item` by letting each draw into
// a target that only records where its vertices land; objects that fail to
// draw are left out. Checked or not, every object counts.
void Add_Item_Extent(TSceneTreeItem& item, TWorldDim& dim);
