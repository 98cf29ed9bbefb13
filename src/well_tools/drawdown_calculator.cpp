/*
 * Tabulates the drawdown of a single well at evenly spaced distances and draws it as a mirrored
 * cross-section. Compute_Drawdown_Profile works in imperial units inside and returns rows in the
 * units of the entries; Drawdown_Profile_Diagram takes those rows and plots the numbers read back
 * from their texts, so picture and table agree.
 */
#include "well_tools/drawdown_calculator.h"

#include <algorithm>
#include <cmath>

#include "coords/units.h"
#include "core/drawing_attributes.h"
#include "core/file_utilities.h"
#include "core/records.h"
#include "core/zardoz.h"
#include "plot2d/s2d_object.h"
#include "well_tools/drawdown.h"

TDrawdown_Profile Compute_Drawdown_Profile(const TDrawdown_Entries& e) {
  // Metric entries are worked in imperial units: the same transmissivity
  // factor as the surfaces and the unit converter, so that the calculator
  // and a surface give one drawdown for one aquifer.
  const double length = e.Imperial ? 1 : 3.2808399;
  const double rate = e.Imperial ? 1 : 0.264172;
  const double transmissivity = e.Imperial ? 1 : Gpd_Per_Foot_Per_Square_Meter_Per_Day;
  const double back = e.Imperial ? 1 : 0.3048;
  TTheis_Notices notices;
  TDrawdown_Profile profile;
  // Row 0 lies at the well itself, where the Theis routine puts the radius in place of the
  // distance. With an increment of 10 the rows run from 0 to 490.
  for (int k = 0; k < Drawdown_Profile_Rows; ++k) {
    const double r = k * e.Distance_Increment;
    double s = 0;
    if (Theis_Drawdown_Imperial(s, r * length, 0, 0, 0, e.Well_Radius * length, e.Pumping_Rate * rate,
                                e.Transmissivity * transmissivity, e.Transmissivity * transmissivity, e.Storativity,
                                e.Thickness * length, e.Duration, notices))
      s *= back;
    else
      s = 0;
    // Compared after the conversion back, so both sides are in the units of the entries.
    s = std::max(s, -e.Thickness);
    TDrawdown_Profile::TRow row;
    row.distance_text = Real_To_Text_Plain(-1, r);
    row.drawdown_text = Real_To_Text_Plain(-1, s);
    row.distance = Text_To_Real_Def(row.distance_text, 0);
    row.drawdown = Text_To_Real_Def(row.drawdown_text, 0);
    profile.rows.push_back(row);
  }
  return profile;
}

// The radius must be in the same units as the profile distances. The profile needs at least one
// row, otherwise the 1E27 starting values would become coordinates.
std::unique_ptr<S2D_Object> Drawdown_Profile_Diagram(const TDrawdown_Profile& profile, double radius,
                                                     const std::optional<TMapBorderSettings>& border_settings) {
  Zardoz_Show_Line("Creating diagram ...");
  double largest_r = 0, smallest_s = 1E27, largest_s = -1E27;
  for (const TDrawdown_Profile::TRow& row : profile.rows) {
    // Drawdowns are negative, so smallest_s is the deepest level and forms the floor of the
    // drawing.
    largest_r = std::max(largest_r, row.distance);
    smallest_s = std::min(smallest_s, row.drawdown);
    largest_s = std::max(largest_s, row.drawdown);
  }
  auto plot = std::make_unique<S2D_Object>(scSection, true, Make_Temp_File_Name("Drawdown"));
  const LType plain{};
  plot->Save_Line(0, Make_LType(0x008000, 1, psDot), largest_r, 0, -largest_r, 0, true);
  // Cyan: red 0, green 255, blue 255.
  constexpr TColor cyan = 0xFFFF00;
  // Draws whatever XyList holds at the moment of the call, so the list is cleared and refilled
  // before each use.
  auto fill = [&] { plot->save_polyfill(0, true, cyan, true, plain, false, 0, plain, 1, 100, true); };
  // Left half: along the floor from the well outwards, then back along the water level. The rows
  // are therefore taken from far to near; in the other order the outline would cross itself.
  plot->XyList.Clear();
  plot->XyList.Add({-radius, smallest_s});
  plot->XyList.Add({-largest_r, smallest_s});
  for (auto row = profile.rows.rbegin(); row != profile.rows.rend(); ++row)
    if (row->distance >= radius) plot->XyList.Add({-row->distance, row->drawdown});
  fill();
  // The right half runs the other way round: floor at the well, water level from near to far,
  // floor at the outer edge. With a radius of 0.5 and an increment of 1, row 0 is skipped and the
  // water level starts at distance 1.
  plot->XyList.Clear();
  plot->XyList.Add({radius, smallest_s});
  for (const TDrawdown_Profile::TRow& row : profile.rows)
    if (row.distance >= radius) plot->XyList.Add({row.distance, row.drawdown});
  plot->XyList.Add({largest_r, smallest_s});
  fill();
  // Red: red 255.
  plot->save_rectangle(0, Make_LType(0x0000FF, 1, psSolid),
                       Rectangle_Type::Create(xy_type{-radius, smallest_s}, xy_type{radius, largest_s}, true), false,
                       clWhite, false, 0, plain, 1, 100, true);
  if (border_settings) {
    // A copy is changed, so the caller's settings stay as they are.
    TMapBorderSettings border = *border_settings;
    border.dimensioning = 2;
    plot->save_perimeter_annotation("Drawdown-Profile", border);
  }
  return plot;
}
