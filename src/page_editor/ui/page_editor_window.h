#pragma once

#include <QImage>
#include <QMainWindow>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "page_editor/page.h"
#include "page_editor/page_mouse.h"
#include "page_editor/page_undo.h"
#include "page_editor/ui/page_print_dialogs.h"

class QAction;
class QLabel;
class QMenu;
class QPrinter;
class QTreeWidget;
class QTreeWidgetItem;

namespace page_editor {

class TPageViewFrame;
class TPageSurface;

// The page-layout editor "Folivane": one page laid out on a printer page in
// layers, drawn and edited with the mouse tools, saved as a page file,
// printed and exported. Each opening makes a window of its own.
class TOVReportFrm : public QMainWindow {
  Q_OBJECT
 public:
  // The start text names a page file, a 2D plot file, a picture or a page
  // script to open, or a folder the file dialogs start in.
  TOVReportFrm(QWidget* owner, const std::string& start_command);
  ~TOVReportFrm() override;

  // Controls.
  QTreeWidget* LayerList = nullptr;
  TPageViewFrame* View = nullptr;
  TPageSurface* PaintBox = nullptr;
  QLabel* Panels[5] = {};
  // Every action by its name: the tool buttons (SelectBtn ... SnapOnBtn) and
  // the menu items by their captions ("&File/&Save").
  std::map<std::string, QAction*> Actions;
  QMenu* ObjectMenu = nullptr;
  QMenu* LayerMenu = nullptr;

  // Fields.
  std::unique_ptr<TOVPage> Page;
  TMouseEvent MouseEvent;
  bool MouseDown = false;
  TRect MouseRect{0, 0, 0, 0};
  std::int32_t SnapX = -999;
  std::int32_t SnapY = -999;
  std::int32_t gindex = -1;
  std::int32_t CurrentLayer = -1;
  std::string CurrFile = "UNKNOWN";
  bool FModified = false;
  std::int64_t LastClick = -1000000;
  bool Running = false;
  std::unique_ptr<TUndo> Undo;
  double UnitConv = 1.0;
  std::string StartCommand;
  // Where the open, save and picture dialogs start.
  std::string StartFolder;
  // Snapping to the handles of other objects (F2).
  bool SnapOn = false;

  // Reads the settings, makes the page and carries out the start text.
  void Start();

  // --- Page and window state ---
  void SetModified(bool flag);
  void UpdateCaption();
  // False only when the user cancelled the question.
  bool ConfirmSave();
  void ClearPage();
  void SetUnits(TOVUnits units);
  TOVUnits GetUnits() const { return Page->FUnits; }
  // 1 page file, 2 2D plot file, 0 picture, 5 anything else.
  static std::int32_t Classify_Start_File(const std::string& file_name);
  void Repaint();

  // --- File ---
  void FileNew();
  // The page file replaces the page (Open) or joins it (Append); false, after
  // one box that says why, when it cannot be read.
  bool Open_File(const std::string& file_name, bool append);
  void FileOpen(bool append);
  // False when the save did not happen.
  bool Save_To(const std::string& file_name);
  void FileSave();
  void FileSaveAs();
  void PageSetup();
  // Prints the page on the printer, asking for a rescale when the page is
  // larger than the printer's; a PDF is written whole or not at all. False
  // when nothing was printed.
  bool Print_On(QPrinter& printer);
  // The printer's sheet becomes the page's: its paper size, with the page's
  // printable area as the margins. False when the printer cannot take it.
  bool Printer_To_Page(QPrinter& printer) const;
  void FilePrint();
  // The pictures of the File, Export menu once their options are chosen.
  bool Export_Picture(TPageExportKind kind, const TPageExportOptions& options);
  bool Export_Metafile(const std::string& file_name, bool enhanced);
  void FileExport(TPageExportKind kind);
  void FileExportMetafile();

  // --- Edit ---
  void EditUndo();
  void EditCopy();
  void EditCut();
  void EditPaste();
  void EditDelete();
  void SelectAll();
  void ChangeLayer();
  // The first selected object (or the given one) to the bottom or the top.
  void Restack(bool to_front, TOVGObject* object = nullptr);
  void Properties(TPoint screen_position);
  // Which Edit items the current state enables.
  void Update_Edit_Menu();

  // --- Layers ---
  void NewLayer();
  void DeleteLayer();
  void SelectLayerItems();
  void Layer_Restack(bool to_front);
  // The layer list widget again from the page's layers.
  void Refresh_Layer_List();
  std::int32_t Current_Layer_ID() const;

  // --- Tools and mouse ---
  // Choosing the current tool again returns to the selection tool.
  void ActionClick(TMouseAction tool);
  void UpdateToolButtons();
  void ToggleSnap();
  void Surface_Press(QPoint point, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
  void Surface_Move(QPoint point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
  void Surface_Release(QPoint point, Qt::KeyboardModifiers modifiers);
  // Outlines drawn inverted over the page (rubber figures, the snap marker).
  void Draw_Rubber(const std::function<void(TDraw&)>& draw);
  void Clear_Rubber();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Build_Menus();
  void Build_Tools();
  void Build_Layer_List();
  QAction* Add_Action(QMenu* menu, const std::string& path, const QString& caption);
  void Layer_Item_Changed(QTreeWidgetItem* item);
  void Start_File(const std::string& file_name);
  // Loads a start file as the page; false, after its box, for a file that
  // is no page.
  bool Load_Start_Page(const std::string& file_name);
  void Create_Tool_Object(TMouseAction state, QPoint release);
  bool Open_Object_Dialog(TOVGObject& object, QPoint surface_point);
  QPoint To_Screen(QPoint surface_point) const;
  TPoint Segment_Start() const { return {MouseRect.Left, MouseRect.Top}; }

  TOVGObject* m_figure = nullptr;  // the polyline or polygon being drawn
  TPoint m_last{0, 0};             // the previous mouse point of a resize
  TPoint m_press{0, 0};
  bool m_pressed_on_surface = false;
  bool m_modified_before_press = false;
  std::int32_t m_click_object = -1;  // the right-clicked object
};

// The modal "Select a Layer" (TSelectLayerFrm) that the program's
// Choose_Layer shows: the index of the chosen name, -1 on Cancel.
std::int32_t Show_Select_Layer(const std::vector<std::string>& names, std::int32_t preselected);

// Makes the editor reachable: Open_Page_Layout_Editor opens a window and
// Choose_Layer shows "Select a Layer".
void Install_Page_Layout_Editor();

}  // namespace page_editor
