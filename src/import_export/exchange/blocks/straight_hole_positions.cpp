/*
 * Tells the import which sample rows can get their position at insert, and afterwards brings the
 * borehole records in line with that. Positioned asks first how the table is measured and then
 * whether the borehole has survey stations; both answers are read once and kept in the object.
 * Mark_Positioned is static, uses none of that state and works through its boreholes in batches.
 */
#include "import_export/exchange/blocks/straight_hole_positions.h"

#include <algorithm>

#include "core/db/db_query.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "database/worm.h"
#include "database/project_writers/project_table_writer.h"

bool TStraightHolePositions::Positioned(const std::string& table, std::int32_t bh_id) {
  auto measured = m_from_collar.find(table);
  if (measured == m_from_collar.end()) {
    TDbQuery measure(m_connection);
    measure.SetSQL("SELECT [Value] FROM [ProjectInfo] WHERE [Category] = 'DepthsMeasure' AND [Item] = :Item");
    measure.ParamByName("Item").Value = TDbValue::Text(table);
    measure.Open();
    // No entry: measured from the ground, as the recomputation takes it.
    const bool from_collar = !measure.Eof() && Text_To_Integer_Def(Trim_Text(measure.Fields(0).AsString()), 0) > 0;
    measure.Close();
    measured = m_from_collar.emplace(table, from_collar).first;
  }
  if (measured->second) return false;
  // A flag is needed because a project without stations gives an empty list, which would otherwise
  // be read again for each row.
  if (!m_stations_read) {
    m_stations_read = true;
    TDbQuery stations(m_connection);
    stations.SetCursorType(TDbCursorType::ForwardOnly);
    stations.SetSQL("SELECT DISTINCT [BhId] FROM [Orientation]");
    for (stations.Open(); !stations.Eof(); stations.Next())
      m_surveyed.push_back(static_cast<std::int32_t>(stations.Fields(0).AsInteger()));
    // DISTINCT promises no order, and the binary search below needs one.
    std::sort(m_surveyed.begin(), m_surveyed.end());
  }
  return !std::binary_search(m_surveyed.begin(), m_surveyed.end(), bh_id);
}

void TStraightHolePositions::Mark_Positioned(TDbConnection& connection, const std::set<std::int32_t>& ids) {
  // Some hundreds of boreholes a statement keep the statement's text small
  // and its parameters within what every database takes.
  constexpr std::size_t ids_per_statement = 500;
  TProjectTableWriter location(connection, "Location");
  location.Set("NeedXYZCalc", TDbValue::Boolean(false))
      .Set("Orientation", TDbValue::Integer(static_cast<int>(otVertical) + 1));
  std::string list;
  std::vector<TDbValue> keys;
  auto flush = [&] {
    // An empty set, or a count that is a multiple of 500, reaches the last flush with nothing
    // left, and "IN ()" is not valid SQL. 1200 ids make batches of 500, 500 and 200.
    if (keys.empty()) return;
    connection.Execute("DELETE FROM [Ouroboros] WHERE [BhId] IN (" + list + ")");
    location.Update("BhId", keys);
    list.clear();
    keys.clear();
  };
  for (const std::int32_t id : ids) {
    // The comma depends on keys still being empty, so the id joins the text before it joins keys.
    list += (keys.empty() ? "" : ",") + std::to_string(id);
    keys.push_back(TDbValue::Integer(id));
    if (keys.size() == ids_per_statement) flush();
  }
  flush();
}
