/*
 * Reduces survey shots to station coordinates by reading the same sheet several times, with m_pass
 * telling Process_Row what to do with a row. The first pass finds the highest station number, the
 * next fills in the control stations, two more work out the remaining stations leg by leg, and
 * panels need a last one for their corners. Points, Traverses and Panels carry the results from
 * these passes to Finalize, which picks the one output that belongs to op_type. Station n is held
 * at index n - 1 of Points throughout, and its coordinates mean something only while defined is
 * true.
 */
#include "tools/scenes/survey_traverses.h"

#include <algorithm>
#include <cmath>

#include "core/angles.h"
#include "core/format_text.h"
#include "core/space_geometry.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "datasheet/column_types.h"
#include "datasheet/super_grid.h"
#include "modeling/block/solid.h"
#include "plot2d/ov_surface.h"
#include "plot2d/s2d_object.h"
#include "scene3d_output/writer/s3d_object.h"

namespace {

// Station numbers beyond this would ask for more station records than a
// survey can hold: such a number is taken as a typing error.
constexpr std::int32_t Most_Stations = 10'000'000;

// The bearing shown is the one read from the sheet, before the declination is added. A leg of
// 45.26, 3.04 and 30.46 reads "A=45.3 I=3.0 D=30.5".
std::string one_decimal_leg_text(const Survey_Traverse_Type& leg) {
  return Format_Text("A=%.1f I=%.1f D=%.1f", leg.bearing, leg.inclination, leg.distance);
}

std::string with_decimals(double value, TOV_Units unit) {
  return Format_Text("%.*f", Unit_Table[unit].Decimals, value);
}

// The point moved a distance along an azimuth in plan.
xy_type along(double x, double y, double azimuth, double distance) {
  // Azimuths run clockwise from north, so the sine goes with x and the cosine with y: azimuth 90
  // and distance 10 add 10 to x and nothing to y.
  const double a = azimuth * Radians_Per_Degree;
  return {x + distance * std::sin(a), y + distance * std::cos(a)};
}

// The estimate also replaces a measured width of zero. Five characters at size 2 give 0.6 * 2 * 5
// = 6.
double text_width(S2D_Object& plot, const std::string& text, const std::string& font, double size) {
  double width = 0, height = 0;
  if (plot.OVSurface) plot.OVSurface->get_text_size(text, font, size, width, height, 1);
  // Without a surface to measure on, an average character is 0.6 of the size.
  if (!(width > 0)) width = 0.6 * size * static_cast<double>(text.size());
  return width;
}

}  // namespace

TGU_Survey::TGU_Survey(TOvCommandType command, TSuperGrid& datasheet, const TSurveyOptions& options)
    : TDataGator(command, false, datasheet), m_options(options) {}

TGU_Survey::~TGU_Survey() = default;

// Binds the sheet's columns to the fields that Process_Row and shoot read, so it must succeed
// before the first pass. Data columns start at 2; a lower number means the column was not chosen.
bool TGU_Survey::declare() {
  const TSurveyOptions& o = m_options;
  const TOV_Units z_units = o.Output_Z_Units;
  // A column not chosen (not a data column) reads as 0.
  const auto integer = [&](TGatorInteger& v, std::int32_t column) {
    if (column >= 2) return DefCol(v, column, false);
    DefConst(v, 0);
    return true;
  };
  const auto real = [&](TGatorReal& v, std::int32_t column, bool with_units) {
    if (column >= 2) return DefCol(v, column, with_units ? z_units : Units_Undefined, with_units, false);
    DefConst(v, 0.0);
    return true;
  };
  if (!integer(Station_Number, o.Station_Number_Column)) return false;
  if (o.Station_Description_Column >= 2) DefCol(Description, o.Station_Description_Column, false);
  // The coordinates are bound only when both columns are chosen, since one DefCol call reads x and
  // y as a pair.
  if (o.Station_X_Column >= 2 && o.Station_Y_Column >= 2 &&
      !DefCol(Station_XY, o.Station_X_Column, o.Output_XY_Units, true, false, o.Station_Y_Column))
    return false;
  if (!real(Station_Z, o.Station_Z_Column, true) || !integer(From, o.From_Column) || !integer(To, o.To_Column) ||
      !real(Bearing, o.Bearing_Column, false) || !real(Inclination, o.Inclination_Column, false) ||
      !real(Distance, o.Distance_Column, true) || !real(Instrument_Height, o.Instrument_Height_Column, true) ||
      !real(Target_Height, o.Target_Height_Column, true))
    return false;
  // Radii, colours and panel corners are asked for only by the commands that use them, so the
  // other commands run on sheets without these columns.
  if (op_type == survey_to_cavern_command || op_type == survey_to_tubes_command)
    if (!real(Initial_Radius, o.Initial_Radius_Column, true) || !real(Final_Radius, o.Final_Radius_Column, true))
      return false;
  if (op_type == survey_to_tubes_command && !integer(Color, o.Color_Column)) return false;
  if (op_type == survey_to_panels_command)
    for (int k = 0; k < 4; ++k)
      if (!integer(Panel_Point[k], o.Panel_Point_Column[k])) return false;
  return true;
}

// Runs the passes in an order that cannot be changed: the records must exist before stations are
// filled in, the control stations must be set before legs start from them, and the corners can be
// copied only after the legs are resolved. A pass that fails ends the run before any output is
// made.
bool TGU_Survey::Process() {
  Points.clear(), Traverses.clear(), Panels.clear();
  Model_Saved = false;
  if (!declare()) return false;
  m_pass = 0;
  m_highest = 0;
  if (!TDataGator::Process()) return false;
  // Without a single usable station number there is nothing to allocate or compute.
  if (m_highest == 0) {
    Zardoz_Error_Number(1053);
    return false;
  }
  Zardoz_Show_Line("Allocating memory for " + Integer_To_Grouped_Text(m_highest) + " points.");
  // The records are sized once, for every number up to the highest, so numbers missing from the
  // sheet get an undefined record too. Stations 1, 2 and 50 give 50 records.
  Points.resize(static_cast<std::size_t>(m_highest));
  for (std::int32_t k = 0; k < m_highest; ++k) Points[static_cast<std::size_t>(k)].number = k + 1;
  m_pass = 1;
  if (!TDataGator::Process()) return false;
  // Each run resolves the legs whose one station is known when the run
  // reaches them; two runs in sheet order, as the survey is reduced.
  m_pass = 2;
  // With station 1 known and the rows 2-3, 1-2 in that order, the first run skips 2-3 and finds
  // station 2, and the second run finds station 3 from it. A station still unknown after the
  // second run stays undefined.
  if (!TDataGator::Process() || !TDataGator::Process()) return false;
  if (op_type == survey_to_panels_command) {
    m_pass = 3;
    if (!TDataGator::Process()) return false;
  }
  Finalize();
  return true;
}

void TGU_Survey::Process_Row() {
  // Turns a station number into its record, or null when the number is outside 1 to m_highest, as
  // with the 0 read from a column that was not chosen.
  const auto station = [this](std::int32_t number) -> Survey_Point_Type* {
    if (number < 1 || number > m_highest) return nullptr;
    return &Points[static_cast<std::size_t>(number - 1)];
  };
  switch (m_pass) {
    case 0:
      // All three columns count, because a station may be named only as the end of a shot and
      // still needs a record.
      for (const std::int32_t number : {Station_Number.Value, From.Value, To.Value})
        if (number > 0 && number <= Most_Stations) m_highest = std::max(m_highest, number);
      break;
    case 1:
      if (Survey_Point_Type* p = station(Station_Number.Value)) {
        // A station is a control point only when its row holds an elevation from a chosen column;
        // otherwise it waits for a leg to reach it. When a number is listed in several rows, the
        // last one decides.
        if (Station_Z.Found && Station_Z.Column >= 2) {
          p->defined = p->control = true;
          p->x = Station_XY.X, p->y = Station_XY.Y, p->z = Station_Z.Value;
        } else {
          p->defined = p->control = false;
          p->x = p->y = p->z = 0;
        }
        p->description = Description.Value.substr(0, 80);
      }
      break;
    case 2:
      shoot();
      break;
    case 3: {
      Survey_Point_Type* corner[4];
      // The first three corners must have valid numbers or the row gives no panel.
      for (int k = 0; k < 3; ++k)
        if (!(corner[k] = station(Panel_Point[k].Value))) return;
      corner[3] = station(Panel_Point[3].Value);
      // Without a valid fourth corner the third is used twice, which makes a triangle: corners 4,
      // 7, 9 and 0 are named "4/7/9/9".
      if (!corner[3]) corner[3] = corner[2];
      Survey_Panel_Type panel;
      // The corners are copies, not references, so a panel keeps the coordinates its stations have
      // at this moment.
      panel.p1 = *corner[0], panel.p2 = *corner[1], panel.p3 = *corner[2], panel.p4 = *corner[3];
      panel.name = (Integer_To_Grouped_Text(corner[0]->number) + "/" + Integer_To_Grouped_Text(corner[1]->number) +
                    "/" + Integer_To_Grouped_Text(corner[2]->number) + "/" +
                    Integer_To_Grouped_Text(corner[3]->number))
                       .substr(0, 80);
      Panels.push_back(panel);
      break;
    }
    default:
      break;
  }
}

// Works out the unknown end of the current row's leg from the known end and records the leg in
// Traverses.
void TGU_Survey::shoot() {
  if (From.Value < 1 || To.Value < 1 || From.Value > m_highest || To.Value > m_highest) return;
  Survey_Point_Type& a = Points[static_cast<std::size_t>(From.Value - 1)];
  Survey_Point_Type& b = Points[static_cast<std::size_t>(To.Value - 1)];
  // Exactly one end must be known. This skips legs that cannot be computed yet, legs between two
  // known stations and a station shot to itself, and it keeps the second run from recording a leg
  // twice.
  if (a.defined == b.defined) return;
  // From here on the angle is measured up from the horizontal: a reading of 80 from the vertical
  // becomes 10.
  double inclination = m_options.Normal_Inclination ? Inclination.Value : 90 - Inclination.Value;
  const double ih = Instrument_Height.Value, th = Target_Height.Value, distance = Distance.Value;
  const double bearing = Bearing.Value + m_options.Declination;
  if (a.defined) {
    // The slope distance is split into a rise and a plan length. At 30 degrees and 100 they are 50
    // and 86.6; from z = 100, with an instrument height of 1.5 and a target height of 2, the
    // target station is at 100 + 1.5 + 50 - 2 = 149.5.
    const double dz = std::sin(inclination * Radians_Per_Degree) * distance;
    const double h = std::cos(inclination * Radians_Per_Degree) * distance;
    const xy_type at = along(a.x, a.y, bearing, h);
    b.x = at.x, b.y = at.y, b.z = a.z + ih + dz - th;
    b.defined = true;
  } else {
    // Here the target is known and the instrument station is not, so the shot is followed
    // backwards: the slope changes sign, the bearing turns by 180 and the two heights trade
    // places. The example above run in reverse gives 149.5 + 2 - 50 - 1.5 = 100.
    inclination = -inclination;
    const double dz = std::sin(inclination * Radians_Per_Degree) * distance;
    const double h = std::cos(inclination * Radians_Per_Degree) * distance;
    const xy_type at = along(b.x, b.y, bearing - 180, h);
    a.x = at.x, a.y = at.y, a.z = b.z + th + dz - ih;
    a.defined = true;
  }
  Survey_Traverse_Type leg;
  leg.p1 = From.Value, leg.p2 = To.Value;
  leg.bearing = Bearing.Value, leg.inclination = inclination, leg.distance = distance;
  // The end coordinates are taken after the missing station has been filled in above, so a
  // recorded leg has both ends computed.
  leg.x1 = a.x, leg.y1 = a.y, leg.z1 = a.z, leg.x2 = b.x, leg.y2 = b.y, leg.z2 = b.z;
  leg.radius_1 = Initial_Radius.Value, leg.radius_2 = Final_Radius.Value;
  leg.color = static_cast<TColor>(Color.Value);
  Traverses.push_back(leg);
}

// Writes the output after the passes are done. The cases hand their results over in the public
// members, and for another command only the base class's Finalize runs.
void TGU_Survey::Finalize() {
  switch (op_type) {
    case survey_to_xyz_command:
      xyz_table();
      break;
    case survey_to_map_command:
      map_2d();
      break;
    case survey_to_diagram_command:
      scene_3d();
      break;
    case survey_to_panels_command:
      panels_3d();
      break;
    case survey_to_tubes_command:
      tubes_3d();
      break;
    case survey_to_cavern_command:
      cavern_model();
      break;
    default:
      break;
  }
  TDataGator::Finalize();
}

void TGU_Survey::xyz_table() {
  // The caller supplies the sheet; without one no table is written.
  if (!XyzGrid) return;
  const TSurveyOptions& o = m_options;
  Zardoz_Show_Line("Creating xyz table ...");
  TSuperGrid& sheet = *XyzGrid;
  sheet.Define_Column(2, "Station", ctText, Units_Undefined, 60);
  sheet.Define_Column(3, "X (Easting)", ctXY, o.Output_XY_Units, 120);
  sheet.Define_Column(4, "Y (Northing)", ctXY, o.Output_XY_Units, 120);
  sheet.Define_Column(5, "Z (Elevation)", ctZValue, o.Output_Z_Units, 120);
  sheet.Define_Column(6, "Description", ctText, Units_Undefined, 200);
  for (const Survey_Point_Type& p : Points) {
    const std::int32_t row = sheet.Grid_Row_Of(p.number);
    sheet.Add(2, row, Integer_To_Grouped_Text(p.number));
    // An unreached station keeps its row, with its number and a message in place of coordinates,
    // so that gaps in the survey show in the table.
    if (!p.defined) {
      sheet.Add(4, row, "Error: Unable to compute XYZ for this point.");
      continue;
    }
    sheet.Add(3, row, p.x, Unit_Table[o.Output_XY_Units].Decimals);
    sheet.Add(4, row, p.y, Unit_Table[o.Output_XY_Units].Decimals);
    sheet.Add(5, row, p.z, Unit_Table[o.Output_Z_Units].Decimals);
    sheet.Add(6, row, p.description);
  }
}

// Draws the legs before the stations, so that the symbols and their labels are saved after the
// lines.
void TGU_Survey::map_2d() {
  const TSurveyOptions& o = m_options;
  const TSurveyMapOptions& m = o.Map;
  S2D = std::make_unique<S2D_Object>(scMap, true, "");
  const std::int64_t layer = S2D->Layer_Number("Survey");
  // A text centred on its anchor line reads upright: past 181 degrees it
  // turns half round about its middle.
  const auto upright_text = [&](double x, double y, double direction, double size, TColor colour,
                                const std::string& font, const std::string& text, bool centred) {
    const double width = text_width(*S2D, text, font, size);
    xy_type anchor{x, y};
    // The text is placed by its start, so a centred one starts half its width back from the
    // middle. With width 10 at (0, 0) and direction 270, the anchor moves to (-5, 0) and the
    // direction becomes 90: the text covers the same stretch but reads left to right.
    if (centred) {
      if (direction > 181) {
        anchor = along(x, y, direction, width / 2);
        direction -= 180;
      } else {
        anchor = along(x, y, direction + 180, width / 2);
      }
    } else if (direction > 180) {
      // A turned text that is not centred starts where it would have ended, a full width away, so
      // it still occupies the same stretch beside its point.
      anchor = along(x, y, direction, width);
      direction -= 180;
    }
    S2D->save_txt(layer, anchor.x, anchor.y, direction, size, 0, 2, colour, false, clWhite, text);
  };
  if (m.Plot_Traverse_Lines) {
    Zardoz_Show_Line("Plotting traverse lines ...");
    for (const Survey_Traverse_Type& leg : Traverses)
      S2D->Save_Line(layer, m.Traverse_Line_Style, leg.x1, leg.y1, leg.x2, leg.y2, true);
    // Leg labels are drawn only together with the lines here, whereas scene_3d switches them
    // separately.
    if (m.Plot_Traverse_Labels) {
      Zardoz_Show_Line("Plotting azimuths, inclinations, & distances ...");
      for (const Survey_Traverse_Type& leg : Traverses)
        upright_text((leg.x1 + leg.x2) / 2, (leg.y1 + leg.y2) / 2, Azimuth_From_Delta(leg.x2 - leg.x1, leg.y2 - leg.y1),
                     m.Traverse_Label_Font.size, m.Traverse_Label_Font.color, m.Traverse_Label_Font.name,
                     one_decimal_leg_text(leg), true);
    }
  }
  Zardoz_Show_Line("Plotting stations ...");
  // The font's angle sets both the side of the point the label lies on and the direction it runs.
  // The offset counts in symbol sizes: 1.5 at angle 90 with symbols of size 2 puts the text 3 to
  // the right.
  const auto label = [&](const Survey_Point_Type& p, const font2d& font, double offset, const std::string& text) {
    const xy_type at = along(p.x, p.y, font.angle, offset * m.Symbol_Size);
    upright_text(at.x, at.y, font.angle, font.size, font.color, font.name, text, false);
  };
  for (const Survey_Point_Type& p : Points) {
    // An undefined station still holds 0, 0, 0 and would otherwise be plotted at the origin.
    if (!p.defined) continue;
    if (m.Plot_Symbols) {
      const TSizeColor& symbol = p.control ? m.Control_Symbol : m.Station_Symbol;
      S2D->Save_Symbol(layer, LType{psSolid, 1, symbol.color}, p.x, p.y, symbol.size, m.Symbol_Size, m.Symbol_Size, 0,
                       true);
    }
    if (m.Plot_Station_Numbers)
      label(p, m.Station_Number_Font, m.Station_Number_Offset, std::to_string(p.number));
    if (m.Plot_Elevation_Labels)
      label(p, m.Elevation_Label_Font, m.Elevation_Label_Offset, with_decimals(p.z, o.Output_Z_Units));
    if (m.Plot_Coordinate_Labels)
      label(p, m.Coordinate_Label_Font, m.Coordinate_Label_Offset,
            "(" + with_decimals(p.x, o.Output_XY_Units) + "," + with_decimals(p.y, o.Output_XY_Units) + ")");
    if (m.Plot_Observation_Labels) label(p, m.Observation_Label_Font, m.Observation_Label_Offset, p.description);
  }
  if (m.Border) S2D->save_perimeter_annotation("Survey", *m.Border);
}

void TGU_Survey::scene_3d() {
  const TSurveyOptions& o = m_options;
  const TSurveyScene_Options& s = o.Scene;
  S3D = std::make_unique<s3d_object>("", true);
  const pugi::xml_node top = S3D->DataNode;
  if (s.Plot_Traverse_Lines) {
    Zardoz_Show_Line("Plotting lines ...");
    const pugi::xml_node lines = S3D->cylinders_start(top, "Traverse Lines", true);
    for (const Survey_Traverse_Type& leg : Traverses)
      S3D->cylinders_add(lines, s.Traverse_Line_Color, {leg.x1, leg.y1, leg.z1}, {leg.x2, leg.y2, leg.z2},
                         s.Traverse_Line_Radius);
  }
  if (s.Traverse_Labels.Plot) {
    Zardoz_Show_Line("Plotting azimuths, inclinations, & distances ...");
    const TSurveyLabels3D& l = s.Traverse_Labels;
    const pugi::xml_node labels = S3D->labs_start(top, "Traverse Labels", l.Font, s.Plot_Leader_Lines);
    for (const Survey_Traverse_Type& leg : Traverses) {
      // The label belongs to the middle of the leg and is shifted from there by the group's
      // offsets; labs_add is given both positions.
      const xyz_type middle{(leg.x1 + leg.x2) / 2, (leg.y1 + leg.y2) / 2, (leg.z1 + leg.z2) / 2};
      S3D->labs_add(labels, one_decimal_leg_text(leg), middle,
                    {middle.X + l.X_Offset, middle.Y + l.Y_Offset, middle.Z + l.Z_Offset});
    }
  }
  if (s.Plot_Spheres) {
    Zardoz_Show_Line("Plotting points ...");
    const pugi::xml_node spheres = S3D->Spheres_Start(top, "Points");
    for (const Survey_Point_Type& p : Points)
      if (p.defined)
        S3D->Spheres_Add(spheres, {p.x, p.y, p.z}, p.control ? s.Control_Color : s.Station_Color, s.Sphere_Radius,
                         s.Sphere_Radius);
  }
  // Shared by the four kinds of station label, which differ only in their options, messages and
  // the text made by text_of. A group switched off returns before labs_start, so it adds no
  // element to the scene.
  const auto label_group = [&](const TSurveyLabels3D& l, const char* name, const char* message,
                               const auto& text_of) {
    if (!l.Plot) return;
    Zardoz_Show_Line(message);
    const pugi::xml_node labels = S3D->labs_start(top, name, l.Font, s.Plot_Leader_Lines);
    for (const Survey_Point_Type& p : Points)
      if (p.defined)
        S3D->labs_add(labels, text_of(p), {p.x, p.y, p.z}, {p.x + l.X_Offset, p.y + l.Y_Offset, p.z + l.Z_Offset});
  };
  label_group(s.Elevations, "Elevations", "Plotting elevations ...",
              [&](const Survey_Point_Type& p) { return with_decimals(p.z, o.Output_Z_Units); });
  label_group(s.Coordinates, "Coordinates", "Plotting coordinates ...", [&](const Survey_Point_Type& p) {
    return "(" + with_decimals(p.x, o.Output_XY_Units) + "," + with_decimals(p.y, o.Output_XY_Units) + ")";
  });
  label_group(s.Station_Numbers, "Station Numbers", "Plotting station numbers ...",
              [](const Survey_Point_Type& p) { return std::to_string(p.number); });
  label_group(s.Observations, "Observations", "Plotting observations ...",
              [](const Survey_Point_Type& p) { return p.description; });
}

void TGU_Survey::panels_3d() {
  S3D = std::make_unique<s3d_object>("", true);
  const pugi::xml_node group = S3D->group(S3D->DataNode, "Panels");
  // An unreached corner stays at the origin, where its record holds it.
  const auto corner = [](const Survey_Point_Type& p) { return xyz_type{p.x, p.y, p.z}; };
  for (const Survey_Panel_Type& panel : Panels)
    S3D->panel(group, panel.name, m_options.Scene.Panel_Color, 1, true, corner(panel.p1), corner(panel.p2),
               corner(panel.p3), corner(panel.p4));
}

void TGU_Survey::tubes_3d() {
  const TSurveyScene_Options& s = m_options.Scene;
  S3D = std::make_unique<s3d_object>("", true);
  const pugi::xml_node group = S3D->group(S3D->DataNode, "Tubes");
  // Each tube is named after its stations, such as "3-4", and runs from the initial radius at the
  // first to the final radius at the second.
  for (const Survey_Traverse_Type& leg : Traverses)
    S3D->Conical_Frustum(group, std::to_string(leg.p1) + "-" + std::to_string(leg.p2), s.Fill, s.Capped, leg.color,
                         {leg.x1, leg.y1, leg.z1}, {leg.x2, leg.y2, leg.z2}, leg.radius_1, leg.radius_2);
}

// Fills a block model with the exterior value and then marks the nodes inside the legs' tubes. An
// early return leaves Model_Saved false although Process still returns true, so the flag tells
// whether there is a file.
void TGU_Survey::cavern_model() {
  const TSurveyCavernOptions& c = m_options.Cavern;
  TSolid model;
  model.x_min = c.X_Min, model.y_min = c.Y_Min, model.z_min = c.Z_Min;
  model.x_spacing = c.X_Spacing, model.y_spacing = c.Y_Spacing, model.z_spacing = c.Z_Spacing;
  model.X_Nodes = c.X_Nodes, model.Y_Nodes = c.Y_Nodes, model.Z_Nodes = c.Z_Nodes;
  // The last node lies one spacing short of nodes times spacing: 11 nodes from 100 at a spacing of
  // 10 end at 200.
  model.x_max = c.X_Min + (c.X_Nodes - 1) * c.X_Spacing;
  model.y_max = c.Y_Min + (c.Y_Nodes - 1) * c.Y_Spacing;
  model.z_max = c.Z_Min + (c.Z_Nodes - 1) * c.Z_Spacing;
  model.units = m_options.Output_XY_Units;
  // The counts must be checked before Initialize, which sets up the nodes from them.
  if (model.X_Nodes < 1 || model.Y_Nodes < 1 || model.Z_Nodes < 1) {
    Zardoz_Error("The project dimensions give no block-model lattice for the cavern model.");
    return;
  }
  Zardoz_Clear();
  model.Initialize(static_cast<float>(c.Exterior_Value));
  // A node is inside when it lies in the tube of any leg: each leg marks
  // the nodes of its own box only, instead of every node testing every leg.
  const auto index_range = [](double low, double high, double min, double spacing, std::int32_t nodes) {
    // Without a positive spacing the division below has no meaning, so the whole axis is searched.
    if (spacing <= 0) return std::pair<std::int32_t, std::int32_t>{0, nodes - 1};
    // With min 100, spacing 10 and 11 nodes, a box from 117 to 143 gives indices 2 to 4, the nodes
    // at 120, 130 and 140. The 1E-9 keeps a node that lies on the edge despite rounding. A box
    // beyond the lattice gives first greater than last, and the loops then do nothing.
    const auto first = static_cast<std::int32_t>(std::max(0.0, std::ceil((low - min) / spacing - 1E-9)));
    const auto last = static_cast<std::int32_t>(std::min<double>(nodes - 1, std::floor((high - min) / spacing + 1E-9)));
    return std::pair<std::int32_t, std::int32_t>{first, last};
  };
  const auto interior = static_cast<float>(c.Interior_Value);
  for (std::size_t n = 0; n < Traverses.size(); ++n) {
    const Survey_Traverse_Type& leg = Traverses[n];
    const xyz_type a{leg.x1, leg.y1, leg.z1}, b{leg.x2, leg.y2, leg.z2};
    // The larger radius widens the box at both ends, so no node of a tapered tube falls outside
    // it.
    const double r = std::max(leg.radius_1, leg.radius_2);
    // Nearly equal radii need no taper, and a leg of no length has no axis to taper along; both
    // are tested with the first radius alone.
    const bool cylinder = std::fabs(leg.radius_1 - leg.radius_2) <= 1E-7 ||
                          (a.X == b.X && a.Y == b.Y && a.Z == b.Z);
    const auto [i0, i1] = index_range(std::min(a.X, b.X) - r, std::max(a.X, b.X) + r, model.x_min, model.x_spacing,
                                      model.X_Nodes);
    const auto [j0, j1] = index_range(std::min(a.Y, b.Y) - r, std::max(a.Y, b.Y) + r, model.y_min, model.y_spacing,
                                      model.Y_Nodes);
    const auto [k0, k1] = index_range(std::min(a.Z, b.Z) - r, std::max(a.Z, b.Z) + r, model.z_min, model.z_spacing,
                                      model.Z_Nodes);
    for (std::int32_t k = k0; k <= k1; ++k)
      for (std::int32_t j = j0; j <= j1; ++j)
        for (std::int32_t i = i0; i <= i1; ++i) {
          const xyz_type p{model.X_Global(i), model.Y_Global(j), model.Z_Global(k)};
          const bool inside = cylinder ? Point_Within_Tube(a, b, p, leg.radius_1)
                                       : Point_In_Tapered_Tube(a, b, p, leg.radius_1, leg.radius_2);
          // Nodes are only ever switched to the interior value, so tubes that overlap join up and
          // the order of the legs does not matter.
          if (inside) model.model[i][j][k] = interior;
        }
    Zardoz_Progress(static_cast<double>(n + 1), static_cast<double>(Traverses.size()));
    // Cancelling drops the partly marked model before it is saved.
    if (Zardoz_Cancelled) return;
  }
  // The range is taken after the last node is marked and before saving, so that g_min and g_max
  // match the values in the model.
  model.get_g_range(model.g_min, model.g_max);
  Model_Saved = model.save_model(c.Solid_Name);
}
