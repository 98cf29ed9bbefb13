#pragma once

#include <string>

// An open pit that mines the ore of a block model from a ground-surface grid
// sharing the model's XY lattice: voxels are classed as air, ore, rock or too
// deep; ore that the pit could only reach by crossing the edge of the ground
// grid (or a property polygon) is left; cones with the maximum wall slope
// from the remaining ore turn the rock above into waste, optionally repeated
// while the stripping ratio is too high. The excavated surface, the clipped
// model and a report are written.

struct TOpen_Pit_Options {
  double min_grade = 0, max_grade = 0;
  bool max_depth_filter = false;
  double max_depth = 0;
  bool perimeter_filter = false;
  std::string polygon_file;
  double max_slope = -45;  // degrees, 0 or negative
  bool add_benches = false;
  double bench_height = 0;
  bool add_buffer = false;
  bool optimize = false;
  double max_stripping_ratio = 0;
};

struct TOpen_Pit_Results {
  double max_depth = 0, stripping_ratio = 0, pit_volume = 0, ore_volume = 0, perimeter_volume = 0, rock_volume = 0,
         waste_volume = 0, air_volume = 0;
};

// False, writing nothing, after its error message: a positive slope, a
// benching height that is not positive, grids that cannot be loaded or lie
// on another lattice, no ore left by a stage, no ore below the stripping
// ratio, or a cancel.
bool Excavate_Open_Pit(const std::string& ground_grid, const std::string& model, const std::string& output_grid,
                       const std::string& output_model, const TOpen_Pit_Options& options, TOpen_Pit_Results& results);

// The EXTRACT options (filled by the command) and the report of one
// extraction.
class extraction_object {
 public:
  std::string input_grid, input_model, output_grid, output_model;
  std::string cutoff_units, length_units, mass_units, ore_name, pit_name;
  double density = 0;
  TOpen_Pit_Options options;
  TOpen_Pit_Results results;

  // Excavates; when that succeeds, writes the report into the file. The 3D
  // diagram waits for the scene writer.
  bool process(const std::string& report_file_name);
  // The report's text, one item a line.
  std::string Report_Text() const;
};
