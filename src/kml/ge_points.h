#pragma once

#include <cstdint>
#include <string>

#include "kml/ge_survey.h"
#include "kml/kml_writer.h"

// One longitude/latitude position as a placemark named by its coordinates,
// in a raster symbol.
class TGE_OnePoint : public kml_writer_object {
 public:
  TGE_OnePoint(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title);
  bool Process() override;

  double x = 0;  // longitude
  double y = 0;  // latitude
  std::int32_t Sym_Idx = 0;
};

// Writes the point (decimal degrees) as a package of its own and offers or
// opens it as launch says; false when no package was made (a position that
// is not a longitude and latitude is refused with an error).
bool Show_Point_In_Google_Earth(std::int32_t symbol_index, double x, double y, const TKmzLaunchOptions& launch);

// Command 248: the columns of the stations table and of the survey legs,
// side by side in one datasheet.
struct TGeSurveyPointsOptions {
  std::int32_t Point_Number_Column = 0;
  std::int32_t X_Column = 0, Y_Column = 0;
  std::int32_t Description_Column = 0;
  std::int32_t Survey_From_Column = 0, Survey_To_Column = 0;
  std::int32_t Survey_Bearing_Column = 0, Survey_Distance_Column = 0;
  bool Include_Descriptions = false;
};

// Survey stations to placemarks: the largest station number, the stations
// with their descriptions and known positions, the legs, the unknown
// stations placed from the known ones, then one placemark per placed
// station in number order. False when nothing was written (no station
// numbers, a column that cannot serve, a cancel).
bool Survey_To_GE_Points(TSuperGrid& datasheet, const TGeSurveyPointsOptions& options,
                         const TKmzLaunchOptions& launch);
