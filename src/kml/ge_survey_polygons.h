#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "kml/ge_survey.h"
#include "kml/kml_writer.h"

// Command 249: the stations, the survey shots and the polygons (a name, a
// colour and four station numbers), three tables side by side in one
// datasheet; the parcels drawn as the claim map draws them.
struct TGeSurveyPolygonsOptions {
  TSurveyColumns Survey;
  std::int32_t Name_Column = 0, Color_Column = 0;
  std::array<std::int32_t, 4> Vertex_Columns{};
  std::int32_t Opacity = 50;
  bool Titles = true, Perimeter = true;
  TColor Perimeter_Color = clWhite;
};

// Locates the unknown stations from the known ones along the shots, then
// writes each polygon whose four stations are placed as a folder of its
// name with its filled outline and, with titles on, a caption at the mean
// of its corners. A polygon with a station no shot reaches is listed in the
// error summary and left out.
class TGE_SurvPoly : public kml_writer_object {
 public:
  TGE_SurvPoly(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
               const TGeSurveyPolygonsOptions& options);
  bool Process() override;

  // A row of the polygons table (its data-row number kept for messages).
  struct TSurveyPolygon {
    std::string Name;
    TColor Color = 0;
    std::array<std::int32_t, 4> Vertices{};
    std::int32_t Row = 0;
  };

 private:
  TGeSurveyPolygonsOptions m_options;
  TSurveyNetwork m_network;
  bool write_polygons(const std::vector<TSurveyPolygon>& polygons);
};
