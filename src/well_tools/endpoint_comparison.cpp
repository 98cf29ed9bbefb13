/*
 * Lists, for every pair of enabled boreholes, how their bottom points lie relative to each other.
 * Borehole_Endpoints gathers one point per borehole, and Compare_Endpoints writes the headings and
 * then one datasheet row per pair. Headings and values are placed by a running column number, so
 * both passes must go through the option groups in the same order.
 */
#include "well_tools/endpoint_comparison.h"

#include <cmath>
#include <memory>

#include "core/angles.h"
#include "core/records.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "database/worm.h"
#include "datasheet/column_types.h"
#include "datasheet/super_grid.h"
#include "modeling/extraction/borehole_walk.h"

std::vector<ep_type> Borehole_Endpoints() {
  std::vector<ep_type> points;
  const std::vector<TBorehole_Entry> boreholes = Borehole_List_Copy();
  for (std::size_t k = 0; k < boreholes.size(); ++k) {
    const TBorehole_Entry& borehole = boreholes[k];
    // Counts disabled boreholes too, so the progress still reaches the end of the list.
    Zardoz_Progress(static_cast<double>(k + 1), static_cast<double>(boreholes.size()));
    if (!borehole.Enabled) continue;
    double factor = 1;
    const std::unique_ptr<TWorm> path = dm->GetAnOutputWorm(factor, borehole.BhId, -1);
    // A borehole whose path cannot be built (units error, said already)
    // has no end point to compare.
    if (!path) continue;
    TWormRec bottom{};
    path->Depth_To_XYZ(path->TD(), bottom);
    points.push_back({borehole.Name, bottom.x, bottom.y, bottom.z, bottom.Depth, bottom.Azimuth, bottom.Inclination});
    // Cancelling keeps the points gathered so far, including this one, and returns them.
    if (Zardoz_Cancelled) break;
  }
  return points;
}

void Compare_Endpoints(TSuperGrid& sheet, const std::vector<ep_type>& points, const TEndpoint_Options& o,
                       TOV_Units xy_units, TOV_Units z_units) {
  // Advanced by each define call, so a group that is switched off leaves no gap. With all groups
  // on, the columns run from 2 to 27; with only the distances they are 2 and 3 for the names and 4
  // to 6 for the values.
  std::int32_t column = 2;
  auto define = [&](const char* title, std::int32_t type, TOV_Units unit) {
    sheet.Define_Column(column++, title, type, unit, 60);
  };
  define("Point-A", ctText, Units_Undefined);
  define("Point-B", ctText, Units_Undefined);
  if (o.SHOW_TD)
    for (const char* title : {"A-TD", "B-TD"}) define(title, ctZValue, z_units);
  if (o.SHOW_XYZ)
    for (const char* title : {"Ax", "Ay", "Az", "Bx", "By", "Bz"}) define(title, ctXY, xy_units);
  if (o.SHOW_AZI)
    for (const char* title : {"A->B Azi.", "A->B Inc.", "B->A Azi.", "B->A Inc"})
      define(title, ctText, Units_Undefined);
  if (o.SHOW_DISTANCES)
    for (const char* title : {"3D-Dist.", "Hor.Dist.", "Vert.Dist."}) define(title, ctZValue, z_units);
  if (o.SHOW_OFFSETS)
    for (const char* title :
         {"A->B X-Offset", "A->B Y-Offset", "A->B Z-Offset", "B->A X-Offset", "B->A Y-Offset", "B->A Z-Offset"})
      define(title, ctZValue, z_units);
  if (o.SHOW_MIDPOINT)
    for (const char* title : {"Mid X", "Mid Y", "Mid Z"}) define(title, ctXY, xy_units);

  std::int32_t row = sheet.First_Data_Row();
  // Starting j after i gives each pair once and never pairs a point with itself: 4 points make 6
  // rows, and fewer than 2 leave only the headings.
  for (std::size_t i = 0; i < points.size(); ++i)
    for (std::size_t j = i + 1; j < points.size(); ++j) {
      const ep_type& a = points[i];
      const ep_type& b = points[j];
      // Back to the first column for each row. A group added or moved here needs the same change
      // among the headings above, or values end up under the wrong titles.
      column = 2;
      auto put = [&](double value) { sheet.Add(column++, row, value, o.DECIMALS); };
      sheet.Add(column++, row, a.id);
      sheet.Add(column++, row, b.id);
      // The comma operator evaluates from left to right, which the column counter relies on.
      if (o.SHOW_TD) put(a.depth), put(b.depth);
      if (o.SHOW_XYZ) put(a.x), put(a.y), put(a.z), put(b.x), put(b.y), put(b.z);
      const xyz_type pa{a.x, a.y, a.z}, pb{b.x, b.y, b.z};
      double azimuth = 0, inclination = 0, length = 0;
      // Computed even when the angles are not shown, because the distance group uses the length.
      Segment_Azimuth_Inclination(pa, pb, azimuth, inclination, length);
      if (o.SHOW_AZI) {
        put(azimuth), put(inclination);
        // The opposite direction comes from a second call with the points swapped, not from the
        // first result.
        double back_azimuth = 0, back_inclination = 0, back_length = 0;
        Segment_Azimuth_Inclination(pb, pa, back_azimuth, back_inclination, back_length);
        put(back_azimuth), put(back_inclination);
      }
      if (o.SHOW_DISTANCES) {
        // Horizontal part only: offsets of 3 and 4 give 5, whatever the difference in height.
        const double sum = (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
        put(length), put(sum == 0 ? 0 : std::sqrt(sum)), put(std::fabs(a.z - b.z));
      }
      // The second three values are the first three with the sign reversed.
      if (o.SHOW_OFFSETS)
        put(b.x - a.x), put(b.y - a.y), put(b.z - a.z), put(a.x - b.x), put(a.y - b.y), put(a.z - b.z);
      if (o.SHOW_MIDPOINT) put((a.x + b.x) / 2), put((a.y + b.y) / 2), put((a.z + b.z) / 2);
      ++row;
    }
  sheet.Update_Status(false, false, true, false);
}

void Borehole_Endpoint_Comparison(TSuperGrid& datasheet, const TEndpoint_Options& options) {
  Zardoz_Show_Line("Comparing borehole end points ...");
  const std::vector<ep_type> points = Borehole_Endpoints();
  // These units label the columns only; no value is converted here, so the points must already be
  // in the project's output units.
  Compare_Endpoints(datasheet, points, options, dm->OutXYUnits(), dm->OutZUnits());
}
