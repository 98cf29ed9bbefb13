#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "database/misc_table.h"
#include "import_export/exchange/blocks/import_writers.h"

class TDbCommand;

// A lookup-table block of one kind ("t" + the kind's name): each line is a
// row of the named table in its column 0; a named table the project holds
// rows of is a group the import skips, adds to or replaces as asked. The
// columns are the kind's own fields after the table name and the sort
// order, found by title when the block has titles.
class TOVMiscTable : public TOVCustomPrime {
 public:
  explicit TOVMiscTable(TMTableType Kind);
  ~TOVMiscTable() override;
  TRowRules Fields(const TRawGroup& group, TSchemaFields& schema) override;
  void Write(TImportRows& rows) override;

  // ProjectTablesId, SortOrder, then the kind's own fields.
  std::vector<TLocField> FieldList;

 private:
  TDbCommand& command(const std::string& sql);
  // Starts the rows of the named table: registers it when it is new and
  // decides what becomes of the rows it has; false skips its rows.
  bool begin_table(const std::string& name, TImportWrite& write);
  void save_record(const TImportRows& rows);

  TMTableType fKind;
  int fIndex = 0;
  int fProjectTablesId = -1;
  std::string fProjectTableName;
  std::unique_ptr<TCustomMiscTable> fTable;
  std::map<std::string, std::unique_ptr<TDbCommand>> fCommands;
};
