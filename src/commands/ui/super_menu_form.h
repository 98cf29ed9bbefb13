#pragma once

#include <QDialog>
#include <array>
#include <string>

#include "commands/command_run.h"
#include "commands/frame_events.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QMenu;
class QPushButton;
class QTabWidget;
class QTextBrowser;
class TSuperGrid;
class TTextEditorFrame;
class TovMenuFram;
class IRulesFrame;
class ILogDesignerFrame;
class ILocationMapFrame;
class IViewer2DFrame;
class IViewer3DFrame;
class IReportGridFrame;
enum class TLocationMapKind;

// The options form of one command: the option tree on the left with Process
// and Close under it, a page control in the middle (instructions, strip-log
// designer, location map and the output pages that the run fills), and the
// Rules & Filters group on the right. It lives for one command: shown
// modally or modelessly by ExecuteCommand, or made, run once and freed
// unseen for a command without a menu or in batch mode.
class TSuperMenuForm : public QDialog, public IOptionsForm {
  Q_OBJECT

 public:
  // FormCreate: the option tree, the rules frame, the size from SYS
  // SECONDARY_WIDTH and SECONDARY_HEIGHT (or the whole screen for SYS
  // FULLSCREEN), every tab hidden but the instructions when SYS
  // SHOW_INSTRUCTIONS is set.
  TSuperMenuForm(TOvCommandType command, TSuperGrid* datasheet, QWidget* owner);
  ~TSuperMenuForm() override;

  // --- IOptionsForm ---
  // The command's option tree, the help page, the caption, the designer and
  // location pages the command needs and the Rules & Filters group.
  void load_menu() override;
  bool Show_Modal() override;
  void Show_Modeless() override;
  void Hide() override { hide(); }
  bool Save_Location_Frame() override;
  void Save_Designer_Settings() override;
  // 1 ends with the OK result, anything else with Cancel.
  void Close_Options_Form(int modal_result) override;
  void Update_Data_Window_Actions() override;
  std::optional<std::string> Confirm_Borehole_Name(const std::string& current) override;

  // --- Output routing (interactive) ---
  void Hide_Output_Tabs() override;
  void Show_2D_Output(std::unique_ptr<IPlotDocument2D> plot, const std::string& caption, double exaggeration) override;
  void Show_3D_Output(std::unique_ptr<IScene3D> scene, const std::string& caption, bool cage) override;
  // Report file 1 or 2 in its report page; the file is deleted once shown.
  void Show_Report(const std::string& caption, int which) override;
  void Show_Report_Grid(std::unique_ptr<IReportGrid> grid, const std::string& caption) override;

  // The frame of the active page (or null).
  IFrameEvents* ActiveFrame() const;
  // Process (Ctrl+G): writes the project settings, validates the tree and
  // runs the command once; ignored while a run of this form is under way.
  void process_action_Execute();
  // Close: sets cancel_button_pressed and closes the form.
  void cancel_Execute();
  void Show_Log_Designer(bool two_d);
  void Show_Location_Map(TLocationMapKind kind, const std::string& grid_name, const std::string& solid_name,
                         bool force_snap);
  // Ctrl with a digit: the n-th page whose tab is shown, or the option tree.
  void Select_Page_By_Digit(int digit);
  void Tree_Toggle_ButtonClick();
  void Rules_And_Filters_Click(bool checked);
  // Menu settings: Load from OCL, Save to OCL, Reset to Defaults, Show OCL.
  void load_menu_settings_Execute();
  void save_menu_settings_Execute();
  void reset_vars_Execute();
  void OCL_Syntax_Execute();

  TSuperGrid* SuperGrid = nullptr;
  TOvCommandType Command = undefined_command;
  bool IsModal = false;
  bool cancel_button_pressed = false;
  bool Processing = false;
  std::string DownLoadItem;

  TovMenuFram* TreeFrame = nullptr;
  IRulesFrame* Rules_Frame = nullptr;
  QTextBrowser* InstructionsFrame = nullptr;
  ILogDesignerFrame* StriplogDesignerFrame = nullptr;
  ILogDesignerFrame* Bore3DDesignFrame = nullptr;
  ILocationMapFrame* LocationFrame = nullptr;
  TTextEditorFrame* TextEditorFrame1 = nullptr;
  TTextEditorFrame* TextEditorFrame2 = nullptr;
  IViewer2DFrame* SC2DFrame1 = nullptr;
  IViewer2DFrame* SC2DFrame2 = nullptr;
  IViewer3DFrame* SC3DFrame1 = nullptr;
  IViewer3DFrame* SC3DFrame2 = nullptr;
  IReportGridFrame* ReportGridFrame = nullptr;

  QWidget* TreePanel = nullptr;
  QPushButton* RedrawButton = nullptr;
  QPushButton* CancelButton = nullptr;
  QCheckBox* Tree_Toggle_Button = nullptr;
  QTabWidget* PageControl = nullptr;
  QGroupBox* Rules_And_Filters = nullptr;
  QMenu* Menu_Options_Popup = nullptr;
  QWidget* HelpSheet = nullptr;
  QWidget* LogDesignerSheet = nullptr;
  QWidget* LocationSheet = nullptr;
  QWidget* ReportSheet1 = nullptr;
  QWidget* ReportSheet2 = nullptr;
  QWidget* Scenaro2DSheet1 = nullptr;
  QWidget* Scenaro2DSheet2 = nullptr;
  QWidget* Scenaro3DSheet1 = nullptr;
  QWidget* Scenaro3DSheet2 = nullptr;
  QWidget* GridSheet = nullptr;

  QAction* load_menu_settings_ = nullptr;
  QAction* save_menu_settings_ = nullptr;
  QAction* cancel_ = nullptr;
  QAction* continue_ = nullptr;
  QAction* reset_vars_ = nullptr;
  QAction* merge_history_ = nullptr;
  QAction* download_ = nullptr;

  // Whether a page's tab is shown, and making a page the active one.
  bool Tab_Shown(QWidget* page) const;
  void Show_Tab(QWidget* page, bool shown);
  void Activate_Page(QWidget* page);

 public slots:
  // Closing: every shown page's frame may refuse; then the size is kept
  // and every frame hears FrmClose.
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The pages show only while one of their tabs is shown; until then the
  // option tree takes the whole width of the form.
  void update_page_area();
  void build_layout();
  void build_actions();
  void build_pages();
  QWidget* add_page(const QString& caption);
  void PageControlChange();
  void edit_action(TEditCommand command);
  void merge_history_Execute();
  void download_Execute();
  void set_instructions_page(const std::string& page);
  // A label on a page whose frame belongs to a module not in this build.
  void show_not_available(QWidget* page, const std::string& what, const std::string& detail = {});
  static IFrameEvents* frame_of(QWidget* page);

  bool m_owns_itself = false;
  bool m_closing = false;
};

// The options form factory of the command services.
std::unique_ptr<IOptionsForm> Create_Super_Menu_Form(TOvCommandType command, TSuperGrid* datasheet);
