#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/command_type.h"
#include "core/connection_observer.h"

class IBoreholeManagerFrame;
class IOutputInfoFrame;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QSplitter;
class QStackedWidget;
class QTabBar;
class QTextEdit;
class QToolBar;
class QToolButton;
class TSuperGrid;
class TSuperGridFrame;
class TPM_Frame;
class THome_Frame;
class TUrlGrabber;

// The program's main window: the project panel (project folder with its
// history, project notes, help, window and preferences pull-downs, memory
// gauge), the project speed buttons, the project manager, the four pages
// Welcome, Globrix, Utilities and Borehole Manager with a tool bar each,
// the datasheet, the Borehole Manager and welcome frames, the output
// dimensions frame and the status line. Every command of its menus and
// buttons goes through RunCommand to the command layer; project actions
// through Process. It watches the project database and refreshes when a
// project opens.
class TOV : public QMainWindow {
  Q_OBJECT

 public:
  explicit TOV(QWidget* parent = nullptr);
  ~TOV() override;

  // --- Commands ---------------------------------------------------------------------------
  // Runs the command whose number the sender carries.
  void RunCommand(QAction* Sender);
  // Runs a project action (by its object name).
  void Process(QAction* Sender);
  // How commands reach the command layer; ExecuteCommand unless replaced.
  std::function<bool(TOvCommandType command, TSuperGrid* datasheet, bool modal)> Command_Entry;

  // --- Files and pages --------------------------------------------------------------------
  void LoadFile(const std::string& fn);
  void Change_Page(int page_index);
  void Select_Page(int page);
  int Active_Page() const;
  void Redraw_Form();
  void Set_Main_Caption();
  void Show_Memory_Status();
  void restore_display_Execute();
  void Not_Implemented();
  // The start-up steps of the first showing: panels, project folder, the
  // command-line script or file, the first page, help and the update check.
  // False when no project folder could be had (the program must end).
  bool FormShow();
  void Window_PopupPopup();
  // The windows the Window pull-down lists, in the screen's order: the shown
  // 2D and 3D viewers, page editors and option forms.
  std::vector<QWidget*> Listed_Windows() const;
  // Those windows cascaded from the work area's top-left corner, or tiled
  // over the work area in rows and columns.
  void Cascade_Windows();
  void Tile_Windows();
  // The Window pull-down opened under its button, as if clicked.
  void Show_Window_List();
  // The project manager shown beside the pages, its box ticked.
  void Show_Project_Manager_Pane();
  void general_preferences_Execute();
  void RefreshNotes1Click();
  // The children's close questions; keep_datasheet false starts a new
  // blank datasheet. Nothing in batch mode.
  void Close_Query_Children(bool& CanClose, bool keep_datasheet);
  // Closes every other shown window of the program (options forms, 3D
  // viewers, ...), newest first, each with its own questions; CanClose
  // becomes false at the first that stays open.
  void Close_Other_Windows(bool& CanClose);

  // --- Project folder, downloads and help ------------------------------------------------------
  void define_project_folder();
  void Set_Project_Folder(const std::string& folder);
  void Project_LabelDropDown();
  void Project_LabelChange(const QString& text);
  void Show_Project_Label(const std::string& text);
  void Move_Project_Folder();
  void Rename_Project_Folder();
  TUrlGrabber* Get_Url_Grabber();
  void Check_For_Update(bool SilentMode);
  void download_landgrid();
  void download_samples();
  void Open_Downloaded_File(const std::string& path);
  void Help_Contents();
  void Tutorials();
  void Globrix_Video_Button_Click();

  // --- Database observer --------------------------------------------------------------------------
  void Database_Changed(TConnectionOperation operation);

  // The datasheet of the Globrix and Utilities pages.
  TSuperGrid* Datasheet() const;

  // --- Controls ------------------------------------------------------------------------------------
  QWidget* Project_Panel = nullptr;
  QCheckBox* Project_Panel_Expand_Button = nullptr;
  QToolButton* Project_Folder_Button = nullptr;
  QComboBox* Project_Label = nullptr;
  QLabel* MemoryPanel = nullptr;
  QToolButton* Help_Button = nullptr;
  QToolButton* Window_Button = nullptr;
  QToolButton* Preferences_Button = nullptr;
  QTextEdit* Project_Notes_Memo = nullptr;
  QSplitter* Project_Panel_Splitter = nullptr;
  QWidget* Project_Buttons_Panel = nullptr;
  QCheckBox* Show_Project_Buttons = nullptr;
  QToolBar* Project_Bar = nullptr;
  QWidget* Project_Manager_Panel = nullptr;
  QCheckBox* Show_Project_Manager = nullptr;
  QSplitter* Project_Manager_Splitter = nullptr;
  QWidget* MainPanel = nullptr;
  QTabBar* Primary_Page_Control = nullptr;
  QToolBar* Welcome_Bar = nullptr;
  QToolBar* Globrix_Bar = nullptr;
  QToolBar* Utilities_Bar = nullptr;
  QToolBar* BM_Bar = nullptr;
  QStackedWidget* Data_Page_Control = nullptr;
  QWidget* DS_Page = nullptr;
  QWidget* BM_Page = nullptr;
  QWidget* Welcome_Page = nullptr;
  QWidget* Misc_Page = nullptr;
  QGroupBox* DatasheetGroup = nullptr;
  QWidget* Dimensions_Panel = nullptr;
  QLabel* Copyright_Panel = nullptr;

  QMenu* Project_Folder_Pulldown = nullptr;
  QMenu* Preferences_Popup = nullptr;
  QMenu* NotesPopup = nullptr;
  QMenu* Help_Popup = nullptr;
  QMenu* Window_Popup = nullptr;
  QAction* EditCut1 = nullptr;
  QAction* EditCopy1 = nullptr;
  QAction* EditPaste1 = nullptr;
  QAction* EditDelete1 = nullptr;
  QAction* General_Preferences = nullptr;
  QAction* RefreshNotes1 = nullptr;
  // The project actions by name ("New_Project_Action_" ...).
  std::map<std::string, QAction*> Project_Actions;
  // The page pull-downs by field name ("gPoints") and the page buttons by
  // name ("gPointsButton"); a pull-down whose switch is off is absent.
  std::map<std::string, QMenu*> Pulldowns;
  std::map<std::string, QToolButton*> Page_Buttons;
  // The tool-bar entries of the page buttons, which show or hide them.
  std::map<std::string, QAction*> Page_Button_Actions;

  TPM_Frame* PM = nullptr;
  TSuperGridFrame* RU = nullptr;
  IBoreholeManagerFrame* BM = nullptr;
  THome_Frame* Home_Frame = nullptr;
  IOutputInfoFrame* OutputInfoFrame = nullptr;

  bool startup_phase = true;
  bool restore_mode = false;
  bool Closing = false;
  QPointer<QWidget> DragDropHandle;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class TObserver;

  void Build_Layout();
  QWidget* Build_Project_Panel();
  QWidget* Build_Main_Panel();
  void Build_Actions();
  void Build_Designed_Popups();
  void Build_Menus();
  void Build_Page_Bar(QToolBar* bar, const struct TPageBar& definition, class TMenuMakerObject& maker);
  void Create_Frames();
  void Place_Window();
  // Keeps the framed window inside the screen's work area.
  void Fit_To_Work_Area();
  void Install_Services();
  void Remove_Services();
  void Apply_Project_Panel_Expansion(bool expanded);
  void Project_Panel_Splitter_Moved();
  void Apply_Project_Buttons(bool shown);
  void Apply_Project_Manager(bool shown);
  void Project_Manager_Splitter_Moved();
  void MemoryPanelClick();
  void Database_Opened();
  void Database_Closing();
  void Load_Project_Notes();
  void Save_Project_Notes();
  void Append_Project_Notes(const std::string& heading, const std::vector<std::pair<std::string, std::string>>& items);
  void FormClose();
  void FormDestroy();
  void Newer_Version_Found(TUrlGrabber* grabber, bool& AContinue, const std::string& DownDir);
  void Reopen_Project_After_Rename_Error(const std::string& text);
  void Edit_Execute(int which);
  void Update_Edit_Actions();

  std::shared_ptr<TObserver> m_observer;
  QPointer<TUrlGrabber> fGrabber;
  bool m_notes_dirty = false;
  bool m_loading_notes = false;
  bool m_shown_once = false;
  bool m_closed = false;
  bool m_fitted = false;
};

// The one main window while it exists; null otherwise.
TOV* OV_Main_Window();
