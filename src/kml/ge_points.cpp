/*
 * Writes placemarks in two ways: a single position given by the caller, or the stations of a
 * survey worked out from a datasheet. The survey route runs several passes over the same sheet,
 * and they share one TSurveyNetwork that each pass adds to. The largest station number comes
 * first, then the station rows, the leg rows, the placing of unknown stations and finally the
 * writing. A step that fails ends the run before the writer is created.
 */
#include "kml/ge_points.h"

#include <algorithm>
#include <cmath>

#include "core/text_conversions.h"
#include "core/zardoz.h"

// --- One point ---

TGE_OnePoint::TGE_OnePoint(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title)
    : kml_writer_object(user_op_type, user_datagrid, title) {}

// Works from x, y and Sym_Idx alone, so the caller sets them before the call. No row is read,
// which is why the object can be built with a null datasheet.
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

// The failure value is a finite number, so the magnitude tests catch it; isfinite is there for
// NaN, which would pass both comparisons. Longitudes up to 360 either way are accepted, so 200 is
// handed on as 200.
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
  // Runs whether or not the point was written, so the result is kept in a variable first.
  Zardoz_Close();
  return written;
}

// --- Survey to points ---

namespace {

// Step 1: the largest station number of the point, from and to columns.
class TSurvey_Part_1 : public TDataGator {
 public:
  // Only the chosen columns are bound, so a sheet may hold just the stations or just the legs.
  TSurvey_Part_1(TSuperGrid& sheet, const TGeSurveyPointsOptions& o, TSurveyNetwork& network)
      : TDataGator(ge_survey_to_points_command, false, sheet), m_network(network) {
    if (Survey_Column_Chosen(o.Point_Number_Column)) DefCol(Point_Number, o.Point_Number_Column, false);
    if (Survey_Column_Chosen(o.Survey_From_Column)) DefCol(Survey_From, o.Survey_From_Column, false);
    if (Survey_Column_Chosen(o.Survey_To_Column)) DefCol(Survey_To, o.Survey_To_Column, false);
  }
  void Process_Row() override {
    // The old maximum takes part in the comparison, so a row can only raise it: with 25 so far, a
    // row with point 12, from 3 and to 40 makes it 40.
    m_network.Maximum = std::max({m_network.Maximum, Point_Number.Value, Survey_From.Value, Survey_To.Value});
  }

 private:
  // Held by reference: the network must outlive the pass, and the result is left in it for the
  // later steps.
  TSurveyNetwork& m_network;
  TGatorInteger Point_Number, Survey_From, Survey_To;
};

// Step 4: a placemark per placed station.
class TSurvey_Part_4 : public kml_writer_object {
 public:
  TSurvey_Part_4(TSuperGrid& sheet, const TSurveyNetwork& network, bool include_descriptions)
      : kml_writer_object(ge_survey_to_points_command, &sheet, "Survey Points"),
        include_descriptions(include_descriptions),
        m_network(network) {}

  // Walks the stations of the network rather than the rows of the sheet, so a station named in
  // many legs still gets one placemark.
  bool Process() override {
    const double total = static_cast<double>(m_network.Stations.size());
    double done = 0;
    for (const auto& [number, station] : m_network.Stations) {
      // Counted before the skip below, so the progress reaches the total even when some stations
      // have no position.
      Zardoz_Progress(++done, total);
      if (Zardoz_Cancelled) {
        Abort();
        return false;
      }
      // A station that neither a row nor a leg placed has no position; at
      // longitude 0, latitude 0 it would stand in the ocean off Africa.
      if (number < 1 || number > m_network.Maximum || !station.Known) continue;
      say("<Placemark>");
      // With descriptions on, station 7 described as "Iron pin" is named "7:Iron pin"; an empty
      // description still leaves the colon.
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

}  // namespace

bool Survey_To_GE_Points(TSuperGrid& datasheet, const TGeSurveyPointsOptions& options,
                         const TKmzLaunchOptions& launch) {
  TSurveyNetwork network;
  {
    // Each pass lives in a block of its own, so it is destroyed before the next one is built on
    // the same datasheet.
    TSurvey_Part_1 step(datasheet, options, network);
    if (!Run_Survey_Pass(step, "Scanning to determine maximum station number ...")) return false;
  }
  // Stations count from 1, the same lower bound the writer applies, so without a positive number
  // there would be nothing to place or draw.
  if (network.Maximum <= 0) {
    Zardoz_Error("The datasheet holds no station numbers above 0 in its point number, from and to columns.", 1053);
    return false;
  }
  TSurveyColumns columns;
  columns.Point_Number = options.Point_Number_Column;
  columns.X = options.X_Column;
  columns.Y = options.Y_Column;
  columns.Description = options.Description_Column;
  columns.From = options.Survey_From_Column;
  columns.To = options.Survey_To_Column;
  columns.Bearing = options.Survey_Bearing_Column;
  columns.Distance = options.Survey_Distance_Column;
  {
    TSurvey_Station_Rows step(ge_survey_to_points_command, datasheet, columns, network);
    if (!Run_Survey_Pass(step, "Loading stations descriptions and/or coordinates into memory ...")) return false;
  }
  {
    TSurvey_Leg_Rows step(ge_survey_to_points_command, datasheet, columns, network);
    if (!Run_Survey_Pass(step, "Loading survey data into memory ...")) return false;
  }
  // Has to follow both loading passes: it needs the known positions from the first and the legs
  // from the second.
  if (!Locate_Survey_Stations(network, 0)) return false;
  TSurvey_Part_4 writer(datasheet, network, options.Include_Descriptions);
  writer.Launch = launch;
  return writer.Process();
}
