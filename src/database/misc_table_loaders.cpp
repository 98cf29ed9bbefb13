/*
 * Loads lookup tables into an in-memory dataset and carries edits back to a database or a
 * tab-separated file. Load starts a fresh dataset, lets the table declare its columns through a
 * visitor and hooks the dataset's events; OpenTable then fetches the rows. For database tables the
 * hooked events write a row when it is posted or deleted, so SaveTable just settles a pending
 * edit, while file tables are written as a whole by SaveTable. The loaders share the table's
 * dataset, column list and connection, and Load must run before the other calls because it creates
 * the dataset they use.
 */
#include "database/misc_table_loaders.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/file_utilities.h"
#include "core/program_environment.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "database/misc_table_maker.h"
#include "core/db/db_error.h"
#include "core/db/db_query.h"

namespace {

// Data-table names come from the kinds' names, never from outside; a name
// that is not a plain identifier means a corrupt kind name and is refused
// before it can reach a statement.
const std::string& checked_table_name(const std::string& name) {
  // The empty test is needed because all_of is true for an empty range. The result refers to the
  // argument itself, so a caller passing a temporary must copy it within the same statement, as
  // the Load methods do by assigning it to fDataTable.
  const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
  if (!plain) throw EOvError("\"" + name + "\" is not a lookup data table name.");
  return name;
}

// Table names cannot be bound as parameters, so statements take them through this check, while row
// values go in as parameters.
std::string bracketed(const std::string& name) { return "[" + checked_table_name(name) + "]"; }

// Fills a dataset without running its events, with its key field writable
// and without sorting after every row.
class TQuietFill {
 public:
  // Filling with the events live would send fetched rows through the BeforePost hook of
  // Bind_Writes and insert them into the database a second time. The constructor takes the
  // handlers away and the destructor puts them back, also when a fill ends in an exception.
  explicit TQuietFill(TClientDataSet& dataset)
      : m_dataset(dataset),
        m_after_insert(std::move(dataset.AfterInsert)),
        m_before_post(std::move(dataset.BeforePost)),
        m_before_delete(std::move(dataset.BeforeDelete)) {
    // A moved-from handler is left in an unspecified state, so the three are cleared explicitly.
    dataset.AfterInsert = nullptr;
    dataset.BeforePost = nullptr;
    dataset.BeforeDelete = nullptr;
    for (int i = 0; i < dataset.FieldCount(); ++i)
      if (dataset.Fields(i).ReadOnly) {
        dataset.Fields(i).ReadOnly = false;
        // Remembers just the fields it unlocked, so that fields writable beforehand stay writable
        // afterwards. The pointers must remain valid until the destructor runs, so no field may be
        // removed during a fill.
        m_read_only.push_back(&dataset.Fields(i));
      }
  }
  ~TQuietFill() {
    m_dataset.AfterInsert = std::move(m_after_insert);
    m_dataset.BeforePost = std::move(m_before_post);
    m_dataset.BeforeDelete = std::move(m_before_delete);
    for (TField* field : m_read_only) field->ReadOnly = true;
  }
  // A copy would restore the handlers twice, the second time with moved-from ones.
  TQuietFill(const TQuietFill&) = delete;
  TQuietFill& operator=(const TQuietFill&) = delete;

 private:
  TClientDataSet& m_dataset;
  TClientDataSet::TEvent m_after_insert, m_before_post, m_before_delete;
  std::vector<TField*> m_read_only;
};

// Sets a read-only field (the key) of the row being posted.
void set_key(TField& field, const TDbValue& value) {
  const bool read_only = field.ReadOnly;
  field.ReadOnly = false;
  field.SetValue(value);
  field.ReadOnly = read_only;
}

// Replaces (or, with an empty replacement, removes) a name in a ";" list;
// a name the list holds already is not repeated.
std::string replace_in_list(const std::string& list, const std::string& name, const std::string& replacement) {
  std::vector<std::string> items;
  std::string rest = list;
  while (!rest.empty()) {
    std::string item = Cut_Field(rest, ';');
    // The replacement is made before the duplicate check, so a replacement that also stands later
    // in the list appears once. With "SortOrder;Index", replacing SortOrder by Index gives Index
    // for the first item, drops the second as listed, and returns "Index".
    if (Texts_Equal(item, name, false)) item = replacement;
    const bool listed = std::any_of(items.begin(), items.end(),
                                    [&item](const std::string& other) { return Texts_Equal(other, item, false); });
    if (!item.empty() && !listed) items.push_back(item);
  }
  std::string result;
  for (const std::string& item : items) result += (result.empty() ? "" : ";") + item;
  return result;
}

}  // namespace

// ---------------------------------------------------------------- TDataLoader

void TDataLoader::Load(const std::string& aName) {
  if (Trim_Text(aName).empty()) throw EDbError("No table specified to load.");
  fTable.fSourceTableName = aName;
  Start_Dataset();
}

// Clears what an earlier Load left behind. The column list and index names are built up by
// appending in ColField, so without this a second Load would add its columns to the old ones.
void TDataLoader::Start_Dataset() {
  fTable.fDataset.reset();
  fTable.fColumns.clear();
  fIndexFieldNames.clear();
  fTable.fDataset = std::make_unique<TClientDataSet>(Table_Type_Name(fTable.TableType()));
  // The store is the database or the file; the in-memory change log has no use here.
  fTable.fDataset->LogChanges = false;
}

// Must run before a loader wraps BeforePost in its own handler, because it assigns the event
// outright and would discard the wrapper.
void TDataLoader::Bind_Rules() {
  TCustomMiscTable* table = &fTable;
  TClientDataSet& dataset = *fTable.fDataset;
  dataset.AfterInsert = [table](TClientDataSet& ds) { table->AfterInsert(ds); };
  dataset.BeforePost = [table](TClientDataSet& ds) { table->BeforePost(ds); };
}

// The returned function holds a pointer to this loader, so it must not be kept beyond the loader's
// life; here it is passed straight to DefineFields.
TVisitFieldProc TDataLoader::Visitor(bool definitions) {
  return [this, definitions](const std::string& Title, const std::string& FieldName, TFieldType FieldType,
                             lookup::TColumnType ColumnType, int ColWidth, int FieldWidth, bool IsDisplayed,
                             bool IsIndexed) {
    if (definitions)
      DefField(Title, FieldName, FieldType, ColumnType, ColWidth, FieldWidth, IsDisplayed, IsIndexed);
    else
      ColField(Title, FieldName, FieldType, ColumnType, ColWidth, FieldWidth, IsDisplayed, IsIndexed);
  };
}

void TDataLoader::DefField(const std::string& Title, const std::string& FieldName, TFieldType FieldType,
                           lookup::TColumnType ColumnType, int ColWidth, int FieldWidth, bool IsDisplayed,
                           bool IsIndexed) {
  // The in-memory table's columns are its persistent fields. They are not
  // marked required: a new row's id is given when it is posted, and a row
  // may leave columns empty as a database row may.
  ColField(Title, FieldName, FieldType, ColumnType, ColWidth, FieldWidth, IsDisplayed, IsIndexed);
}

void TDataLoader::ColField(const std::string& Title, const std::string& FieldName, TFieldType FieldType,
                           lookup::TColumnType ColumnType, int ColWidth, int FieldWidth, bool IsDisplayed,
                           bool IsIndexed) {
  using namespace lookup;
  // Relies on the order of the enumeration: column types outside ctBoolean to ctSymbol get neither
  // a field nor an entry in fColumns.
  if (ColumnType < ctBoolean || ColumnType > ctSymbol) return;
  // FieldWidth becomes the field size for text-like columns; other types are given size 0.
  const bool sized = ColumnType == ctFile || ColumnType == ctImageFile || ColumnType == ctString;
  TField& field = fTable.fDataset->AddField(FieldName, FieldType, sized ? FieldWidth : 0);
  field.DisplayLabel = Title;
  field.Visible = IsDisplayed;
  field.DisplayWidth = ColWidth;
  // The key is locked against editing, which is why set_key and TQuietFill have to unlock it for a
  // moment.
  field.ReadOnly = ColumnType == ctKey;
  // Indexed columns join the sort order in the order of declaration: MinValue followed by MaxValue
  // gives "MinValue;MaxValue".
  if (IsIndexed) fIndexFieldNames += (fIndexFieldNames.empty() ? "" : ";") + FieldName;
  fTable.fColumns.push_back({Title, FieldName, FieldType, ColumnType, ColWidth, FieldWidth, IsDisplayed, IsIndexed});
}

int TDataLoader::First_Data_Column() const {
  // Skips the leading id and, where the table has it, ProjectTablesId: with id, ProjectTablesId, X
  // the result is 2, with id, Density it is 1.
  return fTable.fDataset && fTable.fDataset->FindField("ProjectTablesId") ? 2 : 1;
}

void TDataLoader::Ensure_Open() {
  if (!fTable.fDataset->Active()) OpenTable();
}

void TDataLoader::SaveAsTable(const std::string& NewName, TDbConnection* AConnection) {
  if (!AConnection) throw EOvError("No database connected.");
  // The target's rows are deleted before the copy, so copying a table onto itself would destroy
  // the rows to be read.
  if (Texts_Equal(NewName, fTable.SourceTableName(), false) && AConnection == fTable.Connection())
    throw EOvError("Table cannot overwrite itself.");
  if (!fTable.fDataset) throw EDbError("The Dataset has not been created.");
  TClientDataSet& source = *fTable.fDataset;
  const std::unique_ptr<TCustomMiscTable> target = TMTableMaker::CreateTable(fTable.TableType());
  try {
    if (!source.Active()) Ensure_Open();
    target->Load(NewName, AConnection);
    target->Open();
    TClientDataSet& rows = *target->Dataset();
    // Deleting the old rows and adding the new ones form one transaction, so a failure halfway
    // brings back the target's former rows in the database.
    AConnection->BeginTrans();
    try {
      while (!rows.IsEmpty()) {
        rows.First();
        rows.Delete();
      }
      // Columns are matched by position, not by name, so both tables must declare them in the same
      // order. The smaller count keeps the index within both datasets, for instance when one of
      // them has an additional Index column.
      const int last = std::min(rows.FieldCount(), source.FieldCount());
      int counter = 0;
      for (source.First(); !source.Eof(); source.Next()) {
        rows.Append();
        ++counter;
        // The first two fields, id and ProjectTablesId in a project table, belong to the target
        // and are not copied.
        for (int i = 2; i < last; ++i) {
          // Rows are renumbered in the order the source is walked: SortOrder values 10, 20 and 35
          // become 1, 2 and 3.
          if (Texts_Equal(source.Fields(i).FieldName(), "SortOrder", false))
            rows.Fields(i).SetAsFloat(counter);
          else
            rows.Fields(i).SetValue(source.Fields(i).Value());
        }
        rows.Post();
      }
      AConnection->CommitTrans();
    } catch (...) {
      AConnection->RollbackTrans();
      throw;
    }
  } catch (...) {
    // Puts the source cursor back on the first row after a failure too, since the copy loop moves
    // it.
    if (source.Active()) source.First();
    throw;
  }
  source.First();
}

// ---------------------------------------------------------------- TDbRowLoader

void TDbRowLoader::Note_Stored_Columns() {
  // Records which declared columns the data table really has, so that Write_Row never names a
  // missing one. It depends on the Calculated flags and therefore has to follow
  // Check_Legacy_Columns.
  fStoredColumns.clear();
  fHasKey = false;
  const std::vector<TDbColumnInfo> columns = fTable.fConnection->Columns(fDataTable);
  auto in_table = [&columns](const std::string& name) {
    return std::any_of(columns.begin(), columns.end(),
                       [&name](const TDbColumnInfo& column) { return Texts_Equal(column.Name, name, false); });
  };
  for (const TMiscColumn& column : fTable.fColumns) {
    if (column.ColumnType == lookup::ctKey) {
      // The key is kept out of the stored columns: the database assigns it, and updates use it
      // just to locate the row.
      fHasKey = in_table(column.FieldName);
      continue;
    }
    if (!column.Calculated && in_table(column.FieldName)) fStoredColumns.push_back(column.FieldName);
  }
}

void TDbRowLoader::Bind_Writes() {
  TClientDataSet& dataset = *fTable.fDataset;
  // Wraps the handler that is installed at this moment. A second call on the same dataset would
  // wrap the wrapper and write a posted row twice.
  TClientDataSet::TEvent rules = std::move(dataset.BeforePost);
  dataset.BeforePost = [this, rules](TClientDataSet& ds) {
    // A new row gets the number after the existing ones, so with three rows present it is 4; an
    // edited row keeps its current position.
    const int row = ds.State() == TDataSetState::dsInsert ? ds.RecordCount() + 1 : ds.RecNo();
    // The order matters: the rules see the calculated values, and the write comes last so that it
    // stores what the rules changed and does not happen when they throw.
    Calculate_Fields(ds, row);
    if (rules) rules(ds);
    Write_Row(ds);
  };
  dataset.BeforeDelete = [this](TClientDataSet& ds) { Delete_Row(ds); };
}

void TDbRowLoader::Read_Rows(const std::string& sql, const TDbParams& parameters) {
  TClientDataSet& dataset = *fTable.fDataset;
  TDbQuery query(*fTable.fConnection);
  query.SetSQL(sql);
  for (const TDbParam& parameter : parameters) query.ParamByName(parameter.Name).Value = parameter.Value;
  query.Open();
  std::vector<std::pair<TField*, TDbField*>> columns;
  for (int i = 0; i < dataset.FieldCount(); ++i) {
    TField& field = dataset.Fields(i);
    const TMiscColumn* declared = fTable.FindColumn(field.FieldName());
    // A calculated column is not read even if the data table has one of that name;
    // Calculate_Fields supplies its value.
    if (declared && declared->Calculated) continue;
    // Fields without a matching query column stay empty, and query columns without a field are
    // ignored.
    if (TDbField* source = query.FindField(field.FieldName())) columns.emplace_back(&field, source);
  }
  {
    TQuietFill quiet(dataset);
    dataset.SetIndexFieldNames("");
    dataset.CreateDataSet();
    int row = 0;
    for (; !query.Eof(); query.Next()) {
      dataset.Append();
      for (auto& [field, source] : columns) field->SetValue(source->Value());
      // Rows are numbered from 1 in the order the query returns them. This has to be called here
      // because the BeforePost hook that normally does it is switched off during the fill.
      Calculate_Fields(dataset, ++row);
      dataset.Post();
    }
  }
  // Sorting is set once the rows are in, and First then moves to the top row of the sorted order.
  dataset.SetIndexFieldNames(fIndexFieldNames);
  dataset.First();
}

void TDbRowLoader::Write_Row(TClientDataSet& DataSet) {
  TDbConnection& connection = *fTable.fConnection;
  if (DataSet.State() == TDataSetState::dsInsert) {
    TDbQuery insert(connection);
    // The condition matches no row: the query serves to obtain the table's columns, so that a row
    // can be appended through it.
    insert.SetSQL("SELECT * FROM " + bracketed(fDataTable) + " WHERE 1 = 0");
    insert.Open();
    insert.Append();
    for (const std::string& name : fStoredColumns) insert.FieldByName(name).SetValue(DataSet.FieldByName(name).Value());
    insert.Post();
    // Copies the id the database gave the new row into memory. Without it a later update or delete
    // of this row could not find it.
    if (fHasKey) set_key(DataSet.FieldByName("id"), insert.FieldByName("id").Value());
    return;
  }
  // An empty assignment list would make the UPDATE statement invalid.
  if (fStoredColumns.empty()) return;
  TDbParams parameters;
  std::string assignments;
  for (size_t i = 0; i < fStoredColumns.size(); ++i) {
    // Markers are numbered by column position: for MinValue and MaxValue the text becomes
    // "[MinValue] = :p0, [MaxValue] = :p1".
    const std::string marker = "p" + std::to_string(i);
    assignments += (i ? ", [" : "[") + fStoredColumns[i] + "] = :" + marker;
    parameters.push_back({marker, DataSet.FieldByName(fStoredColumns[i]).Value()});
  }
  parameters.push_back({"RowId", Row_Key(DataSet)});
  // Zero affected rows means that no row has this id any more, for instance because it was deleted
  // elsewhere; the exception reports that instead of losing the edit silently.
  if (connection.Execute("UPDATE " + bracketed(fDataTable) + " SET " + assignments + " WHERE [id] = :RowId",
                         parameters) == 0)
    throw EDbRowNotLocated();
}

void TDbRowLoader::Delete_Row(TClientDataSet& DataSet) {
  if (fTable.fConnection->Execute("DELETE FROM " + bracketed(fDataTable) + " WHERE [id] = :RowId",
                                  {{"RowId", Row_Key(DataSet)}}) == 0)
    throw EDbRowNotLocated();
}

TDbValue TDbRowLoader::Row_Key(TClientDataSet& DataSet) const {
  // Rows of a table without an id can still be read and appended, as neither needs the key.
  if (!fHasKey) throw EDbError("The table " + fDataTable + " has no id column: its rows cannot be changed.");
  return DataSet.FieldByName("id").Value();
}

void TDbRowLoader::OpenTable() { Read_Rows("SELECT * FROM " + bracketed(fDataTable) + " ", {}); }

// Rows reach the database as they are posted, so all that remains is a row still being edited.
void TDbRowLoader::SaveTable() {
  if (fTable.fDataset && fTable.fDataset->Active()) fTable.fDataset->CheckBrowseMode();
}

// ---------------------------------------------------------------- TDbDataLoader

void TDbDataLoader::Load(const std::string& aName) {
  TDataLoader::Load(aName);
  auto* table = dynamic_cast<TMiscTable*>(&fTable);
  // The id stays -1 if AddTable throws, so the table does not keep the id of an earlier load.
  if (table) table->SetProjectTablesId(-1);
  Bind_Rules();
  fProjectTablesId = AddTable(fTable.TableType(), aName);
  if (table) table->SetProjectTablesId(fProjectTablesId);
  fDataTable = checked_table_name(Misc_Data_Table_Name(fTable.TableType()));
  fTable.DefineFields(Visitor(false));
  // Needs the columns from DefineFields, and has to adjust them before Note_Stored_Columns and
  // Bind_Writes make use of them.
  if (Is_Project_Table_Type(fTable.TableType())) Check_Legacy_Columns();
  Note_Stored_Columns();
  Bind_Writes();
}

// Adapts the declared columns to data tables that keep their order in an Index column or not at
// all. In both cases SortOrder remains as a field in memory but is marked calculated, so it is
// neither read nor written.
void TDbDataLoader::Check_Legacy_Columns() {
  const std::vector<TDbColumnInfo> columns = fTable.fConnection->Columns(fDataTable);
  // A missing data table is reported when the table is opened.
  if (columns.empty()) return;
  auto has = [&columns](const char* name) {
    return std::any_of(columns.begin(), columns.end(),
                       [name](const TDbColumnInfo& column) { return Texts_Equal(column.Name, name, false); });
  };
  auto calculated_order = [this] {
    for (TMiscColumn& column : fTable.fColumns)
      if (Texts_Equal(column.FieldName, "SortOrder", false)) column.Calculated = true;
  };
  if (has("Index")) {
    calculated_order();
    ColField("Index", "Index", TFieldType::ftFloat, lookup::ctFloat, 40, 8, true, true);
    // ColField has just appended Index to the sort list, so "SortOrder;Index" shrinks to "Index"
    // here.
    fIndexFieldNames = replace_in_list(fIndexFieldNames, "SortOrder", "Index");
    fLegacyOrder = TLegacyOrder::Index;
  } else if (!has("SortOrder")) {
    calculated_order();
    fIndexFieldNames = replace_in_list(fIndexFieldNames, "SortOrder", "");
    fLegacyOrder = TLegacyOrder::Position;
  }
}

void TDbDataLoader::Calculate_Fields(TClientDataSet& DataSet, int row) {
  switch (fLegacyOrder) {
    case TLegacyOrder::None:
      return;
    case TLegacyOrder::Index: {
      TField& index = DataSet.FieldByName("Index");
      // A row with an empty Index falls back on its row number, so SortOrder always receives a
      // value.
      DataSet.FieldByName("SortOrder").SetAsFloat(index.IsNull() ? row : index.AsFloat());
      return;
    }
    case TLegacyOrder::Position:
      DataSet.FieldByName("SortOrder").SetAsFloat(std::abs(row));
      return;
  }
}

void TDbDataLoader::OpenTable() {
  // Tables of one kind share a data table; ProjectTablesId picks out the rows of this one.
  Read_Rows("SELECT * FROM " + bracketed(fDataTable) + " WHERE [ProjectTablesId] = :ProjectTablesId",
            {{"ProjectTablesId", TDbValue::Integer(fProjectTablesId)}});
}

// Finds the register entry for a name and kind, or creates it, and returns its id. Both must
// match, so tables of different kinds may bear the same name.
int TDbDataLoader::AddTable(TMTableType aType, const std::string& aName) {
  // Names with a wildcard or path separator are not registered; -1 cannot clash with a real id, as
  // ids of 0 or less are refused below.
  if (aName.find_first_of("*\\/") != std::string::npos) return -1;
  TDbConnection& connection = *fTable.fConnection;
  TDbQuery query(connection);
  query.SetSQL("SELECT * FROM [ProjectTables] WHERE [TableName] = :TableName AND [TableType] = :TableType");
  query.ParamByName("TableName").Value = TDbValue::Text(aName);
  query.ParamByName("TableType").Value = TDbValue::Text(Table_Type_Name(aType));
  query.Open();
  if (query.IsEmpty()) {
    // In batch mode an unknown name is an error and no empty table is created for it.
    if (DNA && DNA->Batch_Mode()) throw EOvError(Table_Type_Caption(aType) + " '" + aName + "' does not exist.");
    query.Append();
    query.FieldByName("TableName").SetAsString(aName);
    query.FieldByName("TableType").SetAsString(Table_Type_Name(aType));
    query.Post();
    if (MiscTableMon) MiscTableMon->TableCreated(&connection, aName, aType);
  }
  // The query stands on the found row or on the one just posted, so one read serves both cases.
  const std::int64_t id = query.FieldByName("ProjectTablesId").AsInteger();
  if (id <= 0) throw EOvError("Error: ProjectTablesId is " + std::to_string(id));
  return static_cast<int>(id);
}

// ---------------------------------------------------------------- TSysDbDataLoader

void TSysDbDataLoader::Load(const std::string& aName) {
  TDataLoader::Load(aName);
  // A system table has its own data table, named after the kind, and no register entry; its rows
  // are read without a filter.
  fDataTable = checked_table_name(Table_Type_Name(fTable.TableType()));
  fTable.DefineFields(Visitor(false));
  Note_Stored_Columns();
  // No rules: a system table is written as the user edits it.
  Bind_Writes();
}

// ---------------------------------------------------------------- TFileDataLoader

void TFileDataLoader::Load(const std::string& aName) {
  TDataLoader::Load(aName);
  if (auto* table = dynamic_cast<TMiscTable*>(&fTable)) table->SetProjectTablesId(-1);
  Bind_Rules();
  TClientDataSet& dataset = *fTable.fDataset;
  // The in-memory table numbers its rows as a database would.
  TClientDataSet::TEvent rules = std::move(dataset.BeforePost);
  // The counter is shared through a pointer so that copies of the handler continue one numbering.
  // It starts anew with each Load, and the first row gets 1.
  auto last_id = std::make_shared<std::int64_t>(0);
  dataset.BeforePost = [rules, last_id](TClientDataSet& ds) {
    if (rules) rules(ds);
    TField& id = ds.FieldByName("id");
    // An id that is already present is kept and does not advance the counter.
    if (ds.State() == TDataSetState::dsInsert && id.IsNull()) set_key(id, TDbValue::Integer(++*last_id));
  };
  fTable.DefineFields(Visitor(true));
  dataset.SetIndexFieldNames(fIndexFieldNames);
  dataset.CreateDataSet();
}

// Creates an empty dataset instead of calling OpenTable as the base does, because OpenTable itself
// calls this method and the two would recurse without end.
void TFileDataLoader::Ensure_Open() {
  if (!fTable.fDataset->Active()) fTable.fDataset->CreateDataSet();
}

void TFileDataLoader::OpenTable() {
  Ensure_Open();
  LoadFromTab(fTable.SourceTableName(), '\t');
  fTable.fDataset->First();
}

void TFileDataLoader::SaveTable() {
  std::string name = fTable.SourceTableName();
  if (name.find_first_of("/\\") == std::string::npos) {
    name = Get_Temp_Folder() + name;
    // A bare name is moved to the temporary folder and the table keeps the full path, so the next
    // save goes to the same file.
    fTable.SetSourceTableName(name);
  }
  const std::string file_part = name.substr(name.find_last_of("/\\") + 1);
  // A path ending in a separator, or the pattern "*.tab", names no actual file, so nothing is
  // written.
  if (file_part.empty() || Texts_Equal(file_part, "*.tab", false)) return;
  // Settles a row still being edited before the dataset is written out.
  if (fTable.fDataset && fTable.fDataset->Active()) fTable.fDataset->CheckBrowseMode();
  SaveAsTab(name, '\t');
}
