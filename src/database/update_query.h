#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/db/db_value.h"

class TDbCommand;
class TDbConnection;
class TProviderSupp;
class TWorm;

// Writes the X, Y and Z of one depth-keyed table's samples from a borehole's
// path: the stored coordinates are offsets from the borehole's ground point
// in database units, taken from a path built at the origin. The query and
// the update are prepared once and reused for every borehole of a run; rows
// whose coordinates are already right are not written.
class TUpdateQueryCustom {
 public:
  TUpdateQueryCustom(const std::string& PK, const std::string& TableName, TDbConnection& Conn,
                     const TProviderSupp& Supp, bool aUseOffset);
  virtual ~TUpdateQueryCustom();
  TUpdateQueryCustom(const TUpdateQueryCustom&) = delete;
  TUpdateQueryCustom& operator=(const TUpdateQueryCustom&) = delete;

  // Locates every sample of the borehole on the path (depth minus the
  // path's stickup for a table whose depths are measured from the collar)
  // and writes the coordinates that changed. Stops after the current row
  // when the global cancel flag is set; does nothing when it is set already.
  virtual void UpdateXYZRecs(int BhId, const TWorm& worm) = 0;
  // The same for boreholes whose paths go straight down from the collar
  // (no survey station), many at once with one statement: x and y 0 and z
  // the depth below the path's start (less the stickup for a table whose
  // depths are measured from the collar), as such a path locates every
  // depth; the rows the query's own conditions leave out stay as they are.
  // BhIds: the program's ids, comma-separated. Stickup: the stickup all of
  // them share when the caller knows it (a value in place of a lookup of
  // each row's borehole), else each row's own is looked up.
  virtual void Update_Straight_Boreholes(const std::string& BhIds, const std::optional<double>& Stickup) = 0;
  // Restricts the query to rows with a null coordinate.
  virtual void AdjustQueryForNulls() = 0;
  // Restricts the query to the rows of these track types (nothing for an
  // empty list; negative types are left out of a list of several).
  void SetForTracks(const std::vector<int>& Tracks);

  const std::string& TableName() const { return fTableName; }
  const std::string& PK() const { return fPK; }
  // The text of the query in the program's dialect.
  const std::string& QueryText() const { return fQueryText; }
  bool UseOffset;
  // The rows whose coordinates this updater has written, over all its runs:
  // the integrity check reports how many were missing or stale.
  std::int64_t Rows_Written = 0;

 protected:
  TDbConnection& fConn;
  const TProviderSupp& fSupp;
  std::string fTableName;
  std::string fPK;
  std::string fQueryText;
  std::string fCommandText;
  std::unique_ptr<TDbCommand> fQry;
  std::unique_ptr<TDbCommand> fCmd;
  std::vector<std::vector<TDbValue>> fRows;  // the borehole's rows, reused between boreholes
  size_t fRowCount = 0;

  void SetQueryText(const std::string& text);
  // The query's conditions beyond the borehole ("AND (...)"), empty when none.
  std::string Row_Conditions() const;
  // The stickup of each row's borehole for a table measured from the
  // collar, as an expression of the statement (the parameter :Stickup when
  // the caller gives it); else 0.
  std::string Offset_Expression(bool given = false) const;
  // Reads the borehole's rows into fRows (fRowCount of them); the first
  // row tells whether the table has more than 200 for the progress window.
  void Read_Rows(int BhId);
  // Progress for row `row` (from 1) of fRowCount: about every tenth of a
  // large table.
  void Row_Progress(size_t row, size_t& next_mark) const;
  void Finish_Progress() const;
};

class TUpdateQueryPoint : public TUpdateQueryCustom {
 public:
  TUpdateQueryPoint(const std::string& PK, const std::string& TableName, TDbConnection& Conn, const TProviderSupp& Supp,
                    bool aUseOffset);
  void UpdateXYZRecs(int BhId, const TWorm& worm) override;
  void Update_Straight_Boreholes(const std::string& BhIds, const std::optional<double>& Stickup) override;
  void AdjustQueryForNulls() override;
};

class TUpdateQueryRange : public TUpdateQueryCustom {
 public:
  TUpdateQueryRange(const std::string& PK, const std::string& TableName, TDbConnection& Conn, const TProviderSupp& Supp,
                    bool aUseOffset);
  void UpdateXYZRecs(int BhId, const TWorm& worm) override;
  void Update_Straight_Boreholes(const std::string& BhIds, const std::optional<double>& Stickup) override;
  void AdjustQueryForNulls() override;
};

using TUpdateQueryList = std::vector<std::unique_ptr<TUpdateQueryCustom>>;
