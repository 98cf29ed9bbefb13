/*
 * Stores rows of point data as separate columns, of which a set defines some, and keeps running
 * minimum and maximum values as rows arrive. Two tables pair the columns with the fields of a row
 * record, and the methods that treat the columns alike loop over those tables. Initialize chooses
 * the columns, Add appends rows, and Finalize then trims the columns and derives averages and
 * ranges. Population is the row count the columns share.
 */
#include "modeling/points/particles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <utility>

#include "platform/errors/ov_error.h"
#include "core/format_text.h"
#include "core/ranges.h"
#include "core/run_messages.h"
#include "core/safe_save.h"
#include "core/zardoz.h"
#include "modeling/modeling_services.h"
#include "modeling/points/minimum_distances.h"
#include "platform/large_buffers.h"

std::vector<std::string> G_Filter_Report;

namespace {

// The real columns in row order, with their fields of a row record.
struct TReal_Column {
  // Pointers to members let one loop copy between a column of the set and the matching field of a
  // record.
  TReal_Particles TParticles::*column;
  double TParticle::*field;
};
// The order is a contract: the flags, titles and decimals in Initialize are matched to these
// entries by position, so a column added or moved here must be added or moved there too.
constexpr TReal_Column real_columns[20] = {
    {&TParticles::D1, &TParticle::D1},         {&TParticles::D2, &TParticle::D2},
    {&TParticles::D3, &TParticle::D3},         {&TParticles::X1, &TParticle::X1},
    {&TParticles::Y1, &TParticle::Y1},         {&TParticles::Z1, &TParticle::Z1},
    {&TParticles::X2, &TParticle::X2},         {&TParticles::Y2, &TParticle::Y2},
    {&TParticles::Z2, &TParticle::Z2},         {&TParticles::X3, &TParticle::X3},
    {&TParticles::Y3, &TParticle::Y3},         {&TParticles::Z3, &TParticle::Z3},
    {&TParticles::G, &TParticle::G},           {&TParticles::Azi1, &TParticle::Azi1},
    {&TParticles::Dip1, &TParticle::Dip1},     {&TParticles::Azi2, &TParticle::Azi2},
    {&TParticles::Dip2, &TParticle::Dip2},     {&TParticles::Radius, &TParticle::Radius},
    {&TParticles::Aperture, &TParticle::Aperture}, {&TParticles::Time, &TParticle::Time},
};
struct TInteger_Column {
  TInteger_Particles TParticles::*column;
  std::int32_t TParticle::*field;
};
// Matched by position with the integer flags and titles in Initialize.
constexpr TInteger_Column integer_columns[5] = {
    {&TParticles::ID, &TParticle::ID},     {&TParticles::Sym, &TParticle::Sym},
    {&TParticles::Color, &TParticle::Color}, {&TParticles::Thickness, &TParticle::Thickness},
    {&TParticles::Style, &TParticle::Style},
};

void reset_real(TReal_Particles& column) {
  column.Dat.clear();
  Init_Min_Max(column.Min, column.Max);
  column.Sum = column.Range = column.Average = 0;
}

void reset_integer(TInteger_Particles& column) {
  column.Dat.clear();
  Init_Int_Min_Max(column.Min, column.Max);
}

// Recomputes Min and Max after stored values were changed in place, since the running extremes can
// widen but not shrink. The loop stops at the shorter of population and column, so an undefined,
// empty column is not read.
void rescan(TReal_Particles& column, std::int32_t population) {
  Init_Min_Max(column.Min, column.Max);
  for (std::int32_t i = 0; i < population && i < static_cast<std::int32_t>(column.Dat.size()); ++i)
    Update_Min_Max(column.Min, column.Max, column.Dat[static_cast<std::size_t>(i)]);
}

// The columns each standard kind defines besides ID.
constexpr const char* kind_columns[17] = {
    "X3 Y3 Z3 Time",                                            // Aquifer
    "X3 Y3 Z3 Azi1 Dip1 Radius Aperture Sym Color",             // Dip
    "D1 Azi1 Dip1",                                             // DSurvey
    "D3 X3 Y3 Z3 Azi1 Dip1 Radius Aperture Sym Color Thickness Style",  // Frac
    "D1 D2 D3 X1 Y1 Z1 X2 Y2 Z2 X3 Y3 Z3 G",                    // IData
    "X1 Y1 X2 Y2 G Azi1",                                       // Lineation
    "D1 D2 D3 X1 Y1 Z1 X2 Y2 Z2 X3 Y3 Z3 G",                    // Lith
    "D3 X3 Y3 Z3 G",                                            // PData
    "D3 X3 Y3 Azi1 Dip1 Color Thickness Style",                 // Stereonet
    "D1 D2 X1 Y1 Z1 X2 Y2 Z2 X3 Y3 Z3 Azi1 Dip1 Azi2 Dip2",     // Strat
    "D1 D2 D3 X1 Y1 Z1 X2 Y2 Z2 X3 Y3 Z3 G Time",               // TData
    "X1 Y1 Z1 X2 Y2 Z2 Radius",                                 // Tube
    "D1 X1 Y1 Z1 X2 Y2 Z2 X3 Y3 Z3 G Azi1 Dip1",                // Vector
    "X1 Y1 Z1 X2 Y2 Z2",                                        // VPanel
    "X3 Y3",                                                    // XY
    "X3 Y3 Z3 Azi1 Dip1",                                       // XYZ
    "X3 Y3 Z3 G",                                               // XYZG
};

// Turns a blank-separated list of column names into usage flags. ID is always switched on and
// therefore missing from the lists. A listed name that matches no entry in flags is passed over
// silently, so the spelling in kind_columns matters.
TParticle_Columns columns_of_kind(const char* names) {
  TParticle_Columns c;
  c.ID_Used = true;
  const std::pair<const char*, bool*> flags[] = {
      {"D1", &c.D1_Used},     {"D2", &c.D2_Used},         {"D3", &c.D3_Used},       {"X1", &c.X1_Used},
      {"Y1", &c.Y1_Used},     {"Z1", &c.Z1_Used},         {"X2", &c.X2_Used},       {"Y2", &c.Y2_Used},
      {"Z2", &c.Z2_Used},     {"X3", &c.X3_Used},         {"Y3", &c.Y3_Used},       {"Z3", &c.Z3_Used},
      {"G", &c.G_Used},       {"Azi1", &c.Azi1_Used},     {"Dip1", &c.Dip1_Used},   {"Azi2", &c.Azi2_Used},
      {"Dip2", &c.Dip2_Used}, {"Radius", &c.Radius_Used}, {"Aperture", &c.Aperture_Used},
      {"Time", &c.Time_Used}, {"Sym", &c.Symbol_Used},    {"Color", &c.Color_Used}, {"Thickness", &c.Thickness_Used},
      {"Style", &c.Style_Used}};
  // Blanks around both the list and the name make this a whole-word search that also finds the
  // first and last entry: in " X3 Y3 " the search for " Y3 " succeeds at the end.
  std::string list = std::string(" ") + names + " ";
  for (const auto& [name, flag] : flags) *flag = list.find(std::string(" ") + name + " ") != std::string::npos;
  return c;
}

}  // namespace

// The 184-byte record of a row: -1 and -1E27 stand for undefined columns.
TParticle Particle_File_Record(const TParticles& set, std::int32_t row) {
  // The row is not range-checked against the columns, so it must be an existing one.
  TParticle record{};
  for (const TInteger_Column& c : integer_columns) {
    const TInteger_Particles& column = set.*c.column;
    record.*c.field = column.Defined ? column.Dat[static_cast<std::size_t>(row)] : -1;
  }
  for (const TReal_Column& c : real_columns) {
    const TReal_Particles& column = set.*c.column;
    record.*c.field = column.Defined ? column.Dat[static_cast<std::size_t>(row)] : No_Data_Value;
  }
  return record;
}

void Clear_G_Filter(TG_Filter& filter) { filter = TG_Filter{}; }

// Sets up the columns from the flags and empties the set. Titles and decimals are set for
// undefined columns as well, and Defined decides later which columns take part in Add, Finalize
// and the record functions.
void TParticles::Initialize(const TParticle_Columns& c) {
  block_size = 64;
  Population = 0;
  XY_Units = Units_Undefined;
  Z_Units = Units_Undefined;
  const TModeling_Project_Units units = Modeling_Services().Project_Units();
  // A unit number beyond the table falls back to entry 0, so the lookup stays inside Unit_Table.
  const int xy = Unit_Table[units.Out_XY_Units < OV_Units_Count ? units.Out_XY_Units : 0].Decimals;
  const int z = Unit_Table[units.Out_Z_Units < OV_Units_Count ? units.Out_Z_Units : 0].Decimals;
  const bool integer_flags[5] = {c.ID_Used, c.Symbol_Used, c.Color_Used, c.Thickness_Used, c.Style_Used};
  const char* const integer_titles[5] = {"Borehole ID", "Symbol", "Color", "Thickness", "Style"};
  for (int i = 0; i < 5; ++i) {
    TInteger_Particles& column = this->*integer_columns[i].column;
    column.Defined = integer_flags[i];
    column.Title = integer_titles[i];
    Init_Int_Min_Max(column.Min, column.Max);
  }
  const bool real_flags[20] = {c.D1_Used,   c.D2_Used,   c.D3_Used,     c.X1_Used,       c.Y1_Used,
                               c.Z1_Used,   c.X2_Used,   c.Y2_Used,     c.Z2_Used,       c.X3_Used,
                               c.Y3_Used,   c.Z3_Used,   c.G_Used,      c.Azi1_Used,     c.Dip1_Used,
                               c.Azi2_Used, c.Dip2_Used, c.Radius_Used, c.Aperture_Used, c.Time_Used};
  const char* const real_titles[20] = {
      "Depth-1",       "Depth-2",        "Depth",         "X1 (Easting)",  "Y1 (Northing)",
      "Z1 (Elevation)", "X2 (Easting)",  "Y2 (Northing)", "Z2 (Elevation)", "X (Easting)",
      "Y (Northing)",  "Z (Elevation)",  "G",             "Direction",     "Inclination",
      "Direction-2",   "Inclination-2",  "Radius",        "Aperture",      "Time"};
  // Depths, elevations, radius and aperture use the decimals of the Z unit, eastings and northings
  // those of the XY unit; G, the angles and time have fixed numbers.
  const int real_decimals[20] = {z, z, z, xy, xy, z, xy, xy, z, xy, xy, z, 6, 1, 1, 1, 1, z, z, 8};
  for (int i = 0; i < 20; ++i) {
    TReal_Particles& column = this->*real_columns[i].column;
    column.Defined = real_flags[i];
    column.Title = real_titles[i];
    column.Decimals = real_decimals[i];
    column.Range = column.Sum = column.Average = 0;
    Init_Min_Max(column.Min, column.Max);
  }
  // These titles depend on which other columns are defined, so they follow the loop that sets the
  // flags. A set with X3 alone keeps "X (Easting)"; once X1 or X2 is there too, X3 is titled as
  // the midpoint.
  if (D1.Defined || D2.Defined) D3.Title = "Depth-3";
  if (X1.Defined || X2.Defined) X3.Title = "X Mid (Easting)";
  if (Y1.Defined || Y2.Defined) Y3.Title = "Y Mid (Northing)";
  if (Z1.Defined || Z2.Defined) Z3.Title = "Z Mid (Elevation)";
  if (Azi2.Defined) Azi1.Title = "Direction-1";
  if (Dip2.Defined) Dip1.Title = "Inclination-1";
  Clear();
}

// Initialize resets both units to undefined, so this has to come after it. Without z_too the Z
// unit is left as it was.
void TParticles::Take_Project_Units(bool z_too) {
  const TModeling_Project_Units units = Modeling_Services().Project_Units();
  XY_Units = units.Out_XY_Units;
  if (z_too) Z_Units = units.Out_Z_Units;
}

void TParticles::Initialize(TParticle_Type Particle_Type) {
  // The kind is used directly as an index into kind_columns, so the rows of that table must follow
  // the enum's values. For a kind outside the range the columns and rows stay untouched.
  if (Particle_Type >= Aquifer_Particles && Particle_Type <= XYZG_Particles)
    Initialize(columns_of_kind(kind_columns[Particle_Type]));
  block_size = 64;
}

// Drops the rows and the statistics but keeps Defined, titles and decimals, so the same set can be
// filled again without another Initialize.
void TParticles::Clear() {
  Population = 0;
  for (const TReal_Column& c : real_columns) reset_real(this->*c.column);
  for (const TInteger_Column& c : integer_columns) reset_integer(this->*c.column);
}

namespace {
// Appending grows the column geometrically without zero-filling spare rows:
// growing in fixed steps made loading a million points spend most of its
// time filling and copying.
template <typename T>
void store_row_particles(std::vector<T>& column, std::size_t row, T value, std::size_t step) {
  // The row already exists when a column is longer than the population; its old value is then
  // replaced.
  if (row < column.size()) {
    column[row] = value;
    return;
  }
  // A column that lags behind is first filled up with zeros, so that the value lands in its own
  // row.
  if (row > column.size()) column.resize(row, T{});
  // With a step of 64 the capacity goes from 0 to 64, 128, 256 and so on. The step matters for
  // small columns, doubling for large ones.
  if (column.capacity() == column.size()) column.reserve(std::max(column.size() * 2, column.size() + step));
  column.push_back(value);
}
}  // namespace

// Sets aside memory for the defined columns without adding rows: Population stays the same, and a
// count of 0 or less does nothing.
void TParticles::Reserve(std::int32_t count) {
  if (count <= 0) return;
  const auto n = static_cast<std::size_t>(count);
  for (const TInteger_Column& c : integer_columns)
    if ((this->*c.column).Defined) platform::Reserve_Large((this->*c.column).Dat, n);
  for (const TReal_Column& c : real_columns)
    if ((this->*c.column).Defined) platform::Reserve_Large((this->*c.column).Dat, n);
}

// Writes one record across the defined columns at row Population. The count goes up last, so that
// all columns receive the value at the same row; fields of undefined columns are dropped.
void TParticles::Add(const TParticle& Particle) {
  const auto row = static_cast<std::size_t>(Population);
  // Raising the step to at least 1 keeps a zero or negative block size from becoming a useless or
  // huge unsigned number.
  const std::size_t step = static_cast<std::size_t>(std::max(block_size, 1));
  for (const TInteger_Column& c : integer_columns) {
    TInteger_Particles& column = this->*c.column;
    if (!column.Defined) continue;
    const std::int32_t value = Particle.*c.field;
    store_row_particles(column.Dat, row, value, step);
    Update_Int_Min_Max(column.Min, column.Max, value);
  }
  for (const TReal_Column& c : real_columns) {
    TReal_Particles& column = this->*c.column;
    if (!column.Defined) continue;
    const double value = Particle.*c.field;
    store_row_particles(column.Dat, row, value, step);
    column.Sum += value;
    Update_Min_Max(column.Min, column.Max, value);
  }
  ++Population;
}

// Fields not passed in keep the value of a fresh record, and that value is stored if their column
// is defined. The same holds for the two longer variants below.
void TParticles::Add_XY(std::int32_t id, const xy_type& pt) {
  TParticle particle{};
  particle.ID = id;
  particle.X3 = pt.x;
  particle.Y3 = pt.y;
  Add(particle);
}

void TParticles::Add_XYZ(std::int32_t id, double x, double y, double z) {
  TParticle particle{};
  particle.ID = id;
  particle.X3 = x;
  particle.Y3 = y;
  particle.Z3 = z;
  Add(particle);
}

void TParticles::Add_XYZG(std::int32_t id, double x, double y, double z, double g) {
  TParticle particle{};
  particle.ID = id;
  particle.X3 = x;
  particle.Y3 = y;
  particle.Z3 = z;
  particle.G = g;
  Add(particle);
}

// Brings the defined columns to exactly Population rows and computes the figures that need the
// final totals. It belongs after the last Add, because Add updates Sum, Min and Max but neither
// Average nor Range.
bool TParticles::Finalize(std::int32_t Minimum_Points, bool Check_ProDim) {
  const auto rows = static_cast<std::size_t>(Population);
  for (const TInteger_Column& c : integer_columns)
    if ((this->*c.column).Defined) (this->*c.column).Dat.resize(rows);
  for (const TReal_Column& c : real_columns) {
    TReal_Particles& column = this->*c.column;
    if (!column.Defined) continue;
    column.Dat.resize(rows);
    // With no rows the average keeps its earlier value instead of dividing by zero.
    if (Population > 0) column.Average = column.Sum / Population;
    column.Range = std::fabs(column.Max - column.Min);
  }
  // The columns are already finished at this point, so a false result still leaves them trimmed
  // and with their statistics.
  if (!Enough_Points(Minimum_Points)) return false;
  if (Check_ProDim && Population > 0) return XYZ_Within_Project_Window();
  return true;
}

// Besides answering, it shows the user an error when points are missing, so a caller need not
// report the same failure again.
bool TParticles::Enough_Points(std::int32_t Minimum_Points) const {
  if (Population >= Minimum_Points) return true;
  Zardoz_Error("This program requires at least " + std::to_string(Minimum_Points) + " data points.");
  return false;
}

// Undefined columns leave the record's fields at their initial value, unlike Particle_File_Record,
// which writes its undefined markers there. Rec_Num counts from 0 and must be below the
// population.
TParticle TParticles::Get_Particle(std::int32_t Rec_Num) const {
  TParticle particle{};
  const auto row = static_cast<std::size_t>(Rec_Num);
  for (const TInteger_Column& c : integer_columns)
    if ((this->*c.column).Defined) particle.*c.field = (this->*c.column).Dat[row];
  for (const TReal_Column& c : real_columns)
    if ((this->*c.column).Defined) particle.*c.field = (this->*c.column).Dat[row];
  return particle;
}

void TParticles::Copy_Particles(const TParticles& Original) {
  // The block size is a growth setting of this object and not part of the data, so it is saved
  // across the assignment.
  const std::int32_t own_block_size = block_size;
  *this = Original;
  block_size = own_block_size;
}

// Moves the columns instead of copying them, which spares a second copy of a large set. Original's
// rows must not be relied on afterwards; initialize it before using it again.
void TParticles::Take_Particles(TParticles&& Original) {
  const std::int32_t own_block_size = block_size;
  *this = std::move(Original);
  block_size = own_block_size;
}

void TParticles::Convert_To_Natural_Logs(TReal_Particles& Rec) {
  for (double& value : Rec.Dat)
    if (std::fabs(value) <= Null_Threshold) value = Signed_Log_Transform(value);
  rescan(Rec, Population);
}

void TParticles::Convert_Natural_Logs_Back_To_Original_Values(TReal_Particles& Rec) {
  for (double& value : Rec.Dat)
    if (std::fabs(value) <= Null_Threshold) value = Inverse_Signed_Log_Transform(value);
  rescan(Rec, Population);
}

// Averages the distances from the points to their nearest later neighbour, using X3 and Y3. For
// points at x = 0, 3 and 4 on a line the distances are 3 and 1, the last point has none, and the
// result is 2. A result of 0 can also mean that the calculation was not run.
double TParticles::Average_Minimum_Horizontal_Distance(
    const std::function<bool(const std::string& question)>& go_on_when_slow) {
  if (Population > 10000) {
    const std::string question = Format_Text("With %d XY coordinates, this calculation may be very slow.", Population) +
                                 "\r\n\r\nDo you want to continue?";
    // Without a callback nobody can answer now, so the question is reported as a request and the
    // calculation is left undone.
    if (!go_on_when_slow) {
      Report_Run_Request(Yes_No_Request("", question));
      return 0;
    }
    if (!go_on_when_slow(question)) return 0;
  }
  Zardoz_Show_Line("Computing average minimum distance between points ...");
  std::size_t completed_from = 0;
  const std::vector<double> distances = Minimum_Distances_To_Later_Points(
      X3.Dat.data(), Y3.Dat.data(), static_cast<std::size_t>(Population), [] { return Zardoz_Cancelled.load(); },
      &completed_from);
  double sum = 0;
  int count = 0;
  // After a cancellation the points before completed_from hold no computed distance, so the
  // average covers just the finished ones.
  for (std::size_t i = completed_from; i < distances.size(); ++i) {
    // Filters out the 1E27 that marks a point without a later neighbour; one such value would
    // swamp the sum.
    if (distances[i] > 1E26) continue;
    sum += distances[i];
    ++count;
    Zardoz_Progress(static_cast<double>(i), Population);
  }
  // A single point has no later neighbour: no distance is 0, not 0 / 0.
  return count > 0 ? sum / count : 0;
}
