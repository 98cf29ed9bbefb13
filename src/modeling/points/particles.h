#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "coords/units.h"
#include "core/records.h"
#include "modeling/points/declustering.h"

// The point set handed between extraction, gridding and block modelling: a
// column store of 20 real and 5 integer columns that grow together, one row
// per point, each column with its title, display precision and running range
// (nulls, of magnitude above 9.99999E26, skipped). A set is a value: copies
// never share values. User-interface thread only.

struct TReal_Particles {
  bool Defined = false;
  std::string Title;
  std::int32_t Decimals = 0;
  double Min = 1E27;
  double Max = -1E27;
  double Range = 0;    // |Max - Min|, set by Finalize
  double Sum = 0;      // every value added, nulls included
  double Average = 0;  // Sum / Population, set by Finalize
  // Grows as points are added (its capacity by at least the set's
  // block_size at a time); exactly Population long after Finalize.
  std::vector<double> Dat;
};

struct TInteger_Particles {
  bool Defined = false;
  std::string Title;
  std::int32_t Min = 2147483647;
  std::int32_t Max = -2147483647;
  std::vector<std::int32_t> Dat;
};

// One row, and one 184-byte record of the binary point file (4 bytes of
// padding after ID).
struct TParticle {
  std::int32_t ID;
  double D1, D2, D3, X1, Y1, Z1, X2, Y2, Z2, X3, Y3, Z3, G, Azi1, Dip1, Azi2, Dip2, Radius, Aperture, Time;
  std::int32_t Sym, Color, Thickness, Style;
};
static_assert(sizeof(TParticle) == 184 && offsetof(TParticle, D1) == 8 && offsetof(TParticle, Sym) == 168);

enum TParticle_Type : std::int32_t {
  Aquifer_Particles,
  Dip_Particles,
  DSurvey_Particles,
  Frac_Particles,
  IData_Particles,
  Lineation_Particles,
  Lith_Particles,
  PData_Particles,
  Stereonet_Particles,
  Strat_Particles,
  TData_Particles,
  Tube_Particles,
  Vector_Particles,
  VPanel_Particles,
  XY_Particles,
  XYZ_Particles,
  XYZG_Particles
};

// Which columns a set defines.
struct TParticle_Columns {
  bool ID_Used = false, D1_Used = false, D2_Used = false, D3_Used = false;
  bool X1_Used = false, Y1_Used = false, Z1_Used = false, X2_Used = false, Y2_Used = false, Z2_Used = false;
  bool X3_Used = false, Y3_Used = false, Z3_Used = false, G_Used = false;
  bool Azi1_Used = false, Dip1_Used = false, Azi2_Used = false, Dip2_Used = false;
  bool Radius_Used = false, Aperture_Used = false, Time_Used = false;
  bool Symbol_Used = false, Color_Used = false, Thickness_Used = false, Style_Used = false;
};

// The G-value filter settings of the extractors.
struct TG_Filter {
  bool filter_g = false;
  bool discard_lows = false;
  double discard_lows_cutoff = 0;
  bool discard_highs = false;
  double discard_highs_cutoff = 0;
  bool replace_lows = false;
  double replace_lows_cutoff = 0;
  double replace_lows_replacement = 0;
  bool replace_highs = false;
  double replace_highs_cutoff = 0;
  double replace_highs_replacement = 0;
  bool resample = false;
  double resample_interval = 0;
  std::int32_t resample_method = 0;
  bool distance_filter = false;
  double distance_filter_cutoff = 0;
  bool add_bogus_values = false;
  double bogus_value = 0;
};

void Clear_G_Filter(TG_Filter& filter);
// The commands read it from its option section with Read_G_Filter_Settings
// (modeling/points/commands/g_filter_reader.h).

// The filtering report that the extraction collects, kept for the program's life.
extern std::vector<std::string> G_Filter_Report;

struct TParticles {
  std::int32_t block_size = 64;
  std::int32_t Population = 0;
  TInteger_Particles ID;
  TReal_Particles D1, D2, D3;
  TReal_Particles X1, Y1, Z1;
  TReal_Particles X2, Y2, Z2;
  TReal_Particles X3, Y3, Z3;
  TReal_Particles G;
  TReal_Particles Azi1, Dip1;
  TReal_Particles Azi2, Dip2;
  TReal_Particles Radius;
  TReal_Particles Aperture;
  TReal_Particles Time;
  TInteger_Particles Sym;
  TInteger_Particles Color;
  TInteger_Particles Thickness;
  TInteger_Particles Style;
  // The units the coordinates and values are in: the project's output units,
  // or, where the project names none, those of the columns they were read
  // from. Undefined when nobody knows.
  TOV_Units XY_Units = Units_Undefined;
  TOV_Units Z_Units = Units_Undefined;

  // Defines the columns, sets titles and precisions (from the project's
  // output units) and empties the set.
  void Initialize(const TParticle_Columns& columns);
  // One of the 17 standard kinds; another value changes only block_size.
  void Initialize(TParticle_Type Particle_Type);
  // For points read off borehole paths: X and Y are in the project's output
  // units, and with `z_too` so are Z and G (depths, elevations, thicknesses).
  // Data values in G (codes, assays) have no unit the project knows.
  void Take_Project_Units(bool z_too);
  // Empties the set, keeping the column definitions.
  void Clear();
  // Room for `count` particles in every defined column, so that a large
  // set read at once is neither moved while it grows nor faulted in 4 KB
  // at a time.
  void Reserve(std::int32_t count);
  void Add(const TParticle& Particle);
  void Add_XY(std::int32_t id, const xy_type& pt);
  void Add_XYZ(std::int32_t id, double x, double y, double z);
  void Add_XYZ(std::int32_t id, const xyz_type& pt) { Add_XYZ(id, pt.X, pt.Y, pt.Z); }
  void Add_XYZG(std::int32_t id, double x, double y, double z, double g);
  // Trims the columns and completes their statistics; false (after the
  // minimum-count message) with fewer than Minimum_Points points, or when
  // Check_ProDim is set and the user stops at the project-window warning.
  bool Finalize(std::int32_t Minimum_Points, bool Check_ProDim);
  // False, after the minimum-count message, with fewer than Minimum_Points
  // points.
  bool Enough_Points(std::int32_t Minimum_Points) const;
  // Row Rec_Num (0-based); 0 in the fields of undefined columns.
  TParticle Get_Particle(std::int32_t Rec_Num) const;
  void Copy_Particles(const TParticles& Original);
  // As Copy_Particles, for a set that is not used afterwards: its columns
  // move over instead of being copied (a large set would fault in all its
  // pages again).
  void Take_Particles(TParticles&& Original);
  void Convert_To_Natural_Logs(TReal_Particles& Rec);
  void Convert_Natural_Logs_Back_To_Original_Values(TReal_Particles& Rec);
  // Mean over the points of the distance to the nearest later point.
  // Over 10000 points the calculation is slow: go_on_when_slow (the window's
  // question) decides whether it runs. Without it (a script) the question is
  // reported with its default No, and the result is 0.
  double Average_Minimum_Horizontal_Distance(
      const std::function<bool(const std::string& question)>& go_on_when_slow = {});
  // False only when the user cancels the report; the set is declustered then.
  bool Decluster_XYZ(TDeclustering_Method Algorithm, std::int32_t Resolution, bool Report);
  bool Decluster_XYZG(TDeclustering_Method Algorithm, std::int32_t Horizontal_Resolution,
                      std::int32_t Vertical_Resolution, bool Report);
  void XY_Smooth(std::int32_t smoothing_factor, bool lonlat_mode);
  bool XYZ_Within_Project_Window();
  // Headerless 184-byte records; loading needs the columns the file was
  // written with and keeps only the defined ones.
  void Load_From_Binary_File(const std::string& Binary_File_Name);
  void Save_To_Binary_File(const std::string& Binary_File_Name) const;
};
