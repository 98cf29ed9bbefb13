#pragma once

#include <QWidget>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/command_type.h"
#include "commands/frame_events.h"
#include "datasheet/super_grid.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QStatusBar;
class QToolButton;
class TOvDatumBtn;
class TOvSPCZoneBtn;
class TOvUTMZoneBtn;
class TSuperGridView;

// The visible datasheet: one sheet with its status bar, six pull-down
// menus, a strip of speed buttons, a context menu and a panel with the
// sheet's metadata (local-coordinate origin, State Plane zone, UTM datum
// and zone, number separators, notes). Most menu items hand a numbered
// command and the sheet to the command dispatcher; the others call the
// sheet's own operations. The personality decides which parts exist.
class TSuperGridFrame : public QWidget, public IFrameEvents {
  Q_OBJECT

 public:
  TSuperGridFrame(QWidget* parent, TPersonality personality);
  ~TSuperGridFrame() override;

  TSuperGrid& SuperGrid() const { return *m_sheet; }
  TSuperGridView* Grid_View() const { return m_view; }
  bool Allow_Config = false;
  bool Allow_Input = false;
  bool Allow_Extras = false;
  bool Allow_New_Columns = false;

  // The frame's action by its name ("File_Save_", "Edit_Copy_" ...); null
  // when the personality leaves it out.
  QAction* Action(const std::string& name) const;
  QMenu* Context_Menu() const { return m_context_menu; }

  // Shows the sheet's metadata in the information panel.
  void Update_MetaData(bool new_file);
  // Reloads the most recent datasheet when it lies in the project folder.
  void Load_Previous_File();
  // Loads a datasheet file into the frame's sheet and shows it; false when
  // the file does not read (the reader has said why).
  bool Load_Sheet_File(const std::string& file_name);
  void FormCloseQuery(bool& CanClose);
  // "1" or "0" into the Use cell of every data row.
  void ToggleAll(bool enabled);
  // Moves every switched-on row up in order and empties the rows freed at the end.
  void Remove_Disabled_Rows();
  // Shows or hides the speed buttons and the information panel.
  void Show_Speed_Buttons(bool shown);
  void Show_Info_Panel(bool shown);

  // IFrameEvents.
  void FrmClose() override {}
  void FrmCloseQuery(bool& CanClose) override { FormCloseQuery(CanClose); }
  void FrmActivate() override {}
  void FrmResized() override {}
  void FrmEdit(TEditCommand command) override;

  // Information panel controls.
  QWidget* Info_Panel = nullptr;
  QWidget* Info_Content = nullptr;
  QCheckBox* Info_Check = nullptr;
  QGroupBox* Origin_Group = nullptr;
  QLineEdit* Latitude_Edit = nullptr;
  QLineEdit* Longitude_Edit = nullptr;
  TOvSPCZoneBtn* SPC_Zone_Button = nullptr;
  TOvDatumBtn* Datum_Button = nullptr;
  TOvUTMZoneBtn* UTM_Zone_Button = nullptr;
  QLineEdit* Decimal_Separator_Edit = nullptr;
  QLineEdit* Thousands_Separator_Edit = nullptr;
  QPlainTextEdit* Notes_Memo = nullptr;
  QWidget* Button_Panel = nullptr;
  QWidget* Speed_Button_Strip = nullptr;
  QCheckBox* Speed_Button_Check = nullptr;
  QStatusBar* Status_Bar = nullptr;

 private:
  QAction* Add_Action(const std::string& name, const QString& caption, TOvCommandType command);
  QAction* Add_Action(const std::string& name, const QString& caption, void (TSuperGridFrame::*handler)());
  void Build_Actions();
  void Build_Menus(class QHBoxLayout* bar);
  void Build_Speed_Buttons();
  void Build_Context_Menu();
  void Build_Info_Panel();
  void Run_Command(TOvCommandType command);
  void Column_Properties(std::int32_t column);
  void Header_Context(std::int32_t column, const QPoint& global_position);
  void Show_Status();
  void After_Sheet_Change();
  void Project_Defaults(bool origin, bool spc, bool utm);
  void Separator_Edited(QLineEdit* edit, bool decimal);

  // Menu handlers.
  void File_New_Blank();
  void File_New_From_Template();
  void File_New_From_File();
  void File_Open();
  void File_Recent();
  void File_Save();
  void File_Save_As();
  void File_Save_As_Template();
  void Import_GPX_Track();
  void Import_GPX_Waypoints();
  void Edit_Cut();
  void Edit_Copy();
  void Edit_Paste();
  void Edit_Delete();
  void Edit_Cut_All();
  void Edit_Copy_All();
  void Edit_Select_All();
  void Edit_Enable_All() { ToggleAll(true); }
  void Edit_Disable_All() { ToggleAll(false); }
  void Edit_Row();
  void Import_Sensor_Data();
  void View_Optimize();
  void View_Column_Properties();
  void Column_Insert();
  void Column_Delete();
  void Row_Insert();
  void Row_Delete();
  void Row_GoTo_First();
  void Row_GoTo_Last();
  void Row_GoTo();
  void Filter_Sort_Enabled_Rows();

  std::unique_ptr<TSuperGrid> m_sheet;
  TSuperGridView* m_view = nullptr;
  QSplitter* m_splitter = nullptr;
  QMenu* m_context_menu = nullptr;
  std::map<std::string, QAction*> m_actions;
  QLabel* m_status_labels[4] = {};
  bool m_showing_metadata = false;
};

// The column-properties dialog of the command subsystem, installed by it:
// true when the user confirmed changes.
using TColumnConfigDialog = bool (*)(TSuperGrid& sheet, std::int32_t column);
void Set_Column_Config_Dialog(TColumnConfigDialog dialog);
// Whether the main window's active page is the Globrix page, installed by
// the main window; without it the page is taken as not active.
using TGlobrixPageQuery = bool (*)();
void Set_Globrix_Page_Query(TGlobrixPageQuery query);
