#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "Scenaro3D/draw_base.h"
#include "Scenaro3D/scene_world.h"

class TS3DScene;
class TSceneTreeItem;

// 4 x 4 matrices in column-major order (element k of column c at 4c + k),
// the order OpenGL takes them in; vectors of four.
using TMatrix4 = std::array<double, 16>;
using TVector4 = std::array<double, 4>;

TMatrix4 IdentityMatrix4();
// A . B
TMatrix4 MultiplyMatrix4(const TMatrix4& A, const TMatrix4& B);
TVector4 MultiplyMatrixVector4(const TMatrix4& M, const TVector4& v);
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

// Gathers the extent of the objects under `item` by letting each draw into
// a target that only records where its vertices land; objects that fail to
// draw are left out. Checked or not, every object counts.
void Add_Item_Extent(TSceneTreeItem& item, TWorldDim& dim);
