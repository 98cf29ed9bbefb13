/*
 * Grows the axis-aligned box that encloses a scene and carries the viewer's reference settings to
 * XML and back. An empty box starts inverted, its low bounds above its high ones, so that plain
 * comparisons pull it into shape as points, disks or boxes arrive. The reference part writes one
 * OGRID per plane inside an OUTLINE. Reading finds the plane by its Position text, so the order of
 * the OGRID elements does not matter, and it changes the settings in place, starting from whatever
 * the caller passes.
 */
#include "Scenaro3D/scene_world.h"

#include <algorithm>
#include <cctype>

#include "Scenaro3D/scene_xml_values.h"
#include "core/ranges.h"

namespace scene_world_detail {

// Both bounds are changed in place. A NaN fails both comparisons and so leaves the range as it
// was.
void widen(double& low, double& high, double value) {
  // Each bound on its own: the first value added to an empty box sets both.
  if (value < low) low = value;
  if (value > high) high = value;
}

std::string folded(std::string text) {
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which a plain char above 127 can have.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace scene_world_detail

TWorldDim TWorldDim::Empty() {
  TWorldDim d;
  InitWorldDimEmpty(d);
  return d;
}

// Takes the values as they are; the null test on the elevation belongs to callers such as
// WorldDimAddPoint.
void TWorldDim::Add(double easting, double elevation, double northing) {
  scene_world_detail::widen(West, East, easting);
  scene_world_detail::widen(Down, Up, elevation);
  scene_world_detail::widen(South, North, northing);
}

// An empty operand is skipped so that the other box keeps its own VertExag: an empty box joined
// with one of VertExag 3 gives 3, where UnionWorldDim would take the 1 of the empty one.
TWorldDim TWorldDim::Union(const TWorldDim& a, const TWorldDim& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return UnionWorldDim(a, b);
}

void InitWorldDimUnit(TWorldDim& dim) {
  dim.West = dim.Down = dim.South = -0.5;
  dim.East = dim.Up = dim.North = 0.5;
  dim.VertExag = 1;
}

// Inverted on all three axes, so the first point added becomes both bounds of each. WorldDimAddZ
// alone fixes only Down and Up; IsEmpty stays true until x and z have had values too.
void InitWorldDimEmpty(TWorldDim& dim) {
  dim.West = dim.Down = dim.South = 1.7e308;
  dim.East = dim.Up = dim.North = -1.7e308;
  dim.VertExag = 1;
}

void WorldDimAddZ(TWorldDim& dim, double value) {
  if (Is_No_Data(value)) return;
  scene_world_detail::widen(dim.Down, dim.Up, value);
}

void WorldDimAddPoint(TWorldDim& dim, const TVector3& point) {
  // Only the elevation marks a null point; easting and northing are not tested.
  if (Is_No_Data(point.y)) return;
  dim.Add(point.x, point.y, point.z);
}

// The extent must be initialised by the caller. One filled with zeros would keep 0 inside each of
// its ranges.
void ExtentAddSinglePoint(TWorldExtent& extent, const TFVector3& point) {
  if (Is_No_Data(point.y)) return;
  scene_world_detail::widen(extent[0], extent[1], point.x);
  scene_world_detail::widen(extent[2], extent[3], point.y);
  scene_world_detail::widen(extent[4], extent[5], point.z);
}

void WorldDimAddDisk(TWorldDim& dim, const TVector3& point, double radius) {
  if (Is_No_Data(point.y)) return;
  // Two opposite corners are enough: radius 2 around x 10, z 20 widens x to 8..12 and z to 18..22,
  // while y takes only the centre's elevation.
  dim.Add(point.x - radius, point.y, point.z - radius);
  dim.Add(point.x + radius, point.y, point.z + radius);
}

void ExtentAddSphere(TWorldExtent& extent, const TVector3& point, double radius) {
  if (Is_No_Data(point.y)) return;
  for (const double sign : {-1.0, 1.0}) {
    scene_world_detail::widen(extent[0], extent[1], point.x + sign * radius);
    scene_world_detail::widen(extent[2], extent[3], point.y + sign * radius);
    scene_world_detail::widen(extent[4], extent[5], point.z + sign * radius);
  }
}

void WorldDimAddBox(TWorldDim& dim, double x1, double x2, double y1, double y2, double z1, double z2) {
  // The sorting is needed because each bound below looks at one end only: with x1 = 9 and x2 = 4
  // unsorted, West would miss the 4 and East the 9. The parameters are copies, so the caller's
  // values stay.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (z1 > z2) std::swap(z1, z2);
  dim.West = std::min(dim.West, x1);
  dim.East = std::max(dim.East, x2);
  dim.Down = std::min(dim.Down, y1);
  dim.Up = std::max(dim.Up, y2);
  dim.South = std::min(dim.South, z1);
  dim.North = std::max(dim.North, z2);
}

TWorldDim UnionWorldDim(const TWorldDim& a, const TWorldDim& b) {
  TWorldDim d;
  d.West = std::min(a.West, b.West);
  d.East = std::max(a.East, b.East);
  d.Down = std::min(a.Down, b.Down);
  d.Up = std::max(a.Up, b.Up);
  d.South = std::min(a.South, b.South);
  d.North = std::max(a.North, b.North);
  // The exaggeration is not merged; the first box decides it.
  d.VertExag = a.VertExag;
  return d;
}

// --- Reference planes ---------------------------------------------------------------

void TGridOpRec::ReadXML(pugi::xml_node pxnode) {
  for (pugi::xml_node child : pxnode.children()) {
    if (Scene_Name_Is(child, "COLOR")) {
      LineColor = XMLReadColor(child);
    } else if (Scene_Name_Is(child, "FILL")) {
      // A FILL without an Enabled attribute turns the fill off, whereas a missing FILL leaves
      // Filled alone.
      Filled = XMLReadEnabled(child);
      for (pugi::xml_node part : child.children()) {
        if (Scene_Name_Is(part, "COLOR")) FillColor = XMLReadColor(part);
        else if (Scene_Name_Is(part, "TRANSPARENCY")) Alpha = std::clamp(XMLReadFloat(part), 0.0, 1.0);
      }
    }
  }
}

std::int32_t World_Plane_Index(const std::string& name) {
  const std::string key = scene_world_detail::folded(name);
  // The viewer's captions are tried first: "Top" is the plane Up (0) and "Base" the plane Down
  // (1).
  if (key == "top") return 0;
  if (key == "base") return 1;
  for (std::int32_t i = 0; i < 6; ++i)
    if (key == scene_world_detail::folded(World_Plane_Names[i])) return i;
  return -1;
}

std::array<TSceneGridPlane, 6> TSceneReferenceSettings::Default_Planes() {
  std::array<TSceneGridPlane, 6> planes;
  planes[1].Filled = true;
  planes[1].Checked = true;
  return planes;
}

void XMLWriteWorldGrid(pugi::xml_node outline, const std::string& position, const TSceneGridPlane& plane) {
  pugi::xml_node grid = outline.append_child("OGRID");
  grid.append_attribute("Enabled").set_value(BoolToYN(plane.Checked).c_str());
  grid.append_attribute("Position").set_value(position.c_str());
  grid.append_attribute("Rows").set_value(plane.Rows);
  grid.append_attribute("Columns").set_value(plane.Columns);
  XMLWriteColor(grid, plane.LineColor, "COLOR");
  pugi::xml_node fill = grid.append_child("FILL");
  fill.append_attribute("Enabled").set_value(BoolToYN(plane.Filled).c_str());
  XMLWriteColor(fill, plane.FillColor, "COLOR");
  // Alpha is written unchanged under this name, 0.2 as 0.2, and ReadXML takes it back without
  // inverting it.
  XMLWriteFloat(fill, "TRANSPARENCY", plane.Alpha);
}

void Scene_Reference_To_XML(const TSceneReferenceSettings& reference, pugi::xml_node element) {
  element.append_attribute("Orientation").set_value(BoolToYN(reference.Orientation).c_str());
  element.append_attribute("Axes").set_value(BoolToYN(reference.Axes).c_str());
  element.append_attribute("Labels").set_value(BoolToYN(reference.Labels).c_str());
  // The mask keeps the three channel bytes. Without it a negative colour would reach XMLWriteColor
  // and be written as black.
  XMLWriteColor(element, reference.Background & 0xFFFFFF, "COLOR");
  pugi::xml_node outline = element.append_child("OUTLINE");
  outline.append_attribute("Enabled").set_value(BoolToYN(reference.WorldOutline).c_str());
  for (int p = 0; p < 6; ++p)
    XMLWriteWorldGrid(outline, World_Plane_Names[p], reference.Planes[static_cast<std::size_t>(p)]);
}

void XMLReadWorldGrid(pugi::xml_node ogrid, TSceneReferenceSettings& reference) {
  const std::int32_t index = World_Plane_Index(XMLReadAttributeText(ogrid, "Position"));
  if (index < 0) return;
  const auto integer = [&](const char* name) {
    const pugi::xml_attribute a = Scene_Attribute(ogrid, name);
    // The default 10 serves only an absent attribute; text that is no number gives 0 from pugixml.
    return a ? a.as_int(10) : 10;
  };
  TSceneGridPlane& plane = reference.Planes[static_cast<std::size_t>(index)];
  const pugi::xml_attribute enabled = Scene_Attribute(ogrid, "Enabled");
  // A missing Enabled counts as ticked here, unlike XMLReadEnabled, which takes it as off.
  plane.Checked = !enabled || YNToBool(enabled.value());
  plane.Rows = integer("Rows");
  plane.Columns = integer("Columns");
  plane.ReadXML(ogrid);
}

void XMLReadWorldGrids(pugi::xml_node outline, TSceneReferenceSettings& reference) {
  if (const pugi::xml_attribute enabled = Scene_Attribute(outline, "Enabled"))
    reference.WorldOutline = YNToBool(enabled.value());
  // The planes are read even when the outline itself is disabled, so their settings survive a save
  // with the outline off.
  for (pugi::xml_node grid : outline.children())
    if (Scene_Name_Is(grid, "OGRID")) XMLReadWorldGrid(grid, reference);
}

void Scene_Reference_From_XML(pugi::xml_node element, TSceneReferenceSettings& reference) {
  const auto flag = [&](const char* name, bool& value) {
    // An attribute that is present always decides: any text not starting with y or Y switches the
    // item off.
    if (const pugi::xml_attribute a = Scene_Attribute(element, name)) value = YNToBool(a.value());
  };
  flag("Orientation", reference.Orientation);
  flag("Axes", reference.Axes);
  flag("Labels", reference.Labels);
  for (pugi::xml_node child : element.children()) {
    if (Scene_Name_Is(child, "COLOR")) reference.Background = XMLReadColor(child);
    else if (Scene_Name_Is(child, "OUTLINE")) XMLReadWorldGrids(child, reference);
  }
}
