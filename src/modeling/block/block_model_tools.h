#pragma once

#include <cstdint>
#include <string>

#include "modeling/block/slice_picker.h"
#include "modeling/block/solid.h"
#include "modeling/block/solid_dimensions.h"

class TGrd;

// File-level tools of the block model: imports from an ASCII XYZG listing
// and from a microMODEL point file, one slice extracted into a grid file or
// a grid inserted as a slice, and the rounding of every node.
class TBlock_Model_Tools : public TSolid {
 public:
  // Lines 1-9 the x, y and z minimum and maximum and the three spacings,
  // then one "X Y Z G" record a line; every node without a record takes the
  // default (null with default_to_null). A malformed file shows the error
  // box and saves nothing; false then.
  bool import_ascii_solid(const std::string& input_file_name, const std::string& output_file_name, bool default_to_null,
                          double default_g);
  // Points "X Y Z G" on their nearest nodes of a new model over their
  // extent; null nodes in columns strictly inside the points' footprint take
  // the nearest value along 24 directions.
  // The model is sized as size says.
  bool import_micromodel_solid(const std::string& input_file_name, const std::string& output_file_name,
                               const TSolid_Size_Options& size);
  // Loads the model, extracts the slice and saves it as a grid file.
  bool extract_slice(const std::string& solid_name, const std::string& grid_name, std::int32_t slice_orientation,
                     std::int32_t slice_number);
  // The grid's nodes into one slice of the model in memory; false after the
  // error box when the grid's node counts differ from the slice's or the
  // slice number lies outside the model.
  bool insert_slice(const TGrd* grid, std::int32_t slice_orientation, std::int32_t slice_number);
  bool insert_slice(const std::string& input_grid_name, const std::string& input_solid_name,
                    const std::string& output_solid_name, std::int32_t slice_orientation, std::int32_t slice_number);
  // Extracts the slice to a temporary grid file, whose name comes back in
  // temp_grid_name for its command to store as GENERAL TEMP_GRID_FILE (the
  // grid editor opens it from there), and inserts that grid back into the
  // model file.
  bool edit_model(const std::string& solid_name, std::int32_t slice_orientation, std::int32_t slice_number,
                  std::string& temp_grid_name);
  // Every non-null node to the nearest multiple of the interval (halves to
  // even); false after Cancel.
  bool Round_Model(double Rounding_Interval);
};

// Asks for the slice (the slice picker) and saves it as a grid file; false
// when the pick was cancelled or the slice lies outside the model.
bool Extract_Solid_Slice_To_Grid(TBlock_Model_Tools& model, const std::string& grid_file_name,
                                 std::int32_t orientation, const TModel_Slice_Options& slice);
bool Extract_Solid_Slice_File(const std::string& model_file, const std::string& grid_file, std::int32_t orientation,
                              const TModel_Slice_Options& slice);
