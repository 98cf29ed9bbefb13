#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "database/misc_table.h"
#include "import_export/exchange/blocks/import_writers.h"

class TDbCommand;

// A lookup-table block of one kind ("t" + the kind's name): each line is a
// row of the named table in its column 0; a named table's old rows go when
// its first line is met. The columns are the kind's own fields after the
// table name and the sort order, found by title when the block has titles.
class TOVMiscTable : public TOVCustomPrime {
 public:
  explicit TOVMiscTable(TMTableType Kind);
  ~TOVMiscTable() override;
  bool SaveRecord() override;
  void SaveBlock(TInputBlock& Block) override;

  // ProjectTablesId, SortOrder, then the kind's own fields.
  std::vector<TLocField> FieldList;

 private:
  TDbCommand& command(const std::string& sql);

  TMTableType fKind;
  int fIndex = 0;
  int fProjectTablesId = -1;
  std::string fProjectTableName;
  std::unique_ptr<TCustomMiscTable> fTable;
  std::map<std::string, std::unique_ptr<TDbCommand>> fCommands;
};
