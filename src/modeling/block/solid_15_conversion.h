#pragma once

#include <memory>
#include <string>

#include "modeling/block/solid.h"
#include "modeling/modeling_services.h"

// Block models of the previous program version (".mod"): twelve header lines
// (x minimum, x maximum, x spacing, highest x index, the same for y and z),
// then one node value a line, level by level from the lowest, each level row
// by row from the south, each row west to east. Anything after the number on
// a line is ignored. They carry no units, projection or notes; the
// conversion takes those from the user or from the project and writes a
// block-model file.

// A new model (in the project's units and projection) read from the file;
// the maxima follow from the node counts. Raises EOvError for a file cut
// short or a header that is not numbers.
std::unique_ptr<TSolid> Load_Solid_15_File(const std::string& file_name);

// The converter dialog's fields: what it shows and what the user picks.
struct TSolid15to16_State {
  enum class TXYZ_Unit { None, Feet, Meters };
  enum class TProjection { None, Local, State_Plane, UTM };

  std::string Explanation;
  // The old model's extents with up to 6 decimals in the user's format.
  std::string Xmin, Xmax, Ymin, Ymax, Zmin, Zmax;
  TXYZ_Unit XYZ_Unit = TXYZ_Unit::None;
  TProjection Projection = TProjection::None;
  double Longitude = 0;
  double Latitude = 0;
  int SPC_Zone = 0;
  int Datum = 0;
  int UTM_Zone = 0;
  std::string Memo;
};

// Which controls the projection radio buttons enable.
struct TSolid15to16_Controls {
  bool Origin_Enabled = false;
  bool SPC_Zone_Enabled = false;
  bool Datum_Enabled = false;
  bool UTM_Zone_Enabled = false;
};
TSolid15to16_Controls Solid15to16_Controls(const TSolid15to16_State& state);

// The dialog as it opens: radio buttons and projection from the project,
// the explanation, the old model's extents and a memo line dated today.
TSolid15to16_State Solid15to16_Initial_State(const std::string& file_name, const TSolid& solid,
                                             const TModeling_Project_Units& project);
// The user's choices into the model: units from the unit and projection
// radios (kept when either is not chosen), origin, zones, datum and notes.
void Apply_Solid15to16_State(const TSolid15to16_State& state, TSolid& solid);

// The window layer installs the converter dialog (true on OK) and the save
// dialog asked when the new file exists already (true with the chosen name).
// Without them an interactive conversion reports that it is not available.
using TSolid15to16_Dialog = bool (*)(TSolid15to16_State& state);
using TSolid15to16_Save_Dialog = bool (*)(std::string& file_name);
void Set_Solid15to16_Dialogs(TSolid15to16_Dialog dialog, TSolid15to16_Save_Dialog save_dialog);

// Reads the old model, asks through the dialog and saves "<base>.OvMod";
// file_name then holds the new name (empty when the save dialog was
// cancelled, in which case nothing is written and the result is true).
// False on Cancel.
bool Convert_Solid_15_Interactive(std::string& file_name);
// Without dialogs: units and projection from the project. An empty output
// name writes nothing; a bare one goes into the project folder.
void Convert_Solid_15_To_16(const std::string& input_file_name, const std::string& output_file_name);
