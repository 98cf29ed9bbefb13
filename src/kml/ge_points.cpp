#include "kml/ge_points.h"

#include <algorithm>
#include <cmath>

#include "core/text_conversions.h"
#include "core/zardoz.h"

// --- One point ---

TGE_OnePoint::TGE_OnePoint(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title)
    : kml_writer_object(user_op_type, user_datagrid, title) {}

bool TGE_OnePoint::Process() {
  say("<Placemark>");
  set_name(Real_To_Text(6, x) + "," + Real_To_Text(6, y));
  set_description("");
  say("<Style>");
  set_label_style(0xFFFFFF, 100, 1);
  set_icon_style(true, 0xFFFFFF, 100, 1, 0, Sym_Idx);
  say("</Style>");
  set_point(false, Kml_Clamp_To_Ground, x, y, 0);
  say("</Placemark>");
  Finalize();
  return true;
}

bool Show_Point_In_Google_Earth(std::int32_t symbol_index, double x, double y, const TKmzLaunchOptions& launch) {
  // An unreadable coordinate arrives as the failure value (-1.7E308); a
  // placemark there would only send the viewer off the globe.
  if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 360 || std::fabs(y) > 90) {
    Zardoz_Error("The point (" + Real_To_Text(6, x) + ", " + Real_To_Text(6, y) +
                 ") is not a longitude and latitude in decimal degrees.");
    return false;
  }
  TGE_OnePoint point(undefined_command, nullptr, "Single Point");
  point.Launch = launch;
  point.x = x;
  point.y = y;
  point.Sym_Idx = symbol_index;
  const bool written = point.Process();
  Zardoz_Close();
  return written;
}

// --- Survey to points ---

namespace {

// A column that is not chosen (not a data column) is not declared: its
// variable keeps 0, or no position.
bool chosen(std::int32_t column) { return column >= 2; }

// Step 1: the largest station number of the point, from and to columns.
class TSurvey_Part_1 : public TDataGator {
 public:
  TSurvey_Part_1(TSuperGrid& sheet, const TGeSurveyPointsOptions& o, TSurveyNetwork& network)
      : TDataGator(ge_survey_to_points_command, false, sheet), m_network(network) {
    if (chosen(o.Point_Number_Column)) DefCol(Point_Number, o.Point_Number_Column, false);
    if (chosen(o.Survey_From_Column)) DefCol(Survey_From, o.Survey_From_Column, false);
    if (chosen(o.Survey_To_Column)) DefCol(Survey_To, o.Survey_To_Column, false);
  }
  void Process_Row() override {
    m_network.Maximum = std::max({m_network.Maximum, Point_Number.Value, Survey_From.Value, Survey_To.Value});
  }

 private:
  TSurveyNetwork& m_network;
  TGatorInteger Point_Number, Survey_From, Survey_To;
};

// Step 2: each numbered row's description and, when it has both
// coordinates, its position.
class TSurvey_Part_2 : public TDataGator {
 public:
  TSurvey_Part_2(TSuperGrid& sheet, const TGeSurveyPointsOptions& o, TSurveyNetwork& network)
      : TDataGator(ge_survey_to_points_command, false, sheet), m_network(network) {
    if (chosen(o.Point_Number_Column)) DefCol(Point_Number, o.Point_Number_Column, false);
    if (chosen(o.X_Column) && chosen(o.Y_Column)) DefCol(XY, o.X_Column, XY_DD, true, false, o.Y_Column);
    if (chosen(o.Description_Column)) DefCol(Description, o.Description_Column, false);
  }
  void Process_Row() override {
    const std::int32_t number = Point_Number.Value;
    if (number == 0) return;
    TSurveyStation& station = m_network.Stations[number];
    station.Row = GatorRow;
    station.Description = Survey_Text(Description.Value);
    station.Known = XY.Found;
    station.Longitude = XY.Found ? XY.X : 0;
    station.Latitude = XY.Found ? XY.Y : 0;
  }

 private:
  TSurveyNetwork& m_network;
  TGatorInteger Point_Number;
  TGatorXY XY;
  TGatorString Description;
};

// Step 3: the legs, distances in metres.
class TSurvey_Part_3 : public TDataGator {
 public:
  TSurvey_Part_3(TSuperGrid& sheet, const TGeSurveyPointsOptions& o, TSurveyNetwork& network)
      : TDataGator(ge_survey_to_points_command, false, sheet), m_network(network) {
    if (chosen(o.Survey_From_Column)) DefCol(Survey_From, o.Survey_From_Column, false);
    if (chosen(o.Survey_To_Column)) DefCol(Survey_To, o.Survey_To_Column, false);
    if (chosen(o.Survey_Bearing_Column)) DefCol(Survey_Bearing, o.Survey_Bearing_Column, Units_Undefined, false, false);
    if (chosen(o.Survey_Distance_Column))
      DefCol(Survey_Distance, o.Survey_Distance_Column, Linear_Meters, true, false);
  }
  void Process_Row() override {
    if (Survey_From.Value == 0) return;
    m_network.Legs.push_back({Survey_From.Value, Survey_To.Value, Survey_Bearing.Value, Survey_Distance.Value});
  }

 private:
  TSurveyNetwork& m_network;
  TGatorInteger Survey_From, Survey_To;
  TGatorReal Survey_Bearing, Survey_Distance;
};

// Step 4: a placemark per placed station.
class TSurvey_Part_4 : public kml_writer_object {
 public:
  TSurvey_Part_4(TSuperGrid& sheet, const TSurveyNetwork& network, bool include_descriptions)
      : kml_writer_object(ge_survey_to_points_command, &sheet, "Survey Points"),
        include_descriptions(include_descriptions),
        m_network(network) {}

  bool Process() override {
    const double total = static_cast<double>(m_network.Stations.size());
    double done = 0;
    for (const auto& [number, station] : m_network.Stations) {
      Zardoz_Progress(++done, total);
      if (Zardoz_Cancelled) {
        Abort();
        return false;
      }
      // A station that neither a row nor a leg placed has no position; at
      // longitude 0, latitude 0 it would stand in the ocean off Africa.
      if (number < 1 || number > m_network.Maximum || !station.Known) continue;
      say("<Placemark>");
      set_name(std::to_string(number) + (include_descriptions ? ":" + station.Description : std::string()));
      say("<Style>");
      set_label_style(0xFFFFFF, 100, 1);
      set_icon_style(true, 0xFFFFFF, 100, 1, 0, 0);
      say("</Style>");
      set_point(false, Kml_Clamp_To_Ground, station.Longitude, station.Latitude, 0);
      say("</Placemark>");
    }
    Finalize();
    return true;
  }

  bool include_descriptions = false;

 private:
  const TSurveyNetwork& m_network;
};

// Runs one step's row driver; false when its columns could not serve or the
// user cancelled.
bool run_step(TDataGator& step, const char* line) {
  Zardoz_Show_Line(line);
  if (step.Aborting) return false;
  if (!step.Process()) return false;
  step.Finalize();
  return true;
}

}  // namespace

bool Survey_To_GE_Points(TSuperGrid& datasheet, const TGeSurveyPointsOptions& options,
                         const TKmzLaunchOptions& launch) {
  TSurveyNetwork network;
  {
    TSurvey_Part_1 step(datasheet, options, network);
    if (!run_step(step, "Scanning to determine maximum station number ...")) return false;
  }
  if (network.Maximum <= 0) {
    Zardoz_Error("The datasheet holds no station numbers above 0 in its point number, from and to columns.", 1053);
    return false;
  }
  {
    TSurvey_Part_2 step(datasheet, options, network);
    if (!run_step(step, "Loading stations descriptions and/or coordinates into memory ...")) return false;
  }
  {
    TSurvey_Part_3 step(datasheet, options, network);
    if (!run_step(step, "Loading survey data into memory ...")) return false;
  }
  if (!Locate_Survey_Stations(network, 0)) return false;
  TSurvey_Part_4 writer(datasheet, network, options.Include_Descriptions);
  writer.Launch = launch;
  return writer.Process();
}
