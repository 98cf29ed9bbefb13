// Grid models in scenes: embedded grids, elevation and flat surfaces with
// their faults, perimeter and skirt, vertical panels and stratigraphic units.
#include <algorithm>
#include <bit>
#include <cmath>
#include <filesystem>
#include <vector>

#include "Scenaro3D/color_table.h"
#include "Scenaro3D/scene_vectors.h"
#include "Scenaro3D/scene_xml_values.h"
#include "core/angles.h"
#include "core/file_utilities.h"
#include "core/project_file_names.h"
#include "core/ranges.h"
#include "core/zardoz.h"
#include "database/outfo.h"
#include "modeling/base64.h"
#include "modeling/grid/grd.h"
#include "scene3d_output/writer/s3d_object.h"
#include "scene3d_output/writer/s3d_scheme_slots.h"

namespace s3d_grid_detail {

using namespace s3d_scheme;

// A bare grid name lies in the project folder.
std::string project_path(const std::string& name) {
  // Any folder part, even a relative one, makes the name pass through unchanged: "top.grd" is
  // joined to the project folder, "sub/top.grd" is not. A path that already went through here with
  // a folder in it can therefore be passed again, as save_grid does through remove_grid.
  const std::filesystem::path path(name);
  if (path.has_parent_path()) return name;
  return (std::filesystem::path(Current_Project_Folder()) / path).string();
}

bool load_grid(const std::string& name, TGrd& grid) {
  std::string file = project_path(name);
  return grid.Load(file, "");
}

void remove_grid(const std::string& name) {
  // The error code keeps a failed removal from throwing; the file then simply stays where it is.
  std::error_code ec;
  std::filesystem::remove(project_path(name), ec);
}

// A vertical panel may be handed one of the program's temporary grids, which
// nothing needs once embedded; any other grid is the caller's file (a fence
// keeps its panel grids in the project folder) and stays.
bool is_program_temporary(const std::string& name) {
  namespace fs = std::filesystem;
  // Both paths are brought to canonical form before they are compared, so links and ".." parts do
  // not hide a match. If either cannot be resolved the answer is no, which means the file is kept.
  std::error_code ec;
  const fs::path file = fs::weakly_canonical(project_path(name), ec);
  if (ec) return false;
  const fs::path temp = fs::weakly_canonical(Get_Temp_Folder(), ec);
  if (ec || file.parent_path() != temp) return false;
  // Only a file directly in the temporary folder gets this far. Its name must also go on after the
  // prefix: "OV_12.grd" counts, while a bare "OV_" or the mixed case "Ov_12.grd" does not.
  const std::string stem = file.filename().string();
  return stem.size() > 3 && (stem.compare(0, 3, "OV_") == 0 || stem.compare(0, 3, "ov_") == 0);
}

// A range of no width still needs two distinct ends for the colour ramp.
void widen_flat_range(double& z_min, double& z_max) {
  if (std::fabs(z_min - z_max) > 1E-7) return;
  // Zero needs ends of its own, because the scaling below would leave it at zero.
  if (std::fabs(z_min) <= 1E-7) {
    z_min = -1E-6;
    z_max = 1E-6;
    return;
  }
  // Scaling keeps the widening in proportion to the value: 100 becomes 99.9999 to 100.0001.
  z_min *= 0.999999;
  z_max *= 1.000001;
  // For negative values the scaling turns the ends round: -100 gives -99.9999 and -100.0001, which
  // are put back in order here.
  if (z_min > z_max) std::swap(z_min, z_max);
}

// A percentage of the project's 3D size.
double of_project_size(double percent) {
  // With no project record the size is 0, and so is every radius or bevel derived from it. With a
  // size of 2000, 0.5 percent gives 10 scene units.
  const double size = Outfo ? Outfo->Project_Size(Size_3D) : 0;
  return percent * 0.01 * size;
}

// A panel corner in the viewer's drawing order (east, up, north), the
// order in which the scene's corner writer takes it: handed over in map
// order, the file would hold the elevation as the northing and the panel
// would stand elsewhere.
TFVector3 corner_vector(const xyz_type& p) {
  // A point with X 500, Y 800 and Z 100 becomes (500, 100, 800). Only the written corners take
  // this form; the scene's extents are updated with the point in map order.
  return {static_cast<float>(p.X), static_cast<float>(p.Z), static_cast<float>(p.Y)};
}

}  // namespace s3d_grid_detail

// Copies a grid file into the scene as a child of element, so that the scene no longer needs the
// file. On a false return the element has its GRID_NAME but no embedded grid, and the file stays
// even when delete_file is set.
bool s3d_object::save_grid(pugi::xml_node element, const std::string& grid_file, bool delete_file,
                           const std::string& preface) {
  using namespace s3d_grid_detail;
  // Only the bare name is stored, without folder or extension: "maps/top.grd" is written as "top".
  save_string(element, "GRID_NAME", std::filesystem::path(grid_file).stem().string());
  const std::string full = project_path(grid_file);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(full, ec)) {
    Zardoz_Error("Unable to find " + full + " grid for subsequent embedding within Scenaro3D file.");
    return false;
  }
  TGrd grid;
  std::string name = full;
  if (!grid.Load(name, "")) return false;
  // The preface lets one element hold more than one grid. An empty one gives GRID, while
  // stratunit's "TOP_M" and "BASE_M" give TOP_MGRID and BASE_MGRID.
  pugi::xml_node embedded = element.append_child((preface + "GRID").c_str());
  embedded.append_attribute("Embedded").set_value("y");
  XMLWriteFloat(embedded, "X", grid.X_Min);
  XMLWriteFloat(embedded, "Y", grid.Y_Min);
  XMLWriteInteger(embedded, "X_NODES", grid.X_Nodes);
  XMLWriteInteger(embedded, "Y_NODES", grid.Y_Nodes);
  XMLWriteFloat(embedded, "X_SPACING", grid.x_spacing);
  XMLWriteFloat(embedded, "Y_SPACING", grid.y_spacing);
  std::vector<double> nodes;
  // Both counts are widened before they are multiplied, so a large grid does not overflow 32 bits.
  nodes.reserve(static_cast<std::size_t>(grid.X_Nodes) * static_cast<std::size_t>(grid.Y_Nodes));
  // Y runs fastest: node (x, y) lands at index x * Y_Nodes + y. With 3 by 2 nodes the order is
  // (0,0), (0,1), (1,0), (1,1), (2,0), (2,1). Swapping the loops would change the meaning of the
  // stored data.
  for (std::int32_t x = 0; x < grid.X_Nodes; ++x)
    for (std::int32_t y = 0; y < grid.Y_Nodes; ++y) nodes.push_back(grid.data[x][y]);
  // The file format stores little-endian reals, which is this platform's
  // own order.
  static_assert(std::endian::native == std::endian::little);
  pugi::xml_node data = embedded.append_child("DATA");
  data.append_attribute("Encoded").set_value("Base64");
  // The raw bytes of the doubles are encoded, eight to a node, so 100 by 50 nodes are 40000 bytes
  // before the encoding.
  data.text().set(Base64_Encode_Lines(nodes.data(), nodes.size() * sizeof(double)).c_str());
  // Removed only now that the values are in the document.
  if (delete_file) remove_grid(full);
  return true;
}

void s3d_object::surface(pugi::xml_node parent, const std::string& group_name, const std::string& grid_file,
                         bool flat, double flat_elevation, const s3d_colour_args& colours, std::int32_t fill_style,
                         TColor fill_colour, double z_min, double z_max, const s3d_surface_parts& parts,
                         bool delete_grid) {
  using namespace s3d_grid_detail;
  // Done first because the interval, the written colour scheme and the fault panels all take their
  // range from these two values. They are passed by value, so the caller's range does not change.
  widen_flat_range(z_min, z_max);
  const double interval = scheme_interval(colours.intervals, z_min, z_max);
  const scheme_slots slots = scheme_for(colours, scheme_user::surface, fill_colour);
  pugi::xml_node grp = group(parent, group_name);
  pugi::xml_node element = grp.append_child(flat ? "FLATGRID" : "ELEVGRID");
  save_enabled(element, true);
  save_string(element, "NAME", flat ? "Flat Grid" : "Elevation Grid");
  // Deletion is held back here whatever delete_grid says, because the extents, faults, perimeter
  // and skirt below go back to the file by name.
  save_grid(element, grid_file, false, "");
  XMLWriteFillTypeCode(element, fill_style, 1, 1);
  write_scheme(element, slots, colours.table_name, colours.cycles, interval, z_min, z_max);
  XMLWriteEnabledChild(element, "SMOOTH_FILL", true);
  if (flat) {
    XMLWriteFloat(element, "ELEVATION", flat_elevation);
    TGrd grid;
    if (load_grid(grid_file, grid)) {
      // Two opposite corners are enough to widen the extents. They are set at the sheet's own
      // elevation, since the node values give only its colours and not its height.
      update({grid.X_Min, grid.Y_Min, flat_elevation});
      update({grid.X_Max, grid.Y_Max, flat_elevation});
    }
  } else {
    update_from_grid(project_path(grid_file), false);
  }
  // All three parts go into the same group as the surface, and each loads the grid again for
  // itself. Fault panels of automatic height span the range given here, which is the widened one.
  if (parts.faults) grid_fault_segments(grp, grid_file, flat, flat_elevation, z_min, z_max, *parts.faults);
  if (parts.perimeter) grid_perimeter(grp, grid_file, flat, flat_elevation, *parts.perimeter);
  if (parts.skirt) grid_skirt(grp, grid_file, flat, flat_elevation, *parts.skirt);
  // The last step, once nothing here reads the file any more.
  if (delete_grid) remove_grid(grid_file);
}

void s3d_object::grid_perimeter(pugi::xml_node group, const std::string& grid_file, bool flat, double flat_elevation,
                                const s3d_grid_perimeter_options& options) {
  using namespace s3d_grid_detail;
  const TColor colour = options.colour;
  const double radius = of_project_size(options.radius);
  TGrd grid;
  if (!load_grid(grid_file, grid)) return;
  pugi::xml_node tubes = cylinders_start(group, "Perimeter", true);
  // An elevation surface's edge follows its nodes, which the surface
  // itself shows; only the flat sheet gets its outline as tubes.
  if (!flat) return;
  // The last node has index X_Nodes - 1, so the outline runs through the outermost nodes.
  const double x0 = grid.X_Global(0), x1 = grid.X_Global(grid.X_Nodes - 1);
  const double y0 = grid.Y_Global(0), y1 = grid.Y_Global(grid.Y_Nodes - 1);
  const double z = flat_elevation;
  // The four tubes go round the sheet from the southwest corner by way of northwest, northeast and
  // southeast, each starting where the one before ended.
  cylinders_add(tubes, colour, {x0, y0, z}, {x0, y1, z}, radius);
  cylinders_add(tubes, colour, {x0, y1, z}, {x1, y1, z}, radius);
  cylinders_add(tubes, colour, {x1, y1, z}, {x1, y0, z}, radius);
  cylinders_add(tubes, colour, {x1, y0, z}, {x0, y0, z}, radius);
}

void s3d_object::grid_fault_segments(pugi::xml_node group, const std::string& grid_file, bool flat,
                                     double flat_elevation, double surface_z_min, double surface_z_max,
                                     const s3d_grid_fault_options& options) {
  using namespace s3d_grid_detail;
  TGrd grid;
  // Checked before the group is made, so a grid without faults leaves no empty Fault Segments
  // group.
  if (!load_grid(grid_file, grid) || grid.faults.empty()) return;
  const std::int32_t style = options.style;
  const std::int32_t width = options.line_width;
  const TColor line_colour = options.line_colour;
  const double line_offset = options.line_vertical_offset;
  const TColor panel_colour = options.panel_colour;
  const bool automatic_height = options.automatic_panel_height;
  const double upper = options.panel_upper_offset;
  const double lower = options.panel_lower_offset;
  pugi::xml_node faults = this->group(group, "Fault Segments");
  // A flat sheet has no relief to follow, so each fault is a single straight line at the sheet's
  // elevation. The style, the vertical offset and the panel options play no part here.
  if (flat) {
    pugi::xml_node lines = lines_start(faults, "Segment", line_colour, width, 0);
    for (const xy_line_type& f : grid.faults)
      lines_add(lines, {f.x1, f.y1, flat_elevation}, {f.x2, f.y2, flat_elevation});
    return;
  }
  // The range is cleared and every node visited before z_min is read. What Node returns is not
  // needed here.
  grid.Reset_Range();
  for (std::int32_t x = 0; x < grid.X_Nodes; ++x)
    for (std::int32_t y = 0; y < grid.Y_Nodes; ++y) grid.Node(x, y);
  const double grid_z_min = grid.z_min;
  // The surface under a point; outside the lattice the grid's lowest value.
  auto height = [&](double x, double y, double offset) {
    // The height is that of one node, with no interpolation between nodes, so a fault line can
    // step as it passes from one node to the next.
    const std::int32_t i = grid.X_Local(x), j = grid.Y_Local(y);
    if (i < 0 || i >= grid.X_Nodes || j < 0 || j >= grid.Y_Nodes) return grid_z_min;
    return grid.data[i][j] + offset;
  };
  pugi::xml_node lines;
  // All pieces of all faults share this one line set. For style 2 it stays empty, and each piece
  // becomes a panel of its own instead.
  if (style == 1) lines = lines_start(faults, "Segment", line_colour, width, 0);
  // Draws one piece of a fault between two neighbouring points of its trace, as a line or as an
  // upright panel according to the style.
  auto step = [&](const xyz_type& a, const xyz_type& b) {
    if (style == 1) {
      lines_add(lines, a, b);
    } else if (style == 2) {
      // Each end gets its own top and bottom, so the panel slopes with the surface: at a height of
      // 120, an upper offset of 10 and a lower one of 30 give 130 and 90. The surface is looked up
      // afresh because the Z of the points already contains the offset meant for lines.
      const double a_top = automatic_height ? surface_z_max : height(a.X, a.Y, 0) + upper;
      const double a_bottom = automatic_height ? surface_z_min : height(a.X, a.Y, 0) - lower;
      const double b_top = automatic_height ? surface_z_max : height(b.X, b.Y, 0) + upper;
      const double b_bottom = automatic_height ? surface_z_min : height(b.X, b.Y, 0) - lower;
      panel(faults, "Panel", panel_colour, 1, true, {a.X, a.Y, a_top}, {a.X, a.Y, a_bottom}, {b.X, b.Y, b_bottom},
            {b.X, b.Y, b_top});
    }
  };
  for (const xy_line_type& f : grid.faults) {
    const double length = std::hypot(f.x2 - f.x1, f.y2 - f.y1);
    // A segment of no length would never advance.
    if (!(length > 0)) continue;
    const double azimuth = Azimuth_Between_Points(f.x1, f.y1, f.x2, f.y2);
    // The piece length is the fault's length halved until it is no longer than the X spacing, so a
    // whole number of pieces covers the fault. A length of 100 with a spacing of 30 goes to 50 and
    // then 25, which makes four pieces. A spacing that is not positive leaves the fault in one
    // piece.
    double s = length;
    while (grid.x_spacing > 0 && s > grid.x_spacing) s /= 2;
    xyz_type previous{f.x1, f.y1, height(f.x1, f.y1, line_offset)};
    double covered = s;
    // The small margin keeps rounding in the running sum from dropping the last piece. With pieces
    // of 25 the sum passes 25, 50, 75 and 100, and the 100 must still count.
    while (covered <= length * (1 + 1E-12)) {
      double x = 0, y = 0;
      Move_Along_Azimuth(x, y, previous.X, previous.Y, azimuth, s);
      const xyz_type next{x, y, height(x, y, line_offset)};
      step(previous, next);
      previous = next;
      covered += s;
    }
    // Ends the trace exactly on the fault's stored end point, taking up any rounding gathered
    // along the way. The height is carried over from the last point.
    step(previous, {f.x2, f.y2, previous.Z});
  }
}

void s3d_object::grid_skirt(pugi::xml_node group, const std::string& grid_file, bool flat, double flat_elevation,
                            const s3d_skirt_options& options) {
  using namespace s3d_grid_detail;
  const s3d_skirt_options& o = options;
  const bool auto_base = o.automatic_base;
  const double base_elevation = o.base_elevation;
  const bool fill_background = o.fill_background;
  const TColor background = o.background_colour;
  const bool fill_base = o.fill_base;
  const TColor base_colour = o.base_colour;
  const bool frame_corners = o.frame_corners, frame_top = o.frame_top, frame_base = o.frame_base;
  const TColor frame_colour = o.frame_colour;
  // The radii and the bevel arrive as percentages and are turned into scene units here, before any
  // part is drawn.
  const double frame_radius = of_project_size(o.frame_radius);
  const bool dividers = o.dividers;
  const TColor divider_colour = o.divider_colour;
  const double divider_radius = of_project_size(o.divider_radius);
  // With the bevel off the base outline lies straight below the grid's edge and the walls are
  // vertical.
  const double bevel = o.bevel ? of_project_size(o.bevel_offset) : 0;

  pugi::xml_node skirt = this->group(group, "Skirt");
  TGrd grid;
  // With fewer than two nodes along an axis, lx or ly would be 0, and the base outline functions
  // below divide by them.
  if (!load_grid(grid_file, grid) || grid.X_Nodes < 2 || grid.Y_Nodes < 2) return;
  const std::int32_t nx = grid.X_Nodes, ny = grid.Y_Nodes, lx = nx - 1, ly = ny - 1;
  const double x0 = grid.X_Global(0), x1 = grid.X_Global(lx), y0 = grid.Y_Global(0), y1 = grid.Y_Global(ly);
  double zb = base_elevation;
  if (auto_base) {
    grid.Reset_Range();
    for (std::int32_t x = 0; x < nx; ++x)
      for (std::int32_t y = 0; y < ny; ++y) grid.Node(x, y);
    zb = grid.z_min;
  }
  // A point on the top rim of the skirt: at a node's map position, with the node's value or the
  // flat sheet's elevation as its height.
  auto edge = [&](std::int32_t i, std::int32_t j) {
    return xyz_type{grid.X_Global(i), grid.Y_Global(j), flat ? flat_elevation : grid.data[i][j]};
  };
  // The base is the grid's rectangle pushed out by the bevel on all sides, so its steps are longer
  // than the grid's. With y0 0, y1 100, ly 4 and a bevel of 10, the base runs from -10 to 110 and
  // step 1 lies at 20, while its grid node lies at 25.
  const double bx0 = x0 - bevel, bx1 = x1 + bevel, by0 = y0 - bevel, by1 = y1 + bevel;
  // The k-th step of a side of the base outline, divided like the grid side.
  auto west_base = [&](std::int32_t k) { return xyz_type{bx0, by0 + (by1 - by0) * k / ly, zb}; };
  // The product with k is taken in floating point before the division, so no step is cut to a
  // whole number, and the last step lands on the far corner.
  auto east_base = [&](std::int32_t k) { return xyz_type{bx1, by0 + (by1 - by0) * k / ly, zb}; };
  auto south_base = [&](std::int32_t k) { return xyz_type{bx0 + (bx1 - bx0) * k / lx, by0, zb}; };
  auto north_base = [&](std::int32_t k) { return xyz_type{bx0 + (bx1 - bx0) * k / lx, by1, zb}; };

  if (fill_background || fill_base) {
    pugi::xml_node coloured = this->group(skirt, "Colored Panels");
    if (fill_background) {
      // Each side has one panel per grid cell, one fewer than its nodes. Step k + 1 therefore
      // reaches at most the last node, and neighbouring panels share an upright edge.
      pugi::xml_node west = this->group(coloured, "Western Panels");
      for (std::int32_t k = 0; k < ly; ++k)
        panel(west, "Panel", background, 1, true, west_base(k), west_base(k + 1), edge(0, k + 1), edge(0, k));
      pugi::xml_node north = this->group(coloured, "Northern Panels");
      for (std::int32_t k = 0; k < lx; ++k)
        panel(north, "Panel", background, 1, true, edge(k, ly), north_base(k), north_base(k + 1), edge(k + 1, ly));
      pugi::xml_node east = this->group(coloured, "Eastern Panels");
      for (std::int32_t k = 0; k < ly; ++k)
        panel(east, "Panel", background, 1, true, edge(lx, k), edge(lx, k + 1), east_base(k + 1), east_base(k));
      pugi::xml_node south = this->group(coloured, "Southern Panels");
      for (std::int32_t k = 0; k < lx; ++k)
        panel(south, "Panel", background, 1, true, south_base(k), edge(k, 0), edge(k + 1, 0), south_base(k + 1));
    }
    if (fill_base) {
      pugi::xml_node base = this->group(coloured, "Base Panel");
      // The base is level, so a single panel between the four bevelled corners covers it.
      panel(base, "Panel", base_colour, 1, true, {bx0, by0, zb}, {bx0, by1, zb}, {bx1, by1, zb}, {bx1, by0, zb});
    }
  }
  if (dividers) {
    pugi::xml_node tubes = cylinders_start(skirt, "Subdividers", true);
    for (std::int32_t k = 0; k < ly; ++k) cylinders_add(tubes, divider_colour, edge(0, k), west_base(k), divider_radius);
    // Runs over all nodes, unlike the other three sides, because the western and eastern loops
    // stop one short and leave the two northern corners to this one.
    for (std::int32_t k = 0; k < nx; ++k)
      cylinders_add(tubes, divider_colour, edge(k, ly), north_base(k), divider_radius);
    for (std::int32_t k = 0; k < ly; ++k)
      cylinders_add(tubes, divider_colour, edge(lx, k), east_base(k), divider_radius);
    for (std::int32_t k = 0; k < lx; ++k)
      cylinders_add(tubes, divider_colour, edge(k, 0), south_base(k), divider_radius);
  }
  if (frame_corners || frame_top || frame_base) {
    pugi::xml_node frame = this->group(skirt, "Frame");
    if (frame_corners) {
      pugi::xml_node tubes = cylinders_start(frame, "Corners", true);
      // Each corner tube joins a base corner to the surface corner above it, and leans inwards
      // when there is a bevel.
      cylinders_add(tubes, frame_colour, {bx0, by0, zb}, edge(0, 0), frame_radius);
      cylinders_add(tubes, frame_colour, {bx0, by1, zb}, edge(0, ly), frame_radius);
      cylinders_add(tubes, frame_colour, {bx1, by1, zb}, edge(lx, ly), frame_radius);
      cylinders_add(tubes, frame_colour, {bx1, by0, zb}, edge(lx, 0), frame_radius);
    }
    if (frame_top) {
      pugi::xml_node tubes = cylinders_start(frame, "Top", true);
      // The top frame goes from node to node so that it follows the relief of the surface along
      // each side.
      for (std::int32_t k = 0; k < ly; ++k) cylinders_add(tubes, frame_colour, edge(0, k), edge(0, k + 1), frame_radius);
      for (std::int32_t k = 0; k < lx; ++k)
        cylinders_add(tubes, frame_colour, edge(k, ly), edge(k + 1, ly), frame_radius);
      for (std::int32_t k = 0; k < ly; ++k)
        cylinders_add(tubes, frame_colour, edge(lx, k), edge(lx, k + 1), frame_radius);
      for (std::int32_t k = 0; k < lx; ++k) cylinders_add(tubes, frame_colour, edge(k, 0), edge(k + 1, 0), frame_radius);
    }
    if (frame_base) {
      pugi::xml_node tubes = cylinders_start(frame, "Base", true);
      // Level and straight, so four tubes are enough here where the top needs one for each cell.
      cylinders_add(tubes, frame_colour, {bx0, by0, zb}, {bx0, by1, zb}, frame_radius);
      cylinders_add(tubes, frame_colour, {bx0, by1, zb}, {bx1, by1, zb}, frame_radius);
      cylinders_add(tubes, frame_colour, {bx1, by1, zb}, {bx1, by0, zb}, frame_radius);
      cylinders_add(tubes, frame_colour, {bx1, by0, zb}, {bx0, by0, zb}, frame_radius);
    }
  }
}

void s3d_object::vgrid(pugi::xml_node parent, const std::string& name, const std::string& grid_file,
                       const s3d_colour_args& colours, const xyz_type& top, const xyz_type& base, double value_min,
                       double value_max) {
  using namespace s3d_grid_detail;
  const double interval = scheme_interval(colours.intervals, value_min, value_max);
  const scheme_slots slots = scheme_for(colours, scheme_user::vertical_panel, 0);
  pugi::xml_node element = parent.append_child("VERTGRID");
  save_enabled(element, true);
  save_string(element, "NAME", name);
  // The grid is embedded before it can be removed, and only one of the program's own temporary
  // files is ever removed.
  save_grid(element, grid_file, s3d_grid_detail::is_program_temporary(grid_file), "");
  XMLWriteFillTypeCode(element, 0, 1, 1);
  write_scheme(element, slots, colours.table_name, colours.cycles, interval, value_min, value_max);
  XMLWriteEnabledChild(element, "SMOOTH_FILL", true);
  save_opacity(element, 1);
  // Two opposite corners define the upright panel. They are written in the viewer's order, while
  // the extents below take the same points in map order.
  XMLWriteCorners(element, corner_vector(top), corner_vector(base));
  update(top);
  update(base);
}

void s3d_object::vcgrid(pugi::xml_node parent, const std::string& name, const std::string& grid_file,
                        const xyz_type& top, const xyz_type& base, double, double, bool colour_filter,
                        TColor filter_colour, std::int32_t filter_tolerance) {
  // No colour scheme is written for this kind of panel, unlike for a VERTGRID; it carries a colour
  // filter instead.
  pugi::xml_node element = parent.append_child("COLORFENCE");
  save_enabled(element, true);
  save_string(element, "NAME", name);
  save_grid(element, grid_file, s3d_grid_detail::is_program_temporary(grid_file), "");
  XMLWriteFillTypeCode(element, 0, 1, 1);
  XMLWriteEnabledChild(element, "SMOOTH_FILL", true);
  XMLWriteColorFilter(element, colour_filter, filter_colour, true, filter_tolerance);
  save_opacity(element, 1);
  XMLWriteCorners(element, s3d_grid_detail::corner_vector(top), s3d_grid_detail::corner_vector(base));
  update(top);
  update(base);
}

void s3d_object::stratunit(pugi::xml_node parent, const std::string& name, const std::string& top_grid,
                           const std::string& base_grid, bool side_panels, TColor colour, std::int32_t,
                           bool smooth_fill, double opacity, double minimum_thickness,
                           double minimum_thickness_opacity, bool delete_top, bool delete_base) {
  using namespace s3d_grid_detail;
  pugi::xml_node element = parent.append_child("STRATUNIT");
  save_enabled(element, true);
  save_string(element, "NAME", name);
  // The extents are taken from the files by name, so this has to come before the embedding below,
  // which may delete them.
  update_from_grid(project_path(top_grid), false);
  update_from_grid(project_path(base_grid), false);
  // Each grid is embedded and removed under its own flag, so one can be kept while the other goes.
  save_grid(element, top_grid, delete_top, "TOP_M");
  save_grid(element, base_grid, delete_base, "BASE_M");
  save_enabled(element.append_child("SIDES"), side_panels);
  XMLWriteColor(element, colour, "COLOR");
  XMLWriteFillTypeCode(element, 0, 1, 1);
  XMLWriteEnabledChild(element, "SMOOTH_FILL", smooth_fill);
  save_opacity(element, opacity);
  // The opacity saved in this child belongs to the minimum thickness and is separate from the
  // unit's own opacity above.
  pugi::xml_node thin = element.append_child("MIN_THICK");
  XMLWriteFloat(thin, "HEIGHT", minimum_thickness);
  save_opacity(thin, minimum_thickness_opacity);
}
