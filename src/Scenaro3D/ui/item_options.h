#pragma once

#include <string>

#include "Scenaro3D/scene_types.h"

// The name of the option window a kind opens ("Grid Options",
// "Transparency Options", ...), for messages; empty for kinds without one
// (notes and legend items).
std::string Item_Options_Dialog_Name(T3DKey kind);

// Kinds whose objects are grids or models that take cutouts.
bool Is_Cutout_Kind(T3DKey kind);
