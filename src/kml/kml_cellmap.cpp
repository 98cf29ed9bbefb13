// The KML cell map: a cell model file drawn as one coloured, optionally
// raised square per cell after a folder that gives every statistic's range.

#include <cmath>
#include <fstream>
#include <memory>

#include "platform/errors/ov_error.h"
#include "core/ranges.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "database/misc_table_kinds.h"
#include "graphics_tables/color_helpers.h"
#include "kml/ge_cellmap.h"
#include "kml/kml_writer.h"

namespace {

// The seven statistics in the order the ranges are described.
enum TCellStatistic { csAverage, csDistance, csWeighted, csMaximum, csMinimum, csCount, csSum, csCountOf };

const char* const statistic_titles[csCountOf] = {"Average Z:", "Distance to Closest Point:", "IDW Z:", "Max Z:",
                                                 "Min Z:",     "Population:",                "Sum of Z-Values:"};

double statistic_of(const TCellModelRecord& r, TCellStatistic s) {
  switch (s) {
    case csAverage: return r.Average;
    case csDistance: return r.Distance;
    case csWeighted: return r.Weighted;
    case csMaximum: return r.Maximum;
    case csMinimum: return r.Minimum;
    case csCount: return r.Count;
    default: return r.Sum;
  }
}

// Average, largest and smallest values say something only of a cell with points.
bool needs_points(TCellStatistic s) { return s == csAverage || s == csMaximum || s == csMinimum; }

TCellStatistic statistic_of_command(TOvCommandType op_type) {
  switch (op_type) {
    case ge_cellmap_cumulative_command: return csSum;
    case ge_cellmap_distance_command: return csDistance;
    case ge_cellmap_frequency_command: return csCount;
    case ge_cellmap_maximum_command: return csMaximum;
    case ge_cellmap_minimum_command: return csMinimum;
    case ge_cellmap_weighted_command: return csWeighted;
    default: return csAverage;
  }
}

std::ifstream open_model(const std::string& file_name) {
  std::ifstream in(file_name, std::ios::binary);
  if (!in) throw EOsError("Unable to read the cell model file " + file_name);
  return in;
}

std::string six(double value) { return Real_To_Text(6, value); }

}  // namespace

bool kml_writer_object::cellmap(const std::string& file_name, TOvCommandType op_type, const TKmlCellMapStyle& style) {
  std::unique_ptr<TMinMaxColor> colors;
  std::unique_ptr<TBargraphScale> heights;
  if (!style.Auto_Color || !style.Auto_Elevation) {
    if (!dm || !dm->Connected()) throw EOvError("The cell map's colour and elevation tables need an open project.");
    if (!style.Auto_Color) {
      colors = std::make_unique<TMinMaxColor>();
      colors->Load(style.Color_Table_Name, &dm->ADOConnection1);
      colors->Open();
    }
    if (!style.Auto_Elevation) {
      heights = std::make_unique<TBargraphScale>();
      heights->Load(style.Elevation_Table_Name, &dm->ADOConnection1);
      heights->Open();
    }
  }
  const double elevation_span = style.Max_Elevation - style.Min_Elevation;
  const TCellStatistic mapped = statistic_of_command(op_type);

  Zardoz_Show_Line("Scanning model to determine data ranges ...");
  double low[csCountOf], high[csCountOf];
  std::fill(std::begin(low), std::end(low), 1E27);
  std::fill(std::begin(high), std::end(high), -1E27);
  std::int64_t records = 0;
  {
    std::ifstream in = open_model(file_name);
    TCellModelRecord r;
    while (Read_Cell_Model_Record(in, r)) {
      ++records;
      if (style.Negative_Distances) r.Distance = -r.Distance;
      for (int s = 0; s < csCountOf; ++s) {
        const auto statistic = static_cast<TCellStatistic>(s);
        if (needs_points(statistic) && r.Count <= 0) continue;
        Update_Min_Max(low[s], high[s], statistic_of(r, statistic));
      }
      if (records % 4096 == 0 && Zardoz_Cancelled) return false;
    }
  }
  start_folder("Statistics");
  std::string ranges;
  for (int s = 0; s < csCountOf; ++s)
    ranges += std::string(s == 0 ? "" : "<br/>") + statistic_titles[s] + "<br/>&nbsp;&nbsp;&nbsp;Min = " + six(low[s]) +
              "<br/>&nbsp;&nbsp;&nbsp;Max = " + six(high[s]);
  set_description(ranges + "<br/>");
  close_folder();

  Zardoz_Show_Line("Creating KML polygons ...");
  const double min = low[mapped], width = std::fabs(high[mapped] - low[mapped]);
  std::ifstream in = open_model(file_name);
  TCellModelRecord r;
  std::int64_t done = 0;
  while (Read_Cell_Model_Record(in, r)) {
    if (++done % 256 == 0) {
      Zardoz_Progress(static_cast<double>(done), static_cast<double>(records));
      if (Zardoz_Cancelled) return false;
    }
    if (style.Negative_Distances) r.Distance = -r.Distance;
    if (style.Distance_Filter && std::fabs(r.Distance) > style.Cutoff_Distance) continue;
    if (needs_points(mapped) && r.Count <= 0) continue;
    const double value = statistic_of(r, mapped);
    TColor color = 0;
    if (colors) {
      bool defined = false;
      color = colors->Color(value, defined);
      if (!defined) continue;
    } else {
      // Every counted cell alike: the whole map takes the spectrum's first colour.
      color = width > 0 ? Spectrum_Color(value, min, width) : Spectrum_Color(min, min, 1);
    }
    double elevation = 0;
    if (style.Extrude)
      elevation = heights ? heights->Size(value)
                          : (width > 0 ? (value - min) / width : 0) * elevation_span + style.Min_Elevation;
    const TKmlPoints corners{{r.West, r.South, elevation},
                             {r.East, r.South, elevation},
                             {r.East, r.North, elevation},
                             {r.West, r.North, elevation}};
    std::string description;
    if (style.Include_Descriptions) {
      const bool counted = r.Count > 0;
      description = "Average Z = " + (counted ? six(r.Average) : "n/a") + "<br/>Distance to Closest Point = " +
                    six(r.Distance) + "<br/>IDW Z = " + six(r.Weighted) + "<br/>Max Z = " +
                    (counted ? six(r.Maximum) : "n/a") + "<br/>Min Z = " + (counted ? six(r.Minimum) : "n/a") +
                    "<br/>Population = " + std::to_string(r.Count) + "<br/>Sum of Z-Values = " + six(r.Sum) +
                    "<br/>X-Min = " + six(r.West) + "<br/>X-Max = " + six(r.East) + "<br/>Y-Min = " + six(r.South) +
                    "<br/>Y-Max = " + six(r.North);
    }
    polygon("", corners, false, clWhite, style.Opacity, 1, true, color, style.Opacity,
            style.Extrude ? Kml_Relative_To_Ground : Kml_Clamp_To_Ground, style.Extrude, true, description, 1);
  }
  return true;
}
