#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/text_conversions.h"
#include "plot2d/g_object.h"

class S2D_Object;

// The entries of the one-well drawdown calculator (section DRAWDOWN), in
// the units the user chose: imperial (gallons per minute, feet, gallons per
// day per foot) or metric (litres per minute, metres, square metres per
// day); the duration in days.
struct TDrawdown_Entries {
  bool Imperial = false;
  double Pumping_Rate = 0, Well_Radius = 0, Transmissivity = 0, Storativity = 0, Thickness = 0, Duration = 0,
         Distance_Increment = 0;
};

// The cone of depression at 50 distances 0, D, 2D, ... from the well, each
// distance and drawdown as the table shows it (2 decimals) and as read back
// from that text.
struct TDrawdown_Profile {
  struct TRow {
    std::string distance_text, drawdown_text;
    double distance = 0, drawdown = 0;
  };
  std::vector<TRow> rows;
};

inline constexpr int Drawdown_Profile_Rows = 50;

// The drawdown at every distance by the imperial Theis routine with the well
// at the origin and the radius in the place of the diameter (so at the well
// the distance is the radius); metric entries are converted to imperial
// units and the drawdown back to metres. A drawdown that cannot be computed
// is 0; every drawdown is limited to the saturated thickness.
TDrawdown_Profile Compute_Drawdown_Profile(const TDrawdown_Entries& entries);

// The profile drawn as a section: the initial water level, the two halves
// of the cone (rows closer than the radius left out), the well, and the
// border annotation "Drawdown-Profile" with the given border settings when
// there are any (the map border is switched on).
std::unique_ptr<S2D_Object> Drawdown_Profile_Diagram(const TDrawdown_Profile& profile, double well_radius,
                                                     const std::optional<TMapBorderSettings>& border);
