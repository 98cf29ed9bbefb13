/*
 * Estimates ore mass, volume and average grade in classes bounded by distance to the nearest
 * sample and by GT, grade times thickness. The stages hand their results on as grid files whose
 * names the constructor fixes. Interpolate_Distance_Grid should run first, because it settles the
 * lattice that the other interpolations reuse; thickness comes either from its own column or from
 * Subtract_Grids. Crunch then multiplies, clips, classifies, reports and maps. Problems that need
 * not stop a run gather in Error_List and are printed in the report.
 */
#include "grid_tools/gt_volumetrics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>

#include "core/date_time.h"
#include "platform/errors/ov_error.h"
#include "core/file_utilities.h"
#include "core/loop_progress.h"
#include "core/safe_save.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "core/zardoz_passed_over.h"
#include "database/client_dataset.h"
#include "database/dm.h"
#include "database/misc_table.h"
#include "database/misc_table_kinds.h"
#include "datasheet/super_grid.h"
#include "graphics_tables/color_helpers.h"
#include "grid_tools/poster_maker.h"
#include "modeling/extraction/datasheet_extractors.h"
#include "modeling/gridding/grid_file_operations.h"
#include "modeling/streams/point_streams.h"
#include "plot2d/s2d_object.h"
#include "scene3d_output/writer/s3d_object.h"

// Class k stands for distance group k / 3 and GT band k % 3, an order shared with Group_Names,
// Class_Suffixes and the tables in Crunch. Class 7, for example, is group 2, band 1: measured plus
// indicated, high. Reordering one list means reordering them all; the names also become part of
// the class grid files.
const std::array<const char*, GT_Class_Count> GT_Class_Names = {
    "Measured_Low",       "Measured_High",
    "Measured_All",       "Indicated_Low",
    "Indicated_High",     "Indicated_All",
    "Measured_Indicated_Low", "Measured_Indicated_High",
    "Measured_Indicated_All", "Inferred_Low",
    "Inferred_High",      "Inferred_All",
    "Measured_Indicated_Inferred_Low", "Measured_Indicated_Inferred_High",
    "Measured_Indicated_Inferred_All"};

namespace {

// Has to stay above the 1E26 test in effective_upper, which is how an open class is recognised.
constexpr double No_Upper_Limit = 1E27;
const char* const Group_Names[5] = {"Measured", "Indicated", "Measured + Indicated", "Inferred",
                                    "Measured + Indicated + Inferred"};
const char* const Class_Suffixes[3] = {" / Low", " / High", " / Low + High"};
// Indexed by the same unit codes as GT_Density_Kg_Per_M3; entry 0 serves codes outside 1 to 5.
const char* const Density_Unit_Names[6] = {"",
                                           "Cubic Feet Per Short Ton",
                                           "Cubic Meters Per Tonne",
                                           "Grams Per Cubic Centimeter",
                                           "Kilograms Per Cubic Meter",
                                           "Pounds Per Cubic Foot"};
// In the order of the first four map switches and of the grid list in make_maps.
const char* const Map_Titles[4] = {"Distance-to-Point", "Grade", "GT", "Thickness"};

// A class's bound lowered a hair, so that a value equal to a cut-off falls
// into the class above it; "no limit" stays.
double effective_upper(double lower, double upper) {
  // The cut is a fraction of the class width: bounds 0.5 and 2 give 2 - 1.5E-8. Both bounds are
  // tested inclusively, so without it a node of exactly 2 would count in the low and in the high
  // band.
  return upper < 1E26 ? upper - 1E-8 * std::fabs(upper - lower) : upper;
}

bool same_gt_lattice(const TGrd& a, const TGrd& b) {
  // Node counts must match exactly, while origins and spacings may differ by up to 1E-6 so that
  // rounding in a stored grid does not make it a stranger.
  const auto near = [](double u, double v) { return std::fabs(u - v) <= 1E-6; };
  return a.X_Nodes == b.X_Nodes && a.Y_Nodes == b.Y_Nodes && near(a.X_Min, b.X_Min) && near(a.Y_Min, b.Y_Min) &&
         near(a.x_spacing, b.x_spacing) && near(a.y_spacing, b.y_spacing);
}

// A grid file read whole; empty when it cannot be (its reader has said why
// where the user asked to hear it).
std::optional<TGrd> load_grid(const std::string& file) {
  TGrd grid;
  std::string name = file;
  // Existence is tested first, so a file that is not there gives an empty result without reaching
  // the reader.
  if (!std::filesystem::exists(name) || !grid.Load(name, "")) return std::nullopt;
  return grid;
}

std::string unit_name(TOV_Units unit) { return Unit_Table[unit].Name; }

std::string with_unit(TOV_Units unit, double value) {
  std::string text;
  Format_Value_With_Units(unit, value, text);
  return text;
}

TDbConnection& project_connection() {
  // The callers in this file, clip_grid and class_blocks, catch this and enter the text in
  // Error_List, so a run without a database goes on with the tables missing.
  if (!dm) throw EOvError("The project database is not available yet: polygon and colour tables cannot be read.");
  return dm->ADOConnection1;
}

}  // namespace

// Codes 1 and 2 give volume per mass and are divided into a constant, the others give mass per
// volume and are multiplied. 12 cubic feet per short ton makes about 2669.7, and 2.7 grams per
// cubic centimetre makes 2700. An unknown code gives 0, which makes the mass 0 as well.
double GT_Density_Kg_Per_M3(double density, std::int32_t units) {
  switch (units) {
    case 1:
      return 32036.92672842616 / density;
    case 2:
      return 1000 / density;
    case 3:
      return density * 1000;
    case 4:
      return density;
    case 5:
      return density * 16.01846337764601;
    default:
      return 0;
  }
}

GT_Object::GT_Object(const TGT_Volumetrics_Options& options) : Options(options) {
  // Folder "out" and prefix "A" give "out/A_GT.OvGrd"; an empty folder leaves names relative to
  // the current directory.
  const std::string stem = (Options.Folder.empty() ? std::string() : Options.Folder + "/") + Options.Prefix;
  Superface_Grid_Name = stem + "_Superface.OvGrd";
  Subface_Grid_Name = stem + "_Subface.OvGrd";
  Thickness_Grid_Name = stem + "_Thickness.OvGrd";
  Grade_Grid_Name = stem + "_Grade.OvGrd";
  Distance_Grid_Name = stem + "_Distance.OvGrd";
  GT_Grid_Name = stem + "_GT.OvGrd";
  if (Options.Create_Map) S2D = std::make_unique<S2D_Object>(scMap, true, "");
}

GT_Object::~GT_Object() = default;

// Reads the whole sheet before answering, so that one message covers all refused rows. Without a
// datasheet there is nothing to check and the answer is true.
bool GT_Object::Samples_Usable() const {
  if (!DataGrid) return true;
  const TSuperGrid& sheet = *DataGrid;
  // A cell that does not read is the gridding's to report; only values that
  // read and cannot be are refused here.
  const auto value = [&](std::int32_t column, std::int32_t row, double& v) {
    // A column number below 2 or past the sheet counts as no value, which skips the checks that
    // depend on it.
    if (column < 2 || column >= sheet.ColCount()) return false;
    const std::string text = Trim_Text(sheet.Cell(column, row));
    return !text.empty() && Text_To_Real_Mixed(text, v, sheet.NumericFormat) && std::isfinite(v);
  };
  std::vector<std::string> refused;
  for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount(); ++row) {
    // Disabled and blank rows are passed over, so a bad value in them does not hold up the run.
    if (!sheet.RowEnabled(row) || sheet.Row_Is_Blank(row)) continue;
    std::string why;
    const auto note = [&](const std::string& text) { why += (why.empty() ? "" : ", ") + text; };
    double v = 0, top = 0, base = 0;
    if (value(Grade_Column, row, v) && v < 0)
      note(sheet.Column_Name(Grade_Column) + " " + Real_To_Text_Plain(6, v) + " is a negative grade");
    if (value(Thickness_Column, row, v) && v < 0)
      note(sheet.Column_Name(Thickness_Column) + " " + Real_To_Text_Plain(6, v) + " is a negative thickness");
    // Needs both values, and equal top and base pass as a thickness of zero.
    if (value(Z_Top_Column, row, top) && value(Z_Base_Column, row, base) && top < base)
      note("the top " + Real_To_Text_Plain(6, top) + " lies below the base " + Real_To_Text_Plain(6, base));
    if (!why.empty()) refused.push_back("row " + std::to_string(sheet.Data_Row_Of(row)) + ": " + why);
  }
  if (refused.empty()) return true;
  Zardoz_Error(std::to_string(refused.size()) + (refused.size() == 1 ? " sample holds" : " samples hold") +
               " no ore that can be measured; nothing was computed: " + Some_Entries(refused) + ".");
  return false;
}

void GT_Object::grid_column(std::int32_t column, const std::string& file) {
  TParticles points;
  points.Initialize(XYZ_Particles);
  if (!Extract_XYZ_Particles(Options.X_Column, Options.Y_Column, column, -1, -1, false, 3, true, points,
                             Options.Threads))
    return;
  // Works on a copy: dimensions chosen during this call are not kept in Options, since only the
  // distance grid settles the lattice for the others.
  blok_type lattice = Options.Lattice;
  // Without a distance grid the dimensions are still to be chosen.
  Grid_Particles_To_File(std::move(points), Options.Gridding, lattice, !lattice_fixed, file);
}

// Grids the distance from each node to the samples using their positions alone, hence no value
// column in the extraction.
void GT_Object::Interpolate_Distance_Grid() {
  TParticles points;
  points.Initialize(XYZ_Particles);
  if (!Extract_XYZ_Particles(Options.X_Column, Options.Y_Column, -1, -1, -1, false, 3, true, points, Options.Threads))
    return;
  TGridding_Options distance = Options.Gridding;
  distance.METHOD = gmDistance_To_Point;
  distance.DECLUSTER = false;
  // Crunch compares these values directly with the distance cut-offs, so whatever would rescale,
  // smooth or add to them is switched off, whatever the user chose for the other grids.
  distance.LOGARITHMIC = distance.HIGH_FIDELITY = distance.POLYENHANCE = distance.SMOOTH = distance.DENSIFY = false;
  blok_type lattice = Options.Lattice;
  if (!Grid_Particles_To_File(std::move(points), distance, lattice, true, Distance_Grid_Name)) return;
  // Kept only on success. After a failure lattice_fixed stays as it was, so the other grids still
  // have their dimensions chosen.
  Options.Lattice = lattice;
  lattice_fixed = true;
}

void GT_Object::Interpolate_Superface_Grid() { grid_column(Z_Top_Column, Superface_Grid_Name); }
void GT_Object::Interpolate_Subface_Grid() { grid_column(Z_Base_Column, Subface_Grid_Name); }
void GT_Object::Interpolate_Thickness_Grid() { grid_column(Thickness_Column, Thickness_Grid_Name); }
void GT_Object::Interpolate_Grade_Grid() { grid_column(Grade_Column, Grade_Grid_Name); }

// Makes thickness from the top and base grid files, which therefore have to be written beforehand.
// A missing file returns false without a message from here, a lattice mismatch with one.
bool GT_Object::Subtract_Grids() {
  std::optional<TGrd> top = load_grid(Superface_Grid_Name), base = load_grid(Subface_Grid_Name);
  if (!top || !base) return false;
  // Nodes of two lattices do not lie at one place: their difference would
  // be no thickness at all.
  if (!same_gt_lattice(*top, *base)) {
    Zardoz_Error("The top and base grids " + Superface_Grid_Name + " and " + Subface_Grid_Name +
                 " do not share one lattice.");
    return false;
  }
  // The copy supplies lattice and storage; the loop overwrites each node, null ones included,
  // after the range has been reset.
  TGrd thickness = *top;
  thickness.Reset_Range();
  for (std::int32_t x = 0; x < top->X_Nodes; ++x)
    for (std::int32_t y = 0; y < top->Y_Nodes; ++y) {
      const double t = top->data[x][y], b = base->data[x][y];
      if (Is_No_Data(t)) {
        thickness.Save_Node(x, y, No_Data_Value);
        continue;
      }
      const double d = Is_No_Data(b) ? No_Data_Value : t - b;
      // Anything thinner than 0.001, crossed surfaces included, becomes null. Top 105.2 over base
      // 103 gives 2.2, while top 103.0005 over the same base gives null and takes no part in the
      // averages.
      thickness.Save_Node(x, y, Is_No_Data(d) || d < 0.001 ? No_Data_Value : d);
    }
  return thickness.Save(Thickness_Grid_Name, Options.Threads);
}

// One set of clipping polygons as a mask of the lattice: 1 inside any of
// them, null elsewhere. A missing table is listed and leaves the mask null.
bool GT_Object::clip_grid(const TGrd& lattice, const TGT_Clip_Polygons& polygons, bool secondary, TGrd& mask) {
  mask = lattice;
  mask.Reset_Range();
  for (std::int32_t x = 0; x < mask.X_Nodes; ++x) std::fill_n(mask.data[x], mask.Y_Nodes, No_Data_Value);
  // Either one polygon table named directly, or a list table whose Caption field names the
  // polygons.
  const bool single = secondary ? polygons.Secondary_Single : polygons.Primary_Single;
  const std::string table = secondary ? polygons.Secondary_Table : polygons.Primary_Table;
  const std::string list = secondary ? polygons.Secondary_List : polygons.Primary_List;
  std::vector<std::string> names;
  if (single) {
    names.push_back(table);
  } else {
    try {
      if (!Misc_Table_Exists(list, mttPolygons)) {
        Error_List.push_back("Polygons Table ( " + list + " ) not found.");
        return true;
      }
      TPolygons rows_table;
      rows_table.Load(list, &project_connection());
      rows_table.Open();
      TClientDataSet& rows = *rows_table.Dataset();
      for (rows.First(); !rows.Eof(); rows.Next()) names.push_back(rows.FieldByName("Caption").AsString());
    } catch (const std::exception& error) {
      // Whatever stops the list from being read leaves the mask wholly null, so clipping with it
      // removes all nodes; the entry in Error_List is what tells the user why.
      Error_List.push_back(error.what());
      return true;
    }
  }
  for (const std::string& name : names) {
    Zardoz_Show_Line("Clipping based on " + name + " ...");
    bool exists = false;
    try {
      exists = Misc_Table_Exists(name, mttPolygon);
    } catch (const std::exception& error) {
      Error_List.push_back(error.what());
    }
    if (!exists) {
      Error_List.push_back("Polygon clipping table ( " + name + " ) not found.");
      continue;
    }
    polystream_object polygon;
    polygon.load_from_db(name);
    for (std::int32_t x = 0; x < mask.X_Nodes; ++x) {
      for (std::int32_t y = 0; y < mask.Y_Nodes; ++y)
        if (polygon.Inside(mask.X_Global(x), mask.Y_Global(y))) mask.Save_Node(x, y, 1);
      Zardoz_Step(x + 1, mask.X_Nodes);
    }
  }
  return true;
}

// Keeps a node only if it lies inside a primary polygon and, with the secondary filter on, inside
// a secondary one too. An unreadable secondary list therefore empties the whole master mask.
bool GT_Object::build_master_clip_grid(const TGrd& lattice) {
  Zardoz_Show_Line("Creating master clipping grid ...");
  TGrd primary;
  clip_grid(lattice, Options.Clip, false, primary);
  if (Options.Clip.Secondary_Filter) {
    TGrd secondary;
    clip_grid(lattice, Options.Clip, true, secondary);
    for (std::int32_t x = 0; x < primary.X_Nodes; ++x)
      for (std::int32_t y = 0; y < primary.Y_Nodes; ++y)
        if (Is_No_Data(secondary.data[x][y])) primary.data[x][y] = No_Data_Value;
  }
  master_clip = std::move(primary);
  return true;
}

// Clips a grid file in place, replacing the unclipped one, and needs build_master_clip_grid to
// have run. Nodes are matched by index and not by coordinate, so the grid has to lie on the mask's
// lattice, which Crunch takes from the distance grid.
bool GT_Object::PolyClip(const std::string& Name) {
  if (!master_clip) return false;
  std::optional<TGrd> grid = load_grid(Name);
  if (!grid) {
    Error_List.push_back("Unable to load " + Name + " grid model into polygon clipping subroutine.");
    return false;
  }
  const TGrd& mask = *master_clip;
  grid->Reset_Range();
  for (std::int32_t x = 0; x < grid->X_Nodes; ++x)
    for (std::int32_t y = 0; y < grid->Y_Nodes; ++y) {
      // A node beyond the master grid's lattice lies outside every polygon.
      const bool inside = x < mask.X_Nodes && y < mask.Y_Nodes && !Is_No_Data(mask.data[x][y]);
      grid->Save_Node(x, y, inside ? grid->data[x][y] : No_Data_Value);
    }
  return grid->Save(Name, Options.Threads);
}

// Selects the nodes of one class, sums their GT into mass and average, and saves them as the
// class's own grid. class_gt is filled only at the very end, so both early returns leave it empty;
// Crunch and class_statistics read that as a class that could not be made.
void GT_Object::class_resources(Rec_Type& rec, const TGrd* distance, const TGrd* gt, const TGrd* top,
                                const TGrd* base, std::optional<TGrd>& class_gt) {
  Zardoz_Show_Line("Computing resource mass based on distance-to-point and GT grid ...");
  if (!distance || !gt) {
    Error_List.push_back("Unable to locate " + (distance ? GT_Grid_Name : Distance_Grid_Name) + " grid file.");
    return;
  }
  if (!same_gt_lattice(*distance, *gt)) {
    Error_List.push_back("Distance and GT grids must have same dimensions.");
    return;
  }
  const double max_gt = effective_upper(rec.Min_GT, rec.Max_GT);
  const double max_dist = effective_upper(rec.Min_Dist, rec.Max_Dist);
  TGrd g = *gt;
  g.Reset_Range();
  double sum_gt = 0;
  std::int64_t population = 0;
  for (std::int32_t x = 0; x < g.X_Nodes; ++x) {
    Zardoz_Check_Cancel();
    for (std::int32_t y = 0; y < g.Y_Nodes; ++y) {
      const double v = gt->data[x][y], d = distance->data[x][y];
      // A node needs both grids defined. With bounds 0.5 to 2 and 0 to 50, GT 1 at distance 30
      // belongs, while GT 2 does not because its upper bound was lowered.
      const bool member = !Is_No_Data(v) && !Is_No_Data(d) && rec.Min_GT <= v && v <= max_gt && rec.Min_Dist <= d &&
                          d <= max_dist;
      if (member) {
        ++population;
        sum_gt += v;
      }
      g.Save_Node(x, y, member ? v : No_Data_Value);
    }
  }
  rec.Population = static_cast<std::int32_t>(population);
  rec.Average_GT = population > 0 ? sum_gt / static_cast<double>(population) : 0;
  const double feet = Options.Output_Z_Units == Linear_Feet ? 0.0283168466 : 1;
  const double density = GT_Density_Kg_Per_M3(Options.Rock_Density, Options.Density_Units);
  // Cell area times summed GT is a volume weighted by percent, hence the division by 100. With 10
  // by 10 cells, a GT sum of 50 in metres and density 2700 this gives 100 * 50 * 2700 / 100 =
  // 135000 kilograms. For feet the factor turns cubic feet into cubic metres first, as density is
  // per cubic metre.
  rec.Mass = g.x_spacing * g.y_spacing * sum_gt * feet * density / 100;
  g.Save(rec.GT_Grid_Name, Options.Threads);
  if (Create_Diagram) {
    if (!top || !base) {
      Error_List.push_back("Unable to locate " + (top ? Subface_Grid_Name : Superface_Grid_Name) + " grid file.");
    } else {
      // Cuts top and base down to the nodes of this class and saves them; class_blocks reads these
      // two files back, so it has to run after this step.
      for (const auto& [source, file] : {std::pair{top, rec.Superface_Grid_Name}, std::pair{base, rec.Subface_Grid_Name}}) {
        TGrd clipped = *source;
        clipped.Reset_Range();
        for (std::int32_t x = 0; x < clipped.X_Nodes; ++x) {
          Zardoz_Check_Cancel();
          for (std::int32_t y = 0; y < clipped.Y_Nodes; ++y) {
            const bool kept = x < g.X_Nodes && y < g.Y_Nodes && !Is_No_Data(g.data[x][y]);
            clipped.Save_Node(x, y, kept ? source->data[x][y] : No_Data_Value);
          }
        }
        clipped.Save(file, Options.Threads);
      }
    }
  }
  class_gt = std::move(g);
}

// Adds plain means and mass-weighted means to the record. The thickness and grade parts stand
// apart, so one missing grid still leaves the other's mean; the weighted part needs both. It
// relies on class_resources having produced class_gt.
void GT_Object::class_statistics(Rec_Type& rec, const std::optional<TGrd>& class_gt, const TGrd* thickness,
                                 const TGrd* grade, double density) {
  const auto fits = [&](const TGrd* grid) {
    // Compares node counts only, which is what the shared x and y indexes below require.
    return grid && class_gt && grid->X_Nodes == class_gt->X_Nodes && grid->Y_Nodes == class_gt->Y_Nodes;
  };
  if (fits(thickness)) {
    double sum = 0;
    std::int64_t n = 0;
    for (std::int32_t x = 0; x < class_gt->X_Nodes; ++x)
      for (std::int32_t y = 0; y < class_gt->Y_Nodes; ++y)
        if (!Is_No_Data(class_gt->data[x][y]) && !Is_No_Data(thickness->data[x][y])) {
          sum += thickness->data[x][y];
          ++n;
        }
    rec.Average_Thickness = n > 0 ? sum / static_cast<double>(n) : 0;
    // Each node stands for a column of one cell's area: 10 by 10 cells with thicknesses adding up
    // to 25 give 2500 cubic units of length.
    rec.Volume = n > 0 ? thickness->x_spacing * thickness->y_spacing * sum : 0;
  } else {
    Error_List.push_back("Unable to compute thickness stats for the " + rec.GT_Grid_Name + " model.");
  }
  if (fits(grade)) {
    double sum = 0;
    std::int64_t n = 0;
    for (std::int32_t x = 0; x < class_gt->X_Nodes; ++x)
      for (std::int32_t y = 0; y < class_gt->Y_Nodes; ++y)
        if (!Is_No_Data(class_gt->data[x][y]) && !Is_No_Data(grade->data[x][y])) {
          sum += grade->data[x][y];
          ++n;
        }
    rec.Average_Grade = n > 0 ? sum / static_cast<double>(n) : 0;
  } else {
    Error_List.push_back("Unable to compute grade stats for the " + rec.GT_Grid_Name + " model.");
  }
  const std::string no_weights = "Unable to compute weighted stats. - No resources for the " + rec.GT_Grid_Name +
                                 " model.";
  if (!class_gt || !fits(thickness) || !fits(grade)) {
    const std::string missing =
        !class_gt ? rec.GT_Grid_Name : !fits(thickness) ? Thickness_Grid_Name : Grade_Grid_Name;
    Error_List.push_back("Unable to locate " + missing + " grid file.");
    Error_List.push_back(no_weights);
    return;
  }
  // The weight is proportional to a node's mass, so richer nodes count for more. GT 1 and 3 with
  // thickness 2 and 4 give (1 * 2 + 3 * 4) / 4 = 3.5, against a plain mean of 3. The constant
  // factor cancels in the quotient and matters only for the threshold below.
  const double cell = density * class_gt->x_spacing * class_gt->y_spacing;
  double weights = 0, weighted_thickness = 0, weighted_grade = 0;
  for (std::int32_t x = 0; x < class_gt->X_Nodes; ++x)
    for (std::int32_t y = 0; y < class_gt->Y_Nodes; ++y) {
      const double v = class_gt->data[x][y], t = thickness->data[x][y], g = grade->data[x][y];
      if (Is_No_Data(v) || Is_No_Data(t) || Is_No_Data(g)) continue;
      const double w = cell * v;
      weights += w;
      weighted_thickness += w * t;
      weighted_grade += w * g;
    }
  // Keeps an empty class, or one with zero density, from dividing by zero; the weighted fields
  // then keep their initial values.
  if (weights < 1E-5) {
    Error_List.push_back(no_weights);
    return;
  }
  rec.Average_Weighted_Thickness = weighted_thickness / weights;
  rec.Average_Weighted_Grade = weighted_grade / weights;
  // The product of the two weighted means, which in general differs from a weighted mean of the
  // node GTs.
  rec.Average_Weighted_GT = rec.Average_Weighted_Thickness * rec.Average_Weighted_Grade;
}

void GT_Object::class_blocks(const Rec_Type& rec, const std::string& layer, const std::optional<TGrd>& class_gt) {
  Zardoz_Show_Line("Creating block diagram: " + layer);
  // The layer is opened before the grids are checked, so a class that cannot be plotted still
  // leaves an empty layer in the scene.
  pugi::xml_node cubes = S3D->cubes_start(S3D->DataNode, layer);
  std::optional<TGrd> top = load_grid(rec.Superface_Grid_Name), base = load_grid(rec.Subface_Grid_Name);
  // One index pair addresses all three grids below, so they have to agree in position as well as
  // in size.
  if (!class_gt || !top || !base || !same_gt_lattice(*top, *base) || !same_gt_lattice(*top, *class_gt)) {
    Error_List.push_back("Unable to plot blocks.");
    return;
  }
  // The spectrum is stretched over this class's own GT range, so the same colour can mean
  // different values in two classes.
  double low = 1E27, high = -1E27;
  for (std::int32_t x = 0; x < class_gt->X_Nodes; ++x)
    for (std::int32_t y = 0; y < class_gt->Y_Nodes; ++y)
      if (const double v = class_gt->data[x][y]; !Is_No_Data(v)) {
        low = std::min(low, v);
        high = std::max(high, v);
      }
  std::unique_ptr<TMinMaxColor> table;
  if (Color_Scheme == 3) {
    try {
      table = std::make_unique<TMinMaxColor>();
      table->Load(Color_Table_Name, &project_connection());
      table->Open();
    } catch (const std::exception& error) {
      Error_List.push_back(error.what());
      Error_List.push_back("Unable to plot blocks.");
      return;
    }
  }
  // Each box is centred on its node and reaches half a spacing to either side: a node at 100 with
  // spacing 10 covers 95 to 105, so neighbouring boxes touch.
  const double dx = top->x_spacing / 2, dy = top->y_spacing / 2;
  for (std::int32_t x = 0; x < top->X_Nodes; ++x) {
    Zardoz_Check_Cancel();
    for (std::int32_t y = 0; y < top->Y_Nodes; ++y) {
      const double t = top->data[x][y], b = base->data[x][y], v = class_gt->data[x][y];
      if (Is_No_Data(t) || Is_No_Data(b)) continue;
      // Stays white for a scheme other than 1, 2 or 3.
      TColor colour = 0xFFFFFF;
      if (Color_Scheme == 1) {
        colour = Monochromatic_Color;
      } else if (Color_Scheme == 2) {
        colour = Spectrum_Color(v, low, high - low);
      } else if (Color_Scheme == 3) {
        bool defined = false;
        colour = table->Color(v, defined);
        // A value the colour table does not cover draws no block, so the table also acts as a
        // filter.
        if (!defined) continue;
      }
      const double cx = top->X_Global(x), cy = top->Y_Global(y);
      S3D->cubes_add(cubes, colour, xyz_type{cx - dx, cy - dy, b}, xyz_type{cx + dx, cy + dy, t});
    }
  }
}

// Runs the whole estimate from grid files already on disk. The order matters: the GT grid is made
// before clipping so that it is clipped too, and the class records are filled before the report
// and maps read them. False comes back only when clipping is wanted and the distance grid cannot
// be loaded, before any report is written; a cancel leaves by exception.
bool GT_Object::Crunch(const std::string& Report_File_Name) {
  const TGT_Volumetrics_Options& o = Options;
  const std::string zu = unit_name(o.Output_Z_Units);
  const std::string stem = (o.Folder.empty() ? std::string() : o.Folder + "/") + o.Prefix + "_";
  const std::string majors[5] = {
      "Measured ( Distance < " + Real_To_Text(0, o.Measured_Cutoff) + " " + zu + " )",
      "Indicated ( Distance = " + Real_To_Text(0, o.Measured_Cutoff) + " to " + Real_To_Text(0, o.Indicated_Cutoff) +
          " " + zu + " )",
      "Measured + Indicated ( Distance < " + Real_To_Text(0, o.Indicated_Cutoff) + " " + zu + " )",
      "Inferred ( Distance = " + Real_To_Text(0, o.Indicated_Cutoff) + " to " + Real_To_Text(0, o.Inferred_Cutoff) +
          " " + zu + " )",
      "Measured + Indicated + Inferred ( Distance < " + Real_To_Text(0, o.Inferred_Cutoff) + " " + zu + " )"};
  // The classes are bounded by GT, grade times thickness, and are labelled
  // as such in the unit the report gives GT in: labelled "%Cu = 5.0 to 8.0"
  // they would read as grades.
  const std::string gt_unit = " %" + o.Ore_Name + " x Thickness (" + zu + ")";
  const std::string subs[3] = {
      "GT = " + Real_To_Text(2, o.Low_Cutoff) + " to " + Real_To_Text(2, o.High_Cutoff) + gt_unit,
      "GT > " + Real_To_Text(2, o.High_Cutoff) + gt_unit, "GT > " + Real_To_Text(2, o.Low_Cutoff) + gt_unit};
  // Rows 2 and 4 start from zero again and cover the groups before them, as band 2 covers bands 0
  // and 1. With distance cut-offs 50, 100, 200 and GT cut-offs 0.5 and 2, a node at distance 30
  // with GT 1 counts in classes 0, 2, 6, 8, 12 and 14, so class masses must not be added up
  // blindly.
  const double distances[5][2] = {{0, o.Measured_Cutoff},
                                  {o.Measured_Cutoff, o.Indicated_Cutoff},
                                  {0, o.Indicated_Cutoff},
                                  {o.Indicated_Cutoff, o.Inferred_Cutoff},
                                  {0, o.Inferred_Cutoff}};
  const double gts[3][2] = {{o.Low_Cutoff, o.High_Cutoff}, {o.High_Cutoff, No_Upper_Limit}, {o.Low_Cutoff, No_Upper_Limit}};
  // Starts from fresh records, so no figure of an earlier run survives in a class that fails this
  // time.
  Classes.assign(GT_Class_Count, Rec_Type{});
  for (std::int32_t k = 0; k < GT_Class_Count; ++k) {
    Rec_Type& rec = Classes[static_cast<std::size_t>(k)];
    rec.Major_Caption = majors[k / 3];
    rec.Sub_Caption = subs[k % 3];
    rec.Min_Dist = distances[k / 3][0];
    rec.Max_Dist = distances[k / 3][1];
    rec.Min_GT = gts[k % 3][0];
    rec.Max_GT = gts[k % 3][1];
    rec.GT_Grid_Name = stem + GT_Class_Names[static_cast<std::size_t>(k)] + "_GT.OvGrd";
    rec.Superface_Grid_Name = stem + GT_Class_Names[static_cast<std::size_t>(k)] + "_Superface.OvGrd";
    rec.Subface_Grid_Name = stem + GT_Class_Names[static_cast<std::size_t>(k)] + "_Subface.OvGrd";
  }

  Grid_Grid_Math(3, Grade_Grid_Name, Thickness_Grid_Name, 0, GT_Grid_Name);

  if (o.PolyClip_Model) {
    // The distance grid serves as the template because its lattice is the one the interpolated
    // grids were made on.
    const std::optional<TGrd> templ = load_grid(Distance_Grid_Name);
    if (!templ) return false;
    build_master_clip_grid(*templ);
    const std::pair<const char*, const std::string*> clipped[4] = {{"distance", &Distance_Grid_Name},
                                                                   {"grade", &Grade_Grid_Name},
                                                                   {"thickness", &Thickness_Grid_Name},
                                                                   {"GT", &GT_Grid_Name}};
    for (const auto& [what, file] : clipped)
      if (!PolyClip(*file)) Error_List.push_back(std::string("Unable to polyclip ") + what + " grid (" + *file + ").");
  }

  const double density = GT_Density_Kg_Per_M3(o.Rock_Density, o.Density_Units);
  // Loaded only now because PolyClip has rewritten the files; earlier copies would still hold the
  // nodes outside the polygons. A grid that does not load stays empty and reaches the class
  // functions as a null pointer.
  const std::optional<TGrd> distance = load_grid(Distance_Grid_Name), gt = load_grid(GT_Grid_Name),
                            thickness = load_grid(Thickness_Grid_Name), grade = load_grid(Grade_Grid_Name);
  std::optional<TGrd> top, base;
  if (Create_Diagram) {
    top = load_grid(Superface_Grid_Name);
    base = load_grid(Subface_Grid_Name);
    // A scene that already exists is kept, and this run's blocks are added to it as another group.
    if (!S3D) S3D = std::make_unique<s3d_object>("", true);
  }
  const auto ptr = [](const std::optional<TGrd>& g) { return g ? &*g : nullptr; };
  pugi::xml_node group;
  if (Create_Diagram) group = S3D->group(o.Prefix);
  for (std::int32_t k = 0; k < GT_Class_Count; ++k) {
    Rec_Type& rec = Classes[static_cast<std::size_t>(k)];
    std::optional<TGrd> class_gt;
    class_resources(rec, ptr(distance), ptr(gt), ptr(top), ptr(base), class_gt);
    // A class this run could not make leaves no grid of an earlier run
    // behind to be mapped or read as its own.
    if (!class_gt) Remove_File(rec.GT_Grid_Name);
    class_statistics(rec, class_gt, ptr(thickness), ptr(grade), density);
    if (Create_Diagram) {
      const pugi::xml_node data = S3D->DataNode;
      // class_blocks adds its layer under S3D->DataNode, so the node is pointed at this run's
      // group for the call and then put back.
      S3D->DataNode = group;
      class_blocks(rec, std::string(Group_Names[k / 3]) + Class_Suffixes[k % 3], class_gt);
      S3D->DataNode = data;
    }
    Zardoz_Progress(k + 1, GT_Class_Count);
    if (Zardoz_Cancelled) throw EZardozAbort();
  }
  write_report(Report_File_Name, density);
  // Cleared only after the report has printed the entries, so that they do not show up again in
  // the next run's report.
  Error_List.clear();
  make_maps();
  return true;
}

// Turns the finished class records and the modelling options into a text file. It computes no
// statistics itself, only unit conversions, so Crunch has to have filled Classes completely;
// Error_List is printed as it stands at this moment.
void GT_Object::write_report(const std::string& file_name, double density) {
  const TGT_Volumetrics_Options& o = Options;
  const TOV_Units z = o.Output_Z_Units;
  const std::string zu = unit_name(z);
  const bool feet = z == Linear_Feet, meters = z == Linear_Meters;
  // Without a chosen unit, mass is given in kilograms and volume in the cube of the length unit.
  const TOV_Units mass_units = o.Mass_Units != Units_Undefined ? o.Mass_Units : Mass_Kilograms;
  const TOV_Units cube = feet ? Volume_Cubic_Feet : Volume_Cubic_Meters;
  const TOV_Units volume_units = o.Volume_Units != Units_Undefined ? o.Volume_Units : cube;
  const auto mass_text = [&](double kilograms) {
    double value = kilograms;
    Convert_Units(Mass_Kilograms, mass_units, value, kilograms);
    return with_unit(mass_units, value) + " " + o.Ore_Name;
  };
  const auto length_text = [&](double v) { return Is_No_Data(v) ? std::string("n/a") : with_unit(z, v); };
  const auto grade_text = [&](double v) {
    return Is_No_Data(v) ? std::string("n/a") : Real_To_Text(3, v) + " %" + o.Ore_Name;
  };
  const auto gt_text = [&](double v) {
    return Is_No_Data(v) ? std::string("n/a") : Real_To_Text(3, v) + " %" + o.Ore_Name + " x Thickness (" + zu + ")";
  };
  const auto volume_text = [&](double v) {
    if (Is_No_Data(v)) return std::string("n/a");
    // Volume was computed in cubic length units, and only feet and metres have a matching source
    // unit here; for others the line stays without a figure.
    if (!feet && !meters) return std::string();
    double value = v;
    Convert_Units(cube, volume_units, value, v);
    return with_unit(volume_units, value);
  };
  const TDateTimeParts today = Decode_Date_Time(Date_Today());
  char date[16];
  std::snprintf(date, sizeof date, "%02d/%02d/%02d", today.Month, today.Day, today.Year % 100);
  std::vector<std::string> lines{o.Prefix + " [ Report Date = " + date + " ]"};
  for (std::int32_t group = 0; group < 5; ++group) {
    lines.push_back("\t" + Classes[static_cast<std::size_t>(group * 3)].Major_Caption + ":");
    for (std::int32_t c = 0; c < 3; ++c) {
      const Rec_Type& r = Classes[static_cast<std::size_t>(group * 3 + c)];
      lines.push_back("\t\t" + r.Sub_Caption + ":");
      // An empty class still gets its mass line and an "n/a" for average GT, while the other
      // averages are left out, as a mean over no nodes would say nothing.
      const bool some = r.Population > 0;
      lines.push_back("\t\t\tMass ......................... " + mass_text(r.Mass));
      if (some) lines.push_back("\t\t\tAverage Thickness ............ " + length_text(r.Average_Thickness));
      if (some) lines.push_back("\t\t\tAverage Grade ................ " + grade_text(r.Average_Grade));
      lines.push_back("\t\t\tAverage GT ................... " + (some ? gt_text(r.Average_GT) : std::string("n/a")));
      if (some) {
        lines.push_back("\t\t\tVolume ....................... " + volume_text(r.Volume));
        lines.push_back("\t\t\tAverage Weighted Thickness ... " + length_text(r.Average_Weighted_Thickness));
        lines.push_back("\t\t\tAverage Weighted Grade ....... " + grade_text(r.Average_Weighted_Grade));
        lines.push_back("\t\t\tAverage Weighted GT .......... " + gt_text(r.Average_Weighted_GT));
      }
    }
  }
  const std::int32_t code = o.Density_Units >= 1 && o.Density_Units <= 5 ? o.Density_Units : 0;
  lines.push_back("");
  lines.push_back("Modeling Parameters:");
  lines.push_back("   Rock Density ................ " + Real_To_Text(1, o.Rock_Density) + " " + Density_Unit_Names[code]);
  // The converted density is shown beneath the entered one unless that was already in kilograms
  // per cubic metre, which is code 4.
  if (o.Density_Units != 4)
    lines.push_back(std::string(34, ' ') + "(" + Real_To_Text(1, density) + " Kilograms Per Cubic Meter)");
  lines.push_back("   Measured Cutoff Distance .... " + with_unit(z, o.Measured_Cutoff));
  lines.push_back("   Indicated Cutoff Distance ... " + with_unit(z, o.Indicated_Cutoff));
  lines.push_back("   Inferred Cutoff Distance .... " + with_unit(z, o.Inferred_Cutoff));
  lines.push_back("   Low-Grade Threshold ......... " + Real_To_Text(3, o.Low_Cutoff));
  lines.push_back("   High-Grade Threshold ........ " + Real_To_Text(3, o.High_Cutoff));
  // These are the dimensions Interpolate_Distance_Grid stored; if it did not run or failed, they
  // are the ones passed in with the options.
  const blok_type& d = o.Lattice;
  const TOV_Units xy = o.Output_XY_Units;
  lines.insert(lines.end(), {"   Grid Dimensions:", "      X-Min .................... " + with_unit(xy, d.x_min),
                             "      X-Max .................... " + with_unit(xy, d.x_max),
                             "      X-Spacing ................ " + with_unit(xy, d.x_spacing),
                             "      X-Nodes .................. " + std::to_string(d.x_nodes),
                             "      Y-Min .................... " + with_unit(xy, d.y_min),
                             "      Y-Max .................... " + with_unit(xy, d.y_max),
                             "      Y-Spacing ................ " + with_unit(xy, d.y_spacing),
                             "      Y-Nodes .................. " + std::to_string(d.y_nodes)});
  const TGridding_Options& g = o.Gridding;
  const auto yes = [](bool b) { return std::string(b ? "True" : "False"); };
  lines.insert(lines.end(), {"   Algorithm ................... " + std::to_string(g.METHOD),
                             "      Logarithmic .............. " + yes(g.LOGARITHMIC),
                             "      High-Fidelity ............ " + yes(g.HIGH_FIDELITY),
                             "      Polyenhancement .......... " + yes(g.POLYENHANCE),
                             "      Smoothing ................ " + yes(g.SMOOTH),
                             "      Densification ............ " + yes(g.DENSIFY)});
  if (!Error_List.empty()) {
    lines.insert(lines.end(), {"", "Errors:", ""});
    for (const std::string& e : Error_List) lines.push_back("   - " + e);
  }
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  Save_File_Safely(file_name, text);
}

// Draws the maps switched on in the options. Switches 0 to 3 stand for the model grids and the
// later ones for classes, so switch 4 is class 0 and switch 18 is class 14; the class records of
// Crunch have to exist by then.
void GT_Object::make_maps() {
  const TGT_Volumetrics_Options& o = Options;
  std::vector<std::pair<std::string, std::string>> maps;  // title, grid
  for (std::size_t k = 0; k < o.Maps.size(); ++k) {
    if (!o.Maps[k]) continue;
    if (k < 4) {
      // The order has to follow Map_Titles, which is read with the same index.
      const std::string* grids[4] = {&Distance_Grid_Name, &Grade_Grid_Name, &GT_Grid_Name, &Thickness_Grid_Name};
      maps.emplace_back(Map_Titles[k], *grids[k]);
    } else {
      const Rec_Type& r = Classes[k - 4];
      maps.emplace_back(r.Major_Caption + " - " + r.Sub_Caption, r.GT_Grid_Name);
    }
  }
  if (!o.Create_Map || !S2D || maps.empty()) return;
  std::unique_ptr<TPosterMaker> poster;
  // A single map is drawn straight into S2D. With several, each gets a panel of its own and the
  // poster maker, built over S2D, takes them in.
  if (maps.size() > 1) poster = std::make_unique<TPosterMaker>(*S2D, o.Cols_Per_Row);
  for (const auto& [title, grid] : maps) {
    if (o.Set_Map_Title) o.Set_Map_Title(o.Prefix + ": " + title);
    double z_min = 0, z_max = 0;
    std::string name;
    Scan_Grid_Z_Range(grid, z_min, z_max, name, o.Threads);
    std::unique_ptr<S2D_Object> panel;
    S2D_Object* target = S2D.get();
    if (poster) {
      panel = std::make_unique<S2D_Object>(scMap, true, "");
      target = panel.get();
    }
    // The changes go to a copy made anew for each map, so the user's options stay as they are and
    // one map's settings do not reach the next.
    TGrid_Map_Options map = o.Map;
    map.make_2d_diagram = true;
    map.make_3d_diagram = false;
    map.include_faults = false;
    TGridMap maker(DataGrid, target, nullptr, map);
    maker.z_min = z_min;
    maker.z_max = z_max;
    bool made = false;
    // An empty name after the range scan, or a refused contour interval, skips this map but not
    // those after it.
    if (!name.empty() && maker.Confirm_Contour_Intervals(o.Confirm_Contours)) {
      maker.grid_name = grid;
      maker.layer_name = title;
      made = maker.Create_Diagram() && target->Count() > 0;
    }
    // Ownership passes to the poster only for a panel that holds something; a failed one is freed
    // at the end of the turn and takes no place on the poster.
    if (poster && made) poster->Add(std::move(panel));
  }
}
