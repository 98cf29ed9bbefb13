#include "modeling/extraction/borehole_extractors.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "platform/errors/ov_error.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "database/client_dataset.h"
#include "database/dm.h"
#include "database/missing_data.h"
#include "database/outfo.h"
#include "database/worm.h"
#include "modeling/extraction/borehole_walk.h"
#include "modeling/extraction/data_handler.h"
#include "modeling/extraction/extraction_summary.h"
#include "modeling/extraction/spatial_filter.h"
#include "modeling/extraction/stereonet_projection.h"
#include "modeling/points/particle_proximity.h"
#include "core/db/db_query.h"

namespace {

// One interval row of a layer table, depths as stored.
struct TLayer_Row {
  double Depth1 = 0, Depth2 = 0, Value = 0;
};
using TLayer_Rows = std::map<std::int32_t, std::vector<TLayer_Row>>;

template <typename TDataSet>
TLayer_Rows Read_Layer_Rows(TDataSet& rows, const char* value_field) {
  TLayer_Rows result;
  for (rows.First(); !rows.Eof(); rows.Next()) {
    TLayer_Row row;
    row.Depth1 = rows.FieldByName("Depth1").AsFloat();
    row.Depth2 = rows.FieldByName("Depth2").AsFloat();
    row.Value = rows.FieldByName(value_field).AsFloat();
    result[static_cast<std::int32_t>(rows.FieldByName("BhId").AsInteger())].push_back(row);
  }
  return result;
}

const std::vector<TLayer_Row>& Rows_Of(const TLayer_Rows& rows, std::int32_t BhId) {
  static const std::vector<TLayer_Row> none;
  const auto found = rows.find(BhId);
  return found == rows.end() ? none : found->second;
}

// The path of one borehole with its depth rule.
struct TBorehole_Path {
  std::unique_ptr<TWorm> worm;
  double zConversion = 1;
  double stickup = 0;
  double Depth(double stored) const { return stored * zConversion - stickup; }
  xyz_type At(double depth) const { return Position_At(*worm, depth); }
};

bool Open_Path(std::int32_t BhId, bool depths_measured, TBorehole_Path& path) {
  path.worm = Output_Path(BhId, path.zConversion);
  if (!path.worm) return false;
  path.stickup = Depth_Offset_For(*path.worm, depths_measured);
  return true;
}

// Walks the boreholes not switched off, with progress over the whole list.
template <typename TVisit>
void For_Each_Borehole(TVisit visit) {
  const std::vector<TBorehole_Entry> list = Borehole_List_Copy();
  for (std::size_t i = 0; i < list.size(); ++i) {
    Zardoz_Progress(static_cast<double>(i + 1), static_cast<double>(list.size()));
    if (list[i].Not_Disabled) visit(list[i]);
  }
}

// The interval record of one lithology or colour row, its point at `depth`.
TParticle Interval_Record(std::int32_t BhId, const TBorehole_Path& path, const TLayer_Row& row, double depth) {
  TParticle p{};
  p.ID = BhId;
  p.D1 = path.Depth(row.Depth1);
  p.D2 = path.Depth(row.Depth2);
  p.D3 = depth;
  const xyz_type top = path.At(p.D1), base = path.At(p.D2), at = path.At(depth);
  p.X1 = top.X, p.Y1 = top.Y, p.Z1 = top.Z;
  p.X2 = base.X, p.Y2 = base.Y, p.Z2 = base.Z;
  p.X3 = at.X, p.Y3 = at.Y, p.Z3 = at.Z;
  p.G = row.Value;
  return p;
}

bool Zero_Length(const TBorehole_Path& path, const TLayer_Row& row) {
  return std::fabs(path.Depth(row.Depth1) - path.Depth(row.Depth2)) <= 1E-7;
}

// Samples from `start` in steps of the interval down to the deepest stored
// base; each takes the first row (in row order) that holds it.
template <typename TEmit>
void Resample_Rows(const TBorehole_Path& path, const std::vector<TLayer_Row>& rows, double start, double interval,
                   TEmit emit) {
  if (rows.empty()) return;
  if (!(interval > 0))
    throw EOvError("The sample interval must be greater than 0 (it is " + Real_To_Text(6, interval) + ").");
  double maximum = -1E300;
  for (const TLayer_Row& row : rows) maximum = std::max(maximum, row.Depth2 * path.zConversion);
  for (double depth = start; depth <= maximum; depth += interval) {
    for (const TLayer_Row& row : rows) {
      if (Zero_Length(path, row)) continue;
      if (path.Depth(row.Depth1) <= depth && depth <= path.Depth(row.Depth2)) {
        emit(row, depth);
        break;
      }
    }
  }
}

double Project_Z_Max() {
  if (!Outfo) throw EOvError("The project dimensions are not available yet.");
  return Outfo->Z_Max;
}

TExtraction_Summary Summary(const std::string& title, const TSpatial_Filter& filter, const TParticles& particles,
                            const TWarnings_File& warnings) {
  TExtraction_Summary summary;
  summary.Title = title;
  summary.Spatial_Filter = &filter;
  summary.Particles = &particles;
  summary.Warnings_File = warnings.File_Name();
  return summary;
}

std::string Line(const char* label, const std::string& value) { return std::string(label) + value; }

}  // namespace

// --- Lithology -------------------------------------------------------------------------------------

bool Extract_Lithology_Particles(bool Resample, bool G_Range_Filter, const std::string& Report_File_Name,
                                 bool Show_Report, double Depth_Interval, double G_Min, double G_Max,
                                 std::int32_t Minimum_Points, bool Check_ProDim, TParticles& Particles) {
  Zardoz_Show_Line("Loading lithology data into memory ...");
  TSpatial_Filter filter;
  const bool remove_duplicates = Remove_Duplicate_Points();
  const bool report = Show_Report && filter.active;
  Particles.Initialize(Lith_Particles);
  Particles.Take_Project_Units(false);
  Particles.G.Title = "G (LithoCode)";
  std::int32_t duplicates = 0, range_removals = 0;
  TParticle_Proximity loaded_points(Particles, 1E-6);
  TWarnings_File warnings;
  if (report) warnings.Open();
  const std::unique_ptr<TClientDataSet> data = dm->LithData(-1);
  const TLayer_Rows rows = Read_Layer_Rows(*data, "GValue");
  const bool measured = dm->UseDepthOffset("Lithology");

  For_Each_Borehole([&](const TBorehole_Entry& borehole) {
    TBorehole_Path path;
    if (!Open_Path(borehole.BhId, measured, path)) return;
    auto offer = [&](const TParticle& p) {
      if (G_Range_Filter && (p.G < G_Min || p.G > G_Max)) {
        ++range_removals;
        return;
      }
      if (filter.Is_Spatially_Filtered(p.X3, p.Y3, p.Z3)) return;
      if (remove_duplicates && loaded_points.Has_Point_Near(p.X3, p.Y3, p.Z3)) {
        ++duplicates;
        if (report) warnings.Write_Line("Duplicate Point Removed: Borehole ID = " + dm->GetBhName(borehole.BhId));
        return;
      }
      Particles.Add(p);
    };
    const std::vector<TLayer_Row>& own = Rows_Of(rows, borehole.BhId);
    if (!Resample) {
      for (const TLayer_Row& row : own)
        if (!Zero_Length(path, row))
          offer(Interval_Record(borehole.BhId, path, row, (path.Depth(row.Depth1) + path.Depth(row.Depth2)) / 2));
    } else {
      // Samples fall on the elevations Z maximum, Z maximum - interval, ...
      Resample_Rows(path, own, path.worm->Origin().z - Project_Z_Max(), Depth_Interval,
                    [&](const TLayer_Row& row, double depth) {
                      offer(Interval_Record(borehole.BhId, path, row, depth));
                    });
    }
  });

  if (!Particles.Finalize(Minimum_Points, Check_ProDim)) return false;
  if (report) {
    warnings.Close();
    TExtraction_Summary summary = Summary("Lithology Data Extraction Summary", filter, Particles, warnings);
    namespace l = summary_label;
    summary.Setting_Lines = {Line(l::Remove_Duplicates, Summary_Switch(remove_duplicates)),
                             Line(l::Resample, Summary_Switch(Resample)),
                             Line(l::Depth_Interval, Summary_Number(Depth_Interval))};
    summary.Removal_Lines = {Line(l::G_Filter_Removals, std::to_string(range_removals)),
                             Line(l::Duplicates_Removed, std::to_string(duplicates))};
    Write_Extraction_Summary(summary, Report_File_Name);
  }
  return true;
}

bool Extract_Lithology_XYZG_Particles(bool G_Range_Filter, const std::string& Report_File_Name, bool Show_Report,
                                      std::int32_t /*Minimum_Points*/, double Depth_Interval, double G_Min,
                                      double G_Max, bool /*Check_ProDim*/, TParticles& Particles) {
  Zardoz_Show_Line("Loading lithology data into memory ...");
  TSpatial_Filter filter;
  const bool report = Show_Report && filter.active;
  Particles.Initialize(XYZG_Particles);
  Particles.Take_Project_Units(false);
  Particles.G.Title = "G (LithoCode)";
  std::int32_t range_removals = 0;
  TWarnings_File warnings;
  if (report) warnings.Open();
  const std::unique_ptr<TClientDataSet> data = dm->LithData(-1);
  const TLayer_Rows rows = Read_Layer_Rows(*data, "GValue");
  const bool measured = dm->UseDepthOffset("Lithology");

  For_Each_Borehole([&](const TBorehole_Entry& borehole) {
    TBorehole_Path path;
    if (!Open_Path(borehole.BhId, measured, path)) return;
    Resample_Rows(path, Rows_Of(rows, borehole.BhId), path.worm->Origin().z - Project_Z_Max(), Depth_Interval,
                  [&](const TLayer_Row& row, double depth) {
                    if (G_Range_Filter && (row.Value < G_Min || row.Value > G_Max)) {
                      ++range_removals;
                      return;
                    }
                    const xyz_type at = path.At(depth);
                    if (filter.Is_Spatially_Filtered(at.X, at.Y, at.Z)) return;
                    Particles.Add_XYZG(borehole.BhId, at.X, at.Y, at.Z, row.Value);
                  });
  });

  if (report) {
    warnings.Close();
    TExtraction_Summary summary = Summary("Lithology Data Extraction Summary", filter, Particles, warnings);
    namespace l = summary_label;
    summary.Setting_Lines = {Line(l::Resample, "True (Hardwired)"),
                             Line(l::Depth_Interval, Summary_Number(Depth_Interval))};
    summary.Removal_Lines = {Line(l::G_Filter_Removals, std::to_string(range_removals))};
    Write_Extraction_Summary(summary, Report_File_Name);
  }
  return true;
}

// --- Rock colour ---------------------------------------------------------------------------------

bool Extract_Color_Particles(bool Resample, std::int32_t Minimum_Points, bool Check_ProDim, double Depth_Interval,
                             bool Show_Report, TParticles& Particles) {
  Zardoz_Show_Line("Loading color data into memory ...");
  TSpatial_Filter filter;
  const bool remove_duplicates = Remove_Duplicate_Points();
  const bool report = Show_Report && filter.active;
  Particles.Initialize(XYZG_Particles);
  Particles.Take_Project_Units(false);
  Particles.G.Title = "G (Color)";
  std::int32_t duplicates = 0;
  TParticle_Proximity loaded_points(Particles, 1E-6);
  TWarnings_File warnings;
  if (report) warnings.Open();
  const std::unique_ptr<TDbQuery> data = dm->ColorData(-1);
  const TLayer_Rows rows = Read_Layer_Rows(*data, "Color");
  const bool measured = dm->UseDepthOffset("RockColor");

  For_Each_Borehole([&](const TBorehole_Entry& borehole) {
    TBorehole_Path path;
    if (!Open_Path(borehole.BhId, measured, path)) return;
    auto offer = [&](const TLayer_Row& row, double depth) {
      const xyz_type at = path.At(depth);
      if (filter.Is_Spatially_Filtered(at.X, at.Y, at.Z)) return;
      if (remove_duplicates && loaded_points.Has_Point_Near(at.X, at.Y, at.Z)) {
        ++duplicates;
        if (report) warnings.Write_Line("Duplicate Point Removed: Borehole ID = " + dm->GetBhName(borehole.BhId));
        return;
      }
      Particles.Add_XYZG(borehole.BhId, at.X, at.Y, at.Z, row.Value);
    };
    const std::vector<TLayer_Row>& own = Rows_Of(rows, borehole.BhId);
    if (!Resample) {
      for (const TLayer_Row& row : own)
        if (!Zero_Length(path, row)) offer(row, path.Depth((row.Depth1 + row.Depth2) / 2));
    } else {
      Resample_Rows(path, own, 0, Depth_Interval, offer);
    }
  });

  if (!Particles.Finalize(Minimum_Points, Check_ProDim)) return false;
  if (report) {
    warnings.Close();
    TExtraction_Summary summary = Summary("Color Data Extraction Summary", filter, Particles, warnings);
    namespace l = summary_label;
    summary.With_G = false;
    summary.Setting_Lines = {Line(l::Remove_Duplicates, Summary_Switch(remove_duplicates)),
                             Line(l::Resample, Summary_Switch(Resample)),
                             Line(l::Depth_Interval, Summary_Number(Depth_Interval))};
    summary.Removal_Lines = {Line(l::Duplicates_Removed, std::to_string(duplicates))};
    Write_Extraction_Summary(summary, "");
  }
  return true;
}

// --- Fractures and vectors -------------------------------------------------------------------------

bool Extract_Fracture_Particles(std::int32_t Minimum_Points, bool Check_ProDim, TParticles& Particles) {
  Particles.Initialize(Frac_Particles);
  Particles.Take_Project_Units(false);
  const bool measured = dm->UseDepthOffset("Fracture");
  For_Each_Borehole([&](const TBorehole_Entry& borehole) {
    TBorehole_Path path;
    if (!Open_Path(borehole.BhId, measured, path)) return;
    dm->SetLocCollar(borehole.BhId);
    std::int32_t symbol = 14;
    if (!dm->qLocCollar.Eof() && !dm->qLocCollar.FieldByName("SymbolTypeID").IsNull())
      symbol = static_cast<std::int32_t>(dm->qLocCollar.FieldByName("SymbolTypeID").AsInteger());
    TDbQuery& rows = dm->qFractureValues;
    dm->RefreshDataset(rows, borehole.BhId);
    for (rows.First(); !rows.Eof(); rows.Next()) {
      TParticle p{};
      p.ID = borehole.BhId;
      p.D3 = path.Depth(rows.FieldByName("Depth").AsFloat());
      const xyz_type at = path.At(p.D3);
      p.X3 = at.X, p.Y3 = at.Y, p.Z3 = at.Z;
      p.Azi1 = rows.FieldByName("Azimuth").AsFloat();
      p.Dip1 = rows.FieldByName("Inclination").AsFloat();
      p.Radius = rows.FieldByName("Radius").AsFloat();
      p.Aperture = rows.FieldByName("Aperture").AsFloat();
      p.Color = static_cast<std::int32_t>(rows.FieldByName("Color").AsInteger());
      p.Sym = symbol;
      p.Thickness = 1;
      p.Style = 0;
      Particles.Add(p);
    }
  });
  return Particles.Finalize(Minimum_Points, Check_ProDim);
}

bool Extract_Vector_Particles(std::int32_t Minimum_Points, bool Check_ProDim, TParticles& Particles) {
  Particles.Initialize(Vector_Particles);
  Particles.Take_Project_Units(false);
  const bool measured = dm->UseDepthOffset("Vector");
  For_Each_Borehole([&](const TBorehole_Entry& borehole) {
    TBorehole_Path path;
    if (!Open_Path(borehole.BhId, measured, path)) return;
    TDbQuery& rows = dm->qVectorValues;
    dm->RefreshDataset(rows, borehole.BhId);
    for (rows.First(); !rows.Eof(); rows.Next()) {
      const double value = rows.FieldByName("Value").AsFloat();
      if (value < 1E-6) continue;
      TParticle p{};
      p.ID = borehole.BhId;
      p.D1 = path.Depth(rows.FieldByName("Depth").AsFloat());
      const xyz_type start = path.At(p.D1);
      p.Azi1 = rows.FieldByName("Azimuth").AsFloat();
      p.Dip1 = rows.FieldByName("Inclination").AsFloat();
      const TWormRec origin{start.X, start.Y, start.Z, 0, p.Azi1, p.Dip1};
      TWormRec end = origin;
      TWorm::Polar_To_Cartesian(origin, value, end);
      p.X1 = start.X, p.Y1 = start.Y, p.Z1 = start.Z;
      p.X2 = end.x, p.Y2 = end.y, p.Z2 = end.z;
      p.X3 = (p.X1 + p.X2) / 2, p.Y3 = (p.Y1 + p.Y2) / 2, p.Z3 = (p.Z1 + p.Z2) / 2;
      p.G = value;
      Particles.Add(p);
    }
  });
  return Particles.Finalize(Minimum_Points, Check_ProDim);
}

// --- Locations -------------------------------------------------------------------------------------

bool Extract_Location_Particles(std::int32_t Kind, const std::string& Field_Name, std::int32_t Minimum_Points,
                                bool Check_ProDim, TParticles& Particles) {
  if (dm->enabled_logs() == 0) {
    Zardoz_Error(
        "Unable to extract XYZ data from borehole locations.  There are no enabled logs!\r\n"
        "Either turn off the Model Constraints/Upper, Lower Surface (in Solid Modeling Options) or set them to "
        "Manual.");
    return false;
  }
  const std::string field = Trim_Text(Field_Name);
  if (Kind == 2 && field.empty()) throw EOvError("No field defined for data extraction.");
  Particles.Initialize(XYZ_Particles);
  Particles.Take_Project_Units(false);
  const std::unique_ptr<TClientDataSet> rows = dm->BoreHoleData(true, Kind == 2 ? field : "", "");
  for (rows->First(); !rows->Eof(); rows->Next()) {
    TParticle p{};
    p.ID = static_cast<std::int32_t>(rows->FieldByName("BhId").AsInteger());
    p.X3 = rows->FieldByName("ProjectX").AsFloat();
    p.Y3 = rows->FieldByName("ProjectY").AsFloat();
    if (Kind == 0) {
      p.Z3 = rows->FieldByName("ProjectZ").AsFloat();
    } else if (Kind == 1) {
      double zConversion = 1;
      const std::unique_ptr<TWorm> path = Output_Path(p.ID, zConversion);
      if (!path) continue;
      const xyz_type bottom = Position_At(*path, rows->FieldByName("ProjectTD").AsFloat());
      p.X3 = bottom.X, p.Y3 = bottom.Y, p.Z3 = bottom.Z;
    } else {
      const auto value = rows->FieldByName(field);
      if (value.IsNull()) continue;
      p.Z3 = dm->Compute_Z(value.AsFloat());
    }
    p.Azi1 = p.Dip1 = 0;
    Particles.Add(p);
  }
  return Particles.Finalize(Minimum_Points, Check_ProDim);
}

// --- Fracture stereonet ----------------------------------------------------------------------------

bool Extract_Borehole_Orientation_Particles(std::int32_t /*Data_Type*/, bool Right_Hand_Rule, bool Equal_Area,
                                            bool Single_Borehole, std::int32_t BhId, TParticles& Particles) {
  Particles.Initialize(Stereonet_Particles);
  const double radians = std::acos(-1.0) / 180;
  for (const TBorehole_Entry& borehole : Borehole_List_Copy()) {
    if (Single_Borehole && borehole.BhId != BhId) continue;
    dm->SetLocCollar(borehole.BhId);
    TDbQuery& rows = dm->qFractureValues;
    dm->RefreshDataset(rows, borehole.BhId);
    if (borehole.Not_Disabled)
      for (rows.First(); !rows.Eof(); rows.Next()) {
        // A fracture logged without its azimuth or inclination has no pole;
        // read as 0 it would stand for a horizontal plane or one dipping
        // north that nobody measured.
        if (rows.FieldByName("Azimuth").IsNull() || rows.FieldByName("Inclination").IsNull()) continue;
        TParticle p{};
        p.ID = borehole.BhId;
        p.D3 = rows.FieldByName("Depth").AsFloat();
        p.Azi1 = (rows.FieldByName("Azimuth").AsFloat() - (Right_Hand_Rule ? 90 : 180)) * radians;
        p.Dip1 = rows.FieldByName("Inclination").AsFloat() * radians;
        Stereonet_Plot_Position(Equal_Area, p.X3, p.Y3, p.Azi1, p.Dip1);
        p.Color = static_cast<std::int32_t>(rows.FieldByName("Color").AsInteger());
        p.Thickness = 1;
        p.Style = 0;
        Particles.Add(p);
      }
    if (Single_Borehole) break;
  }
  return Particles.Finalize(0, false);
}

// --- Numeric tracks --------------------------------------------------------------------------------

namespace {

bool Run_Handler(TUniversal_Data_Handler& handler, TParticle_Type type, bool single_log, const std::string& log_name,
                 std::int32_t track, T_Gvalue_Extraction_Type extraction_type, const TG_Filter& G_Filter,
                 bool Create_Report, TParticles& Particles) {
  handler.single_log = single_log;
  handler.log_name = log_name;
  handler.track = track;
  handler.extraction_type = extraction_type;
  handler.G_Filter = G_Filter;
  handler.Create_Report = Create_Report;
  Particles.block_size = 64;
  if (!handler.Process(type, nullptr)) return false;
  Particles.Copy_Particles(handler.Particles);
  return true;
}

}  // namespace

std::string Track_Data_Missing_Reason(TParticle_Type Particle_Type, std::int32_t track) {
  // A track the project does not have is the option's fault, which the
  // extraction names itself.
  const char* types = Particle_Type == PData_Particles   ? "PointType"
                      : Particle_Type == TData_Particles ? "TmIntervalType"
                                                         : "IntervalType";
  const char* id = Particle_Type == PData_Particles   ? "PointTypeId"
                   : Particle_Type == TData_Particles ? "TmIntervalTypeId"
                                                      : "IntervalTypeId";
  if (!Project_Has_Row(types, id, track)) return {};
  TMissing_Data_Query query;
  if (Particle_Type == PData_Particles)
    query = {"Point", "point data of track " + std::to_string(track), "PointTypeId", track, "Value"};
  else if (Particle_Type == TData_Particles)
    query = {"TmInterval", "time data of track " + std::to_string(track), "TmIntervalTypeId", track, "Value"};
  else
    query = {"Interval", "interval data of track " + std::to_string(track), "IntervalTypeId", track, "Value"};
  return Missing_Data_Reason(query);
}

bool Extract_IData_Particles(TParticle_Type Particle_Type, bool single_log, const std::string& log_name,
                             std::int32_t track, T_Gvalue_Extraction_Type extraction_type, const TG_Filter& G_Filter,
                             bool Create_Report, TParticles& Particles) {
  idata_handler_object handler;
  return Run_Handler(handler, Particle_Type, single_log, log_name, track, extraction_type, G_Filter, Create_Report,
                     Particles);
}

bool Extract_PData_Particles(bool single_log, const std::string& log_name, std::int32_t track,
                             T_Gvalue_Extraction_Type extraction_type, const TG_Filter& G_Filter, bool Create_Report,
                             TParticles& Particles) {
  pdata_handler_object handler;
  return Run_Handler(handler, PData_Particles, single_log, log_name, track, extraction_type, G_Filter, Create_Report,
                     Particles);
}
