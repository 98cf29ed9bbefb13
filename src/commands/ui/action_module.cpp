#include "commands/ui/action_module.h"

#include <QAction>

#include "commands/command_execution.h"
#include "commands/ui/menu_maker.h"

namespace {

struct TSharedAction {
  const char* name;
  const char* caption;
  TOvCommandType command;
};

const TSharedAction shared_actions[] = {
    {"Aq_2_SHP_", "Aquifer Data -> SHP (ESRI Shape) File ...", aq_2_shape_command},
    {"Aq_2_TXT_", "Aquifer Data -> Text File (Single Track w/Filtering) ...", aq_2_txt_command},
    {"Aq_2_Util_", "Aquifer Data -> Utilities Datasheet ...", aq_2_util_command},
    {"BMP_2_Color_", "Raster Imagery -> Color ...", bitmaps_to_color_command},
    {"Colog_2_Pdata_", "Colog -> P-Data ...", colog_2_pdata_command},
    {"Color_2_TXT_", "Color Data -> Text File ...", color_2_txt_command},
    {"Color_2_Util_", "Color Data -> Utilities Datasheet ...", color_2_util_command},
    {"Comm_2_Color_", "Comments -> Color ...", comments_to_color_command},
    {"CSV_2_Idata_", "Text File -> I-Data ...", csv_2_idata_command},
    {"CSV_2_Itext_", "Text File -> I-Text ...", csv_2_itext_command},
    {"CSV_2_Pdata_", "Text File -> P-Data ...", csv_2_pdata_command},
    {"CSV_2_Ptext_", "Text File -> P-Text ...", csv_2_ptext_command},
    {"CSV_2_Strat_", "Text File -> Stratigraphy ...", csv_2_strat_command},
    {"CSV_2_Tdata_", "Text File -> T-Data ...", csv_2_tdata_command},
    {"Frac_2_SHP_", "Fracture Data -> SHP (ESRI Shape) File ...", frac_2_shape_command},
    {"Frac_2_TXT_", "Fracture Data -> Text File ...", frac_2_txt_command},
    {"Frac_2_Util_", "Fracture Data -> Utilities Datasheet ...", frac_2_tv_command},
    {"Fugro_2_Lith_", "Fugro CPT -> Lithology ...", fugro_2_lith_command},
    {"Fugro_2_Pdata_", "Fugro CPT -> P-Data ...", fugro_2_pdata_command},
    {"Idata_2_CSV_", "I-Data -> Text File (All Tracks / No Filtering) ...", idata_2_csv_command},
    {"Idata_2_SHP_", "I-Data -> SHP (ESRI Shape) File ...", idata_2_shape_command},
    {"Idata_2_TXT_", "I-Data -> Text File (Single Track w/Filtering) ...", idata_2_txt_command},
    {"Idata_2_Util_", "I-Data -> Utilities Datasheet ...", idata_2_util_command},
    {"Itext_2_CSV_", "I-Text -> Text File (All Tracks / No Filtering) ...", itext_2_csv_command},
    {"Lith_2_Idata_", "Lithology Data -> I-Data ...", lith_2_idata_command},
    {"Lith_2_SHP_", "Lithology Data -> SHP (ESRI Shape) File ...", lith_2_shape_command},
    {"Lith_2_TXT_", "Lithology Data -> Text File (Single Track w/Filtering) ...", lith_2_txt_command},
    {"Lith_2_Util_", "Lithology Data -> Utilities Datasheet", lith_2_util_command},
    {"Pdata_2_CSV_", "P-Data -> Text File (All Tracks / No Filtering) ...", pdata_2_csv_command},
    {"Pdata_2_SHP_", "P-Data -> SHP (ESRI Shape) File ...", pdata_2_shape_command},
    {"Pdata_2_TXT_", "P-Data -> Text File (Single Track w/Filtering) ...", pdata_2_txt_command},
    {"Pdata_2_Util_", "P-Data -> Utilities Datasheet ...", pdata_2_util_command},
    {"Ptext_2_CSV_", "P-Text -> Text File (All Tracks / No Filtering) ...", ptext_2_csv_command},
    {"Strat_2_Corvel_", "Stratigraphy Data -> Corvel Aggregate Format  ...", strat_2_corvel_command},
    {"Strat_2_SHP_", "Stratigraphy Data -> SHP (ESRI Shape) File ...", strat_2_shape_command},
    {"Strat_2_TXT_", "Stratigraphy Data -> Text File (Single Track w/Filtering) ...", strat_2_txt_command},
    {"Strat_2_Util_", "Stratigraphy Data -> Utilities Datasheet ...", strat_2_util_command},
    {"Tdata_2_CSV_", "T-Data -> Text File (All Tracks / No Filtering) ...", tdata_2_csv_command},
    {"Tdata_2_SHP_", "T-Data -> SHP (ESRI Shape) File ...", tdata_2_shape_command},
    {"Tdata_2_TXT_", "T-Data -> Text File (Single Track w/Filtering) ...", tdata_2_txt_command},
    {"Tdata_2_Util_", "T-Data -> Utilities Datasheet ...", tdata_2_util_command},
    {"Vector_2_TXT_", "Vector Data -> Text File ...", vector_2_txt_command},
    {"Vector_2_Util_", "Vector Data -> Utilities Datasheet ...", vector_2_util_command},
    {"Well_2_SHP_", "Well Construction Data -> SHP (ESRI Shape) File ...", well_const_2_shape_command},
    {"XLS_2_Idata_", "Excel -> I-Data ...", xls_2_idata_command},
    {"XLS_2_Itext_", "Excel -> I-Text ...", xls_2_itext_command},
    {"XLS_2_Pdata_", "Excel -> P-Data ...", xls_2_pdata_command},
    {"XLS_2_Ptext_", "Excel -> P-Text ...", xls_2_ptext_command},
    {"XLS_2_Strat_", "Excel -> Stratigraphy ...", xls_2_strat_command},
    {"XLS_2_Tdata_", "Excel -> T-Data ...", xls_2_tdata_command},
};

}  // namespace

TAction_Module::TAction_Module(QObject* parent) : QObject(parent) {
  for (const TSharedAction& shared : shared_actions) {
    auto* action = new QAction(QString::fromUtf8(shared.caption), this);
    action->setObjectName(QString::fromUtf8(shared.name));
    action->setData(static_cast<int>(shared.command));
    connect(action, &QAction::triggered, this, [this, action] { Execute_Action(action); });
    Show_Whether_Built(action, shared.command, QString());
    Action_List.push_back(action);
  }
}

QAction* TAction_Module::Action(const char* name) const {
  for (QAction* action : Action_List)
    if (action->objectName() == QString::fromUtf8(name)) return action;
  return nullptr;
}

TOvCommandType TAction_Module::Command_Of(const QAction* action) const {
  for (const QAction* listed : Action_List)
    if (listed == action) return static_cast<TOvCommandType>(listed->data().toInt());
  return undefined_command;
}

void TAction_Module::Execute_Action(QAction* action) {
  const TOvCommandType command = Command_Of(action);
  if (command == undefined_command) return;
  ExecuteCommand(command, nullptr, false);
}
