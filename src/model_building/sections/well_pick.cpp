#include "model_building/sections/well_pick.h"

#include "database/dm.h"
#include "core/db/db_connection.h"
#include "core/db/db_query.h"

namespace {

const char* const WellPick_Select = "SELECT BhId FROM WellPick ORDER BY WellPickId";

}  // namespace

void Ensure_WellPick_Table() {
  TDbConnection& connection = dm->ADOConnection1;
  if (connection.TableExists("WellPick")) return;
  connection.Execute("CREATE TABLE [WellPick] ([WellPickId] COUNTER PRIMARY KEY, [BhId] LONG)");
}

TWellPick::TWellPick() {
  qWellPick = std::make_unique<TDbQuery>(dm->ADOConnection1);
  qWellPick->SetCursorType(TDbCursorType::Static);
  qWellPick->SetSQL(WellPick_Select);
  Load();
}

TWellPick::~TWellPick() = default;

void TWellPick::Load() {
  // A project without the table has stored no picks: reading them changes
  // nothing in it.
  if (!dm->ADOConnection1.TableExists("WellPick")) return;
  qWellPick->Open();
  const auto rows = static_cast<std::size_t>(qWellPick->RecordCount());
  if (size() > rows) resize(rows);
  reserve(rows);
  for (qWellPick->First(); !qWellPick->Eof(); qWellPick->Next())
    push_back(static_cast<std::int32_t>(qWellPick->FieldByName("BhId").AsInteger()));
  qWellPick->Close();
}

void TWellPick::Save() {
  TDbConnection& connection = dm->ADOConnection1;
  // No picks to keep in a project without the table: nothing to write.
  if (empty() && !connection.TableExists("WellPick")) return;
  // Both providers number a fresh auto-increment sequence after the rows
  // left; the order of the new rows, not their key values, carries the
  // pick order, so a plain delete serves both.
  // One transaction for the list: a commit per pick waited for the disk
  // each time, seconds for the hundreds of boreholes of a long section.
  // Each pick is still its own savepoint, so one refused row is left out
  // and the others kept, as before.
  connection.BeginTrans();
  try {
    // The table, where a project lacks it, comes with the first picks and
    // goes with them when they are not stored.
    Ensure_WellPick_Table();
    connection.Execute("DELETE FROM WellPick");
    qWellPick->Open();
    for (const std::int32_t id : *this) {
      connection.BeginTrans();
      try {
        qWellPick->Append();
        qWellPick->FieldByName("BhId").SetAsInteger(id);
        qWellPick->Post();
        connection.CommitTrans();
      } catch (const std::exception&) {
        qWellPick->Cancel();
        connection.RollbackTrans();
      }
    }
    qWellPick->Close();
    connection.CommitTrans();
  } catch (...) {
    qWellPick->Close();
    connection.RollbackTrans();
    throw;
  }
}
