/*
 * Makes lookup table objects from a constant array of factory functions indexed by kind, and keeps
 * the ProjectTables register with SQL on the maker's connection. Deleting and renaming first turn
 * a type name and a table name into a register id; id 0 ends the call with nothing changed. Once
 * their SQL has run, both tell the monitor MiscTableMon points at, which fires an event only for
 * the connection it watches. The listing methods read the register or the catalogue and leave the
 * monitor alone.
 */
#include "database/misc_table_maker.h"

#include <algorithm>

#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/misc_table_kinds.h"
#include "core/db/db_connection.h"
#include "core/db/db_error.h"
#include "core/db/db_query.h"

// Null means that nobody watches, so the calls below test it first.
TMiscTableMon* MiscTableMon = nullptr;

namespace {

// Each instantiation is a plain function whose address fits TMiscTableClass, so the array below
// can be constexpr and builds no table until one is asked for.
template <typename T>
std::unique_ptr<TCustomMiscTable> make() {
  return std::make_unique<T>();
}

// The class of each kind, by ordinal; none for mttUnknown.
constexpr TMiscTableClass table_classes[Misc_Table_Type_Count] = {
    nullptr,
    &make<TMinMaxColor>,
    &make<TContour>,
    &make<TPointMapRange>,
    &make<T3DPointMapRange>,
    &make<TXYCoordinate>,
    &make<TXYPair>,
    &make<TXYZText>,
    &make<TFaults>,
    &make<TProfile>,
    &make<TPolygon>,
    &make<TPolygons>,
    &make<TBargraphScale>,
    &make<TIDWSolidModelingSector>,
    &make<TDWGriddingSector>,
    &make<TSynonym>,
    &make<TColorIndex>,
    &make<TLineStyle>,
    &make<TPatternIndex>,
    &make<TSymbolIndex>,
    &make<TColorName>,
    &make<TRockDensities>,
    &make<TDLGAttribute>,
    &make<TLandGrid>,
    &make<TWellStatusSymbol>,
};

// Only ASCII letters, digits and the underscore pass, and an empty name fails. SQL cannot bind a
// table name as a parameter, so DeleteTable checks it here before joining it into the statement:
// "Pairs]" is refused for its bracket.
bool plain_identifier(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
}

}  // namespace

// The range test comes before the indexing, because an enumeration value cast from a number may
// lie outside the array. Entries must stay in the order of TMTableType.
TMiscTableClass TMTableMaker::GetTableClass(TMTableType TableType) {
  if (TableType < mttUnknown || TableType > mttWellStatus) return nullptr;
  return table_classes[TableType];
}

std::unique_ptr<TCustomMiscTable> TMTableMaker::CreateTable(TMTableType TableType) {
  const TMiscTableClass table_class = GetTableClass(TableType);
  if (!table_class) throw EOvError("Table request is for unknown type. ");
  return table_class();
}

std::unique_ptr<TCustomMiscTable> TMTableMaker::CreateMiscTable(TMTableType TableType) {
  if (TableType <= mttUnknown || TableType > mttWellStatus)
    throw EOvError("Table requested is not in the Project Db [" + Table_Type_Identifier(TableType) + "]. ");
  const TMiscTableClass table_class = GetTableClass(TableType);
  if (!table_class) throw EOvError("Table request is for unknown type.");
  return table_class();
}

std::int64_t TMTableMaker::Register_Id(const std::string& aType, const std::string& aName) {
  TDbQuery query(Connection);
  query.SetSQL("SELECT * FROM [ProjectTables] WHERE [TableName] = :TableName AND [TableType] = :TableType");
  query.ParamByName("TableName").Value = TDbValue::Text(aName);
  query.ParamByName("TableType").Value = TDbValue::Text(aType);
  query.Open();
  // Callers take 0 as "not registered", and only the first matching row counts.
  return query.IsEmpty() ? 0 : query.FieldByName("ProjectTablesId").AsInteger();
}

void TMTableMaker::DeleteTable(const std::string& aType, const std::string& aName) {
  const std::int64_t id = Register_Id(aType, aName);
  if (id == 0) return;
  TMTableType kind = mttUnknown;
  const bool known = Table_Type_Of_Name(aType, kind);
  // The type name makes a table name: only a plain one may do so.
  const std::string data_table = known ? Misc_Data_Table_Name(kind) : "t" + aType;
  // Checked before either DELETE, so a refused type name leaves both data and register untouched.
  if (!plain_identifier(data_table)) throw EOvError("\"" + aType + "\" is not a lookup table kind.");
  // Data rows go first: if this statement raises, the register row is still there and the table
  // can be found and deleted again.
  Connection.Execute("DELETE FROM [" + data_table + "] WHERE [ProjectTablesId] = :ProjectTablesId",
                     {{"ProjectTablesId", TDbValue::Integer(id)}});
  Connection.Execute("DELETE FROM [ProjectTables] WHERE [ProjectTablesId] = :ProjectTablesId",
                     {{"ProjectTablesId", TDbValue::Integer(id)}});
  if (MiscTableMon) MiscTableMon->TableDeleted(&Connection, aName, kind);
}

void TMTableMaker::RenameTable(const std::string& aType, const std::string& fromName, const std::string& toName) {
  const std::int64_t id = Register_Id(aType, fromName);
  if (id == 0) return;
  // Data rows refer to their table by ProjectTablesId, so a new name touches the register row
  // alone.
  Connection.Execute("UPDATE [ProjectTables] SET [TableName] = :TableName WHERE [ProjectTablesId] = :ProjectTablesId",
                     {{"TableName", TDbValue::Text(toName)}, {"ProjectTablesId", TDbValue::Integer(id)}});
  TMTableType kind = mttUnknown;
  // The result is not needed: a type name of no kind is still renamed and is reported as
  // mttUnknown.
  Table_Type_Of_Name(aType, kind);
  if (MiscTableMon) MiscTableMon->TableRenamed(&Connection, fromName, toName, kind);
}

void TMTableMaker::GetTableList(TMTableType TableType, std::vector<std::string>& list) {
  // Cleared before the query, so that a failed one leaves no names of an earlier call.
  list.clear();
  TDbQuery query(Connection);
  query.SetSQL("SELECT [TableName] FROM [ProjectTables] WHERE [TableType] = :TableType");
  query.ParamByName("TableType").Value = TDbValue::Text(Table_Type_Name(TableType));
  try {
    query.Open();
  } catch (const EDbError&) {
    Zardoz_Error("There is no list of project tables in this database. Run 'Check Database Integrity'.");
    return;
  }
  for (; !query.Eof(); query.Next()) list.push_back(query.Fields(0).AsString());
}

void TMTableMaker::GetTableList(const std::string& TableTypeCaption, std::vector<std::string>& list) {
  for (int i = 0; i < Misc_Table_Type_Count; ++i) {
    const auto type = static_cast<TMTableType>(i);
    if (Texts_Equal(Table_Type_Caption(type), TableTypeCaption, false)) {
      GetTableList(type, list);
      return;
    }
  }
}

void TMTableMaker::GetTableList(std::vector<TMTableListItem>& list) {
  list.clear();
  TDbQuery query(Connection);
  query.SetSQL("SELECT [TableType], [TableName] FROM [ProjectTables] ORDER BY [TableType], [TableName] ");
  query.Open();
  TMTableType kind = mttUnknown;
  std::string previous;
  bool first = true;
  for (; !query.Eof(); query.Next()) {
    const std::string type = query.Fields(0).AsString();
    // Rows arrive sorted by type, so the kind is looked up only where the type changes: types A,
    // A, B take two lookups. The flag forces the lookup on the first row, where an empty type
    // would equal the still empty previous.
    if (first || !Texts_Equal(type, previous, false)) Table_Type_Of_Name(type, kind);
    first = false;
    previous = type;
    list.push_back({query.Fields(1).AsString(), kind});
  }
}

void TMTableMaker::GetStoredTableTypeList(std::vector<TMTableListItem>& list) {
  list.clear();
  for (int i = mttMinMaxColor; i <= mttSymbolIndex; ++i) {
    const auto type = static_cast<TMTableType>(i);
    list.push_back({Table_Type_Caption(type), type});
  }
}

// ---------------------------------------------------------------- TMiscTableMon

TMiscTableMon::~TMiscTableMon() {
  // Destroying a monitor that is not the current one leaves the pointer alone.
  if (MiscTableMon == this) MiscTableMon = nullptr;
}

void TMiscTableMon::TableCreated(TDbConnection* Conn, const std::string& TableName, TMTableType TableType) {
  // Connections are compared by address. The event is tested because calling an empty
  // std::function throws.
  if (OnCreated && Conn == Connection) OnCreated(TableName, TableType);
}

void TMiscTableMon::TableDeleted(TDbConnection* Conn, const std::string& TableName, TMTableType TableType) {
  if (OnDeleted && Conn == Connection) OnDeleted(TableName, TableType);
}

void TMiscTableMon::TableRenamed(TDbConnection* Conn, const std::string& fromTableName, const std::string& toTableName,
                                 TMTableType TableType) {
  if (OnRenamed && Conn == Connection) OnRenamed(fromTableName, toTableName, TableType);
}
