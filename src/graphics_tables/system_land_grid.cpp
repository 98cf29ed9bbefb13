/*
 * Stores, lists and recodes the land-grid sections through a connection fetched anew for each
 * operation. Read_All remembers the Id of each row it returns, and Post_Grid_Codes uses those Ids
 * by position to write township and range codes back. The expected sequence is therefore Read_All,
 * setting the codes in the returned rows, then Post_Grid_Codes with the same rows in the same
 * order.
 */
#include "graphics_tables/system_land_grid.h"

#include "platform/errors/ov_error.h"
#include "core/db/db_connection.h"
#include "core/db/db_query.h"

void TSystemLandGridTable::Delete_All() {
  m_connection().Execute("DELETE FROM [LandGrid]");
  // The remembered Ids belong to deleted rows; with the list empty, Post_Grid_Codes rejects any
  // rows read before the deletion.
  m_read_ids.clear();
}

// Does not add to m_read_ids, so a row inserted after Read_All gets codes from Post_Grid_Codes
// only once the table has been read again.
void TSystemLandGridTable::Insert(const TLandGridRow& row) {
  m_connection().Execute(
      "INSERT INTO [LandGrid] ([Meridian], [Range], [Township], [Section], [SWLongitude], [SWLatitude], "
      "[NWLongitude], [NWLatitude], [NELongitude], [NELatitude], [SELongitude], [SELatitude], [Acreage], [Points], "
      "[PointStream], [Range_num], [Township_num]) VALUES (:m, :r, :t, :s, :swx, :swy, :nwx, :nwy, :nex, :ney, "
      ":sex, :sey, :a, :n, :ps, :rn, :tn)",
      {{"m", TDbValue::Integer(row.Meridian)},
       {"r", TDbValue::Text(row.Range)},
       {"t", TDbValue::Text(row.Township)},
       {"s", TDbValue::Integer(row.Section)},
       {"swx", TDbValue::Real(row.SWLongitude)},
       {"swy", TDbValue::Real(row.SWLatitude)},
       {"nwx", TDbValue::Real(row.NWLongitude)},
       {"nwy", TDbValue::Real(row.NWLatitude)},
       {"nex", TDbValue::Real(row.NELongitude)},
       {"ney", TDbValue::Real(row.NELatitude)},
       {"sex", TDbValue::Real(row.SELongitude)},
       {"sey", TDbValue::Real(row.SELatitude)},
       {"a", TDbValue::Real(row.Acreage)},
       {"n", TDbValue::Integer(row.Points)},
       {"ps", row.PointStream ? TDbValue::Text(*row.PointStream) : TDbValue::Null()},
       {"rn", TDbValue::Integer(row.Range_num)},
       {"tn", TDbValue::Integer(row.Township_num)}});
}

// Id as the last sort key gives sections with equal descriptions a fixed order. Township and Range
// are sorted as texts here, so "10N" comes before "2N"; the listing in TdmSys sorts by the numeric
// codes instead.
std::vector<TLandGridRow> TSystemLandGridTable::Read_All() {
  TDbQuery query(m_connection());
  query.SetSQL("SELECT * FROM [LandGrid] ORDER BY [Meridian], [Township], [Range], [Section], [Id]");
  query.Open();
  std::vector<TLandGridRow> rows;
  m_read_ids.clear();
  const auto real = [&](const char* name) { return query.FieldByName(name).AsFloat(); };
  for (; !query.Eof(); query.Next()) {
    TLandGridRow row;
    row.Meridian = static_cast<std::int32_t>(query.FieldByName("Meridian").AsInteger());
    row.Range = query.FieldByName("Range").AsString();
    row.Township = query.FieldByName("Township").AsString();
    row.Section = static_cast<std::int32_t>(query.FieldByName("Section").AsInteger());
    row.SWLongitude = real("SWLongitude");
    row.SWLatitude = real("SWLatitude");
    row.NWLongitude = real("NWLongitude");
    row.NWLatitude = real("NWLatitude");
    row.NELongitude = real("NELongitude");
    row.NELatitude = real("NELatitude");
    row.SELongitude = real("SELongitude");
    row.SELatitude = real("SELatitude");
    row.Acreage = real("Acreage");
    row.Points = static_cast<std::int32_t>(query.FieldByName("Points").AsInteger());
    // A NULL leaves the optional unset, which keeps it distinct from an empty text; Insert turns
    // an unset one back into NULL.
    if (!query.FieldByName("PointStream").IsNull()) row.PointStream = query.FieldByName("PointStream").AsString();
    row.Range_num = static_cast<std::int32_t>(query.FieldByName("Range_num").AsInteger());
    row.Township_num = static_cast<std::int32_t>(query.FieldByName("Township_num").AsInteger());
    rows.push_back(std::move(row));
    // Added in step with rows, so entry n of both lists describes the same record.
    m_read_ids.push_back(query.FieldByName("Id").AsInteger());
  }
  return rows;
}

// Writes only the two code columns; other changes made to the rows are not stored. The check
// compares counts alone, so rows that were sorted or exchanged after Read_All would pass it and
// put their codes on the wrong sections.
void TSystemLandGridTable::Post_Grid_Codes(const std::vector<TLandGridRow>& rows) {
  if (rows.size() != m_read_ids.size())
    throw EOvError("The land-grid codes do not match the rows last read from the LandGrid table.");
  TDbConnection& connection = m_connection();
  // One transaction: a table of a whole state's sections is written in
  // seconds instead of one disk commit per row.
  connection.BeginTrans();
  try {
    for (std::size_t n = 0; n < rows.size(); ++n)
      connection.Execute("UPDATE [LandGrid] SET [Township_num] = :t, [Range_num] = :r WHERE [Id] = :id",
                         {{"t", TDbValue::Integer(rows[n].Township_num)},
                          {"r", TDbValue::Integer(rows[n].Range_num)},
                          {"id", TDbValue::Integer(m_read_ids[n])}});
    connection.CommitTrans();
  } catch (...) {
    // A failure at any row undoes the updates before it, so the table never holds a mix of old and
    // new codes, and the caller still receives the original error.
    connection.RollbackTrans();
    throw;
  }
}
