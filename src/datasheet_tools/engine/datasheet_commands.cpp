#include "datasheet_tools/engine/datasheet_commands.h"

#include <map>
#include <memory>

#include "commands/command_run.h"
#include "commands/command_services.h"
#include "commands/menu_value_nodes.h"
#include "core/zardoz.h"
#include "datasheet_tools/engine/commands/datasheet_file_commands.h"
#include "datasheet_tools/engine/super_grid_engine.h"
#include "datasheet/super_grid.h"

namespace {

// The numbers the engine answers. The imports and exports among them need
// the data-exchange subsystem; while it is missing they say so.
constexpr TOvCommandType Datasheet_Commands[] = {
    ado_2_tv_command,          csv_2_tv_command,          dbf_2_tv_command,          dxf_xyz_2_tv_command,
    geonics_em38_2_tv_command, gsm19_2_tv_command,        las_import_to_grid_command, locate_point_command,
    modpath_2_tv_command,      neic_2_tv_command,         numbers_to_colors_command, tv_2_bm_command,
    tv_2_dbf_command,          tv_2_txt_command,          tv_2_xls_command,          tv_col_abs_command,
    tv_col_col_math_command,   tv_col_con_math_command,   tv_col_filter_command,     tv_col_fix_command,
    tv_col_increment_command,  tv_col_merge_command,      tv_col_translate_command,  tv_columns_command,
    tv_decimal_to_rgb_command, tv_filter_command,         tv_loc_2_bm_command,       tv_polyfilter_command,
    tv_print_command,          tv_project_filter_command, tv_rgb_to_decimal_command, tv_row_sort_command,
    seg_p1_2_tv_command,       shp_2_tv_command,          txt_2_tv_command,          xls_2_tv_command,
};

TCommandResult run_engine(TCommandContext& context) {
  if (!context.SuperGrid) {
    Zardoz_Error(Not_Available_Text("The Utilities datasheet"));
    return TCommandResult::Failed();
  }
  return Run_Datasheet_Engine(context.Command, *context.SuperGrid) ? TCommandResult{} : TCommandResult::Failed();
}

// A datasheet's column titles as option trees list them in their column
// choices: grid column 2 is the first data column.
class TSheet_Column_Titles : public IDatasheetColumns {
 public:
  explicit TSheet_Column_Titles(const TSuperGrid& sheet) : m_sheet(sheet) {}
  int Column_Count() const override { return m_sheet.ColCount(); }
  std::string Column_Title(int column) const override {
    const std::string title = m_sheet.Cells(column, 0);
    return title.empty() ? "Column " + std::to_string(column) : title;
  }

 private:
  const TSuperGrid& m_sheet;
};

// One set of titles per datasheet, read live; datasheets live as long as
// the windows whose option forms use them.
const IDatasheetColumns* column_titles(TSuperGrid* sheet) {
  static std::map<const TSuperGrid*, std::unique_ptr<TSheet_Column_Titles>> titles;
  if (!sheet) return nullptr;
  std::unique_ptr<TSheet_Column_Titles>& entry = titles[sheet];
  if (!entry) entry = std::make_unique<TSheet_Column_Titles>(*sheet);
  return entry.get();
}

}  // namespace

void Register_Datasheet_Commands() {
  // An import or export whose service is not installed counts as not built:
  // its menu items are shown disabled with the reason, rather than opening a
  // form whose Process can only say that the service is missing.
  for (TOvCommandType command : Datasheet_Commands)
    Register_Command(command, &run_engine, [command] { return Datasheet_Engine_Service_Present(command); });
  Register_Datasheet_File_Commands();
  Command_Services().Datasheet_Columns = &column_titles;
}
