/*
 * Turns one grid into another in numbered frames and maps each of them. Morph_Grid_Frames loads
 * both grids, settles one z range and one set of map options, then saves a grid file per frame,
 * has TGridMap draw it and records the image name. Frame 1 is the initial grid and the frame
 * numbered total_frames the final one; Blend_Grids mixes the frames between. The map is made from
 * the saved file, so a frame's grid is written even when grids are not to be kept.
 */
#include "grid_tools/grid_morph.h"

#include <cmath>

#include "core/file_utilities.h"
#include "core/zardoz.h"
#include "datasheet/super_grid.h"
#include "modeling/gridding/grid_file_operations.h"
#include "plot2d/s2d_object.h"

namespace {


const char* image_extension(std::int32_t type) {
  switch (type) {
    case 1:
      return "bmp";
    case 2:
      return "jpg";
    case 3:
      return "png";
    case 4:
      return "tif";
    default:
      return nullptr;
  }
}

bool same_lattice(const TGrd& a, const TGrd& b) {
  // The tolerance grows with the numbers compared: about 1E-9 near zero and about 0.001 for two
  // values near 500000, so rounding in large coordinates does not make two lattices differ.
  const auto near = [](double u, double v) { return std::fabs(u - v) <= 1E-9 * (std::fabs(u) + std::fabs(v) + 1); };
  return a.X_Nodes == b.X_Nodes && a.Y_Nodes == b.Y_Nodes && near(a.X_Min, b.X_Min) && near(a.Y_Min, b.Y_Min) &&
         near(a.x_spacing, b.x_spacing) && near(a.y_spacing, b.y_spacing);
}

}  // namespace

std::string Morph_Frame_Name(const std::string& root_name, std::int32_t frame, const std::string& extension) {
  std::string number = std::to_string(frame);
  // Frame 7 becomes 007, so names sort in frame order up to 999; longer numbers are kept whole.
  if (number.size() < 3) number.insert(0, 3 - number.size(), '0');
  return root_name + "_" + number + "." + extension;
}

bool Blend_Grids(const TGrd& a, const TGrd& b, double w, TGrd& frame) {
  if (!same_lattice(a, b)) return false;
  frame = a;
  frame.Reset_Range();
  for (std::int32_t x = 0; x < a.X_Nodes; ++x) {
    const double* from_a = a.data[x];
    const double* from_b = b.data[x];
    // A node without data in either grid has none in the frame. Otherwise the mix is linear: 10 in
    // a and 20 in b with w = 0.25 give 7.5 + 5 = 12.5.
    for (std::int32_t y = 0; y < a.Y_Nodes; ++y)
      frame.Save_Node(x, y, Is_No_Data(from_a[y]) || Is_No_Data(from_b[y]) ? No_Data_Value
                                                                          : from_a[y] * (1 - w) + from_b[y] * w);
  }
  return true;
}

bool Morph_Grid_Frames(TSuperGrid* sheet, const TGridMorphOptions& options, TGridMorphResult& result) {
  result.images.clear();
  const char* extension = image_extension(options.image_type);
  if (!extension) {
    Zardoz_Error("The image type of the grid morph must be 1 (bmp), 2 (jpg), 3 (png) or 4 (tif), not " +
                 std::to_string(options.image_type) + ".");
    return false;
  }
  TGrd initial, final_grid;
  double low_a = 0, high_a = 0, low_b = 0, high_b = 0;
  std::string name_a, name_b;
  Load_Grid_Z_Range(options.initial_grid, initial, low_a, high_a, name_a);
  if (name_a.empty()) return false;
  Load_Grid_Z_Range(options.final_grid, final_grid, low_b, high_b, name_b);
  if (name_b.empty()) return false;
  const double z_min = std::min(low_a, low_b), z_max = std::max(high_a, high_b);
  // Written as a negation so that a NaN difference is refused as well as a flat range.
  if (!(z_max - z_min >= 1E-6)) {
    Zardoz_Error_Number(1106);
    return false;
  }
  TGrid_Map_Options map = options.map;
  map.make_2d_diagram = true;
  map.make_3d_diagram = false;
  map.include_color_legend = options.color_legend;
  map.include_faults = false;
  {
    // The intervals are confirmed once, for the range of both grids together, and the resulting
    // options serve the whole run, so the images can be compared with one another.
    TGridMap confirmation(sheet, nullptr, nullptr, map);
    confirmation.z_min = z_min;
    confirmation.z_max = z_max;
    if (!confirmation.Confirm_Contour_Intervals(options.confirm_2d)) return false;
    map = confirmation.options;
  }
  const std::string folder = options.folder.empty() ? std::string() : options.folder + "/";
  // The counter of frames is one byte, as the option's range says.
  const std::int32_t frames = options.total_frames & 0xFF;
  for (std::int32_t f = 1; f <= frames; ++f) {
    const std::string grid_file = folder + Morph_Frame_Name(options.root_name, f, "OvGrd");
    const std::string plot_file = folder + Morph_Frame_Name(options.root_name, f, "Ov2D");
    const std::string image = Morph_Frame_Name(options.root_name, f, extension);
    Zardoz_Show_Line("Morphing frame " + std::to_string(f) + " of " + std::to_string(frames) + " ...");
    if (f == 1) {
      if (!initial.Save(grid_file)) return false;
    } else if (f == options.total_frames) {
      if (!final_grid.Save(grid_file)) return false;
    } else {
      TGrd frame;
      // With 5 frames, frame 2 gets w = 1/4 and frame 4 gets 3/4; frames 1 and 5 are saved without
      // blending.
      const double w = static_cast<double>(f - 1) / static_cast<double>(options.total_frames - 1);
      // The lattices are compared only when blending, so a morph of two frames accepts grids on
      // different lattices.
      if (!Blend_Grids(initial, final_grid, w, frame)) {
        Zardoz_Error("The grids " + options.initial_grid + " and " + options.final_grid +
                     " do not share one lattice: frames after " + std::to_string(f - 1) + " cannot be blended.");
        return false;
      }
      if (!frame.Save(grid_file)) return false;
    }
    {
      S2D_Object plot(scMap, true, plot_file);
      TGridMap maker(sheet, &plot, nullptr, map);
      maker.grid_name = grid_file;
      maker.image_name = folder + image;
      maker.image_options = options.images;
      maker.layer_name = "Morphed Model";
      maker.z_min = z_min;
      maker.z_max = z_max;
      maker.Create_Diagram();
    }
    result.images.push_back(image);
    if (!options.save_grids) Remove_File(grid_file);
    Zardoz_Progress(f, frames);
    // Cancelling takes effect here once the current frame is done; images already made are not
    // removed.
    if (Zardoz_Cancelled) {
      Zardoz_Show_Line("Aborted by user.");
      return false;
    }
  }
  return true;
}

