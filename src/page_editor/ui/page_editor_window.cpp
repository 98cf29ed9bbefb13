/*
 * Builds and runs the main window of the page editor: menus, tool bar and layer list call handlers
 * that change one page, which the surface then repaints. Commands are looked up again by string
 * keys in the Actions map, so a menu caption is also part of a key. CurrentLayer and the page's
 * own selected layer are kept equal, and the list is rebuilt with its signals blocked so that the
 * two do not change meanwhile. SetModified(true) takes the undo snapshot, so it has to run before
 * the change it covers. The page itself is made last, once the widgets and actions exist.
 */
#include "page_editor/ui/page_editor_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "commands/ui/file_dialogs.h"
#include "platform/errors/ov_error.h"
#include "core/message_boxes.h"
#include "core/program_variables.h"
#include "core/text_utilities.h"
#include "core/ui/form_style.h"
#include "core/ui/help_window.h"
#include "core/ui/interface_conveniences.h"
#include "core/ui/viewer_window_services.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "page_editor/page_script.h"
#include "page_editor/page_settings.h"
#include "page_editor/page_stream.h"
#include "page_editor/render/page_painter.h"
#include "page_editor/ui/page_config_dialog.h"
#include "page_editor/ui/page_shape_dialogs.h"
#include "page_editor/ui/page_view_frame.h"

namespace page_editor {

namespace fs = std::filesystem;

namespace {

// The name under which copied objects lie on the clipboard. Pasting, cutting, the menu states and
// closing test for it, so other clipboard content is never read as objects.
const char* const Clipboard_Format = "CF_OVR_OBJECTS";

QString q(const std::string& text) { return QString::fromStdString(text); }

// Supplies layer IDs. The remainder keeps the milliseconds below 2000000000, which fits a signed
// 32-bit number and is never negative: 2000000005 gives 5. Two calls can return the same value, so
// NewLayer checks for an ID in use.
std::int32_t tick_count() {
  using namespace std::chrono;
  return static_cast<std::int32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() % 2000000000);
}

void error_box(const std::string& text) { ShowError("Error", text); }

}  // namespace

// --- Creation ---------------------------------------------------------------------------------

TOVReportFrm::TOVReportFrm(QWidget* owner, const std::string& start_command)
    : QMainWindow(owner), StartCommand(start_command) {
  setObjectName(QStringLiteral("OVReportFrm"));
  // Closing the window also deletes it, which is why open_editor can create it with a plain new
  // and keep no owner.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Folivane"));
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  LayerList = new QTreeWidget(splitter);
  LayerList->setObjectName(QStringLiteral("LayerList"));
  LayerList->setHeaderHidden(true);
  LayerList->setRootIsDecorated(false);
  LayerList->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  LayerList->setContextMenuPolicy(Qt::CustomContextMenu);
  View = new TPageViewFrame(splitter);
  PaintBox = View->FPaintbox;
  splitter->addWidget(LayerList);
  splitter->addWidget(View);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({150, 650});
  setCentralWidget(splitter);
  // The panels show, from 0 to 4, the surface position, the page position, the zoom, the snap
  // state and the modified mark.
  for (int i = 0; i < 5; ++i) {
    Panels[i] = new QLabel(this);
    Panels[i]->setObjectName(QStringLiteral("Panel%1").arg(i));
    Panels[i]->setMinimumWidth(i == 4 ? 80 : 110);
    statusBar()->addWidget(Panels[i]);
  }
  Panels[2]->setText(QStringLiteral("100%"));
  // Sends the surface's events through eventFilter, where the mouse tools begin.
  PaintBox->installEventFilter(this);
  PaintBox->setFocusPolicy(Qt::ClickFocus);
  // The order matters. Build_Tools finds the Tools menu by the object name that Build_Menus gave
  // it, and Start looks up finished actions and fills the layer list. The handlers connected here
  // use the page, which exists once Start has made it.
  Build_Menus();
  Build_Tools();
  Build_Layer_List();
  MouseEvent.FOnChange = [this] { UpdateToolButtons(); };
  Apply_Form_Style(this);
  Start();
}

// Qt deletes the child widgets after this body has run, so the paint box is still alive here and
// must lose its pointer before the page goes.
TOVReportFrm::~TOVReportFrm() {
  // The page's objects go before the page; the snapshots with the stack.
  PaintBox->Page = nullptr;
  Undo.reset();
  Page.reset();
}

// The path serves as object name and as key in Actions. Lookups with Actions.at throw when the key
// differs in a single character, so ampersands and blanks in captions count, and a caption cannot
// change without its lookups.
QAction* TOVReportFrm::Add_Action(QMenu* menu, const std::string& path, const QString& caption) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(q(path));
  Actions[path] = action;
  return action;
}

void TOVReportFrm::Build_Menus() {
  QMenuBar* bar = menuBar();
  // Builds the key from the menu name and the caption, such as "&File/Export/PNG". The handler
  // runs inside a try block because an exception must not leave a Qt slot; the user gets a message
  // instead.
  auto item = [this](QMenu* menu, const std::string& menu_name, const char* caption, auto&& run) {
    QAction* action = Add_Action(menu, menu_name + "/" + caption, QString::fromLatin1(caption));
    connect(action, &QAction::triggered, this, [this, run] {
      try {
        run();
      } catch (const std::exception& error) {
        Zardoz_Error(error.what());
      }
    });
    return action;
  };
  QMenu* file = bar->addMenu(QStringLiteral("&File"));
  item(file, "&File", "&New", [this] { FileNew(); });
  item(file, "&File", "&Open", [this] { FileOpen(false); });
  item(file, "&File", "&Append", [this] { FileOpen(true); });
  item(file, "&File", "&Save", [this] { FileSave(); });
  item(file, "&File", "Save &As", [this] { FileSaveAs(); });
  item(file, "&File", "Page Set&up", [this] { PageSetup(); });
  item(file, "&File", "&Print", [this] { FilePrint(); });
  QMenu* exports = file->addMenu(QStringLiteral("Export"));
  // The blank at the end of the caption is part of the key that Start and Reset Defaults look up.
  item(exports, "&File/Export", "Windows Metafile ", [this] { FileExportMetafile(); });
  item(exports, "&File/Export", "Bitmap", [this] { FileExport(TPageExportKind::Bitmap); });
  item(exports, "&File/Export", "JPEG", [this] { FileExport(TPageExportKind::Jpeg); });
  item(exports, "&File/Export", "PNG", [this] { FileExport(TPageExportKind::Png); });
  file->addSeparator();
  item(file, "&File", "&Close", [this] { close(); });

  QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
  item(edit, "&Edit", "Undo", [this] { EditUndo(); })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  item(edit, "&Edit", "Cut", [this] { EditCut(); })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
  item(edit, "&Edit", "Copy", [this] { EditCopy(); })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  item(edit, "&Edit", "Paste", [this] { EditPaste(); })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
  item(edit, "&Edit", "Delete", [this] { EditDelete(); })->setShortcut(QKeySequence(Qt::Key_Delete));
  item(edit, "&Edit", "Delete &Layer", [this] { DeleteLayer(); });
  item(edit, "&Edit", "&Change Layer", [this] { ChangeLayer(); });
  item(edit, "&Edit", "Select &All", [this] { SelectAll(); })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
  item(edit, "&Edit", "&Send to Back", [this] { Restack(false); });
  item(edit, "&Edit", "&Bring to Front", [this] { Restack(true); });
  // The enabled states are worked out when the menu opens, from the selection, the clipboard and
  // the undo stack of that moment.
  connect(edit, &QMenu::aboutToShow, this, [this] { Update_Edit_Menu(); });
  for (QAction* action : edit->actions()) action->setShortcutContext(Qt::WindowShortcut);

  QMenu* view = bar->addMenu(QStringLiteral("&View"));
  item(view, "&View", "&Actual Size", [this] {
    Page->ActualSize();
    Panels[2]->setText(QStringLiteral("%1%").arg(Page->Scaler));
  });
  item(view, "&View", "&Fit to Page", [this] {
    Page->FitToPage();
    Panels[2]->setText(QStringLiteral("%1%").arg(Page->Scaler));
  });
  item(view, "&View", "&Zoom", [this] { ActionClick(maZoom); });

  QMenu* tools = bar->addMenu(QStringLiteral("&Tools"));
  tools->setObjectName(QStringLiteral("ToolsMenu"));
  QMenu* options = bar->addMenu(QStringLiteral("&Options"));
  // A cancelled dialog changes nothing here. Otherwise the undo depth and the list font have to be
  // passed on by hand, since both were copied from the settings earlier.
  item(options, "&Options", "&Configuration...", [this] {
    if (!Show_Configuration(this, Editor_Settings())) return;
    if (Undo) Undo->MAX_UNDO = TUndo::Levels_From_Settings();
    LayerList->setFont(QFont(q(Editor_Settings().Draw.ProgramFont)));
    Repaint();
  });
  QMenu* units = options->addMenu(QStringLiteral("&Units"));
  QAction* inches = item(units, "&Options/&Units", "&Inches", [this] { SetUnits(uInch); });
  QAction* centimeters = item(units, "&Options/&Units", "&Centimeters", [this] { SetUnits(uCM); });
  inches->setCheckable(true);
  centimeters->setCheckable(true);
  // Repeats for the running window what Start does with freshly read settings: placement, the
  // metafile item, undo depth, units and font.
  item(options, "&Options", "&Reset Defaults", [this] {
    Reset_Editor_Settings(Editor_Settings(), Editor_Settings_File(), Current_Editor_Environment());
    // The window is placed anew and shows the defaults as they are now.
    TEditorSettings& settings = Editor_Settings();
    Place_Editor_Window(this, settings);
    Actions.at("&File/Export/Windows Metafile ")->setVisible(settings.MetafileOption);
    if (Undo) Undo->MAX_UNDO = TUndo::Levels_From_Settings();
    SetUnits(settings.Units == 1 ? uCM : uInch);
    LayerList->setFont(QFont(q(settings.Draw.ProgramFont)));
    Page->SetPageSize();
    Repaint();
  });
  QMenu* help = bar->addMenu(QStringLiteral("&Help"));
  item(help, "&Help", "&Contents", [] { Show_Help_Topic("rep_overview.htm"); });

  ObjectMenu = new QMenu(this);
  ObjectMenu->setObjectName(QStringLiteral("ObjectMenu"));
  item(ObjectMenu, "Object", "Cut", [this] { EditCut(); });
  item(ObjectMenu, "Object", "Copy", [this] { EditCopy(); });
  item(ObjectMenu, "Object", "Paste", [this] { EditPaste(); });
  item(ObjectMenu, "Object", "Delete", [this] { EditDelete(); });
  // The right press stored the screen position in this corner of MouseRect.
  item(ObjectMenu, "Object", "Properties", [this] { Properties({MouseRect.Right, MouseRect.Bottom}); });
  // The index dates from the right press, so it is checked against the present count. When it is
  // out of range, or the press hit nothing, Restack gets null and looks for a selected object
  // itself.
  item(ObjectMenu, "Object", "Send To Back", [this] {
    Restack(false, m_click_object >= 0 && m_click_object < Page->GObjects.Count() ? Page->GObjects[m_click_object]
                                                                                   : nullptr);
  });
  item(ObjectMenu, "Object", "Bring To Front", [this] {
    Restack(true, m_click_object >= 0 && m_click_object < Page->GObjects.Count() ? Page->GObjects[m_click_object]
                                                                                  : nullptr);
  });
  connect(ObjectMenu, &QMenu::aboutToShow, this, [this] { Update_Edit_Menu(); });

  LayerMenu = new QMenu(this);
  LayerMenu->setObjectName(QStringLiteral("LayerMenu"));
  item(LayerMenu, "Layer", "Delete Layer", [this] { DeleteLayer(); });
  item(LayerMenu, "Layer", "New Layer", [this] { NewLayer(); });
  item(LayerMenu, "Layer", "Select Layer Items", [this] { SelectLayerItems(); });
  item(LayerMenu, "Layer", "Send to Back", [this] { Layer_Restack(false); });
  item(LayerMenu, "Layer", "Bring to Front", [this] { Layer_Restack(true); });
  connect(LayerMenu, &QMenu::aboutToShow, this,
          [this] { Actions.at("Layer/Delete Layer")->setEnabled(CurrentLayer >= 0); });
}

// Fills the tool bar and the Tools menu from one table. Build_Menus must have run, as the menu is
// found by its object name.
void TOVReportFrm::Build_Tools() {
  QToolBar* bar = addToolBar(QStringLiteral("Tools"));
  bar->setObjectName(QStringLiteral("ToolBar"));
  QMenu* tools = menuBar()->findChild<QMenu*>(QStringLiteral("ToolsMenu"));
  // One row for each tool: the key in Actions, the tool tip, the menu caption, and the state that
  // a click arms.
  struct TTool {
    const char* name;
    const char* hint;
    const char* menu;
    TMouseAction action;
  };
  static const TTool tool_list[] = {
      {"SelectBtn", "Selection Tool", "&Selector", maSelect},
      {"PointBtn", "Point Tool", "S&ymbol", maDrawPointStart},
      {"LineBtn", "Line Tool", "&Line", maDrawLineStart},
      {"ArrowBtn", "Arrow", "&Arrow", maDrawArrowStart},
      {"PolylineBtn", "Polyline Tool", "&Polyline", maDrawPolylineStart},
      {"PolygonBtn", "Polygon Tool", "Polygo&n", maDrawPolygonStart},
      {"RectBtn", "Rectangle Tool", "&Rectangle", maDrawRectStart},
      {"TextBtn", "Simple Text Tool", "&Text", maDrawTextStart},
      {"TextBlockBtn", "Multiline Text Tool", "&Block Text", maDrawTextBlockStart},
      {"ScenaroBtn", "Scenaro (Ov2D) Tool", "Scenaro (Ov&2D)", maDrawScenaroStart},
      {"RasterBtn", "Raster (Bitmap) Tool", "R&aster (BMP,JPG,TIFF)", maDrawRasterStart},
      {"WorldBtn", "Raster Image with World File", "&GeoRaster", maDrawWorldStart},
      {"ScaleBarBtn", "Scalebar Tool", "Scale&bar", maDrawScaleBarStart},
      {"PatLegendBtn", "Pattern Legend", "Pattern L&egend", maDrawPatLegendStart},
      {"SymLegendBtn", "Symbol Legend", "S&ymbol Legend", maDrawSymLegendStart},
      {"ColorLegendBtn", "Color Legend", "&Color Legend", maDrawColorLegendStart},
  };
  for (const TTool& tool : tool_list) {
    // One action serves the button and the menu item, so that both show
    // the current tool.
    QAction* action = tools->addAction(QString::fromLatin1(tool.menu));
    action->setObjectName(QString::fromLatin1(tool.name));
    action->setToolTip(QString::fromLatin1(tool.hint));
    action->setIconText(QString::fromLatin1(tool.hint));
    action->setCheckable(true);
    // UpdateToolButtons compares this value with the current tool to decide which action is
    // checked. An action without data is passed over there.
    action->setData(static_cast<int>(tool.action));
    bar->addAction(action);
    Actions[tool.name] = action;
    const TMouseAction state = tool.action;
    connect(action, &QAction::triggered, this, [this, state] { ActionClick(state); });
  }
  bar->addSeparator();
  QAction* new_layer = tools->addAction(QStringLiteral("&New Layer"));
  new_layer->setObjectName(QStringLiteral("NewLayerBtn"));
  new_layer->setToolTip(QStringLiteral("New Layer"));
  bar->addAction(new_layer);
  Actions["NewLayerBtn"] = new_layer;
  connect(new_layer, &QAction::triggered, this, [this] { NewLayer(); });
  auto button = [this, bar](const char* name, const char* hint, auto&& run) {
    QAction* action = bar->addAction(QString::fromLatin1(hint));
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(QString::fromLatin1(hint));
    Actions[name] = action;
    connect(action, &QAction::triggered, this, run);
    return action;
  };
  QAction* zoom = button("ZoomBtn", "Zoom Tool", [this] { ActionClick(maZoom); });
  zoom->setCheckable(true);
  zoom->setData(static_cast<int>(maZoom));
  // Triggers the menu item instead of calling the page, so the zoom panel and the error handling
  // of that item apply here too.
  button("ActualBtn", "Actual Size (Screen Resolution)", [this] { Actions.at("&View/&Actual Size")->trigger(); });
  button("FitBtn", "Full Screen", [this] { Actions.at("&View/&Fit to Page")->trigger(); });
  QAction* snap = button("SnapOnBtn", "SNAP", [this] { ToggleSnap(); });
  snap->setToolTip(QStringLiteral("Press F2 to toggle Snap"));
  snap->setCheckable(true);
}

void TOVReportFrm::Build_Layer_List() {
  connect(LayerList, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) { Layer_Item_Changed(item); });
  connect(LayerList, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    // The row number doubles as the index into Page->Layers.Entries, with -1 for no current row.
    // Both copies are set here because the drawing tools read CurrentLayer while box selection
    // reads Layers.Selected.
    Page->Layers.Selected = item ? LayerList->indexOfTopLevelItem(item) : -1;
    CurrentLayer = Page->Layers.Selected;
    Repaint();
  });
  connect(LayerList, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // The row under the mouse becomes current before the menu opens, so its commands act on that
    // row. Below the last row the current layer stays as it was.
    if (QTreeWidgetItem* item = LayerList->itemAt(at)) LayerList->setCurrentItem(item);
    LayerMenu->popup(LayerList->viewport()->mapToGlobal(at));
  });
}

// Brings the window to life in a fixed order: settings first, because placement, undo depth and
// units come from them, then the page with one layer, then the file or folder given at the start.
void TOVReportFrm::Start() {
  TEditorSettings& settings = Editor_Settings();
  Read_Editor_Settings(settings, Editor_Settings_File(), Current_Editor_Environment());
  Place_Editor_Window(this, settings);
  Actions.at("&File/Export/Windows Metafile ")->setVisible(settings.MetafileOption);
  Undo = std::make_unique<TUndo>(TUndo::Levels_From_Settings());
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a screen, 96 dots per inch are assumed.
  const int dpi = screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchX())) : 96;
  Page = std::make_unique<TOVPage>(nullptr, dpi, dpi);
  // The page file's questions about older files are the window's to ask.
  Page->ConfirmIncompleteFile = [](const std::string& question) { return AskYesNo("Confirm", question, true); };
  Page->ConfirmFormatChange = [](const std::string& warning) {
    TMessageRequest request;
    request.kind = TMessageKind::Warning;
    request.title = "Warning";
    request.text = warning;
    request.with_cancel = true;
    request.default_answer = TMessageAnswer::Ok;
    return Show_Message_Request(request) != TMessageAnswer::Cancel;
  };
  Page->Dialogs = &Page_Object_Dialogs();
  Page->SymbolTable = GetVarString("SYS", "SYMBOL_TABLE", "");
  Page->PatternTable = GetVarString("SYS", "PATTERN_TABLE", "");
  // dm may be null or not connected; the page then gets an empty connection string.
  Page->ProjectConnection = dm && dm->Connected() ? dm->ConnectionString() : std::string();
  Page->Layers.Entries.push_back({"Layer 1", tick_count(), true});
  View->Attach_Page(Page.get());
  Refresh_Layer_List();
  // Refresh_Layer_List works with signals blocked, so this call is what makes the first layer
  // current and sets CurrentLayer to 0.
  LayerList->setCurrentItem(LayerList->topLevelItem(0));
  SetUnits(settings.Units == 1 ? uCM : uInch);
  LayerList->setFont(QFont(q(settings.Draw.ProgramFont)));
  UpdateToolButtons();

  std::error_code error;
  // The error_code form makes an unreadable path count as no file instead of throwing. A file is
  // opened and its folder kept for the file dialogs; a folder is just kept.
  if (!StartCommand.empty() && fs::is_regular_file(StartCommand, error)) {
    StartFolder = fs::path(StartCommand).parent_path().string();
    try {
      Start_File(StartCommand);
    } catch (const std::exception& failure) {
      // The window opens all the same, with what could be read.
      Refresh_Layer_List();
      Zardoz_Error(failure.what());
    }
  } else if (!StartCommand.empty() && fs::is_directory(StartCommand, error)) {
    StartFolder = StartCommand;
  }
  UpdateCaption();
  Repaint();
}

// A damaged start page raises on to the caller as before; a file that is
// no page says why in the reader's words.
bool TOVReportFrm::Load_Start_Page(const std::string& file_name) {
  try {
    return Page->LoadFromFile(file_name, false);
  } catch (const EPageNotValid& failure) {
    error_box(failure.what());
    return false;
  }
}

// Acts on the code from Classify_Start_File: 1 loads a page, 0 and 2 place the file as one object
// on the first layer, and other codes run it as a script that adds objects.
void TOVReportFrm::Start_File(const std::string& file_name) {
  switch (Classify_Start_File(file_name)) {
    case 1:
      // The empty "Layer 1" made by Start goes away here, so the page ends up with the file's own
      // layers.
      ClearPage();
      if (Load_Start_Page(file_name)) {
        CurrFile = file_name;
        Refresh_Layer_List();
        if (LayerList->topLevelItemCount() > 0)
          LayerList->setCurrentItem(LayerList->topLevelItem(LayerList->topLevelItemCount() - 1));
      }
      break;
    case 0:
    case 2: {
      const TOVGType kind = Classify_Start_File(file_name) == 0 ? gtRaster : gtScenaro;
      std::unique_ptr<TOVGObject> object =
          Create_File_Object(Page.get(), kind, Current_Layer_ID(), file_name, {100, 100, 700, 700}, true, true);
      // With no object made, the page stays as it was.
      if (!object) break;
      TOVGObject* added = Page->AddObject(std::move(object));
      Page->Selecteds.Add(added);
      break;
    }
    default: {
      // The scripter hands out objects one by one until it returns null, and the page takes over
      // each of them.
      TOVRScripter script(Page.get(), Current_Layer_ID());
      script.Load(file_name);
      while (std::unique_ptr<TOVGObject> object = script.GetNextObject()) Page->AddObject(std::move(object));
      break;
    }
  }
}

void TOVReportFrm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  Running = true;
}

// --- State ------------------------------------------------------------------------------------

void TOVReportFrm::Repaint() {
  // Until Start has made the page there is just the widget to refresh.
  if (Page) Page->Update();
  PaintBox->update();
}

// A call with true pushes a snapshot even when the page is already marked as modified, so each
// such call is one undo step. The early return below skips no more than the caption.
void TOVReportFrm::SetModified(bool flag) {
  if (flag && Undo && Page) Undo->PushPage(*Page);
  if (flag == FModified) return;
  FModified = flag;
  UpdateCaption();
}

// "UNKNOWN" is the mark for a page without a file; then the title shows the program name alone. A
// path is cut to its file name.
void TOVReportFrm::UpdateCaption() {
  setWindowTitle(CurrFile != "UNKNOWN" ? q("Folivane - " + fs::path(CurrFile).filename().string())
                                       : QStringLiteral("Folivane"));
  Panels[4]->setText(FModified ? QStringLiteral("MODIFIED") : QString());
  Panels[3]->setText(SnapOn ? QStringLiteral("Snap ON") : QStringLiteral("Snap OFF"));
}

// Tells the caller whether to go on; false follows from Cancel. An unmodified page, or reminders
// switched off in the SYS settings, gives true without a question.
bool TOVReportFrm::ConfirmSave() {
  if (!FModified || !GetVarBool("SYS", "REMINDERS", false)) return true;
  TMessageRequest request;
  request.kind = TMessageKind::Question;
  request.title = "Confirm";
  request.text = "Do you want to save the current changes?";
  request.yes_no = true;
  request.with_cancel = true;
  request.default_answer = TMessageAnswer::Yes;
  const TMessageAnswer answer = Show_Message_Request(request);
  if (answer == TMessageAnswer::Cancel) return false;
  if (answer == TMessageAnswer::Yes) FileSave();
  return true;
}

void TOVReportFrm::ClearPage() {
  // Leaves the page without layers. CurrentLayer is reset before the list is rebuilt, since
  // Refresh_Layer_List copies it into the page. Callers that need a layer add one afterwards, as
  // FileNew does.
  Clear_Page(*Page);
  CurrentLayer = -1;
  Refresh_Layer_List();
}

// Keeps four places in step: the page, the two menu marks, the factor for the position panel and
// the stored setting, where 1 means centimeters and 0 inches. With 2.54, a width of 8.5 inches
// reads 21.59.
void TOVReportFrm::SetUnits(TOVUnits units) {
  Page->SetUnits(units);
  Actions.at("&Options/&Units/&Inches")->setChecked(units == uInch);
  Actions.at("&Options/&Units/&Centimeters")->setChecked(units == uCM);
  UnitConv = units == uCM ? 2.54 : 1.0;
  Editor_Settings().Units = units == uCM ? 1 : 0;
}

// Returns 1 for a page file, 2 for an Ov2D file, 0 for a picture and 5 for the rest, including a
// path that is no regular file. For page files the extension is not enough: the start of the
// content has to agree.
std::int32_t TOVReportFrm::Classify_Start_File(const std::string& file_name) {
  std::error_code error;
  if (!fs::is_regular_file(file_name, error)) return 5;
  std::string extension = fs::path(file_name).extension().string();
  // The extension comes with its dot, ".OVR", while the names below are written without one.
  if (!extension.empty()) extension.erase(0, 1);
  auto is = [&extension](const char* wanted) { return Texts_Equal(extension, wanted, false); };
  if (is("OVR") || is("Ov6") || is("OvRpt")) {
    // The buffer starts as zeros, so an empty file matches nothing and gets 5. Below, the string
    // is built with its length, as a zero byte would otherwise cut it short.
    std::ifstream in(file_name, std::ios::binary);
    char magic[4] = {};
    in.read(magic, 4);
    // The header's magic is a short string: its length byte, then the text.
    const std::string text(magic, 4);
    return text.find("OVR") != std::string::npos ? 1 : 5;
  }
  if (is("Ov2D")) return 2;
  for (const char* picture : {"JPG", "JPEG", "BMP", "WMF", "EMF", "PCX", "PNG", "TGA", "TIF", "TIFF"})
    if (is(picture)) return 0;
  return 5;
}

// --- File -------------------------------------------------------------------------------------

void TOVReportFrm::FileNew() {
  if (!ConfirmSave()) return;
  ClearPage();
  Page->Layers.Entries.push_back({"Layer 1", tick_count(), true});
  Refresh_Layer_List();
  // Makes the new layer current through the list's signal, so drawing can start at once.
  LayerList->setCurrentItem(LayerList->topLevelItem(0));
  CurrFile = "UNKNOWN";
  FModified = false;
  UpdateCaption();
  Repaint();
}

// One box says why a file did not open: the reader's own (a file that is no
// page), or the fault it met (a damaged page, named with its file).
bool TOVReportFrm::Open_File(const std::string& file_name, bool append) {
  // An opened file replaces the page, while an appended one joins what is there.
  if (!append) ClearPage();
  bool loaded = false;
  try {
    loaded = Page->LoadFromFile(file_name, append);
  } catch (const std::exception& failure) {
    // What was read before the fault stays on the page, and the list shows it.
    Refresh_Layer_List();
    Repaint();
    error_box(failure.what());
    return false;
  }
  Refresh_Layer_List();
  if (!loaded) {
    Repaint();
    return false;
  }
  if (LayerList->topLevelItemCount() > 0)
    LayerList->setCurrentItem(LayerList->topLevelItem(LayerList->topLevelItemCount() - 1));
  // Old snapshots belong to the page as it was before the load, and undoing to them would bring
  // that back.
  Undo->Clear();
  FModified = false;
  // After an append the page keeps the name it had.
  if (!append) CurrFile = file_name;
  UpdateCaption();
  Repaint();
  return true;
}

// Nothing on the page is touched before a file has been chosen; Open_File clears it afterwards.
void TOVReportFrm::FileOpen(bool append) {
  if (!ConfirmSave()) return;
  TCommandFileRequest request;
  request.Title = append ? QStringLiteral("Append") : QStringLiteral("Open");
  request.Folder = q(StartFolder);
  request.Filter = QStringLiteral("Orvane Report (*.OvRpt;*.ov6*;.ovr)|*.OvRpt;*.ov6;*.ovr|All Files (*.*)|*.*");
  std::string chosen;
  if (!Ask_Open_File_Name(this, request, chosen)) return;
  Open_File(chosen, append);
}

// Returns false without a message of its own. The modified mark goes away after a successful save
// and stays otherwise.
bool TOVReportFrm::Save_To(const std::string& file_name) {
  if (!Page->SaveToFile(file_name)) return false;
  FModified = false;
  UpdateCaption();
  return true;
}

void TOVReportFrm::FileSave() {
  // The path's extension includes the dot, hence ".OV6" here. Such a page is sent on to
  // FileSaveAs, so the old file is not written over.
  if (Texts_Equal(fs::path(CurrFile).extension().string(), ".OV6", false)) {
    TMessageRequest request;
    request.kind = TMessageKind::Warning;
    request.title = "Warning";
    request.text = "Modifications to this file can't be saved in the OV6 format.\r\nSave as OvRpt instead.";
    Show_Message_Request(request);
    FileSaveAs();
    return;
  }
  // A page without a file has no path to save to, so the user picks one first.
  if (CurrFile == "UNKNOWN") {
    FileSaveAs();
    return;
  }
  if (!Save_To(CurrFile)) error_box("Error - unable to save file [" + CurrFile + "].");
}

void TOVReportFrm::FileSaveAs() {
  TCommandFileRequest request;
  request.Title = QStringLiteral("Save As");
  request.Folder = q(StartFolder);
  request.Filter = QStringLiteral("Orvane Report (*.OvRpt)|*.OvRpt|All Files (*.*)|*.*");
  request.Default_Suffix = QStringLiteral("OvRpt");
  std::string chosen;
  if (!Ask_Save_File_Name(this, request, chosen)) return;
  if (Save_To(chosen)) {
    // The new name is taken over after the save has worked, so a failed one leaves the old name in
    // place. Save_To has set the title with the old name, hence the second update.
    CurrFile = chosen;
    UpdateCaption();
  }
}

void TOVReportFrm::PageSetup() {
  TPageSetup& page = Editor_Settings().Page;
  // The dialog starts from the setup of the open page and not from what the settings held before.
  page = Page->Page_Setup();
  TPageSetupValues values;
  values.XDPI = page.XDPI;
  values.YDPI = page.YDPI;
  values.HMrgn = page.PageLeft;
  values.VMrgn = page.PageTop;
  values.WD = page.PageWidth;
  values.HT = page.PageHeight;
  values.Units = Page->FUnits;
  if (!Show_Page_Setup(this, values)) return;
  page.XDPI = values.XDPI;
  page.YDPI = values.YDPI;
  page.PageLeft = values.HMrgn;
  page.PageTop = values.VMrgn;
  page.PageWidth = values.WD;
  page.PageHeight = values.HT;
  // The right and bottom edges are worked out, not entered: a left edge of 50 and a PWD of 750 put
  // the right edge at 800.
  page.PageRight = page.PageLeft + values.PWD;
  page.PageBottom = page.PageTop + values.PHT;
  SetUnits(values.Units);
  Page->SetPageSize();
  Repaint();
}

// --- Edit -------------------------------------------------------------------------------------

void TOVReportFrm::Update_Edit_Menu() {
  // Runs when the Edit menu or the object menu is about to open. Properties and the stacking
  // commands ask for exactly one selected object, the others for at least one.
  const std::int32_t selected = Page->Selecteds.Count();
  const QMimeData* clip = QApplication::clipboard()->mimeData();
  const bool can_paste = clip && (clip->hasFormat(QString::fromLatin1(Clipboard_Format)));
  Actions.at("&Edit/Undo")->setEnabled(Undo && Undo->Count() > 0);
  Actions.at("&Edit/Cut")->setEnabled(selected > 0);
  Actions.at("&Edit/Copy")->setEnabled(selected > 0);
  Actions.at("&Edit/Delete")->setEnabled(selected > 0);
  Actions.at("&Edit/Paste")->setEnabled(can_paste);
  Actions.at("&Edit/&Send to Back")->setEnabled(selected == 1);
  Actions.at("&Edit/&Bring to Front")->setEnabled(selected == 1);
  Actions.at("&Edit/&Change Layer")->setEnabled(selected > 0);
  Actions.at("Object/Properties")->setEnabled(selected == 1);
  Actions.at("Object/Send To Back")->setEnabled(selected == 1);
  Actions.at("Object/Bring To Front")->setEnabled(selected == 1);
  Actions.at("Object/Cut")->setEnabled(selected > 0);
  Actions.at("Object/Copy")->setEnabled(selected > 0);
  Actions.at("Object/Delete")->setEnabled(selected > 0);
  Actions.at("Object/Paste")->setEnabled(can_paste);
}

void TOVReportFrm::EditUndo() {
  if (!Undo || Undo->Count() == 0) return;
  // Remembered before the restored page arrives, because rebuilding the list can reset
  // CurrentLayer to -1. The row is then clamped: row 3 of a page with two layers becomes 1, and -1
  // becomes 0.
  const std::int32_t current = CurrentLayer;
  Undo->PopPage(*Page);
  Refresh_Layer_List();
  const std::int32_t count = LayerList->topLevelItemCount();
  if (count > 0) LayerList->setCurrentItem(LayerList->topLevelItem(std::clamp(current, 0, count - 1)));
  Repaint();
}

void TOVReportFrm::EditCopy() {
  // While a layer name is being edited in the list, the command belongs to that text field.
  // EditCut and EditPaste begin with the same test.
  if (QWidget* editor = LayerList->findChild<QLineEdit*>(); editor && editor->isVisible()) {
    static_cast<QLineEdit*>(editor)->copy();
    return;
  }
  if (Page->Selecteds.Count() == 0) return;
  std::string bytes;
  TOVWriter writer(bytes);
  Page->Selecteds.SaveObjects(writer);
  auto* data = new QMimeData;
  // The length is given because the stream is binary and may hold zero bytes. QByteArray copies
  // the bytes, so the local string may go out of scope.
  data->setData(QString::fromLatin1(Clipboard_Format), QByteArray(bytes.data(), static_cast<int>(bytes.size())));
  // The clipboard takes ownership of the data object.
  QApplication::clipboard()->setMimeData(data);
}

void TOVReportFrm::EditCut() {
  if (QWidget* editor = LayerList->findChild<QLineEdit*>(); editor && editor->isVisible()) {
    static_cast<QLineEdit*>(editor)->cut();
    return;
  }
  // Emptying the clipboard first makes the test below mean something: if the format is there, this
  // copy has put it there. Objects left from an earlier copy would otherwise let the delete go on
  // after a copy that wrote nothing.
  QApplication::clipboard()->clear();
  EditCopy();
  const QMimeData* clip = QApplication::clipboard()->mimeData();
  if (clip && clip->hasFormat(QString::fromLatin1(Clipboard_Format))) EditDelete();
}

void TOVReportFrm::EditPaste() {
  if (QWidget* editor = LayerList->findChild<QLineEdit*>(); editor && editor->isVisible()) {
    static_cast<QLineEdit*>(editor)->paste();
    return;
  }
  const QMimeData* clip = QApplication::clipboard()->mimeData();
  if (!clip || !clip->hasFormat(QString::fromLatin1(Clipboard_Format))) return;
  const QByteArray bytes = clip->data(QString::fromLatin1(Clipboard_Format));
  // Pasted objects go to the current layer; with none they would belong to
  // no listed layer and never show, so a layer is made for them.
  if (Current_Layer_ID() < 0) NewLayer();
  Page->Selecteds.ClearAll();
  TOVReader reader(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  // The stream has to open with this word; other data is not read any further.
  if (reader.ReadString() != "OVOBJECTS") return;
  // The objects are read into a list of their own, so that layer and position can be set before
  // they join the page.
  TGObjectList pasted;
  pasted.LoadObjects(reader, Page.get());
  // The snapshot is taken before the change, so that Undo takes the paste
  // back (one taken after it would hold the pasted page).
  SetModified(true);
  const std::int32_t layer = Current_Layer_ID();
  for (std::unique_ptr<TOVGObject>& object : pasted.Take_All()) {
    object->FLayerID = layer;
    // Shifts a pasted object by 20 both ways if it overlaps something, once at most because of the
    // break. Objects pasted earlier in this loop are on the page by then and count as well.
    for (TOVGObject* other : Page->GObjects.Objects())
      if (other->Overlap(*object)) {
        object->Move(20, 20);
        break;
      }
    Page->Selecteds.Add(Page->AddObject(std::move(object)));
  }
  Repaint();
}

void TOVReportFrm::EditDelete() {
  // Before the change, so that Undo brings the deleted objects back.
  SetModified(true);
  // The selection lets go of its pointers before the objects are freed. FSelected has to stay set
  // on them, since the next step finds the objects by it. Selected objects on hidden layers are
  // not deleted.
  Page->Selecteds.Forget_If([](const TOVGObject*) { return true; });
  Page->Free_Objects_If(
      [&](const TOVGObject* object) { return object->FSelected && Layer_Visible(Page->Layers, object->FLayerID); });
  UpdateCaption();
  Repaint();
}

void TOVReportFrm::SelectAll() {
  Page->Selecteds.ClearAll();
  // Objects on hidden layers are left out, so no command acts on something that cannot be seen.
  for (TOVGObject* object : Page->GObjects.Objects())
    if (Layer_Visible(Page->Layers, object->FLayerID)) Page->Selecteds.Add(object);
  Repaint();
}

void TOVReportFrm::ChangeLayer() {
  if (Page->Selecteds.Count() == 0) return;
  std::vector<std::string> names;
  for (const TLayerEntry& entry : Page->Layers.Entries) names.push_back(entry.Name);
  // The layer shared by the whole selection, or -1 when it is mixed: IDs 7, 7 and 9 give -1, and
  // the picker then opens with nothing chosen.
  std::int32_t common = Page->Selecteds[0]->FLayerID;
  for (TOVGObject* object : Page->Selecteds.Objects())
    if (object->FLayerID != common) common = -1;
  std::int32_t preselected = -1;
  for (std::size_t i = 0; i < Page->Layers.Entries.size(); ++i)
    if (common >= 0 && Page->Layers.Entries[i].ID == common) preselected = static_cast<std::int32_t>(i);
  // The picker works with positions in the list and returns -1 when nothing was chosen; the
  // position is turned into a layer ID below.
  const std::int32_t chosen = ::Choose_Layer(names, preselected);
  if (chosen < 0) return;
  const std::int32_t id = Layer_ID_Of(Page->Layers, chosen);
  for (TOVGObject* object : Page->Selecteds.Objects()) object->FLayerID = id;
  Repaint();
}

void TOVReportFrm::Restack(bool to_front, TOVGObject* object) {
  // Called without an object, this takes the first selected one in the page's object order.
  if (!object) {
    for (TOVGObject* candidate : Page->GObjects.Objects())
      if (candidate->FSelected) {
        object = candidate;
        break;
      }
  }
  if (!object) return;
  Page->Move(Page->GObjects.IndexOf(object), to_front, false);
  Repaint();
}

void TOVReportFrm::Properties(TPoint screen_position) {
  if (Page->Selecteds.Count() != 1) return;
  // The snapshot comes first, because the dialog works on the object that is already on the page.
  SetModified(true);
  Page->Selecteds[0]->OptionsDialog(screen_position);
  Repaint();
}

// --- Layers -----------------------------------------------------------------------------------

void TOVReportFrm::Refresh_Layer_List() {
  // Clearing and refilling the list would otherwise run the connected handlers, which would set
  // CurrentLayer to -1 and write half-built rows back into the layers.
  const QSignalBlocker blocker(LayerList);
  LayerList->clear();
  for (const TLayerEntry& entry : Page->Layers.Entries) {
    auto* item = new QTreeWidgetItem(LayerList, {q(entry.Name)});
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsEditable);
    item->setCheckState(0, entry.Checked ? Qt::Checked : Qt::Unchecked);
    item->setData(0, Qt::UserRole, entry.ID);
  }
  const std::int32_t count = LayerList->topLevelItemCount();
  // A row beyond the end, such as 3 after a load with two layers, turns into no current layer. The
  // result is copied to the page so that both agree again.
  if (CurrentLayer >= count) CurrentLayer = -1;
  Page->Layers.Selected = CurrentLayer;
  if (CurrentLayer >= 0) LayerList->setCurrentItem(LayerList->topLevelItem(CurrentLayer));
}

void TOVReportFrm::Layer_Item_Changed(QTreeWidgetItem* item) {
  // Rows and layer entries share one order, which is what lets the row number pick the entry.
  const int index = LayerList->indexOfTopLevelItem(item);
  if (index < 0 || index >= static_cast<int>(Page->Layers.Entries.size())) return;
  TLayerEntry& entry = Page->Layers.Entries[static_cast<std::size_t>(index)];
  // Renaming and ticking arrive through the same signal, so the name is written back each time,
  // while the page hears of it just when the tick has changed.
  entry.Name = item->text(0).toStdString();
  const bool checked = item->checkState(0) == Qt::Checked;
  if (checked != entry.Checked) {
    entry.Checked = checked;
    Page->LayersChanged(index);
    Repaint();
  }
}

// Negative when no layer is current; the drawing tools and EditPaste test for that.
std::int32_t TOVReportFrm::Current_Layer_ID() const { return Layer_ID_Of(Page->Layers, CurrentLayer); }

void TOVReportFrm::NewLayer() {
  // Two layers made in the same millisecond would get equal IDs, so the number is raised until it
  // is free. Objects refer to their layer by this ID, not by name or row.
  std::int32_t id = tick_count();
  while (Layer_Exists(Page->Layers, id)) ++id;
  const std::size_t count = Page->Layers.Entries.size() + 1;
  Page->Layers.Entries.push_back({"Layer " + std::to_string(count), id, true});
  // The new layer is the last entry, and its index is one less than the count. Setting it before
  // the refresh makes the list show it as current.
  CurrentLayer = static_cast<std::int32_t>(count) - 1;
  Refresh_Layer_List();
}

void TOVReportFrm::DeleteLayer() {
  if (CurrentLayer < 0 || CurrentLayer >= static_cast<std::int32_t>(Page->Layers.Entries.size())) return;
  const TLayerEntry entry = Page->Layers.Entries[static_cast<std::size_t>(CurrentLayer)];
  // Counts what would be lost, so that an empty layer goes without a question.
  std::int32_t count = 0;
  for (TOVGObject* object : Page->GObjects.Objects())
    if (object->FLayerID == entry.ID) ++count;
  if (count > 0 && !AskYesNo("Confirm", "Deleting layer " + entry.Name + " will also delete " + std::to_string(count) +
                                            " item(s) in this layer.\r\n\r\nDo you want to continue?"))
    return;
  // The layer's objects go before its entry, as no object should be left with the ID of a layer
  // that is no longer listed.
  Page->Free_Objects_If([&](const TOVGObject* object) { return object->FLayerID == entry.ID; });
  Page->Layers.Entries.erase(Page->Layers.Entries.begin() + CurrentLayer);
  // No entry stays selected: the drawing tools create nothing until a layer
  // is chosen or made.
  CurrentLayer = -1;
  Refresh_Layer_List();
  LayerList->setCurrentItem(nullptr);
  Repaint();
}

void TOVReportFrm::SelectLayerItems() {
  const std::int32_t id = Current_Layer_ID();
  if (id < 0 && CurrentLayer < 0) return;
  Page->Selecteds.ClearAll();
  // Unlike SelectAll, this does not look at visibility, so the items of a hidden layer are
  // selected too.
  for (TOVGObject* object : Page->GObjects.Objects())
    if (object->FLayerID == id) Page->Selecteds.Add(object);
  Repaint();
}

void TOVReportFrm::Layer_Restack(bool to_front) {
  const std::int32_t id = Current_Layer_ID();
  if (id < 0) return;
  // Changes the stacking of the layer's objects among those of the page; the order of the layer
  // list stays the same.
  Page->GObjects.Restack_If([id](const TOVGObject* object) { return object->FLayerID == id; }, to_front);
  Repaint();
}

// --- Keys and closing -------------------------------------------------------------------------

void TOVReportFrm::keyPressEvent(QKeyEvent* event) {
  // While a layer name is being edited, arrows and Enter belong to the text field and must not
  // move or open objects.
  if (LayerList->findChild<QLineEdit*>() && LayerList->findChild<QLineEdit*>()->hasFocus()) {
    QMainWindow::keyPressEvent(event);
    return;
  }
  // The step grows with the zoom: 1 at 100 percent and 2 at 250. Below 100 the division gives 0,
  // so the lower bound keeps the arrows working.
  const std::int32_t step = std::max(1, Page->Scaler / 100);
  std::int32_t dx = 0, dy = 0;
  switch (event->key()) {
    case Qt::Key_F2:
      ToggleSnap();
      return;
    case Qt::Key_Left: dx = -step; break;
    case Qt::Key_Right: dx = step; break;
    case Qt::Key_Up: dy = -step; break;
    case Qt::Key_Down: dy = step; break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (Page->Selecteds.Count() == 1) {
        // There is no mouse position for a key, so the dialog gets the middle of the window.
        Page->Selecteds[0]->OptionsDialog({x() + width() / 2, y() + height() / 2});
        Repaint();
      }
      return;
    default:
      QMainWindow::keyPressEvent(event);
      return;
  }
  Page->Selecteds.MoveGObjects(*Page->ScreenDraw, dx, dy);
  Repaint();
}

void TOVReportFrm::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    MouseEvent.SetAction(maSelect);
    return;
  }
  QMainWindow::keyReleaseEvent(event);
}

void TOVReportFrm::closeEvent(QCloseEvent* event) {
  // Ignoring the event keeps the window open with the page as it is.
  if (!ConfirmSave()) {
    event->ignore();
    return;
  }
  QClipboard* clipboard = QApplication::clipboard();
  // Copied objects are taken off the clipboard along with the window, while content in other
  // formats stays.
  if (const QMimeData* clip = clipboard->mimeData(); clip && clip->hasFormat(QString::fromLatin1(Clipboard_Format)))
    clipboard->clear();
  // A failure to store the settings is reported but does not keep the window from closing.
  try {
    Store_Editor_Window(this, Editor_Settings());
    Write_Editor_Settings(Editor_Settings(), Editor_Settings_File());
  } catch (const std::exception& error) {
    Zardoz_Error(error.what());
  }
  event->accept();
}

// --- The layer picker and the editor's entry ---------------------------------------------------

std::int32_t Show_Select_Layer(const std::vector<std::string>& names, std::int32_t preselected) {
  QDialog dialog(Main_Window());
  dialog.setObjectName(QStringLiteral("SelectLayerFrm"));
  dialog.setWindowTitle(QStringLiteral("Select a Layer"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* list = new QComboBox(&dialog);
  list->setObjectName(QStringLiteral("LayerCmb"));
  for (const std::string& name : names) list->addItem(q(name));
  // A position outside the list shows an empty choice.
  list->setCurrentIndex(preselected >= 0 && preselected < list->count() ? preselected : -1);
  layout->addWidget(list);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
  ok->setObjectName(QStringLiteral("OKBtn"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
  cancel->setObjectName(QStringLiteral("CancelBtn"));
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  Apply_Form_Style(&dialog);
  // Cancelling gives -1, and so does OK with nothing chosen, so the caller needs one test for
  // both.
  if (dialog.exec() != QDialog::Accepted) return -1;
  return list->currentIndex();
}

namespace {

// Null tells the caller that the window could not be made; the reason has been shown by then. The
// pointer turns invalid when the user closes the window, since closing deletes it.
QWidget* open_editor(const std::string& start_command) {
  try {
    auto* window = new TOVReportFrm(Main_Window(), start_command);
    window->show();
    return window;
  } catch (const std::exception& error) {
    Zardoz_Error(error.what());
    return nullptr;
  }
}

}  // namespace

// Registers the two functions through which code outside this window opens the editor and asks for
// a layer. It has to run before ChangeLayer is used, which reaches the picker through the global
// Choose_Layer.
void Install_Page_Layout_Editor() {
  Set_Open_Page_Layout_Editor(&open_editor);
  Set_Choose_Layer(&Show_Select_Layer);
}

}  // namespace page_editor
