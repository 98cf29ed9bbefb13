/*
 * Reads a datasheet row by row into typed column variables and hands each usable row to the
 * derived tool. DefCol fills DatList, Process loads those variables from the grid and calls
 * Process_Row, and Finalize or Abort ends the run. Columns must be declared before Process, which
 * returns at once if a declaration has aborted.
 */
#include "tools/data_gator.h"

#include "core/format_text.h"
#include "core/program_variables.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "datasheet/super_grid.h"

TDataGator::TDataGator(TOvCommandType command, bool new_sheet, TSuperGrid& sheet)
    : GatorGrid(&sheet), op_type(command), new_datasheet(new_sheet) {
  if (new_datasheet) GatorGrid->Clear(100, 100);
}

TDataGator::~TDataGator() = default;

// Errors is not emptied here, so running both Abort and Finalize would show the same lines twice.
void TDataGator::Show_Error_Summary() {
  if (!Show_Errors || Errors.empty()) return;
  Zardoz_Show_Line("Error Summary ...");
  for (const std::string& error : Errors) Zardoz_Show_Line(error);
}

void TDataGator::Finalize() {
  if (new_datasheet) {
    GatorGrid->Reset_File_Name();
    GatorGrid->Optimize();
  }
  Show_Error_Summary();
}

void TDataGator::Abort() {
  // The flag is global: left set, it would stop the next tool's pass after its first row.
  Zardoz_Cancelled = false;
  Aborting = true;
  Zardoz_Close();
  Show_Error_Summary();
}

bool TDataGator::Process() {
  if (Aborting) return false;
  TSuperGrid& sheet = *GatorGrid;
  for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount(); ++row) {
    if (sheet.RowEnabled(row) && !sheet.Row_Is_Blank(row)) {
      bool read = true;
      // After a failed read the later variables still hold an earlier row's values, so Process_Row
      // must not run.
      for (const auto& variable : DatList)
        if (!variable->Read_Row(sheet, row)) {
          read = false;
          break;
        }
      if (read) {
        GatorRow = row;
        Process_Row();
      }
    }
    // Tested for skipped rows too, so a long blank stretch can still be cancelled.
    if (Zardoz_Cancelled) {
      Abort();
      return false;
    }
  }
  return true;
}

void TDataGator::DefCol(TGatorReal*& variable, const std::string& section, const std::string& key,
                        TOV_Units output_units, bool units_required, bool required) {
  auto made = std::make_unique<TGatorReal>();
  made->column = GetVarInt(section, key, 0);
  made->input_units = GatorGrid->ColUnit(made->column);
  made->output_units = output_units;
  made->required = required;
  // DatList owns the object; the caller's raw pointer stays valid when the vector grows, because
  // only the unique_ptr moves.
  variable = made.get();
  DatList.push_back(std::move(made));
  if (units_required && variable->input_units == Units_Undefined) {
    Zardoz_Error(Format_Text("Units Must Be Specified For Column: %s (%d)", GatorGrid->Column_Name(variable->column),
                             variable->column));
    Abort();
  }
}

void TDataGator::DefCol(TGatorXY*& variable, const std::string& section, const std::string& x_key,
                        const std::string& y_key, bool required, bool units_required, TOV_Units output_units) {
  auto made = std::make_unique<TGatorXY>();
  made->x_column = GetVarInt(section, x_key, 0);
  made->y_column = GetVarInt(section, y_key, 0);
  made->input_units = GatorGrid->ColUnit(made->x_column);
  made->output_units = output_units;
  made->required = required;
  // Without a database, output_system keeps its constructed state.
  if (dm) dm->SetUnitzFromDB(made->output_system);
  variable = made.get();
  DatList.push_back(std::move(made));
  if (units_required && variable->input_units == Units_Undefined) {
    Zardoz_Error(Format_Text("Units Must Be Specified For XY Columns: %s (%d) and %s (%d)",
                             GatorGrid->Column_Name(variable->x_column), variable->x_column,
                             GatorGrid->Column_Name(variable->y_column), variable->y_column));
    Abort();
  }
}
