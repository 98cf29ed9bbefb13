/*
 * Looks for grid cells that hold more than one borehole collar and writes them to a datasheet. The
 * scan first checks the project and its spacings, then loads the enabled collars once from the
 * Location table and compares them with a rectangle centred on each grid node. The extents and
 * spacings come from the shared Outfo, the collars and units from dm, so both must exist before a
 * scan starts.
 */
#include "borehole_outputs/cell_population.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/run_messages.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "database/outfo.h"
#include "datasheet/super_grid.h"
#include "core/db/db_query.h"

namespace cell_population_detail {

struct TCollar {
  std::string name;
  double x, y;
};

std::vector<TCollar> Enabled_Collars() {
  std::vector<TCollar> collars;
  TDbQuery q(dm->ADOConnection1);
  q.SetSQL("SELECT * FROM [Location] WHERE [Enabled] = :e ORDER BY [BhId]");
  q.ParamByName("e").Value = TDbValue::Boolean(true);
  q.Open();
  for (; !q.Eof(); q.Next()) {
    xyz_type collar{};
    double td = 0, ce = 0;
    // A borehole whose collar cannot be computed is left out and so counts in no cell.
    if (dm->Compute_Collar(q, collar, td, ce)) collars.push_back({q.FieldByName("Name").AsString(), collar.X, collar.Y});
  }
  return collars;
}

}  // namespace cell_population_detail

bool Cell_Scan_Possible() {
  if (!dm || !dm->Connected()) {
    Zardoz_Error("No project database is open.");
    return false;
  }
  // The node loops step by the spacings; a spacing of 0 would never end.
  if (!(Outfo->x_spacing > 0) || !(Outfo->y_spacing > 0)) {
    Zardoz_Error("The project's node spacings must be greater than 0 to scan for overpopulated cells.");
    return false;
  }
  return true;
}

bool Scan_Overpopulated_Cells(TSuperGrid& sheet) {
  if (!Cell_Scan_Possible()) return false;
  const TOutfo& o = *Outfo;
  Zardoz_Show_Line("Scanning for overpopulated cells ...");
  const TOV_Units xy_units = dm->OutXYUnits();
  if (sheet.ColCount() < 6) sheet.Set_ColCount(6);
  sheet.Define_Column(2, "NodeX", ctXY, xy_units, 40);
  sheet.Define_Column(3, "NodeY", ctXY, xy_units, 40);
  sheet.Define_Column(4, "Population", ctText, Units_Undefined, 40);
  sheet.Define_Column(5, "Borehole", ctText, Units_Undefined, 40);
  const std::vector<cell_population_detail::TCollar> collars = cell_population_detail::Enabled_Collars();
  const double total_cells =
      std::nearbyint(((o.X_Max - o.X_Min) / o.x_spacing) * ((o.Y_Max - o.Y_Min) / o.y_spacing));
  // A cell reaches half a spacing to either side of its node. With a spacing of 10 the node at 20
  // covers 15 to 25, and a collar at exactly 25 also falls in the cell of the node at 30.
  const double hx = o.x_spacing / 2, hy = o.y_spacing / 2;
  std::int32_t row = sheet.First_Data_Row();
  int overpopulated = 0;
  long nodes_done = 0;
  // A tolerance keeps the last node of an extent that is a whole number of
  // spacings despite rounding in the running position.
  for (int i = 0;; ++i) {
    const double x = o.X_Min + i * o.x_spacing;
    if (x > o.X_Max + 1E-7 * o.x_spacing) break;
    for (int j = 0;; ++j) {
      const double y = o.Y_Min + j * o.y_spacing;
      if (y > o.Y_Max + 1E-7 * o.y_spacing) break;
      std::vector<const cell_population_detail::TCollar*> inside;
      for (const auto& c : collars)
        if (c.x >= x - hx && c.x <= x + hx && c.y >= y - hy && c.y <= y + hy) inside.push_back(&c);
      if (inside.size() > 1) {
        ++overpopulated;
        sheet.Add(2, row, x, 6);
        sheet.Add(3, row, y, 6);
        sheet.Add(4, row, static_cast<std::int64_t>(inside.size()));
        // The node and its count stand on the row of the first borehole, since only this loop
        // advances the row. Three boreholes from row 5 fill rows 5 to 7, and the next cell starts
        // at row 8.
        for (const auto* c : inside) sheet.Add(5, row++, c->name);
      }
      Zardoz_Progress(static_cast<double>(nodes_done++), total_cells);
    }
    // Cancelling is tested after a whole column of nodes, and the cells found until then are still
    // listed and summarised.
    if (Zardoz_Cancelled) break;
  }
  sheet.Optimize();
  if (overpopulated > 0)
    Report_Run_Note("Summary: " + std::to_string(overpopulated) + " of " + Real_To_Text(0, total_cells) +
                    " cells ( " + Real_To_Text(3, total_cells > 0 ? overpopulated / total_cells * 100 : 0) +
                    "% ) are overpopulated.");
  return overpopulated > 0;
}
