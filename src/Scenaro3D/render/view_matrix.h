#pragma once

#include "Scenaro3D/scene_extent.h"
#include "Scenaro3D/scene_matrix.h"

#include <array>
#include <cstdint>
#include <string>

#include "Scenaro3D/draw_base.h"
#include "Scenaro3D/scene_world.h"

class TS3DScene;
class TSceneTreeItem;

// The turn by `degrees` about the axis (made unit length first): the
// matrix glRotate builds. A zero axis gives the identity.
TMatrix4 AxisAngleMatrix4(const double (&axis)[3], double degrees);
// The view from a compass bearing (degrees) and an angle above the horizon.
TMatrix4 BearingMatrix4(double bearing);
TMatrix4 HorizonMatrix4(double degrees);
TMatrix4 ViewMatrix4(double horizon, double bearing);


// How the world box maps onto the unit box the view turns about.
struct TWorldScale {
  double Scale[3] = {1, 1, 1};
  double Translation[3] = {0, 0, 0};
};

// Pads a flat extent (so that a single surface still gets a box), scales the
// largest horizontal or vertical extent to 1 and centres the box. With
// `set_vert_exag` the exaggeration becomes what makes the vertical extent
// fill the box like the largest one.
TWorldScale CalculateWorldScale(TWorldDim& dim, bool set_vert_exag);
// "Vert Exag = 1.50": two decimals, more for exaggerations below 1 (at most 8).
std::string VertExagText(double vert_exag);

