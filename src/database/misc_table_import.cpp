/*
 * Copies rows between two lookup tables and finds the next free colour system. The import first
 * settles which target columns to fill and whether old rows go, then appends and posts row by row,
 * so the target's own insert and post rules apply to each. Both functions move the cursor of the
 * table they read.
 */
#include "database/misc_table_import.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/zardoz.h"
#include "database/client_dataset.h"
#include "database/misc_table.h"

namespace {

// Gives 0 for a table without SortOrder or without rows, so numbering then starts at 1.
double largest_order(TClientDataSet& rows) {
  double largest = 0;
  if (!rows.FindField("SortOrder")) return largest;
  for (rows.First(); !rows.Eof(); rows.Next()) {
    const TField& order = rows.FieldByName("SortOrder");
    if (!order.IsNull()) largest = std::max(largest, order.AsFloat());
  }
  return largest;
}

}  // namespace

void Import_Misc_Table_Rows(TCustomMiscTable& target, TCustomMiscTable& source, const TMiscTableImport& how) {
  if (!target.Dataset()) throw EOvError("No table specified to load.");
  source.Open();
  TClientDataSet& rows = *target.Dataset();
  TClientDataSet& from = *source.Dataset();
  rows.CheckBrowseMode();
  rows.First();

  // Skips id and, in project tables, ProjectTablesId, which AfterInsert fills. Replacing therefore
  // copies SortOrder from the source, while appending moves the start past it.
  int start = rows.FindField("ProjectTablesId") ? 2 : 1;
  double order = 0;
  TField* sort_order = rows.FindField("SortOrder");
  const bool renumber = how.Append && sort_order;
  if (how.Append) {
    order = largest_order(rows);
    if (sort_order) start = sort_order->Index() + 1;
  } else {
    rows.First();
    while (!rows.IsEmpty()) rows.Delete();
  }

  std::vector<std::string> names;
  for (int i = start; i < rows.FieldCount(); ++i) names.push_back(rows.Fields(i).FieldName());
  TField* color_system = how.OverrideSystemNumber ? rows.FindField("ColorSystem") : nullptr;

  rows.DisableControls();
  try {
    for (from.First(); !from.Eof(); from.Next()) {
      rows.Append();
      if (rows.State() != TDataSetState::dsInsert) continue;  // a profile keeps its one row
      // With a largest order of 7 the first rows get 8 and 9; a row dropped at Post still uses up
      // its number.
      if (renumber) sort_order->SetAsFloat(++order);
      for (const std::string& name : names) rows.FieldByName(name).SetValue(from.FieldByName(name).Value());
      // Comes after the copy, which would otherwise overwrite the number with the source's own.
      if (color_system) color_system->SetAsInteger(how.SystemNumber);
      try {
        rows.Post();
      } catch (const EZardozAbort&) {
        // The post rule dropped a row without data.
      }
    }
  } catch (...) {
    // The unfinished row is dropped and the controls are switched back on before the error goes on
    // to the caller.
    if (rows.State() == TDataSetState::dsInsert) rows.Cancel();
    rows.EnableControls();
    throw;
  }
  rows.EnableControls();
  rows.First();
}

int Next_Color_System(TCustomMiscTable& color_names) {
  int highest = 0;
  TClientDataSet* rows = color_names.Dataset();
  if (rows && rows->Active() && rows->FindField("ColorSystem"))
    for (rows->First(); !rows->Eof(); rows->Next())
      if (!rows->FieldByName("ColorSystem").IsNull())
        highest = std::max(highest, static_cast<int>(rows->FieldByName("ColorSystem").AsInteger()));
  return std::max(highest + 1, 1);
}
