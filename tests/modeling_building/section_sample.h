#pragma once

#include <string>
#include <vector>

#include <algorithm>
#include <map>
#include <cmath>
#include <utility>

#include "modeling_building/diagram_sample_project.h"
#include "plot2d/gprime.h"
#include "plot2d/s2d_object.h"
#include "plot2d/sc_base.h"
#include "plot2d/sc_header7.h"
#include "plot2d/sc_layer.h"

namespace ov_test {

// The tilted diagram sample (ground 100 + 0.05 (x - 50)) with two more
// boreholes whose layers thin and thicken, so that the surfaces between
// boreholes are not flat copies of the ground:
//   S-5 (200, 50): Sand 0-4, Clay 4-30, Rock 30-40
//   S-6 (200, 250): Sand 0-16, Clay 16-20, Rock 20-40
class SectionSampleTest : public DiagramProjectTest {
 protected:
  int S5 = 0, S6 = 0;
  SectionSampleTest() { tilted = true; }
  void SetUp() override {
    DiagramProjectTest::SetUp();
    if (IsSkipped()) return;
    S5 = add_borehole("S-5", 200, 50, {{s.Sand, 0, 4}, {s.Clay, 4, 30}, {s.Rock, 30, 40}});
    S6 = add_borehole("S-6", 200, 250, {{s.Sand, 0, 16}, {s.Clay, 16, 20}, {s.Rock, 20, 40}});
  }
  struct TLayerRow {
    int type;
    double d1, d2;
  };
  int add_borehole(const std::string& name, double x, double y, const std::vector<TLayerRow>& rows) {
    const double ground = Sample_Ground(true, x);
    db.Execute(
        "INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], "
        "[CollarElevation], [TotalDepth], [Orientation]) VALUES (:n, 1, 0, :x, :y, :g, :g, 50, 1)",
        {{"n", TDbValue::Text(name)}, {"x", TDbValue::Real(x)}, {"y", TDbValue::Real(y)}, {"g", TDbValue::Real(ground)}});
    const int bhid = static_cast<int>(Scalar("SELECT Max([BhId]) FROM [Location]").AsInteger());
    for (const TLayerRow& r : rows)
      db.Execute("INSERT INTO [Stratigraphy] ([BhId], [StratTypeId], [Depth1], [Depth2]) VALUES (:b, :t, :d1, :d2)",
                 {{"b", TDbValue::Integer(bhid)},
                  {"t", TDbValue::Integer(r.type)},
                  {"d1", TDbValue::Real(r.d1)},
                  {"d2", TDbValue::Real(r.d2)}});
    return bhid;
  }
};

// The items of one class on one layer, in document order.
inline std::vector<TSCBase*> Section_Items_Of(const TGPrime& plot, const std::string& class_name, std::int64_t layer) {
  std::vector<TSCBase*> found;
  for (TSCBase* item : plot.Items())
    if (class_name == item->ClassName() && item->fLayer == layer) found.push_back(item);
  return found;
}

// The highest and lowest y of the vertices at page distance x (a huge
// negative top when none lies there).
inline std::pair<double, double> Section_Band_At(const std::vector<TSCBase*>& fills, double x) {
  double top = -1e30, bottom = 1e30;
  for (const TSCBase* item : fills)
    for (int i = 0; i < item->Count(); ++i)
      if (std::fabs(item->Vertices()[i].x - x) < 1e-6) {
        top = std::max(top, item->Vertices()[i].y);
        bottom = std::min(bottom, item->Vertices()[i].y);
      }
  return {top, bottom};
}

// The axis of each strip log: the polyline of its layer that runs straight
// down, from its first vertex to its last.
inline std::map<std::string, std::vector<xy_type>> Strip_Log_Axes(const S2D_Object& page) {
  std::map<std::string, std::vector<xy_type>> axes;
  for (const auto& layer : page.Header().Layers)
    if (layer->Name.rfind("Log.", 0) == 0)
      for (TSCBase* item : Section_Items_Of(page, "TSCPolyline", layer->ID)) {
        const xy_type* v = item->Vertices();
        const int n = item->Count();
        bool vertical = n >= 2 && v[0].y != v[n - 1].y;
        for (int i = 1; vertical && i < n; ++i) vertical = v[i].x == v[0].x;
        if (vertical) axes[layer->Name] = {v[0], v[n - 1]};
      }
  return axes;
}

}  // namespace ov_test
