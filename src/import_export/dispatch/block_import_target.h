#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "import_export/exchange/blocks/prime_factory.h"
#include "import_export/import_layer/import_run.h"

// The block imports (text block files and workbooks) as a target of the
// import layer: each group of the file is the block the reader's expected
// list names it by, written by the writer the factory makes for its key. A
// block the list does not name, or whose include flag is off, is left out.
class TBlockImportTarget : public TImportTarget {
 public:
  // expected: the reader's "key=title" entries; prepare: what the import
  // controller sets on each writer (the Location fields it mapped);
  // in_list_order: the blocks are taken in the order of the list (a
  // workbook's sheets), not of the file.
  TBlockImportTarget(TOVPrimeFactory& factory, std::vector<std::string> expected,
                     std::function<void(TOVCustomPrime&)> prepare, bool in_list_order, TSchemaFields& schema);
  ~TBlockImportTarget() override;

  bool Prepare_Group(const TRawFile& file, const TRawGroup& group, TRowRules& rules) override;
  int Group_Order(const TRawGroup& group) const override;
  bool Check_Row(const TRawGroup& group, const std::vector<TFieldValue>& values, std::string& reason) override;
  void Write_Group(TImportRows& rows) override;
  // The value ranges of the interval and point types, and the stale
  // position flags of the new boreholes whose samples all got positions.
  void Before_Commit() override;
  void After_Commit() override;

 private:
  // The index of the expected entry whose title is the name; -1 when none.
  int entry_of(const std::string& name) const;
  void mark_positioned();

  TOVPrimeFactory& m_factory;
  std::vector<std::string> m_expected;
  std::function<void(TOVCustomPrime&)> m_prepare;
  bool m_in_list_order;
  TSchemaFields& m_schema;
  std::map<const TRawGroup*, std::unique_ptr<TOVCustomPrime>> m_writers;
  std::vector<TOVCustomPrime*> m_written;
};
