#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "coords/units.h"
#include "core/drawing_attributes.h"
#include "core/records.h"
#include "maps/grid_map.h"
#include "modeling/gridding/gridding_dispatcher.h"
#include "modeling/grid/grd.h"

class S2D_Object;
class TSuperGrid;
class s3d_object;

// The polygons that clip every grid of a run (section POLYDEF): one polygon
// table, or every polygon a polygons table lists, and optionally a second
// set that the first must share.
struct TGT_Clip_Polygons {
  bool Primary_Single = false;
  std::string Primary_Table, Primary_List;
  bool Secondary_Filter = false;
  bool Secondary_Single = false;
  std::string Secondary_Table, Secondary_List;
};

// Everything a grade-thickness run is told, read by its command once.
struct TGT_Volumetrics_Options {
  // Where the grids go (the project folder) and the stem of every file.
  std::string Folder;
  std::string Prefix;
  // The rock density in the unit of Density_Units: 1 cubic feet per short
  // ton, 2 cubic metres per tonne, 3 grams per cubic centimetre, 4
  // kilograms per cubic metre, 5 pounds per cubic foot.
  double Rock_Density = 0;
  std::int32_t Density_Units = 4;
  // Distance limits of measured, indicated and inferred resources and the
  // low and high GT cut-offs.
  double Measured_Cutoff = 0, Indicated_Cutoff = 0, Inferred_Cutoff = 0;
  double Low_Cutoff = 0, High_Cutoff = 0;
  std::string Ore_Name;
  // The sample positions in the datasheet.
  std::int32_t X_Column = 0, Y_Column = 0;
  // Maps: the 19 choices (distance, grade, GT, thickness, then the 15
  // classes) and the panels per row of a poster of several.
  bool Create_Map = false;
  std::array<bool, 19> Maps{};
  std::int32_t Cols_Per_Row = 0;
  TGrid_Map_Options Map;
  bool Confirm_Contours = true;
  // Polygon clipping of every grid.
  bool PolyClip_Model = false;
  TGT_Clip_Polygons Clip;
  // The user's gridding (the distance grid switches its post-processing
  // off) and the lattice the distance grid starts from.
  TGridding_Options Gridding;
  blok_type Lattice{};
  // The project's output units: positions, lengths, and the mass and volume
  // of the report (undefined: kilograms and the cube of the length unit).
  TOV_Units Output_XY_Units = Units_Undefined, Output_Z_Units = Units_Undefined;
  TOV_Units Mass_Units = Units_Undefined, Volume_Units = Units_Undefined;
  std::int32_t Threads = 1;
  // Titles the map border of the map about to be made; the command puts the
  // user's title back once the run is over.
  std::function<void(const std::string& title)> Set_Map_Title;
};

// The kilograms per cubic metre of a density in one of the five units; 0 for
// an unknown unit.
double GT_Density_Kg_Per_M3(double density, std::int32_t units);

// The 15 resource classes: five distance groups (measured, indicated,
// measured + indicated, inferred, all three) by three GT classes (low, high,
// both).
inline constexpr std::int32_t GT_Class_Count = 15;
extern const std::array<const char*, GT_Class_Count> GT_Class_Names;

struct Rec_Type {
  std::string Major_Caption, Sub_Caption;
  double Min_Dist = 0, Max_Dist = 0, Min_GT = 0, Max_GT = 0;
  std::string GT_Grid_Name, Superface_Grid_Name, Subface_Grid_Name;
  std::int32_t Population = 0;
  double Mass = 0, Average_Thickness = 0, Average_Grade = 0, Average_GT = 0, Volume = 0;
  double Average_Weighted_Thickness = 0, Average_Weighted_Grade = 0, Average_Weighted_GT = 0;
};

// Grade-thickness volumetrics of a tabular ore body from datasheet samples
// (X, Y, grade in percent, and the thickness or the top and base): the
// values are gridded, grade times thickness makes the GT grid, and every
// node is classed by its distance to the nearest sample and by its GT. Each
// class's ore mass (kilograms), averages and mass-weighted averages go into
// a text report; the class grids can be drawn as maps (on a poster when
// several are asked for) and as a 3D block diagram between base and top.
// Every intermediate and class grid is a file in the folder named from the
// prefix.
class GT_Object {
 public:
  explicit GT_Object(const TGT_Volumetrics_Options& options);
  ~GT_Object();
  GT_Object(const GT_Object&) = delete;
  GT_Object& operator=(const GT_Object&) = delete;

  TGT_Volumetrics_Options Options;
  TSuperGrid* DataGrid = nullptr;
  std::string Superface_Grid_Name, Subface_Grid_Name, Thickness_Grid_Name, Grade_Grid_Name, Distance_Grid_Name,
      GT_Grid_Name;
  std::int32_t Z_Base_Column = 0, Z_Top_Column = 0, Thickness_Column = 0, Grade_Column = 0;
  // The block diagram; the scene is made when Crunch begins.
  bool Create_Diagram = false;
  // 1 one colour, 2 the spectrum of the class's GT range, 3 a colour table.
  std::int32_t Color_Scheme = 1;
  TColor Monochromatic_Color = 0;
  std::string Color_Table_Name;
  std::unique_ptr<S2D_Object> S2D;
  std::unique_ptr<s3d_object> S3D;
  std::vector<Rec_Type> Classes;
  std::vector<std::string> Error_List;

  // False, after one error naming each row, when a sample of DataGrid holds
  // a negative grade or thickness, or a top below its base (the columns set
  // of Grade_Column, Thickness_Column, Z_Top_Column and Z_Base_Column): such
  // a sample would weigh as negative ore, and the weighted averages it
  // enters fall outside every sample. The commands run it before gridding.
  bool Samples_Usable() const;
  // Each grids the datasheet into its file, or writes nothing after saying
  // why. The distance grid comes first: its lattice serves every later grid.
  void Interpolate_Distance_Grid();
  void Interpolate_Superface_Grid();
  void Interpolate_Subface_Grid();
  void Interpolate_Thickness_Grid();
  void Interpolate_Grade_Grid();
  // Top minus base into the thickness grid; a difference below 0.001 is no
  // ore (null). False when either grid cannot be read or the two lie on
  // other lattices.
  bool Subtract_Grids();
  // Clears every node of the grid file outside the clipping polygons (the
  // master grid made by Crunch) and saves it in place.
  bool PolyClip(const std::string& Name);
  // Classes, resources, block diagram, report (written to the file) and
  // maps. False only when clipping is asked for and the distance grid cannot
  // serve as its template; every other problem is listed in the report.
  bool Crunch(const std::string& Report_File_Name);

 private:
  bool lattice_fixed = false;
  std::optional<TGrd> master_clip;
  void grid_column(std::int32_t column, const std::string& file);
  bool build_master_clip_grid(const TGrd& lattice);
  bool clip_grid(const TGrd& lattice, const TGT_Clip_Polygons& polygons, bool secondary, TGrd& mask);
  void class_resources(Rec_Type& rec, const TGrd* distance, const TGrd* gt, const TGrd* top, const TGrd* base,
                       std::optional<TGrd>& class_gt);
  void class_statistics(Rec_Type& rec, const std::optional<TGrd>& class_gt, const TGrd* thickness,
                        const TGrd* grade, double density);
  void class_blocks(const Rec_Type& rec, const std::string& layer, const std::optional<TGrd>& class_gt);
  void write_report(const std::string& file_name, double density);
  void make_maps();
};
