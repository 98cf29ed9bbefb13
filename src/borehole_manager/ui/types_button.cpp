/*
 * Sets a table frame's types button from a fixed list of rows keyed by table name.
 * Configure_Types_Button is the entry and goes through the one shared TConfigJiffyMenu, whose
 * Configure looks up the row and applies its caption, hint, picture and click action. A table
 * without a row is left untouched, and Orientation is handled before the lookup because it changes
 * two other buttons instead.
 */
#include "borehole_manager/ui/types_button.h"

#include <QAction>
#include <QToolBar>
#include <QToolButton>

#include <array>
#include <memory>

#include "commands/command_execution.h"
#include "core/command_type.h"
#include "core/guarded_click.h"
#include "database_tools/ui/abstract_db_bob.h"
#include "core/db/sql_tokens.h"

namespace {

const std::array<TTypesButtonRow, 12> kRows = {{
    {"Aquifer", "Aquifer Types", "Aquifer Types", 243, 0},
    {"Bitmap", "Bitmap Types", "Bitmap Types", 389, 0},
    {"Interval", "I-Data Types", "Interval Data Types", 248, 0},
    {"IText", "I-Text Types", "Interval Text Types", 547, 0},
    {"Lithology", "Lithology Types", "Lithology Keyword Types", 226, 0},
    {"Pattern", "Pattern Types", "Pattern Types", 472, pattern_table_command},
    {"Point", "P-Data Types", "Point Data Types", 255, 0},
    {"PText", "P-Text Types", "Point Text Types", 548, 0},
    {"Stratigraphy", "Stratigraphy Types", "Stratigraphy Formation Types", 237, 0},
    {"Symbol", "Symbol Types", "Symbol Types", 209, symbol_table_command},
    {"TmInterval", "T-Data Types", "Time Interval Data Types", 545, 0},
    {"WellConstruction", "Const. Types", "Well Construction Material Types", 203, 0},
}};

// Qt shows and hides a widget on a toolbar through the action that wraps it, so visibility is set
// on that action. Null when the widget is not on this bar.
QAction* Action_Of(QToolBar& bar, QWidget* widget) {
  for (QAction* action : bar.actions())
    if (bar.widgetForAction(action) == widget) return action;
  return nullptr;
}

}  // namespace

const TTypesButtonRow* TConfigJiffyMenu::Row(const std::string& table) {
  for (const TTypesButtonRow& row : kRows)
    if (Sql_Same_Name(table, row.Table)) return &row;
  return nullptr;
}


void TConfigJiffyMenu::Configure(TAbstractDbBob& frame) {
  const std::string& table = frame.TableName();
  if (Sql_Same_Name(table, "Orientation")) {
    if (QAction* measure = Action_Of(*frame.ToolBar, frame.btnMeasure)) measure->setVisible(false);
    if (QAction* axis = Action_Of(*frame.ToolBar, frame.btnOrientation)) axis->setVisible(true);
    return;
  }
  const TTypesButtonRow* row = Row(table);
  if (!row) return;
  QToolButton* button = frame.btnTypes;
  frame.SetTypesButton(row->Caption, row->Hint);
  button->setProperty("ImageIndex", row->Picture);
  // Drops the button's earlier connections; without this, configuring a frame twice would open the
  // editor twice on one click.
  button->disconnect();
  TAbstractDbBob* target = &frame;
  if (row->Command != 0) {
    const auto command = static_cast<TOvCommandType>(row->Command);
    QObject::connect(button, &QToolButton::clicked, &frame,
                     [command] { Guarded_Click([command] { ExecuteCommand(command, nullptr, true); }); });
  } else {
    // The frame is also the context object: Qt ends the connection when it is destroyed, so the
    // captured pointer is not used after that.
    QObject::connect(button, &QToolButton::clicked, &frame,
                     [target] { Guarded_Click([target] { target->ShowNameDlg(); }); });
  }
}

TConfigJiffyMenu& Jiffy_Menu() {
  static const std::unique_ptr<TConfigJiffyMenu> menu = std::make_unique<TConfigJiffyMenu>();
  return *menu;
}

void Configure_Types_Button(TAbstractDbBob& frame) { Jiffy_Menu().Configure(frame); }
