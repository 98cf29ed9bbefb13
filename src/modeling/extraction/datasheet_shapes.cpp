/*
 * Turns the enabled rows of a datasheet into point sets or lists, one small tool for each kind of
 * shape. Each Process binds the wanted columns to member readers, empties or creates its result
 * and hands over to the shared row driver, which calls back Process_Row with the readers filled
 * for the current row. Process_Row then builds one entry from those readers and appends it. The
 * Extract_ functions wrap a tool for callers: they copy the settings in, run it, move its points
 * out and let the set's own Finalize decide the result.
 */
#include "modeling/extraction/datasheet_shapes.h"

#include <cmath>

#include "core/angles.h"
#include "core/composite_options.h"
#include "core/plane_orientation.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "modeling/extraction/datasheet_extractors.h"
#include "modeling/extraction/stereonet_projection.h"
#include "modeling/modeling_services.h"

namespace {

// Factor from degrees to radians: the datasheet angles are in degrees, while the stereonet
// functions take radians.
constexpr double Radians = M_PI / 180;

// Read afresh at the start of a run, so a tool works in the project units in force at that moment.
TModeling_Project_Units Units() { return Modeling_Services().Project_Units(); }

// Runs the row driver and, when it completes, the framework's finishing.
bool Run_Rows(TDataGator& tool) {
  // The qualified call picks the base class version. A plain tool.Process() would dispatch back to
  // the override that called this function and recurse without end.
  const bool completed = tool.TDataGator::Process();
  if (completed) tool.TDataGator::Finalize();
  return completed;
}

}  // namespace

// --- Dips --------------------------------------------------------------------------------------------

TExtract_Dips_From_DataSheet_To_Particles::TExtract_Dips_From_DataSheet_To_Particles(TOvCommandType user_op_type,
                                                                                     TSuperGrid& user_datagrid,
                                                                                     bool user_start_new_datasheet,
                                                                                     const TDip_Columns& columns)
    : TDataGator(user_op_type, user_start_new_datasheet, user_datagrid), Columns(columns) {}

// The Include_ switches must be set before this call, because they decide which readers get bound
// here and Process_Row tests the same switches again.
bool TExtract_Dips_From_DataSheet_To_Particles::Process() {
  Zardoz_Show_Line("Extracting data from datasheet into memory stream ...");
  const TModeling_Project_Units units = Units();
  const TDip_Columns& c = Columns;
  // A units error in a coordinate ends the run before any row is read.
  if (!DefCol(P1, c.X_Column, units.Out_XY_Units, true, true, c.Y_Column)) return false;
  if (Include_Z && !DefCol(Z1, c.Z_Column, units.Out_Z_Units, true, true)) return false;
  // Angles carry no length unit, so none is required and the result is not tested.
  DefCol(Direction, c.Direction_Column, Units_Undefined, false, true);
  DefCol(Dip, c.dip_column, Units_Undefined, false, true);
  // A constant and a column both end up in the same reader, so Process_Row takes Color.Value
  // without knowing which it was.
  if (c.Fixed_Color)
    DefConst(Color, c.Color_Value);
  else
    DefCol(Color, c.Color_Column, true);
  // A column radius is a length and needs units that convert to output Z units; a fixed radius is
  // used as given, with no conversion.
  if (Include_Radii) {
    if (c.Fixed_Radius)
      DefConst(Radius, c.Radius_Value);
    else if (!DefCol(Radius, c.Radius_Column, units.Out_Z_Units, true, true))
      return false;
  }
  if (Include_Apertures) {
    if (c.Fixed_Aperture)
      DefConst(Aperture, c.Aperture_Value);
    else if (!DefCol(Aperture, c.Aperture_Column, units.Out_Z_Units, true, true))
      return false;
  }
  // Reached only once the columns are accepted, so a units error leaves the set as it was.
  Particles.Initialize(Dip_Particles);
  return Run_Rows(*this);
}

// Fields whose switch is off keep the zero given by the value initialisation of p.
void TExtract_Dips_From_DataSheet_To_Particles::Process_Row() {
  TParticle p{};
  p.ID = Data_Row();
  p.X3 = P1.X;
  p.Y3 = P1.Y;
  if (Include_Z) p.Z3 = Z1.Value;
  const TDip_Columns& c = Columns;
  // The declination correction is added in both cases, before a strike is turned into a dip
  // direction.
  p.Azi1 = Direction.Value + c.Declination_Correction;
  // The dip direction lies 90 degrees clockwise of the strike. A strike of 300 with a correction
  // of 5 gives 395, which wraps to 35; a sum of exactly 360 stays 360.
  if (c.Direction_Is_Strike) {
    p.Azi1 += 90;
    if (p.Azi1 > 360) p.Azi1 -= 360;
  }
  // A dip of 30 in the sheet is stored as -30.
  p.Dip1 = -Dip.Value;
  p.Color = Color.Value;
  // A fixed value is taken as it is; only column values are scaled.
  if (Include_Radii) p.Radius = c.Fixed_Radius ? Radius.Value : Radius.Value * c.Radius_Multiplier;
  // With a multiplier of 1.5, a column value of 2 gives 3, while a fixed value of 2 stays 2.
  if (Include_Apertures) p.Aperture = c.Fixed_Aperture ? Aperture.Value : Aperture.Value * c.Aperture_Multiplier;
  Particles.Add(p);
}

// --- Stereonet ------------------------------------------------------------------------------------

bool TDataSheet_To_StereoNet_Extractor::Process() {
  Zardoz_Show_Line("Extracting stereonet data from datasheet into memory stream ...");
  Particles.Initialize(Stereonet_Particles);
  DefCol(Strike, Strike_Column, Units_Undefined, false, true);
  DefCol(Dip, dip_column, Units_Undefined, false, true);
  // Only rakes on a plane need this column, so for the other data types it may stay unset.
  if (Data_Type == 3) DefCol(Rake, Rake_Column, Units_Undefined, false, true);
  if (!Lines.Fixed_Style) DefCol(line_col, Lines.Line_Column, false);
  return Run_Rows(*this);
}

// Reduces each data type to one direction, Azi1, and an angle from the vertical, Dip1, both in
// radians; the plot position is then computed from these two alone.
void TDataSheet_To_StereoNet_Extractor::Process_Row() {
  TParticle p{};
  p.ID = Data_Row();
  double direction = 0;
  switch (Data_Type) {
    case 1:
      // A plane is plotted by its pole, which points away from the dip direction. Under the right
      // hand rule the column is a strike, and strike + 90 + 180 is the same bearing as strike -
      // 90; otherwise the column is already the dip direction and half a turn is taken off. A
      // strike of 30 gives -60, the same bearing as 300.
      direction = Strike.Value - (Right_Hand_Rule ? 90 : 180);
      Normalize_Azimuth(direction);
      p.Azi1 = direction * Radians;
      // The pole of a plane dipping 40 degrees stands 40 degrees from the vertical, so the dip is
      // used unchanged.
      p.Dip1 = Dip.Value * Radians;
      break;
    case 2: {
      // A line is an axis: one given plunging upwards is drawn by its lower
      // end, half a turn round, so that it stays on the net's hemisphere.
      double plunge = Dip.Value;
      direction = Strike.Value;
      // A plunge of -20 towards 100 becomes 20 towards 280.
      if (plunge < 0) {
        plunge = -plunge;
        direction += 180;
      }
      // Has to follow the half turn above, which can carry the direction past 360.
      Normalize_Azimuth(direction);
      p.Azi1 = direction * Radians;
      // Plunge is measured from the horizontal but Dip1 from the vertical, so a plunge of 20 is
      // stored as 70 degrees.
      p.Dip1 = (90 - plunge) * Radians;
      break;
    }
    case 3:
      // The rotation is given the plane's dip direction: strike + 90 under the right hand rule, or
      // the column value when it already is one.
      direction = Strike.Value + (Right_Hand_Rule ? 90 : 0);
      Normalize_Azimuth(direction);
      Stereonet_Rotate_Line(p.Azi1, p.Dip1, direction * Radians, Dip.Value * Radians, Rake.Value * Radians);
      break;
    // An unknown data type leaves both angles at zero, yet the row still adds a point.
    default:
      break;
  }
  // Fills X3 and Y3 from the angles, so it must come after the switch.
  Stereonet_Plot_Position(Equal_Area_Projection, p.X3, p.Y3, p.Azi1, p.Dip1);
  // The style column is bound in Process only when Fixed_Style is off, so this test has to match
  // the one there.
  const LType style = Lines.Fixed_Style ? Lines.Line : Parse_Line_Type(line_col.Value);
  p.Color = static_cast<std::int32_t>(style.color);
  p.Thickness = style.width;
  p.Style = static_cast<std::int32_t>(style.style);
  Particles.Add(p);
}

// The outcome of Process is not tested: after a cancel the set holds the rows read so far, and
// Finalize, asked for at least one point, judges them.
bool Extract_Stereonet_Particles(std::int32_t Data_Type, std::int32_t Strike_Column, std::int32_t Dip_Column,
                                 std::int32_t Rake_Column, bool Right_Hand_Rule, bool Equal_Area_Projection,
                                 const TGreat_Circle_Lines& Lines, TParticles& Particles) {
  TDataSheet_To_StereoNet_Extractor tool(undefined_command, false, Main_Window_Datasheet());
  tool.Data_Type = Data_Type;
  tool.Strike_Column = Strike_Column;
  tool.dip_column = Dip_Column;
  tool.Rake_Column = Rake_Column;
  tool.Right_Hand_Rule = Right_Hand_Rule;
  tool.Equal_Area_Projection = Equal_Area_Projection;
  tool.Lines = Lines;
  tool.Process();
  Particles.Take_Particles(std::move(tool.Particles));
  return Particles.Finalize(1, false);
}

// --- Surveys, tubes, panels ---------------------------------------------------------------------------

bool TExtract_DSurvey::Process() {
  Zardoz_Show_Line("Extracting downhole survey data from datasheet into memory stream ...");
  // Depth is the only length here and so the only column whose units can stop the run.
  if (!DefCol(Depth, Depth_Column, Units().Out_Z_Units, true, true)) return false;
  DefCol(Azimuth, Azimuth_Column, Units_Undefined, false, true);
  DefCol(Inclination, Inclination_Column, Units_Undefined, false, true);
  Particles.Initialize(DSurvey_Particles);
  return Run_Rows(*this);
}

void TExtract_DSurvey::Process_Row() {
  TParticle p{};
  p.ID = Data_Row();
  p.D1 = Depth.Value;
  p.Azi1 = Azimuth.Value;
  // Conventions 1 and 2 shift the zero of the inclination: 30 under convention 1 and 120 under
  // convention 2 both give -60. Any other number stores the value unchanged.
  p.Dip1 = Dip_Convention == 1 ? Inclination.Value - 90 : Dip_Convention == 2 ? Inclination.Value - 180
                                                                                 : Inclination.Value;
  Particles.Add(p);
}

// Reads the datasheet it is handed, unlike the stereonet and tube functions, which use the main
// window's.
bool Extract_Survey_Particles(TSuperGrid& datasheet, std::int32_t Depth_Column, std::int32_t Azimuth_Column,
                              std::int32_t Inclination_Column, std::int32_t Dip_Convention, TParticles& Particles) {
  TExtract_DSurvey tool(undefined_command, false, datasheet);
  tool.Depth_Column = Depth_Column;
  tool.Azimuth_Column = Azimuth_Column;
  tool.Inclination_Column = Inclination_Column;
  tool.Dip_Convention = Dip_Convention;
  tool.Process();
  Particles.Take_Particles(std::move(tool.Particles));
  return Particles.Finalize(1, false);
}

bool TExtract_Tubes::Process() {
  Zardoz_Show_Line("Extracting data from datasheet into memory stream ...");
  const TModeling_Project_Units units = Units();
  // The chain stops at the first column with a units error, and Particles is then left untouched.
  if (!DefCol(P1, X1_Column, units.Out_XY_Units, true, true, Y1_Column) ||
      !DefCol(Z1, Z1_Column, units.Out_Z_Units, true, true) ||
      !DefCol(P2, X2_Column, units.Out_XY_Units, true, true, Y2_Column) ||
      !DefCol(Z2, Z2_Column, units.Out_Z_Units, true, true) ||
      !DefCol(Radius, Radius_Column, units.Out_Z_Units, true, true))
    return false;
  Particles.Initialize(Tube_Particles);
  return Run_Rows(*this);
}

void TExtract_Tubes::Process_Row() {
  TParticle p{};
  p.ID = Data_Row();
  // Point 1 and point 2 are the two ends of the tube's axis, each an XY pair with its own Z.
  p.X1 = P1.X, p.Y1 = P1.Y, p.Z1 = Z1.Value;
  p.X2 = P2.X, p.Y2 = P2.Y, p.Z2 = Z2.Value;
  p.Radius = Radius.Value;
  Particles.Add(p);
}

bool Extract_Tube_Particles(std::int32_t X1_Column, std::int32_t Y1_Column, std::int32_t Z1_Column,
                            std::int32_t X2_Column, std::int32_t Y2_Column, std::int32_t Z2_Column,
                            std::int32_t Radius_Column, TParticles& Particles) {
  TExtract_Tubes tool(undefined_command, false, Main_Window_Datasheet());
  tool.X1_Column = X1_Column, tool.Y1_Column = Y1_Column, tool.Z1_Column = Z1_Column;
  tool.X2_Column = X2_Column, tool.Y2_Column = Y2_Column, tool.Z2_Column = Z2_Column;
  tool.Radius_Column = Radius_Column;
  tool.Process();
  // The points are moved out, so the local tool must not be asked for them afterwards.
  Particles.Take_Particles(std::move(tool.Particles));
  return Particles.Finalize(1, false);
}

bool TExtract_VPanels::Process() {
  Zardoz_Show_Line("Extracting data from datasheet into memory stream ...");
  const TModeling_Project_Units units = Units();
  // Bound like the ends of a tube, but a panel has no radius.
  if (!DefCol(P1, X1_Column, units.Out_XY_Units, true, true, Y1_Column) ||
      !DefCol(Z1, Z1_Column, units.Out_Z_Units, true, true) ||
      !DefCol(P2, X2_Column, units.Out_XY_Units, true, true, Y2_Column) ||
      !DefCol(Z2, Z2_Column, units.Out_Z_Units, true, true))
    return false;
  Particles.Initialize(VPanel_Particles);
  return Run_Rows(*this);
}

void TExtract_VPanels::Process_Row() {
  TParticle p{};
  p.ID = Data_Row();
  p.X1 = P1.X, p.Y1 = P1.Y, p.Z1 = Z1.Value;
  p.X2 = P2.X, p.Y2 = P2.Y, p.Z2 = Z2.Value;
  Particles.Add(p);
}

// --- Lists --------------------------------------------------------------------------------------------

bool TExtract_Column::Process() {
  Zardoz_Show_Line("Extracting data from datasheet column #" + Integer_To_Grouped_Text(Column) +
                   " into memory stream ...");
  DefCol(C, Column, Units().Out_Z_Units, false, true);
  // Must exist before the rows run, since Process_Row dereferences it. Each run makes a new list
  // and frees the one before, so a pointer kept to the old list dangles.
  DataList = std::make_unique<TRealList>();
  return Run_Rows(*this);
}

void TExtract_Column::Process_Row() { DataList->Add(C.Value); }

bool TLoad_XYZG::Process() {
  const TModeling_Project_Units units = Units();
  if (!DefCol(XY, X_Column, units.Out_XY_Units, true, true, Y_Column) ||
      !DefCol(Z, Z_Column, units.Out_Z_Units, true, true))
    return false;
  DefCol(G, G_Column, Units_Undefined, false, true);
  // Cleared only after X, Y and Z are accepted; a units error keeps the points of an earlier run.
  List.clear();
  Zardoz_Show_Line("Loading data ...");
  return Run_Rows(*this);
}

// The braces fill TLoader_Point in its declared order X, Y, Z, G, so reordering those fields would
// silently swap the values.
void TLoad_XYZG::Process_Row() { List.push_back({XY.X, XY.Y, Z.Value, G.Value}); }

bool TGU_Grids_To_List::Process() {
  Zardoz_Show_Line("Creating grid list ...");
  const TGrid_List_Columns& c = Columns;
  DefCol(Title, c.Title_Column, true);
  DefCol(Superface, c.Superface_Column, true);
  DefCol(Subface, c.Subface_Column, true);
  DefCol(Color, c.Color_Column, true);
  // The cutoff must have usable units or the run ends, whereas the offset's result is not tested.
  if (op_type == grids_to_strat_command) {
    if (!DefCol(Cutoff, c.Cutoff_Column, Units().Out_Z_Units, true, false)) return false;
    DefCol(Offset, c.Offset_Column, Units().Out_Z_Units, false, false);
  }
  // The counter and the list are reset together and grow together, so the counter equals the
  // list's size.
  Grid_List_Population = 0;
  Grid_List.clear();
  return Run_Rows(*this);
}

// Grid_Item is a member reused for every row; each of its fields is assigned here, so nothing
// carries over from the row before.
void TGU_Grids_To_List::Process_Row() {
  // Keeps at most 255 bytes; a shorter or empty text is copied whole.
  Grid_Item.Title = Title.Value.substr(0, 255);
  Grid_Item.SuperFace = Superface.Value.substr(0, 255);
  Grid_Item.SubFace = Subface.Value.substr(0, 255);
  Grid_Item.Color = static_cast<TColor>(Color.Value);
  // Other commands never bind these two readers, so their items get 0 instead of a reader's
  // leftover value.
  const bool strat = op_type == grids_to_strat_command;
  Grid_Item.Cutoff = strat ? Cutoff.Value : 0;
  Grid_Item.Offset = strat ? Offset.Value : 0;
  Grid_List.push_back(Grid_Item);
  ++Grid_List_Population;
}
