/*
 * Fills the datasheet with one row for each stratigraphy record of the enabled boreholes that has
 * both depths. The borehole list is read first; then each hole's path turns the top and base
 * depths into points, and their Z distance becomes the thickness. The row counter runs on across
 * boreholes, so the rows follow without gaps.
 */
#include "model_building/log_statistics/strat_thickness_report.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "database/provider_supp.h"
#include "database/worm.h"
#include "datasheet/column_types.h"
#include "datasheet/super_grid.h"
#include "core/db/db_query.h"

void Corvel_Strat_Thickness_Report(TSuperGrid& datasheet, std::int32_t decimals) {
  Zardoz_Show_Line("Creating Corvel stratigraphic thickness report ...");
  datasheet.Set_ColCount(6);
  datasheet.Set_RowCount(100);
  datasheet.Define_Column(2, "DH_NAME");
  datasheet.Define_Column(3, "STRATA_NAME");
  datasheet.Define_Column(4, "THKNS.", ctZValue, dm->ZUnits());
  datasheet.Define_Column(5, "KEY");
  struct TBorehole {
    std::int32_t id;
    std::string name;
  };
  // The list is collected in a scope of its own, so this query is gone before the path and strata
  // queries use the connection.
  std::vector<TBorehole> boreholes;
  {
    TDbQuery q(dm->ADOConnection1);
    q.SetSQL(dm->ProviderSupp().AdjustQueryString("SELECT [BhId], [Name], [Enabled] FROM [Location] ORDER BY [Name]"));
    q.Open();
    // A borehole whose Enabled field is null counts as disabled.
    for (; !q.Eof(); q.Next())
      if (!q.FieldByName("Enabled").IsNull() && q.FieldByName("Enabled").AsBoolean())
        boreholes.push_back({static_cast<std::int32_t>(q.FieldByName("BhId").AsInteger()), q.FieldByName("Name").AsString()});
  }
  std::int32_t row = datasheet.First_Data_Row();
  for (const TBorehole& borehole : boreholes) {
    double factor = 1;
    const std::unique_ptr<TWorm> path = dm->GetAnOutputWorm(factor, borehole.id, -1);
    // A borehole without a path gets no rows, and the report goes on with the next one.
    if (!path) continue;
    TDbQuery strata(dm->ADOConnection1);
    strata.SetSQL(dm->ProviderSupp().AdjustQueryString(
        "SELECT T.[Name], S.[Depth1], S.[Depth2] FROM [Stratigraphy] S INNER JOIN [StratType] T ON "
        "T.[StratTypeId] = S.[StratTypeId] WHERE S.[BhId] = :b ORDER BY T.[GValue], S.[Depth1]"));
    strata.ParamByName("b").Value = TDbValue::Integer(borehole.id);
    strata.Open();
    for (; !strata.Eof(); strata.Next()) {
      if (strata.FieldByName("Depth1").IsNull() || strata.FieldByName("Depth2").IsNull()) continue;
      TWormRec top{}, base{};
      // With a factor of 0.3048 (feet to metres), depths 100 and 110 in a vertical hole become
      // 30.48 and 33.528; the difference of 3.048 divided by 0.3048 gives 10 feet again. In a hole
      // 60 degrees off vertical the same depths give 5 feet.
      path->Depth_To_XYZ(strata.FieldByName("Depth1").AsFloat() * factor, top);
      path->Depth_To_XYZ(strata.FieldByName("Depth2").AsFloat() * factor, base);
      // Row indexes count from zero, so with 100 rows the index 100 first needs a count of 101.
      if (row >= datasheet.RowCount()) datasheet.Set_RowCount(row + 1);
      datasheet.Set_Cells(2, row, borehole.name);
      datasheet.Set_Cells(3, row, strata.FieldByName("Name").AsString());
      // The path lies in output units; the column holds the database's Z
      // units, so a project kept in feet with metre output still reads feet.
      datasheet.Set_Cells(4, row, Real_To_Text_Plain(decimals, std::fabs(top.z - base.z) / factor));
      ++row;
    }
  }
  datasheet.Set_Modified(true);
}
