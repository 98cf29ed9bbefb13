// Stereonets and rose diagrams of the fractures logged in the project's
// boreholes, alone or as maps of small diagrams at the borehole collars.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/angles.h"
#include "core/output_contents.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "database/client_dataset.h"
#include "database/dm.h"
#include "database/missing_data.h"
#include "database/outfo.h"
#include "datasheet/super_grid.h"
#include "diagrams/rose_diagram.h"
#include "diagrams/stereonet_control.h"
#include "maps/point_map.h"
#include "modeling/extraction/borehole_extractors.h"
#include "modeling/extraction/borehole_walk.h"
#include "core/db/db_query.h"

namespace fracture_diagrams {

// The fracture azimuths of one borehole, length 1 each, appended.
void Append_Fracture_Bearings(std::int32_t BhId, std::vector<TLineation>& bearings) {
  TDbQuery& rows = dm->qFractureValues;
  dm->RefreshDataset(rows, BhId);
  for (rows.First(); !rows.Eof(); rows.Next()) {
    if (rows.FieldByName("Azimuth").IsNull()) continue;
    double bearing = rows.FieldByName("Azimuth").AsFloat();
    Normalize_Azimuth(bearing);
    bearings.push_back({0, bearing, 1});
  }
}

// The fracture azimuths of every enabled borehole in the list's order.
std::vector<TLineation> Fracture_Bearings() {
  std::vector<TLineation> bearings;
  for (const TBorehole_Entry& borehole : Borehole_List_Copy()) {
    if (!borehole.Not_Disabled) continue;
    Append_Fracture_Bearings(borehole.BhId, bearings);
    if (Zardoz_Cancelled) break;
  }
  return bearings;
}

// Stereonets and roses are drawn around this point of their document.
constexpr double Net_Centre = 500;

// The small diagram scaled to a height of 2h and a width that keeps its
// proportions, and placed so that the centre of its net or rose stands on
// (x, y): centring the whole diagram, with its title and statistics on one
// side, would put the net off the borehole it belongs to. Appended to the
// map; false (nothing appended) for an empty diagram.
bool Place_On_Map(S2D_Object& diagram, S2D_Object& map, double x, double y, double w, double h) {
  double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
  diagram.GetExtents(x_min, y_min, x_max, y_max);
  if (diagram.Count() == 0 || !(x_max > x_min) || !(y_max > y_min)) return false;
  const double half_width = w * (x_max - x_min) / (y_max - y_min);
  const double scale_x = 2 * half_width / (x_max - x_min), scale_y = 2 * h / (y_max - y_min);
  Rectangle_Type place{};
  place.X_Min = x - (Net_Centre - x_min) * scale_x;
  place.X_Max = place.X_Min + 2 * half_width;
  place.Y_Min = y - (Net_Centre - y_min) * scale_y;
  place.Y_Max = place.Y_Min + 2 * h;
  diagram.Rescale(place);
  map.Append(diagram);
  return true;
}

// A map document on the project's extent: the border frames the project
// even when no borehole gave a diagram.
std::unique_ptr<S2D_Object> New_Map() {
  auto map = std::make_unique<S2D_Object>(scMap, true, "");
  map->save_project_dimensions(Outfo->X_Min, Outfo->X_Max, Outfo->Y_Min, Outfo->Y_Max, Outfo->Z_Min, Outfo->Z_Max);
  return map;
}

// The map border when asked for. A map that received no diagram has no
// extent of its own: it is framed by the project's.
void Frame_Map(S2D_Object& map, const std::string& layer, const std::optional<TMapBorderSettings>& border) {
  if (!border) return;
  TMapBorderSettings settings = *border;
  if (map.Count() == 0 && settings.dimensioning == 2) settings.dimensioning = 1;
  map.save_perimeter_annotation(layer, settings);
}

}  // namespace fracture_diagrams

// --- Rose diagrams --------------------------------------------------------------------------------

bool Rose_Master_Object::rose_diagram_from_logs() {
  Zardoz_Show_Line("Creating rose diagram from logs ...");
  const std::vector<TLineation> bearings = fracture_diagrams::Fracture_Bearings();
  if (bearings.empty()) {
    Zardoz_Error("Unable to create diagram - insufficient data.");
    return false;
  }
  rose_type = 1;
  diagram_type = freq_type == 1 ? 1 : 2;
  create_rosegram(bearings);
  return true;
}

bool Rose_Master_Object::rose_map() {
  Zardoz_Show_Line("Creating rose map from logs ...");
  const double size = Outfo->Project_Size(Size_2D);
  const double w = map_options.diagram_width * 0.005 * size;
  const double h = map_options.diagram_height * 0.005 * size;
  S2D_Map = fracture_diagrams::New_Map();
  rose_type = 1;
  diagram_type = freq_type == 1 ? 1 : 2;
  const std::string title = diagram_title;
  std::int32_t made = 0, done = 0;
  std::unique_ptr<TClientDataSet> rows = dm->BoreHoleData(true, "", "");
  for (rows->First(); !rows->Eof(); rows->Next()) {
    Zardoz_Progress(done++, rows->RecordCount());
    if (Zardoz_Cancelled) break;
    const std::int32_t id = static_cast<std::int32_t>(rows->FieldByName("BhId").AsInteger());
    const std::string name = rows->FieldByName("Name").AsString();
    std::vector<TLineation> bearings;
    fracture_diagrams::Append_Fracture_Bearings(id, bearings);
    if (bearings.empty()) continue;
    Zardoz_Show_Line("Processing " + name + " ...");
    // Each rose is titled with its borehole's name.
    diagram_title = name;
    create_rosegram(bearings);
    if (fracture_diagrams::Place_On_Map(*S2D, *S2D_Map, rows->FieldByName("ProjectX").AsFloat(),
                                        rows->FieldByName("ProjectY").AsFloat(), w, h))
      ++made;
    S2D.reset();
  }
  diagram_title = title;
  if (made == 0) {
    Zardoz_Error("Unable to generate at least one rose diagram.");
    S2D_Map.reset();
    return false;
  }
  fracture_diagrams::Frame_Map(*S2D_Map, "RoseMap", map_options.border);
  return true;
}

// --- Stereonets -----------------------------------------------------------------------------------

bool Stereonet_Control_Object::Stereonet_From_Logs() {
  if (!Extract_Borehole_Orientation_Particles(data_type, false, equal_area_projection, false, 0, Particles))
    return false;
  // The net and its contours alone would stand for the boreholes' fractures.
  if (Particles.Population == 0 && !Zardoz_Cancelled) {
    const std::string reason = Missing_Data_Reason({"Fracture", "fracture data", "", -1, ""});
    Report_No_Data(!reason.empty() ? reason : "no fracture of an enabled borehole has its azimuth and inclination");
  }
  return Log_Stereonet_Diagram(false, "Stereonet");
}

bool Stereonet_Control_Object::Log_Stereonet_Diagram(bool map_mode, const std::string& title) {
  data_type = 1;
  right_hand_rule = false;
  if (!Create_Stereonet_Diagram(map_mode, title)) return false;
  const TLog_Stereonet_Options& o = lognet;
  const bool symbols = o.include_symbols;
  const bool labels = o.include_labels;
  if ((!symbols && !labels) || Particles.Population == 0) return true;

  // The point map reads symbols and label texts from a datasheet by each
  // point's row: a small one holds the borehole name with the fracture's
  // depth, and the borehole's own symbol, of every pole.
  TSuperGrid sheet(Generic_Personality);
  // Name and depth in column 2, "symbol/colour" in 3 and the colour in 4,
  // the columns the point map is told to read.
  sheet.Set_ColCount(5);
  sheet.Set_RowCount(Particles.Population + 10);
  TParticles points;
  points.Copy_Particles(Particles);
  for (std::int32_t i = 0; i < points.Population; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    dm->SetLocCollar(points.ID.Dat[k]);
    const std::int32_t row = sheet.Grid_Row_Of(i + 1);
    if (!dm->qLocCollar.Eof()) {
      sheet.Set_Cells(2, row,
                      dm->qLocCollar.FieldByName("Name").AsString() + " (" +
                          Real_To_Text_Plain(6, points.D3.Dat[k]) + ")");
      const std::string symbol = std::to_string(dm->qLocCollar.FieldByName("SymbolTypeId").AsInteger());
      const std::string color = std::to_string(dm->qLocCollar.FieldByName("Color").AsInteger());
      sheet.Set_Cells(3, row, symbol + "/" + color);
      sheet.Set_Cells(4, row, color);
    }
    points.ID.Dat[k] = i + 1;
  }

  // Only what the log-stereonet options ask for: the point map's own
  // datasheet options would read columns this sheet does not have.
  TPointMap map(TPoint_Map_Options{});
  map.include_circles = map.include_table_based_symbols = map.include_images = map.include_hyperlinks = false;
  map.include_uniform_symbols = o.uniform_symbols;
  map.include_column_symbols = !map.include_uniform_symbols;
  map.uniform_symbol = o.symbol;
  map.uniform_symbol_fixed = map.column_symbol_fixed = true;
  map.uniform_symbol_size = map.column_symbol_fixed_size = o.symbol_size;
  map.column_number = 3;
  map.lab_type = 1;
  map.font_size = o.font_size;
  map.lab_offset = o.offset;
  map.auto_offset = o.auto_offset;
  map.lab_frame = o.perimeter_frame;
  map.lab_pointer = o.perimeter_pointer;
  map.lab_frame_color = o.frame_color;
  map.lab_frame_thickness = o.frame_thickness;
  map.lab_leader = o.perimeter_leader;
  map.lab_leader_color = o.leader_color;
  map.lab_leader_thickness = o.leader_thickness;
  for (label_type& label : map.label_rec) label.include = false;
  label_type& name = map.label_rec[1];
  name.include = true;
  name.column = 2;
  name.color = o.foreground;
  name.background = o.background;
  name.opaque = o.opaque;
  name.prefix.clear();
  name.suffix.clear();
  return map.create_symbol_map(points, sheet, *S2D, S2D->Layer_Number("Points"), true, 0, 1000, 0, 1000, symbols,
                               labels);
}

bool Stereonet_Control_Object::Stereonet_Map_From_Logs() {
  S2D_Map = fracture_diagrams::New_Map();
  const std::int32_t minimum = map_options.minimum_fractures;
  const double size = Outfo->Project_Size(Size_2D);
  const double w = map_options.diagram_width * 0.005 * size;
  const double h = map_options.diagram_height * 0.005 * size;
  std::int32_t done = 0, placed = 0;
  std::unique_ptr<TClientDataSet> rows = dm->BoreHoleData(true, "", "");
  for (rows->First(); !rows->Eof(); rows->Next()) {
    Zardoz_Progress(done++, rows->RecordCount());
    if (Zardoz_Cancelled) break;
    const std::int32_t id = static_cast<std::int32_t>(rows->FieldByName("BhId").AsInteger());
    const std::string name = rows->FieldByName("Name").AsString();
    if (!Extract_Borehole_Orientation_Particles(data_type, false, equal_area_projection, true, id, Particles))
      continue;
    if (Particles.Population < minimum) continue;
    Zardoz_Show_Line("Processing " + name + " ...");
    if (!Log_Stereonet_Diagram(true, name)) continue;
    fracture_diagrams::Place_On_Map(*S2D, *S2D_Map, rows->FieldByName("ProjectX").AsFloat(),
                                    rows->FieldByName("ProjectY").AsFloat(), w, h);
    S2D.reset();
    ++placed;
  }
  // The frame alone would stand for a map of the boreholes' fractures.
  if (placed == 0 && !Zardoz_Cancelled) {
    const std::string reason = Missing_Data_Reason({"Fracture", "fracture data", "", -1, ""});
    Report_No_Data(!reason.empty() ? reason
                                   : "no enabled borehole has the " + std::to_string(minimum) +
                                         " fractures a diagram needs (STEREONET_MAP MINIMUM_FRACTURES)");
  }
  fracture_diagrams::Frame_Map(*S2D_Map, "StereoNetMap", map_options.border);
  return true;
}
