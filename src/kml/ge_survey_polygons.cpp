/*
 * Turns a survey datasheet into filled KML parcels. Process first finds the largest station
 * number, which bounds the stations that may be used, then reads stations, legs and polygons in
 * three row passes over the same grid. Once the unknown stations are located, write_polygons looks
 * up each parcel's corners in the shared network. A failure or a cancel on the way calls Abort,
 * and Finalize is reached only when the polygons are written.
 */
#include "kml/ge_survey_polygons.h"

#include <cmath>
#include <vector>

#include "core/zardoz.h"

namespace {

// The polygons table: rows with a name, each a colour and four stations.
class TSurvey_Polygon_Rows : public TDataGator {
 public:
  using TRow = TGE_SurvPoly::TSurveyPolygon;
  TSurvey_Polygon_Rows(TSuperGrid& sheet, const TGeSurveyPolygonsOptions& o, std::vector<TRow>& rows)
      : TDataGator(ge_survey_to_polygons_command, false, sheet), m_rows(rows) {
    DefCol(Name, o.Name_Column, true);
    DefCol(Color, o.Color_Column, true);
    for (std::size_t k = 0; k < 4; ++k) DefCol(Vertex[k], o.Vertex_Columns[k], true);
  }
  void Process_Row() override {
    TRow row;
    row.Name = Survey_Text(Name.Value);
    row.Color = static_cast<TColor>(Color.Value);
    for (std::size_t k = 0; k < 4; ++k) row.Vertices[k] = Vertex[k].Value;
    // Kept because the error list names the row of a polygon that is left out.
    row.Row = Data_Row();
    m_rows.push_back(row);
  }

 private:
  // Belongs to the caller and must outlive the pass.
  std::vector<TRow>& m_rows;
  TGatorString Name;
  TGatorInteger Color;
  std::array<TGatorInteger, 4> Vertex;
};

}  // namespace

// The options are copied, so the references that the row passes keep to the survey columns stay
// valid while Process runs.
TGE_SurvPoly::TGE_SurvPoly(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
                           const TGeSurveyPolygonsOptions& options)
    : kml_writer_object(user_op_type, user_datagrid, title), m_options(options) {}

bool TGE_SurvPoly::Process() {
  const TSurveyColumns& c = m_options.Survey;
  // The largest station number of the point, from and to columns.
  double largest = 0;
  for (const std::int32_t column : {c.Point_Number, c.From, c.To}) {
    if (!Survey_Column_Chosen(column)) continue;
    const TUniStats& stats = Compute_Column_Stats(column, false, 0, false, 0);
    // An empty column is passed over, as its maximum would mean nothing. The polygon columns do
    // not count here, so a corner number cannot raise the limit.
    if (stats.Population > 0) largest = std::max(largest, std::nearbyint(stats.Max));
  }
  if (!(largest > 0)) {
    Zardoz_Error("The datasheet holds no station numbers above 0 in its point number, from and to columns.", 1053);
    Abort();
    return false;
  }
  // A number past the 32-bit range is no station a shot could name.
  m_network.Maximum = largest > 2147483647.0 ? 2147483647 : static_cast<std::int32_t>(largest);
  {
    TSurvey_Station_Rows pass(ge_survey_to_polygons_command, GatorGrid, c, m_network);
    if (!Run_Survey_Pass(pass, "Loading stations descriptions and/or coordinates into memory ...")) {
      Abort();
      return false;
    }
  }
  {
    TSurvey_Leg_Rows pass(ge_survey_to_polygons_command, GatorGrid, c, m_network);
    if (!Run_Survey_Pass(pass, "Loading survey data into memory ...")) {
      Abort();
      return false;
    }
  }
  std::vector<TSurveyPolygon> polygons;
  {
    TSurvey_Polygon_Rows pass(GatorGrid, m_options, polygons);
    if (!Run_Survey_Pass(pass, "Loading polygon data into memory ...")) {
      Abort();
      return false;
    }
  }
  // Stations start at 1 here, so a leg with 0 at either end is skipped.
  if (!Locate_Survey_Stations(m_network, 1)) {
    Abort();
    return false;
  }
  // No Abort is needed here: write_polygons has already called it when it returns false.
  if (!write_polygons(polygons)) return false;
  Finalize();
  return true;
}

bool TGE_SurvPoly::write_polygons(const std::vector<TSurveyPolygon>& polygons) {
  const TGeSurveyPolygonsOptions& o = m_options;
  for (std::size_t k = 0; k < polygons.size(); ++k) {
    Zardoz_Progress(static_cast<double>(k + 1), static_cast<double>(polygons.size()));
    if (Zardoz_Cancelled) {
      Abort();
      return false;
    }
    const TSurveyPolygon& p = polygons[k];
    // Two different failures: with Maximum 120, a corner numbered 121 drops the polygon silently,
    // while a corner 57 without a position drops it with an entry in the error list.
    bool within = true, placed = true;
    for (const std::int32_t number : p.Vertices) {
      if (number < 1 || number > m_network.Maximum) within = false;
      // Uses find, so that an unknown corner number adds no station to the map.
      const auto found = m_network.Stations.find(number);
      if (found == m_network.Stations.end() || !found->second.Known) placed = false;
    }
    if (!within) continue;
    // A corner no shot reached has no position: at longitude 0, latitude 0
    // it would stretch the parcel across half the globe.
    if (!placed) {
      Error_List.push_back("Polygon \"" + p.Name + "\" (row " + std::to_string(p.Row) +
                           ") names a station that no survey shot reaches; it is left out.");
      continue;
    }
    TKmlPoints corners;
    double longitude = 0, latitude = 0;
    for (const std::int32_t number : p.Vertices) {
      // The at call cannot throw, since the loop above found all four stations.
      const TSurveyStation& station = m_network.Stations.at(number);
      corners.push_back({station.Longitude, station.Latitude, 0});
      // The mean is summed in quarters: longitudes 10, 10, 12 and 12 add 2.5, 2.5, 3 and 3, giving
      // 11.
      longitude += station.Longitude / 4;
      latitude += station.Latitude / 4;
    }
    start_folder(p.Name);
    if (o.Titles) caption_placemark(p.Name, "", clWhite, 1, longitude, latitude);
    // Without a perimeter the outline takes the fill colour, so no edge of another colour shows.
    polygon(p.Name, corners, true, o.Perimeter ? o.Perimeter_Color : p.Color, 100, 1, true, p.Color, o.Opacity,
            Kml_Clamp_To_Ground, false, true, "", 1);
    close_folder();
  }
  return true;
}
