/*
 * Runs the small database reads behind the strip-log columns and turns type rows into fills.
 * Strip_Log_Rows is the common path for queries tied to a borehole: it builds, binds and opens the
 * query, and the caller reads from it. Apart from the depths-measure read, the functions that
 * query expect dm to be set already.
 */
#include "strip_logs/strip_log_rows.h"

#include <cctype>

#include "database/dm.h"
#include "core/db/db_query.h"

std::string Strip_Log_Key(const std::string& table) {
  std::string key = table;
  // The cast matters because tolower is undefined for negative values, which a plain char can hold
  // for letters outside ASCII.
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

// Without an open project the map is empty. Items that differ only in case share one key, and the
// row read last wins.
std::map<std::string, int> Strip_Log_Depths_Measure() {
  std::map<std::string, int> items;
  if (!dm) return items;
  TDbQuery q(dm->ADOConnection1);
  q.SetSQL("SELECT [Item], [Value] FROM [ProjectInfo] WHERE [Category] = :c");
  q.ParamByName("c").Value = TDbValue::Text("DepthsMeasure");
  q.Open();
  for (; !q.Eof(); q.Next()) {
    int value = 0;
    try {
      // stoi reads leading digits and ignores the rest, so "1.9" gives 1; it throws only when no
      // number starts the text or the number does not fit an int.
      value = std::stoi(q.FieldByName("Value").AsString());
    } catch (const std::exception&) {
      value = 0;  // a value that is not a whole number counts as not measured from the collar
    }
    items[Strip_Log_Key(q.FieldByName("Item").AsString())] = value;
  }
  return items;
}

// Relies on the key column being named after its table: for "PointType" the condition reads
// [PointTypeId] = :Track.
bool Strip_Log_Type_Exists(const std::string& type_table, int track) {
  TDbQuery q(dm->ADOConnection1);
  q.SetSQL("SELECT Count(*) FROM [" + type_table + "] WHERE [" + type_table + "Id] = :Track");
  q.ParamByName("Track").Value = TDbValue::Integer(track);
  q.Open();
  return !q.Eof() && q.Fields(0).AsInteger() > 0;
}

int Strip_Log_Count_Rows(const std::string& table, const std::string& type_field, int bh_id, int track) {
  std::string sql = "SELECT Count(*) From [" + table + "] WHERE ([BhId] = :BhId)";
  // With no type field the text lacks :Track, and Strip_Log_Rows then leaves the track unbound.
  if (!type_field.empty()) sql += " and ([" + type_field + "] = :Track)";
  auto q = Strip_Log_Rows(sql, bh_id, track);
  return q->Eof() ? 0 : static_cast<int>(q->Fields(0).AsInteger());
}

// The SQL must contain :BhId, while :Track is looked for in exactly that spelling. The caller owns
// the query, which comes back open and ready to read.
std::unique_ptr<TDbQuery> Strip_Log_Rows(const std::string& sql, int bh_id, int track) {
  auto q = std::make_unique<TDbQuery>(dm->ADOConnection1);
  q->SetSQL(sql);
  q->ParamByName("BhId").Value = TDbValue::Integer(bh_id);
  if (sql.find(":Track") != std::string::npos) q->ParamByName("Track").Value = TDbValue::Integer(track);
  q->Open();
  return q;
}

TStrip_Log_Fill Strip_Log_Fill_Of(TDbQuery& row) {
  TStrip_Log_Fill f;
  // FindField gives null for a column the table does not have, so tables with different columns
  // can share this function: a missing column and an empty value both take the fallback.
  auto integer = [&](const char* name, std::int64_t fallback) {
    TDbField* field = row.FindField(name);
    return field && !field->IsNull() ? field->AsInteger() : fallback;
  };
  auto real = [&](const char* name, double fallback) {
    TDbField* field = row.FindField(name);
    return field && !field->IsNull() ? field->AsFloat() : fallback;
  };
  f.fill.Number = static_cast<std::int32_t>(integer("PatternTypeId", 0));
  f.fill.Size = real("PatternSize", 3.0);
  f.fill.Background = static_cast<TColor>(integer("Background", clWhite));
  f.fill.Foreground = static_cast<TColor>(integer("Foreground", clBlack));
  f.thick = static_cast<std::int32_t>(integer("PatternThick", 1));
  f.fill.Thickness = f.thick;
  f.fill_percent = real("FillPercent", 100.0);
  if (TDbField* name = row.FindField("Name")) f.name = name->AsString();
  return f;
}

double Strip_Log_Depth(TDbQuery& row, const char* field) {
  TDbField* f = row.FindField(field);
  // The sentinel lies far below any real depth, so callers can tell an empty field from a depth of
  // 0.
  if (!f || f->IsNull()) return -1.7E308;
  return f->AsFloat();
}
