#include "modeling/building/sections/well_pick.h"

#include "database/dm.h"
#include "platform/db/db_connection.h"
#include "platform/db/db_query.h"

namespace {

const char* const WellPick_Select = "SELECT BhId FROM WellPick ORDER BY WellPickId";

}  // namespace

void Ensure_WellPick_Table() {
  TDbConnection& connection = dm->ADOConnection1;
  if (connection.TableExists("WellPick")) return;
  connection.Execute("CREATE TABLE [WellPick] ([WellPickId] COUNTER PRIMARY KEY, [BhId] LONG)");
}

TWellPick::TWellPick() {
  Ensure_WellPick_Table();
  qWellPick = std::make_unique<TDbQuery>(dm->ADOConnection1);
  qWellPick->SetCursorType(TDbCursorType::Static);
  qWellPick->SetSQL(WellPick_Select);
  Load();
}

TWellPick::~TWellPick() = default;

void TWellPick::Load() {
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
  // Both providers number a fresh auto-increment sequence after the rows
  // left; the order of the new rows, not their key values, carries the
  // pick order, so a plain delete serves both.
  connection.Execute("DELETE FROM WellPick");
  qWellPick->Open();
  for (const std::int32_t id : *this) {
    try {
      qWellPick->Append();
      qWellPick->FieldByName("BhId").SetAsInteger(id);
      qWellPick->Post();
    } catch (const std::exception&) {
      qWellPick->Cancel();
    }
  }
  qWellPick->Close();
}
