#include "datasheet/engine/datasheet_commands.h"

#include "commands/command_run.h"
#include "commands/command_services.h"
#include "core/zardoz.h"
#include "datasheet/engine/super_grid_engine.h"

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

}  // namespace

void Register_Datasheet_Commands() {
  for (TOvCommandType command : Datasheet_Commands) Register_Command(command, &run_engine);
}
