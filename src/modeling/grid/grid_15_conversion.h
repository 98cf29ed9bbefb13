#pragma once

#include <memory>
#include <string>

#include "modeling/grid/grd.h"
#include "modeling/modeling_services.h"

// Grid text files of the previous program version (".grd"): six header lines
// (X minimum, Y minimum, highest column index, highest row index, X spacing,
// Y spacing), one node value a line column after column, and an optional
// "<FAULTS>" block of four lines per segment. They have no units, projection
// or notes; the conversion takes those from the user or from the project and
// writes a grid file beside the old one.

// Raises EOvError "Bad header in file: <name>" for fewer than six lines.
std::unique_ptr<TGrd> Read_Grid_15_File(const std::string& file_name);

// The conversion dialog's fields: what it shows and what the user picks.
struct TGrid15to16_State {
  enum class TXY_Unit { None, Feet, Meters };
  enum class TProjection { None, Local, State_Plane, UTM };
  enum class TZ_Unit { None, Feet, Meters, Other };

  std::string Announcement;
  // The old grid's extents and value range, 6 decimals in the user's format.
  std::string Xmin, Xmax, Ymin, Ymax, Zmin, Zmax;
  TXY_Unit XY_Unit = TXY_Unit::None;
  TProjection Projection = TProjection::None;
  double Longitude = 0;
  double Latitude = 0;
  int SPC_Zone = 0;
  int Datum = 0;
  int UTM_Zone = 0;
  TZ_Unit Z_Unit = TZ_Unit::None;
  bool Z_Change = false;
  std::string Memo;
};

// Which controls the radio buttons enable, and the check box's caption.
struct TGrid15to16_Controls {
  bool Origin_Enabled = false;
  bool SPC_Zone_Enabled = false;
  bool Datum_Enabled = false;
  bool UTM_Zone_Enabled = false;
  bool Z_Change_Enabled = false;
  std::string Z_Change_Caption;
};

TGrid15to16_Controls Grid15to16_Controls(const TGrid15to16_State& state);
// The dialog as it opens for the old grid: radio buttons and coordinate
// settings from the project, the announcement, the extents and a memo line
// dated today.
TGrid15to16_State Grid15to16_Initial_State(const std::string& file_name, TGrd& grid,
                                           const TModeling_Project_Units& project);
// Takes the user's choices into the grid and converts the node values
// between feet and metres when asked.
void Apply_Grid15to16_State(const TGrid15to16_State& state, TGrd& grid);

// Shows the dialog modally on the state; true on OK. Installed by the
// window layer; without one the conversion reports that it is not available.
using TGrid15to16_Dialog = bool (*)(TGrid15to16_State& state);
void Set_Grid15to16_Dialog(TGrid15to16_Dialog dialog);

// Reads the old grid, asks through the dialog, writes "<base>.OvGrd" beside it
// and puts that name into file_name; false (nothing written) on Cancel.
bool Convert_Grid_15_Interactive(std::string& file_name);
// Without a dialog: units and projection from the project. An empty output
// name writes nothing; a bare one goes into the project folder.
void Convert_Grid_15_To_16(const std::string& input_file_name, const std::string& output_file_name);
