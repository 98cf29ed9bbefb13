#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "coords/units.h"
#include "import_export/external_db/import_template.h"
#include "import_export/import_layer/import_run.h"
#include "import_export/import_layer/type_styles.h"
#include "core/db/db_connection.h"

class TDbConnection;
class TImportTable;
struct TDictTableField;
class TStraightHolePositions;

// The table imports: tables of rows from outside (the groups of an AGS file,
// the tables of an outside database) copied into the project's borehole
// tables under a map of the source's columns onto the project's fields.
// Where the rows come from is a row source; what becomes of them is one
// importer per project table, and both go through the import layer
// (import_run.h): every cell read by its field's type, the whole run in one
// transaction, a re-imported group skipped, added to or replaced as the
// options say, and the outcome through the one report.

// How a run reports progress: the overall and the detail percentage, a text,
// and Aborted, which the callee sets when the user asked to stop.
using TStatusCallback =
    std::function<void(int MajorProgress, int MinorProgress, const std::string& StatusMessage, bool& Aborted)>;

// One entry of a field map: the project field (its short description, the
// project table's own name for its type field, or "Borehole Reference"),
// the source column mapped onto it (empty: unmapped) and whether a wizard
// shows it as required.
struct TFieldMapEntry {
  std::string Name;
  std::string Value;
  int Flag = 0;
};

// The entry that names the source column joining a row to its borehole.
inline constexpr const char* Borehole_Reference = "Borehole Reference";

// A source table read whole: its column titles and rows, the cell that
// names each row's borehole, and each column's unit where the source says.
struct TSourceTable {
  TRawGroup Group;
  int Borehole_Cell = -1;
  std::vector<std::string> Units;
};

// Where the rows of a table import come from.
class TTableRowSource {
 public:
  virtual ~TTableRowSource() = default;
  // The file or database, as messages name it.
  virtual std::string Name() const = 0;
  // The rows of the table's source table (TImportTable::ImportTable), each
  // with its borehole; raises EImportFault when they cannot be read whole.
  virtual TSourceTable Read_Table(const TImportTable& table) = 0;
  // The unit of the source's depths and elevations.
  virtual TOV_Units Depth_Units() const = 0;
  // The length unit a column's declared unit names: a blank one is the
  // source's depth unit; an abbreviation ("m", "ft", "cm", "in", "km",
  // "mi", "yd") or a name of the program's unit table ("Meters", "Feet")
  // that unit. Raises EImportFault, naming the table, heading and unit, for
  // any other: a depth of an unknown unit would be stored as a wrong number.
  virtual TOV_Units Length_Unit(const std::string& table, const std::string& heading, const std::string& unit) const;
  // The name a type gets in the project: for a code in a cell of
  // `heading`, the description the source gives it; for an empty heading,
  // the column `code` itself names the type. By default the code itself.
  virtual std::string Type_Name(const std::string& heading, const std::string& code) const;
  // A date cell of a column of that unit as a day number; false when the
  // text is no date. By default ISO 8601 or yyyymmdd.
  virtual bool Read_Date(const std::string& unit, std::string_view text, double& day) const;
  // Whether a row of a value table with a top and a blank base is a sample
  // taken at one depth rather than a row missing its base. AGS leaves
  // SAMP_BASE blank for such a sample; a database's null base says
  // nothing that sure, so by default a blank base is refused like any
  // blank field the project needs.
  virtual bool Blank_Base_Is_Point() const { return false; }
  // The distinct values of a column, in row order (the type names a
  // wizard offers for a table of one type a row).
  virtual std::vector<std::string> Distinct_Values(const TImportTable& table, const std::string& column) = 0;
  // Leaves in the list only the columns that hold numbers.
  virtual void Remove_Non_Numeric(const TImportTable& table, std::vector<std::string>& columns) = 0;
};

// What the importers of one run share while it writes: the connection of
// the transaction, the source, the project's boreholes by name and the
// boreholes the run's Location table brings, the type tables' names and
// what the run found the project held already.
class TTableRun {
 public:
  TTableRun(TDbConnection& connection, TTableRowSource& source, TOV_Units project_z);
  ~TTableRun();
  TTableRun(const TTableRun&) = delete;
  TTableRun& operator=(const TTableRun&) = delete;

  TDbConnection& Connection() { return m_connection; }
  TSchemaFields& Schema() { return m_schema; }
  TTableRowSource& Source() { return m_source; }
  // A depth or elevation of the source in the project's vertical unit.
  double Project_Z(double source_value) const;
  // The same for a column that declares its own length unit.
  double Project_Z(double source_value, TOV_Units from) const;

  // The BhId a row's borehole name leads to: a borehole the run wrote or
  // kept, else the project's; -1 for none.
  std::int32_t Borehole(const std::string& name) const;
  void Set_Borehole(const std::string& name, std::int32_t id);
  // The project's borehole of that name before the run, or -1.
  std::int32_t Project_Borehole(const std::string& name) const;
  // A name the run's Location table brings (noted while its rows are checked).
  void Note_File_Borehole(const std::string& name);
  bool Known_Borehole(const std::string& name) const;

  // The key of each type name in the type table, a name the table has
  // matched ignoring case by the name or the code, the others added with a
  // style of their own (and the unit, where the table keeps units).
  std::map<std::string, std::int32_t> Type_Ids(const std::string& type_table, const std::string& key_field,
                                               const std::vector<std::pair<std::string, std::string>>& codes_and_names,
                                               const std::string& units = {});

  // What happens to a borehole's rows of a group the project holds rows of
  // already (`count_sql` counts them; :BhId and the extra parameters bound):
  // the layer's answer, which also tells the user of the groups kept.
  TExistingData Existing(TImportWrite& write, const std::string& borehole, const std::string& group,
                         const std::string& count_sql, const TDbParams& parameters);

  // Whether the samples of the boreholes the run creates get their
  // positions as they go in: only when no table of the run but Location
  // and the value tables is written (stations, or rows no importer places,
  // would leave them to the recomputation after the import).
  bool Writes_Positions = false;
  // A borehole the run's Location table created.
  void Note_Created(std::int32_t id) { m_created.insert(id); }
  // Whether a row of `table` for the borehole gets its position at insert:
  // a straight hole the run created. A created borehole's row that does not
  // is noted.
  bool Positioned(const std::string& table, std::int32_t id);
  // The created boreholes every sample of which got its position.
  std::set<std::int32_t> Positioned_Boreholes() const;

 private:
  TDbConnection& m_connection;
  TTableRowSource& m_source;
  TSchemaFields m_schema;
  TOV_Units m_project_z;
  std::map<std::string, std::int32_t> m_project, m_run;
  std::set<std::string> m_file;
  TNewTypeStyles m_styles;
  // The counting statements of Existing by their text, prepared once for
  // the run: it asks for every borehole of every group it writes.
  std::map<std::string, std::unique_ptr<TDbCommand>> m_counts;
  std::set<std::int32_t> m_created, m_unpositioned;
  std::unique_ptr<TStraightHolePositions> m_positions;
};

// A writer's decision, borehole by borehole, whether the file's rows of a
// group go in: asked when it comes to a borehole's first row of the group,
// the project's rows of it deleted first when the answer is Replace.
class TBoreholeGroups {
 public:
  // True when the rows of this borehole are to be written. `extra_where`
  // (with its parameters) narrows the table's rows to the group's.
  bool Take(TTableRun& run, TImportWrite& write, const std::string& name, const std::string& group,
            const std::string& table, const std::string& extra_where, const TDbParams& extra);

 private:
  std::map<std::string, bool> m_decided;
};

// Copies one source table into one project table that has no importer of
// its own (orientation, lithology, stratigraphy, fractures, aquifers ...).
// A table with a type table gets its types by the names of the mapped type
// column's values.
class TImportTable {
 public:
  TImportTable();
  virtual ~TImportTable();
  TImportTable(const TImportTable&) = delete;
  TImportTable& operator=(const TImportTable&) = delete;

  // Builds the field map from the data dictionary's description of the table.
  virtual void SetOvTable(const std::string& name);
  const std::string& OvTable() const { return fOvTable; }
  virtual void SetImportTable(const std::string& name) { fImportTable = name; }
  const std::string& ImportTable() const { return fImportTable; }
  const std::string& ForeignKeyTable() const { return fForeignKeyTable; }

  // The type table's key field; the Location importer keeps the column that
  // keys the source's boreholes here instead.
  std::string ForeignKeyField;
  std::vector<TFieldMapEntry> FieldMap;
  TTableRowSource* Source = nullptr;

  // Maps the entry of that name (ignoring case); an empty value unmaps it;
  // an unknown name changes nothing.
  void SetFieldMapValue(const std::string& name, const std::string& value);
  int FieldMapIndex(const std::string& name) const;
  // The source column mapped onto the entry of that name, or empty.
  std::string Mapped(const std::string& name) const;
  virtual void SaveToTemplate(TXMLTableTypeList Tables);
  virtual void SetFromTemplate(const TXMLTableType& Table);

  // The steps of a run (Run_Table_Import): the rules the rows are read by,
  // each good row's check, and the writing of the good rows.
  virtual void Prepare(TTableRun& run, const TSourceTable& source, TRowRules& rules);
  virtual bool Check(TTableRun& run, const std::vector<TFieldValue>& values, std::string& reason);
  virtual void Write(TTableRun& run, TImportRows& rows);
  // After the run was committed: what the writing did beyond the rows it
  // counts, for the run's report.
  virtual void Tell(TImportReport&) {}

 protected:
  // How a mapped field's value is written.
  enum class TUse { Plain, Depth, Date, Type };
  struct TFieldUse {
    TUse Use = TUse::Plain;
    std::string Field;  // the project column
    std::string Unit;   // the source column's unit
    std::string Heading;
    // A depth's unit, from the column's declared unit.
    TOV_Units Length = Units_Undefined;
  };
  // The unit of a depth use's column, into use.Length.
  void depth_unit(TTableRun& run, TFieldUse& use) const;
  // Refuses a mapping that leaves a field the table needs without a
  // column (a lithology without its code), before anything is read; a
  // point-like table's base without one is its top.
  void require_mapped(TTableRun& run, const std::vector<TDictTableField>& fields, TRowRules& rules);
  // The base's rule of the uses of Depth1 and Depth2, when both are
  // mapped, made an interval's base: the layer refuses a row whose base
  // lies above its top. The uses' rules begin at `first_use_rule`.
  void mark_interval(TRowRules& rules, std::size_t first_use_rule) const;
  // The rule of the source column mapped onto that project column.
  TFieldRule column_rule(TTableRun& run, const TSourceTable& source, const std::string& table,
                         const std::string& field, const std::string& heading, const std::string& caption);
  // The day number of a date cell; false with the reason when it is none.
  bool read_date(TTableRun& run, const TFieldUse& use, const TFieldValue& value, double& day,
                 std::string& reason) const;

  std::string fImportTable, fOvTable, fForeignKeyTable;
  // The uses of the rules after the borehole's (rule 0), filled by Prepare.
  std::vector<TFieldUse> fUses;
  TRowRules fRules;
  // The type cells the good rows hold, in order, noted by Check.
  std::vector<std::string> fTypeCodes;
  // The position (in fUses) of a base that a point-like record leaves
  // blank or the source has no column for: such a row is stored at its
  // top, as a layer of no thickness. -1: none.
  int fPointBase = -1;
};

// Copies the source's borehole table into Location: a borehole whose name
// the project has already is kept, added under a new name or replaced, as
// the layer's existing-data answer says; coordinates and elevations are
// converted into the project's systems; unmapped coordinates and depths
// are 0.
class TImportLocTable : public TImportTable {
 public:
  void SetOvTable(const std::string& name) override;
  void SaveToTemplate(TXMLTableTypeList Tables) override;
  void SetFromTemplate(const TXMLTableType& Table) override;
  void Prepare(TTableRun& run, const TSourceTable& source, TRowRules& rules) override;
  bool Check(TTableRun& run, const std::vector<TFieldValue>& values, std::string& reason) override;
  void Write(TTableRun& run, TImportRows& rows) override;
  // The boreholes the run replaced, each with the rows of each table that
  // went with it, and those stored without a position.
  void Tell(TImportReport& report) override;

  // The coordinate fields offered beside the shown ones.
  std::vector<std::string> Coordinate_Fields;

 private:
  TOV_Units coordinate_unit(TTableRun& run, const TFieldUse& use) const;
  std::string fCommentHeading;
  std::vector<std::string> fReplaced;
  // The boreholes stored without coordinates, which the file left blank.
  std::vector<std::string> fUnplaced;
  // The length unit the coordinate columns are converted into before the
  // coordinate conversion; Units_Undefined: taken as the file writes them.
  TOV_Units fEastingUnit = Units_Undefined, fNorthingUnit = Units_Undefined;
  int fNameRule = -1, fCommentRule = -1, fEastingRule = -1, fNorthingRule = -1;
  std::set<std::string> fNames;
};

// What the assay frame of a value page needs of its importer: the data
// layout (side by side or one type a row with its name and value columns),
// the columns or names to import, the names a column holds and the numeric
// columns of a numeric table.
class IImportIPTable {
 public:
  virtual ~IImportIPTable() = default;
  virtual void SetLbAssayFields(std::vector<std::string>& list, const std::string& column) = 0;
  virtual void RemoveNonNumericFields(std::vector<std::string>& list) = 0;

  std::vector<std::string> ImportCols;
  std::string AssayName, AssayValue;
  bool HorizontalMode = true;
};

// The five tables of typed values (Interval, Point, TmInterval, IText,
// PText). Side by side: each chosen source column is a data type; one type
// a row: one column names the type, another holds the value. A blank value
// is no row of its type; the types are matched by name, the missing ones
// added.
class TImportIPTable : public TImportTable, public IImportIPTable {
 public:
  void SetOvTable(const std::string& name) override;
  void SetImportTable(const std::string& name) override;
  void SaveToTemplate(TXMLTableTypeList Tables) override;
  void SetFromTemplate(const TXMLTableType& Table) override;
  void SetLbAssayFields(std::vector<std::string>& list, const std::string& column) override;
  void RemoveNonNumericFields(std::vector<std::string>& list) override;
  void Prepare(TTableRun& run, const TSourceTable& source, TRowRules& rules) override;
  void Write(TTableRun& run, TImportRows& rows) override;

  bool TextValues = false;
  const std::string& TypeIdName() const { return fTypeIdName; }

 private:
  std::string fTypeTable, fTypeIdName;
  std::vector<std::string> fPositionFields;
  // The first value rule, and the unit of each value rule's column.
  std::size_t fFirstValue = 0;
  std::vector<std::string> fValueUnits;
  int fNameRule = -1;
};

// Interval, Point, TmInterval, IText or PText (any case): the tables of
// typed values.
bool Is_Value_Table(const std::string& name);

// A table of typed values: its type table and key, its position fields in
// the order of an insert, and whether it holds texts.
struct TValueTable {
  const char* Table;
  const char* TypeTable;
  const char* TypeIdName;
  std::vector<const char*> Positions;
  bool Text;
};
// The value table of that name (any case), or null.
const TValueTable* Value_Table_Of(const std::string& name);

// A value table's part of an import template (layout, the columnar layout's
// type and value columns, the field map and the source's chosen columns),
// written and read alike by every importer that saves templates.
void Save_Value_Table_Template(TXMLTableTypeList Tables, const std::string& import_table, const std::string& ov_table,
                               bool horizontal, const std::string& assay_name, const std::string& assay_value,
                               const std::vector<TFieldMapEntry>& field_map, const std::vector<std::string>& columns);
void Load_Value_Table_Template(const TXMLTableType& Table, bool& horizontal, std::string& assay_name,
                               std::string& assay_value, std::vector<std::string>& columns);

// A date written as yyyymmdd, as a day number; an empty text gives day 0.
// Raises EConvertError "'%s' is not a valid date" otherwise.
double DateFromYYYYMMDD(const std::string& value);

// The window's question for a borehole the project has already: 1 Create
// New Record, 2 Skip this Record, 3 Replace Existing Record, 0 closed;
// ForAll answers the remaining duplicates alike. Installed by the window
// face; the Location table of a table import asks it in the window.
using TAskBoreholeOverwrite = std::function<int(const std::string& Name, bool& ForAll)>;
void Set_Ask_Borehole_Overwrite(TAskBoreholeOverwrite ask);
const TAskBoreholeOverwrite& Borehole_Overwrite_Asker();

// Imports the tables (Location first, whatever their order) from the
// source in one run of the import layer: nothing is written unless every
// table's rows read (or the options leave the bad ones out), and all of it
// in one transaction. The outcome has been reported when this returns.
TImportOutcome Run_Table_Import(const std::vector<TImportTable*>& tables, TTableRowSource& source,
                                const TImportOptions& options);

// The layer's options of a table import: what to do with the rows the
// project holds of a group already and with rows that cannot be read (in a
// script the settings BM_EXCHANGE EXISTING_DATA and SKIP_BAD_ROWS, read by
// the command; a wizard adds its questions, ui/table_import_questions.h). A
// script that adds (Create) keeps the records of the boreholes the project
// has and adds the file's rows to them; one that replaces replaces a
// borehole whole, its rows with it.
TImportOptions Table_Import_Options(TExistingData existing, bool skip_bad_rows);
