#include "modeling/extraction/borehole_walk.h"

#include <cmath>

#include "database/dm.h"
#include "database/worm.h"
#include "core/db/db_query.h"

std::vector<TBorehole_Entry> Borehole_List_Copy() {
  TDbQuery list(dm->ADOConnection1);
  list.SetSQL(dm->qLocNames.SQL());
  // The list's own handler gives the copy the project's sort order.
  dm->qLocNamesBeforeOpen(list);
  list.Open();
  std::vector<TBorehole_Entry> boreholes;
  for (; !list.Eof(); list.Next()) {
    TBorehole_Entry entry;
    entry.BhId = static_cast<std::int32_t>(list.FieldByName("BhId").AsInteger());
    entry.Name = list.FieldByName("Name").AsString();
    const TDbField& enabled = list.FieldByName("Enabled");
    entry.Enabled = !enabled.IsNull() && enabled.AsBoolean();
    entry.Not_Disabled = enabled.IsNull() || enabled.AsBoolean();
    boreholes.push_back(entry);
  }
  return boreholes;
}

std::unique_ptr<TWorm> Output_Path(std::int32_t BhId, double& zConversion) {
  return dm->GetAnOutputWorm(zConversion, BhId, -1);
}

double Depth_Offset_For(const TWorm& worm, bool depths_measured) { return depths_measured ? worm.Stickup() : 0; }

xyz_type Position_At(const TWorm& worm, double depth) {
  TWormRec rec{};
  worm.Depth_To_XYZ(depth, rec);
  return {rec.x, rec.y, rec.z};
}

double Distance_Between(const xyz_type& a, const xyz_type& b) {
  const double dx = a.X - b.X, dy = a.Y - b.Y, dz = a.Z - b.Z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}
