#include "database/project_data_copy.h"

#include <filesystem>

#include "core/format_text.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/db_base_data.h"
#include "database/dm.h"
#include "platform/db/db_catalog.h"
#include "platform/db/db_connection.h"
#include "platform/db/db_query.h"

namespace fs = std::filesystem;

namespace {

struct TCopyKind {
  const char* Data;
  const char* Types;
  const char* TypeKey;
};

const TCopyKind Copy_Kinds[Copy_Data_Item_Count] = {
    {"Aquifer", "AquiferType", "AquiferTypeId"},     {"Bitmap", "BitmapType", "BitmapTypeId"},
    {"Interval", "IntervalType", "IntervalTypeId"},  {"IText", "ITextType", "ITextTypeId"},
    {"Lithology", "LithType", "LithTypeId"},         {"Point", "PointType", "PointTypeId"},
    {"PText", "PTextType", "PTextTypeId"},           {"Stratigraphy", "StratType", "StratTypeId"},
    {"TmInterval", "TmIntervalType", "TmIntervalTypeId"},
    {"WellConstruction", "WellConstructionType", "WellConstTypeId"},
};

std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// The column of the list spelt like name, ignoring case; empty when none.
std::string Column_Named(const std::vector<TDbColumnInfo>& columns, const std::string& name) {
  for (const TDbColumnInfo& c : columns)
    if (Texts_Equal(c.Name, name, false)) return c.Name;
  return {};
}

// An insert of the named columns with one parameter each (p0, p1, ...).
std::string Insert_Statement(const std::string& table, const std::vector<std::string>& columns) {
  std::string names, values;
  for (size_t i = 0; i < columns.size(); ++i) {
    names += (i ? ", [" : "[") + columns[i] + "]";
    values += (i ? ", :p" : ":p") + std::to_string(i);
  }
  return "INSERT INTO [" + table + "] ( " + names + " ) VALUES ( " + values + " ) ";
}

long long Last_Key(TDbConnection& connection, const std::string& table, const std::string& key) {
  TDbQuery query(connection);
  query.SetSQL("SELECT Max([" + key + "]) FROM [" + table + "]");
  query.Open();
  return query.Fields(0).AsInteger();
}

}  // namespace

TDbCopy::TDbCopy(TDbConnection& Current, TDbConnection& Template, const std::string& TemplateFolder,
                 const std::string& NewFolder)
    : fCurrent(Current), fTemplate(Template), fTemplateFolder(TemplateFolder), fNewFolder(NewFolder) {
  TemplateList = fTemplate.TableNames();
}

bool TDbCopy::Template_Has(const std::string& table) const {
  for (const std::string& name : TemplateList)
    if (Texts_Equal(name, table, false)) return true;
  return false;
}

void TDbCopy::Simple_Copy(const std::string& table, std::map<std::string, long long>* map) {
  if (Zardoz_Cancelled || !Template_Has(table)) return;
  Zardoz_Show_Line_Fmt("Copying \"%s\" data.", table);
  const std::vector<TDbColumnInfo> target = fCurrent.Columns(table);
  const std::string key = target.front().Name;
  const std::string counter =
      !Column_Named(target, "SortOrder").empty() ? Column_Named(target, "SortOrder") : Column_Named(target, "GValue");
  const bool project_desc = Texts_Equal(table, "ProjectDesc", false);
  // The new database's own description row gives way to the template's.
  if (project_desc) fCurrent.Execute("DELETE FROM [" + table + "]");

  TDbQuery rows(fTemplate);
  rows.SetCursorType(TDbCursorType::ForwardOnly);
  rows.SetSQL("SELECT * FROM [" + table + "] ");
  rows.Open();
  std::vector<std::string> columns;
  std::vector<int> sources;
  for (int i = 1; i < rows.FieldCount(); ++i) {
    std::string name = Column_Named(target, rows.Fields(i).FieldName());
    if (name.empty() && Texts_Equal(rows.Fields(i).FieldName(), "G-Value", false)) name = Column_Named(target, "GValue");
    if (name.empty() && Texts_Equal(rows.Fields(i).FieldName(), "Desc", false))
      name = Column_Named(target, "Description");
    if (name.empty() || Texts_Equal(name, key, false)) continue;
    columns.push_back(name);
    sources.push_back(i);
  }
  const bool add_visible = !Column_Named(target, "Visible").empty() && !rows.FindField("Visible");
  const bool add_page = !Column_Named(target, "Page").empty() && !rows.FindField("Page");
  std::vector<std::string> insert_columns = columns;
  if (add_visible) insert_columns.push_back(Column_Named(target, "Visible"));
  if (add_page) insert_columns.push_back(Column_Named(target, "Page"));
  const std::string insert = Insert_Statement(table, insert_columns);

  double count = 1;
  for (; !rows.Eof(); rows.Next()) {
    TDbParams params;
    for (size_t i = 0; i < columns.size(); ++i) {
      TDbValue value = rows.Fields(sources[i]).Value();
      // The order column: empty or zero takes the running count; another
      // value stays and the count goes on from it.
      if (!counter.empty() && Texts_Equal(columns[i], counter, false)) {
        if (value.IsNull() || value.AsFloat() == 0)
          value = TDbValue::Real(count);
        else
          count = value.AsFloat();
        count += 1;
      }
      params.push_back({"p" + std::to_string(i), value});
    }
    size_t next = columns.size();
    if (add_visible) params.push_back({"p" + std::to_string(next++), TDbValue::Boolean(true)});
    if (add_page) params.push_back({"p" + std::to_string(next++), TDbValue::Integer(1)});
    fCurrent.Execute(insert, params);
    if (map && rows.FieldCount() > 1) (*map)[Upper(rows.Fields(1).AsString())] = Last_Key(fCurrent, table, key);
  }
}

void TDbCopy::Copy_Location() {
  Zardoz_Show_Line("Copying \"Location\" data ...");
  const std::vector<TDbColumnInfo> target = fCurrent.Columns("Location");
  TDbQuery rows(fTemplate);
  rows.SetCursorType(TDbCursorType::ForwardOnly);
  std::string sql = "SELECT * FROM [Location] ";
  if (EnabledOnly) sql += "WHERE [Enabled] = :enabled ";
  rows.SetSQL(sql + "ORDER BY [Name] ");
  if (EnabledOnly) rows.ParamByName("enabled").Value = TDbValue::Boolean(true);
  rows.Open();
  std::vector<std::string> columns;
  std::vector<int> sources;
  for (int i = 1; i < rows.FieldCount(); ++i) {
    const std::string name = Column_Named(target, rows.Fields(i).FieldName());
    if (name.empty() || Texts_Equal(name, "BhId", false)) continue;
    columns.push_back(name);
    sources.push_back(i);
  }
  const std::string insert = Insert_Statement("Location", columns);
  for (; !rows.Eof(); rows.Next()) {
    TDbParams params;
    for (size_t i = 0; i < columns.size(); ++i) params.push_back({"p" + std::to_string(i), rows.Fields(sources[i]).Value()});
    fCurrent.Execute(insert, params);
    BhIdList[Upper(rows.FieldByName("Name").AsString())] = Last_Key(fCurrent, "Location", "BhId");
  }
}

void TDbCopy::Copy_Borehole_Table(const std::string& table) {
  if (Zardoz_Cancelled || !Template_Has(table) || !fCurrent.TableExists(table)) return;
  Zardoz_Show_Line_Fmt("Copying \"%s\" data.", table);
  const std::vector<TDbColumnInfo> target = fCurrent.Columns(table);
  const int level = fCurrent.BeginTrans();
  try {
    TDbQuery rows(fTemplate);
    rows.SetCursorType(TDbCursorType::ForwardOnly);
    std::string sql = "SELECT L9.[Name] AS BhName, A1.* FROM [" + table + "] A1 INNER JOIN [Location] L9 ON "
                      "A1.[BhId] = L9.[BhId] ";
    if (EnabledOnly) sql += "WHERE L9.[Enabled] = :enabled ";
    rows.SetSQL(sql + "ORDER BY L9.[BhId]");
    if (EnabledOnly) rows.ParamByName("enabled").Value = TDbValue::Boolean(true);
    rows.Open();
    // The key (second column) and BhId are the new project's own.
    std::vector<std::string> columns = {"BhId"};
    std::vector<int> sources = {-1};
    for (int i = 2; i < rows.FieldCount(); ++i) {
      const std::string name = Column_Named(target, rows.Fields(i).FieldName());
      if (name.empty() || Texts_Equal(name, "BhId", false)) continue;
      columns.push_back(name);
      sources.push_back(i);
    }
    const std::string insert = Insert_Statement(table, columns);
    for (; !rows.Eof() && !Zardoz_Cancelled; rows.Next()) {
      const auto bh = BhIdList.find(Upper(rows.Fields(0).AsString()));
      if (bh == BhIdList.end()) throw EOvError("Borehole not copied: " + rows.Fields(0).AsString());
      TDbParams params = {{"p0", TDbValue::Integer(bh->second)}};
      for (size_t i = 1; i < columns.size(); ++i)
        params.push_back({"p" + std::to_string(i), rows.Fields(sources[i]).Value()});
      fCurrent.Execute(insert, params);
    }
    if (Zardoz_Cancelled)
      fCurrent.RollbackTrans();
    else
      fCurrent.CommitTrans();
  } catch (const std::exception&) {
    if (fCurrent.TransactionLevel() >= level) fCurrent.RollbackTrans();
  }
}

void TDbCopy::Copy_Typed(TCopyDataItem item, bool with_data) {
  if (Zardoz_Cancelled) return;
  const TCopyKind& kind = Copy_Kinds[item];
  std::map<std::string, long long> types;
  if (!Template_Has(kind.Types)) return;
  Simple_Copy(kind.Types, &types);
  if (!with_data || !Template_Has(kind.Data)) return;
  Zardoz_Show_Line_Fmt("Copying \"%s\" data.", kind.Data);
  const std::vector<TDbColumnInfo> target = fCurrent.Columns(kind.Data);
  TDbQuery rows(fTemplate);
  rows.SetCursorType(TDbCursorType::ForwardOnly);
  std::string sql = std::string("SELECT L9.[Name] AS BhName, T2.[Name] AS TypeName, A1.* FROM [") + kind.Types +
                    "] T2 INNER JOIN ([Location] L9 INNER JOIN [" + kind.Data + "] A1 ON L9.[BhId] = A1.[BhId]) ON "
                    "T2.[" + kind.TypeKey + "] = A1.[" + kind.TypeKey + "] ";
  if (EnabledOnly) sql += "WHERE L9.[Enabled] = :enabled ";
  rows.SetSQL(sql + "ORDER BY L9.[BhId], T2.[" + kind.TypeKey + "] ");
  if (EnabledOnly) rows.ParamByName("enabled").Value = TDbValue::Boolean(true);
  rows.Open();
  std::vector<std::string> columns = {"BhId", kind.TypeKey};
  std::vector<int> sources = {-1, -1};
  for (int i = 3; i < rows.FieldCount(); ++i) {
    std::string field = rows.Fields(i).FieldName();
    if (Texts_Equal(field, "Date", false)) field = "SampleDate";
    const std::string name = Column_Named(target, field);
    if (name.empty() || Texts_Equal(name, "BhId", false) || Texts_Equal(name, kind.TypeKey, false)) continue;
    columns.push_back(name);
    sources.push_back(i);
  }
  const std::string insert = Insert_Statement(kind.Data, columns);
  const int level = fCurrent.BeginTrans();
  try {
    for (; !rows.Eof() && !Zardoz_Cancelled; rows.Next()) {
      const auto bh = BhIdList.find(Upper(rows.Fields(0).AsString()));
      const auto type = types.find(Upper(rows.Fields(1).AsString()));
      if (bh == BhIdList.end() || type == types.end())
        throw EOvError("Row of a borehole or type not copied in " + std::string(kind.Data));
      TDbParams params = {{"p0", TDbValue::Integer(bh->second)}, {"p1", TDbValue::Integer(type->second)}};
      for (size_t i = 2; i < columns.size(); ++i)
        params.push_back({"p" + std::to_string(i), rows.Fields(sources[i]).Value()});
      fCurrent.Execute(insert, params);
      // A bitmap's picture goes along, never over a file that is there.
      if (item == cdiBitmp)
        if (TDbField* file = rows.FindField("Filename"); file && !file->AsString().empty()) {
          const fs::path from = fs::path(fTemplateFolder) / file->AsString();
          const fs::path to = fs::path(fNewFolder) / file->AsString();
          std::error_code error;
          if (fs::exists(from) && !fs::exists(to)) {
            fs::create_directories(to.parent_path(), error);
            fs::copy_file(from, to, error);
          }
        }
    }
    if (Zardoz_Cancelled)
      fCurrent.RollbackTrans();
    else
      fCurrent.CommitTrans();
  } catch (const std::exception&) {
    if (fCurrent.TransactionLevel() >= level) fCurrent.RollbackTrans();
  }
}

void TDbCopy::Copy_Dimensions() {
  Zardoz_Show_Line("Copying \"Dimensions\".");
  TDbQuery rows(fTemplate);
  rows.SetSQL("SELECT * FROM [ProjectInfo] WHERE [Category] = 'Dimensions'");
  rows.Open();
  for (; !rows.Eof(); rows.Next())
    fCurrent.Execute("UPDATE [ProjectInfo] SET [Value] = :val WHERE [Category] = 'Dimensions' AND [Item] = :item ",
                     {{"val", rows.FieldByName("Value").Value()}, {"item", rows.FieldByName("Item").Value()}});
}

void TDbCopy::Copy_Data(const TProjectCopyOptions& options) {
  EnabledOnly = options.EnabledOnly;
  Simple_Copy("ProjectDesc", nullptr);
  if (options.CopyBhData) {
    Copy_Location();
    for (const char* table : {"Fracture", "Orientation", "Ouroboros", "Pattern", "Symbol", "Vector", "RockColor"})
      Copy_Borehole_Table(table);
    Copy_Dimensions();
  }
  for (int i = 0; i < Copy_Data_Item_Count; ++i)
    if (options.ToCopy[static_cast<size_t>(i)]) Copy_Typed(static_cast<TCopyDataItem>(i), options.CopyBhData);
  if (options.CopyProjectTables) Zardoz_Show_Line("Copying the lookup tables is not available yet.");
}

void Copy_Template_Units(const std::string& TemplateFolder) {
  TDBData templ(TemplateFolder);
  dm->SetZUnits(templ.ZUnits());
  dm->SetCoordType(templ.CoordType());
  for (const char* item : {"LCS Lon", "LCS Lat", "UTM Datum", "UTM Zone", "SPC Zone"}) {
    const std::string value = templ.GetProjInfoVal("DBUnits", item, "");
    if (!value.empty()) dm->SetProjInfoVal("DBUnits", item, value);
  }
  const std::string output = templ.GetProjInfoVal("Units", "Output Units", "");
  if (!output.empty()) dm->SetProjInfoVal("Units", "Output Units", output);
  dm->SetProjInfoVal("General", "OrientationOffset", templ.GetProjInfoVal("General", "OrientationOffset", "0"));
}
