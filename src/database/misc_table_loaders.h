#pragma once

#include <string>
#include <vector>

#include "database/misc_table.h"
#include "core/db/db_connection.h"

// Binds a lookup table to its store: declares the columns as fields of the
// table's dataset, reads the rows on opening and keeps the store up to date.
class TDataLoader {
 public:
  explicit TDataLoader(TCustomMiscTable& table) : fTable(table) {}
  virtual ~TDataLoader() = default;
  TDataLoader(const TDataLoader&) = delete;
  TDataLoader& operator=(const TDataLoader&) = delete;

  // The common start: a blank name raises EDbError "No table specified to
  // load."; otherwise the table takes the name and a new, empty dataset.
  virtual void Load(const std::string& aName);
  virtual void OpenTable() = 0;
  virtual void SaveTable() = 0;

  // Column visitors: a field of the column's kind on the table's dataset,
  // with its caption, visibility and width; an indexed column joins the
  // dataset's order. DefField declares a column of the in-memory table,
  // which in this program is the same thing.
  void DefField(const std::string& Title, const std::string& FieldName, TFieldType FieldType,
                lookup::TColumnType ColumnType, int ColWidth, int FieldWidth, bool IsDisplayed, bool IsIndexed);
  void ColField(const std::string& Title, const std::string& FieldName, TFieldType FieldType,
                lookup::TColumnType ColumnType, int ColWidth, int FieldWidth, bool IsDisplayed, bool IsIndexed);

  // Text files (misc_table_text.cpp): replaces the rows with those of a
  // file, or writes the rows to one. The reading delimiter is chosen line
  // by line; the argument is there for symmetry with writing.
  void LoadFromTab(const std::string& FileName, char Delimiter);
  void SaveAsTab(const std::string& FileName, char Delimiter);
  void SaveAsTable(const std::string& NewName, TDbConnection* AConnection);

 protected:
  TCustomMiscTable& fTable;
  // The dataset's order as the columns declare it ("ProjectTablesId;SortOrder;MinValue").
  std::string fIndexFieldNames;

  TVisitFieldProc Visitor(bool definitions);
  void Start_Dataset();
  // Opens the dataset when it is closed, so that its rows can be replaced.
  virtual void Ensure_Open();
  void Bind_Rules();
  // The first data column: after id and, where the kind has it, ProjectTablesId.
  int First_Data_Column() const;
  void Read_Lines(const std::vector<std::string>& lines, int& errors);
  void Read_Polylines(const std::vector<std::string>& lines, int& errors);
  std::string Row_Text(char delimiter);
};

// Rows of a database table (project or system), written through on every
// post and delete.
class TDbRowLoader : public TDataLoader {
 public:
  using TDataLoader::TDataLoader;
  void OpenTable() override;
  void SaveTable() override;

 protected:
  std::string fDataTable;                   // the database table
  std::vector<std::string> fStoredColumns;  // the declared columns that table has, but id
  bool fHasKey = false;                     // the table has the id column
  // Reads the rows of the database table into the dataset.
  void Read_Rows(const std::string& sql, const TDbParams& parameters);
  void Bind_Writes();
  void Note_Stored_Columns();

 private:
  void Write_Row(TClientDataSet& DataSet);
  void Delete_Row(TClientDataSet& DataSet);
  TDbValue Row_Key(TClientDataSet& DataSet) const;
  // Fields computed when a row is read or posted; row counts from 1.
  virtual void Calculate_Fields(TClientDataSet&, int /*row*/) {}
};

// A project table: its register row in ProjectTables, its rows in the
// kind's data table.
class TDbDataLoader : public TDbRowLoader {
 public:
  using TDbRowLoader::TDbRowLoader;
  void Load(const std::string& aName) override;
  void OpenTable() override;
  // The register id of the table, registering the name when it is new (in
  // batch mode an unknown name is an error instead). A name holding "*",
  // "\" or "/" is a file name: -1, nothing registered.
  int AddTable(TMTableType aType, const std::string& aName);

 private:
  // How an older data table gives the order: from its Index column, or the
  // row position when it has neither Index nor SortOrder.
  enum class TLegacyOrder { None, Index, Position };
  TLegacyOrder fLegacyOrder = TLegacyOrder::None;
  int fProjectTablesId = -1;
  void Check_Legacy_Columns();
  void Calculate_Fields(TClientDataSet& DataSet, int row) override;
};

// A system table: the table named by the kind, without a register.
class TSysDbDataLoader : public TDbRowLoader {
 public:
  using TDbRowLoader::TDbRowLoader;
  void Load(const std::string& aName) override;
};

// A tab-delimited text file read into the in-memory dataset.
class TFileDataLoader : public TDataLoader {
 public:
  using TDataLoader::TDataLoader;
  void Load(const std::string& aName) override;
  void OpenTable() override;
  // A name without a folder goes to the temporary folder; "*.tab", the name
  // of a new table without a file yet, is never written.
  void SaveTable() override;

 protected:
  void Ensure_Open() override;
};
