#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/drawing_attributes.h"
#include "core/stream_lists.h"
#include "modeling/points/particles.h"
#include "datasheet/data_gator.h"

// Datasheet tools for shapes other than plain points: planar orientations
// (dip symbols, fracture discs), stereonet entries, downhole surveys, tubes,
// vertical panels, one column of values, extra XYZG points for the block
// modeller and the grid pairs of stratigraphic and fence models. Each point's
// ID is its data-row number.

// The columns and fixed values of the datasheet's planar orientations
// (section DIPS), as the commands read them.
struct TDip_Columns {
  std::int32_t X_Column = 0, Y_Column = 0, Z_Column = 0, Direction_Column = 0;
  bool Direction_Is_Strike = false;
  double Declination_Correction = 0;
  std::int32_t dip_column = 0;
  bool Fixed_Color = false;
  std::int32_t Color_Column = 0, Color_Value = 0;
  bool Fixed_Radius = false;
  double Radius_Value = 0;
  std::int32_t Radius_Column = 0;
  double Radius_Multiplier = 0;
  bool Fixed_Aperture = false;
  double Aperture_Value = 0;
  std::int32_t Aperture_Column = 0;
  double Aperture_Multiplier = 0;
};

// Reads the dips of the columns it is given; the caller sets Include_Z,
// Include_Radii and Include_Apertures (and maybe Columns.Fixed_Color), runs
// Process and finishes the set itself. Dips are stored negative.
class TExtract_Dips_From_DataSheet_To_Particles : public TDataGator {
 public:
  TExtract_Dips_From_DataSheet_To_Particles(TOvCommandType user_op_type, TSuperGrid& user_datagrid,
                                            bool user_start_new_datasheet, const TDip_Columns& columns);
  TGatorXY P1;
  TGatorReal Z1, Direction, Dip, Radius, Aperture;
  TGatorInteger Color;
  TDip_Columns Columns;
  bool Include_Z = false, Include_Radii = false, Include_Apertures = false;
  TParticles Particles;

  bool Process() override;
  void Process_Row() override;
};

// Data_Type 1 planes by strike and dip, 2 lines by direction and plunge,
// 3 lines by rake on a plane; angles in radians in the set.
// How the great circles of a stereonet are drawn (section STEREO): all in one
// line type (GREAT_CIRCLE_STYLE, GREAT_CIRCLE_LTYPE), or each row in the line
// type of its column (GREAT_CIRCLE_LTYPE_COLUMN).
struct TGreat_Circle_Lines {
  bool Fixed_Style = false;
  LType Line;
  std::int32_t Line_Column = 0;
};

class TDataSheet_To_StereoNet_Extractor : public TDataGator {
 public:
  using TDataGator::TDataGator;
  std::int32_t Data_Type = 1, Strike_Column = -1, dip_column = -1, Rake_Column = -1;
  TGatorReal Strike, Dip, Rake;
  bool Right_Hand_Rule = false, Equal_Area_Projection = false;
  TParticles Particles;
  TGreat_Circle_Lines Lines;
  TGatorString line_col;

  bool Process() override;
  void Process_Row() override;
};

class TExtract_DSurvey : public TDataGator {
 public:
  using TDataGator::TDataGator;
  std::int32_t Depth_Column = -1, Azimuth_Column = -1, Inclination_Column = -1;
  TGatorReal Depth, Azimuth, Inclination;
  TParticles Particles;
  // The user's BH_INCLINATION CONVENTION: 0 as stored, 1 less 90, 2 less 180.
  std::int32_t Dip_Convention = 0;

  bool Process() override;
  void Process_Row() override;
};

class TExtract_Tubes : public TDataGator {
 public:
  using TDataGator::TDataGator;
  std::int32_t X1_Column = -1, Y1_Column = -1, Z1_Column = -1, X2_Column = -1, Y2_Column = -1, Z2_Column = -1,
               Radius_Column = -1;
  TGatorXY P1;
  TGatorReal Z1;
  TGatorXY P2;
  TGatorReal Z2, Radius;
  TParticles Particles;

  bool Process() override;
  void Process_Row() override;
};

class TExtract_VPanels : public TDataGator {
 public:
  using TDataGator::TDataGator;
  std::int32_t X1_Column = -1, Y1_Column = -1, Z1_Column = -1, X2_Column = -1, Y2_Column = -1, Z2_Column = -1;
  TGatorXY P1;
  TGatorReal Z1;
  TGatorXY P2;
  TGatorReal Z2;
  TParticles Particles;

  bool Process() override;
  void Process_Row() override;
};

// The values of one column (converted to the output Z unit when the column
// carries a length unit).
class TExtract_Column : public TDataGator {
 public:
  using TDataGator::TDataGator;
  std::int32_t Column = -1;
  TGatorReal C;
  std::unique_ptr<TRealList> DataList;

  bool Process() override;
  void Process_Row() override;
};

struct TLoader_Point {
  double X = 0, Y = 0, Z = 0, G = 0;
};

// X, Y, Z and G points of the enabled rows (the block modeller's extra
// points, the distance filter's points): X, Y in output XY units and Z in
// output Z units, units required; G as it stands. A row missing a value is
// passed over.
class TLoad_XYZG : public TDataGator {
 public:
  using TDataGator::TDataGator;
  std::int32_t X_Column = -1, Y_Column = -1, Z_Column = -1, G_Column = -1;
  TGatorXY XY;
  TGatorReal Z, G;
  std::vector<TLoader_Point> List;

  bool Process() override;
  void Process_Row() override;
};

struct TGrid_Item {
  std::string Title, SuperFace, SubFace;  // at most 255 characters each
  TColor Color = 0;
  double Cutoff = 0, Offset = 0;
};

// The columns of a list of grid pairs (section GRIDS_TO_STRAT); cutoff and
// offset are taken for grids_to_strat_command only.
struct TGrid_List_Columns {
  std::int32_t Title_Column = 0, Superface_Column = 0, Subface_Column = 0, Color_Column = 0;
  std::int32_t Cutoff_Column = 0, Offset_Column = 0;
};

// Rows of grid pairs (files in the project folder; a row naming a missing
// file is passed over) from the columns it is given.
class TGU_Grids_To_List : public TDataGator {
 public:
  TGU_Grids_To_List(TOvCommandType op_type, bool start_new_datasheet, TSuperGrid& datasheet,
                    const TGrid_List_Columns& columns)
      : TDataGator(op_type, start_new_datasheet, datasheet), Columns(columns) {}
  TGrid_List_Columns Columns;
  TGatorString Title;
  TGatorFile Superface, Subface;
  TGatorInteger Color;
  TGatorReal Cutoff, Offset;
  TGrid_Item Grid_Item;
  std::vector<TGrid_Item> Grid_List;
  std::int32_t Grid_List_Population = 0;

  bool Process() override;
  void Process_Row() override;
};

// On the main window's datasheet; the result is TParticles::Finalize(1, false).
bool Extract_Stereonet_Particles(std::int32_t Data_Type, std::int32_t Strike_Column, std::int32_t Dip_Column,
                                 std::int32_t Rake_Column, bool Right_Hand_Rule, bool Equal_Area_Projection,
                                 const TGreat_Circle_Lines& Lines, TParticles& Particles);
// Dip_Convention as TExtract_DSurvey's.
bool Extract_Survey_Particles(TSuperGrid& datasheet, std::int32_t Depth_Column, std::int32_t Azimuth_Column,
                              std::int32_t Inclination_Column, std::int32_t Dip_Convention, TParticles& Particles);
bool Extract_Tube_Particles(std::int32_t X1_Column, std::int32_t Y1_Column, std::int32_t Z1_Column,
                            std::int32_t X2_Column, std::int32_t Y2_Column, std::int32_t Z2_Column,
                            std::int32_t Radius_Column, TParticles& Particles);

