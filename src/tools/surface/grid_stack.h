#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "scene3d_output/writer/s3d_grid_options.h"
#include "scene3d_output/writer/s3d_object.h"

class TSuperGrid;

// The grids a datasheet column lists (file names in the project folder),
// drawn as flat coloured sheets one below the other: the first at the top
// elevation, each next one `spacing` lower; empty cells leave no gap.
struct TGrid_Stack_Options {
  std::int32_t grid_column = 2;
  double top_elevation = 0, spacing = 0;
  std::optional<s3d_grid_perimeter_options> perimeter;  // tubes around each sheet
  s3d_colour_args colours;
  std::string project_folder;
};

// Each grid becomes a group named after its cell under `parent`. A listed
// file that is missing is said and skipped, keeping its level. Returns how
// many grids were drawn.
std::int32_t grids_to_stack(s3d_object& scene, pugi::xml_node parent, const TSuperGrid& sheet,
                            const TGrid_Stack_Options& options);
