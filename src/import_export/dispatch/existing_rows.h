#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "import_export/import_layer/import_run.h"

class TDbConnection;

// What becomes of the rows a borehole holds of one group (a table, or one
// type of a track table) when a file brings that group again: the import's
// existing-data answer (TImportWrite::Existing: the setting in a script, the
// question in the window) keeps them and leaves the file's out, adds the
// file's beside them, or puts the file's in their place. A group is decided
// once per file, so that rows the file wrote itself are never taken for
// the project's (a hole whose rows come in two runs, a probe recorded
// twice). What a replace removed is told once the file is in.
class TExistingRows {
 public:
  // Whether the file's rows of the group are written into borehole `bh`:
  // true when the borehole holds none of `table` (of type `type` in
  // `type_column`, when one is given), or when the answer adds the file's
  // rows or replaces the project's (removed here, and noted); false when
  // the project's are kept.
  bool Take(TImportWrite& write, TDbConnection& connection, const TExistingGroup& group, std::int32_t bh,
            const std::string& table, const std::string& type_column = {}, int type = -1);
  // A replace that a writer did itself (a collar's values put in place of
  // the project's), to be told with the others.
  void Note_Replaced(const TExistingGroup& group, std::int64_t rows);
  // The groups replaced, each with the count of the project's rows it
  // removed, as one warning of the report; nothing when none was. For
  // After_Commit: a file that was undone replaced nothing.
  void Tell(TImportReport& report, const std::string& file_name) const;

 private:
  std::map<std::string, bool> m_decided;
  std::vector<std::string> m_replaced;
};
