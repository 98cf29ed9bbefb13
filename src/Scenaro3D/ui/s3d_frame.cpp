/*
 * Runs the 3D viewer widget: it builds the menus, the drawing panel and the object tree, keeps the
 * settings, draws the scene and turns mouse and keys into view changes. The view is held in angle,
 * fzoom, Trans and WorldScale; navigation changes these and calls Render, which only requests a
 * repaint, and the panel's paint callback then calls Draw. Locked and m_scene.Printing hold that
 * drawing back. The constructor builds the controls, while InitScenaro3D loads the settings and
 * has to run before resizing takes effect. While code fills the tree, m_filling_tree is set.
 */
#include "Scenaro3D/ui/s3d_frame.h"

#include <GL/gl.h>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRubberBand>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Scenaro3D/render/viewer_settings.h"
#include "Scenaro3D/scene_primitives.h"
#include "Scenaro3D/scene_text_file.h"
#include "Scenaro3D/ui/gl_panel.h"
#include "Scenaro3D/ui/light_dialog.h"
#include "Scenaro3D/ui/dialogs/object_dialogs.h"
#include "Scenaro3D/ui/world_grid_dialog.h"
#include "Scenaro3D/ui/dock_form.h"
#include "Scenaro3D/ui/tiled_render.h"
#include "commands/ui/file_dialogs.h"
#include "platform/errors/ov_error.h"
#include "core/message_boxes.h"
#include "core/program_environment.h"
#include "core/project_file_names.h"
#include "core/safe_save.h"
#include "core/start_up_checks.h"
#include "core/save_question.h"
#include "core/program_variables.h"
#include "core/text_utilities.h"
#include "core/ui/help_window.h"
#include "core/ui/interface_conveniences.h"
#include "core/zardoz.h"

namespace fs = std::filesystem;

namespace s3d_frame_detail {

// Where a scene-tree item lives in the control: the scene item's address.
const char* const Plane_Captions[6] = {"Top", "Base", "West", "North", "East", "South"};
// These texts serve twice: ReferenceItem finds the tree items by them, and in upper case they are
// the settings keys. Changing one cuts off both the tree item and the values users have stored.
const char* const Reference_Captions[] = {"Orientation", "Axes", "World Outline", "Top",   "Base",  "West",
                                          "North",       "East", "South",         "Labels"};

// The settings keys of the compass labels, in the order of TS3DFrm::AxisLabels.
const char* const Axis_Label_Keys[6] = {"NORTH_LABEL", "SOUTH_LABEL", "EAST_LABEL",
                                        "WEST_LABEL",  "TOP_LABEL",   "BASE_LABEL"};

// The word may stand anywhere in the file name, so the "untitled.Du3Z" that Copy to New Window
// writes counts as untitled too. Folder names are not looked at.
bool is_untitled(const std::string& name) {
  return Contains_Ignoring_Case(fs::path(name).filename().string(), "untitled");
}

// Red sits in the lowest byte and blue in the third, so 0x00FFFF gives r = 1, g = 1, b = 0, which
// is yellow.
void colour_floats(TColor colour, float& r, float& g, float& b) {
  r = static_cast<float>(colour & 0xFF) / 255.0f;
  g = static_cast<float>((colour >> 8) & 0xFF) / 255.0f;
  b = static_cast<float>((colour >> 16) & 0xFF) / 255.0f;
}

}  // namespace s3d_frame_detail

// Installed as the scene's LocateMovedFile callback. Answering No gives false without opening the
// file prompt, which otherwise starts in the folder the scene had noted.
bool Ask_For_Moved_Data_File(const TMovedDataFile& moved, std::string& chosen) {
  if (!AskYesNo("Warning", moved.file_name + " has been moved. Do you want to browse for this file?", false))
    return false;
  TOpenFilePrompt prompt;
  prompt.Filter = moved.filter;
  prompt.Initial_Folder = moved.folder;
  return Prompt_Open_File(prompt, chosen);
}

// --- Creation -------------------------------------------------------------------------------------------

TS3DFrm::TS3DFrm(QWidget* owner) : QWidget(owner) {
  // The frame must have an owner, since its window serves as parent for the dock site and as the
  // form that Exit closes.
  if (!owner || !owner->window()) throw EOvError("Unable to find a parent form for the Scenaro3D frame.");
  setObjectName("S3DFrm");
  m_ini = &TSC3DMemIniFile::GetInstance(Viewer_Settings_File_Name());
  m_curr_dir = Current_Project_Folder();
  m_scene.CurrDir = m_curr_dir;
  m_scene.LocateMovedFile = Ask_For_Moved_Data_File;
  m_roots = Scene_Roots(m_scene);
  build_controls();
  build_fixed_tree();
  ShowSceneTree();
  load_recent_files();
}

TS3DFrm::~TS3DFrm() {
  // Keeps a late paint from drawing a scene that is being taken down.
  Locked = true;
  // The object forms refer to this frame and its objects.
  Close_Object_Options(*this, nullptr);
  // The panel is a child widget and is deleted only after this body, by the base class, so the
  // callback that captured this frame is cleared first.
  if (OpenGL) OpenGL->OnPaint = nullptr;
  TSC3DMemIniFile::RemoveInstance();
}

// The order matters in places. The menus come first, and the Edit menu is given an object name by
// which it is found again below, once the tree exists that its further entries work on. The menu
// actions read the tree only when they are triggered, so it may still be missing while they are
// made.
void TS3DFrm::build_controls() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* menu_bar = new QMenuBar(this);
  layout->addWidget(menu_bar);
  build_menus(menu_bar);
  build_tool_row(layout);

  auto* splitter = new QSplitter(Qt::Horizontal, this);
  OpenGL = new TGLPanel(splitter);
  OpenGL->setObjectName("OpenGL");
  OpenGL->ClearRed = OpenGL->ClearGreen = OpenGL->ClearBlue = 0.7f;
  // The view box runs from -1 to 1 across and from -25 to 25 in depth. The projection has no
  // perspective, so a negative near plane is allowed, and the depth on both sides of the centre
  // leaves room for a zoomed model to turn without being cut.
  OpenGL->prxLeft = -1;
  OpenGL->prxRight = 1;
  OpenGL->prxBottom = -1;
  OpenGL->prxTop = 1;
  OpenGL->prxNear = -25;
  OpenGL->prxFar = 25;
  OpenGL->RegistryName = "Scenaro3D";
  OpenGL->setMinimumSize(64, 64);
  // While the zoom rectangle is open the panel paints the band instead of the scene. With drawing
  // locked or a print running, the callback does nothing.
  OpenGL->OnPaint = [this](TGLPanel&) {
    if (m_band_shown) paint_zoom_band();
    else if (!Locked && !m_scene.Printing) Draw();
  };
  OpenGL->installEventFilter(this);
  // Needed for move events with no button held, which keep the coordinate label up to date.
  OpenGL->setMouseTracking(true);

  auto* right = new QWidget(splitter);
  auto* right_layout = new QVBoxLayout(right);
  right_layout->setContentsMargins(0, 0, 0, 0);
  DataTV = new QTreeWidget(right);
  DataTV->setObjectName("DataTV");
  DataTV->setHeaderHidden(true);
  DataTV->setSelectionMode(QAbstractItemView::ExtendedSelection);
  DataTV->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  right_layout->addWidget(DataTV, 1);
  right_layout->addWidget(new QLabel("Linked File List", right));
  FileLb = new QListWidget(right);
  FileLb->setObjectName("FileLb");
  FileLb->setMaximumHeight(90);
  right_layout->addWidget(FileLb);
  splitter->addWidget(OpenGL);
  splitter->addWidget(right);
  splitter->setStretchFactor(0, 1);
  splitter->setSizes({400, 200});
  layout->addWidget(splitter, 1);
  connect(DataTV, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
    tree_item_changed(item, column);
  });
  // The tests are independent of each other. A view is found by its position, which relies on the
  // children of Views standing in the same order as m_bookmarks.
  connect(DataTV, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
    if (item && item->parent() == m_views) GoToBookmark(static_cast<std::size_t>(m_views->indexOfChild(item)));
    if (item && item->parent() && item->parent() == ReferenceItem("World Outline")) EditPlaneOptions(item);
    const TSceneTreeItem* scene_item = SceneItem(item);
    // The Tables test also requires that the parent has no parent itself, so an item in a user's
    // group named "Tables" deeper in the tree is not mistaken for a table.
    if (item && ((scene_item && scene_item->Data()) || item == ReferenceItem("Labels") ||
                 (item->parent() && item->parent()->text(0) == "Tables" && !item->parent()->parent())))
      ShowItemOptions(item);
  });

  auto* status = new QWidget(this);
  auto* status_layout = new QHBoxLayout(status);
  status_layout->setContentsMargins(2, 1, 2, 1);
  ModifiedPnl = new QLabel(status);
  ModifiedPnl->setToolTip("Status of current scene.");
  ModifiedPnl->setMinimumWidth(60);
  VEPnl = new QLabel("Vertical Exag. = 1.00", status);
  VEPnl->setToolTip("Current vertical exaggeration.");
  DrawCb = new QCheckBox("Autodraw", status);
  DrawCb->setChecked(true);
  DrawCb->setToolTip("Uncheck to manually control redrawing.");
  RenderBtn = new QPushButton("Render", status);
  RenderBtn->setToolTip("Redraw now");
  RenderBtn->setEnabled(false);
  StatusLbl = new QLabel(status);
  status_layout->addWidget(ModifiedPnl);
  status_layout->addWidget(VEPnl);
  status_layout->addWidget(DrawCb);
  status_layout->addWidget(RenderBtn);
  status_layout->addWidget(StatusLbl, 1);
  build_zoom_box(status, status_layout);
  CoordLbl = new QLabel(status);
  status_layout->addWidget(CoordLbl);
  layout->addWidget(status);
  build_tree_edit_menus(findChild<QMenu*>("EditMenu"));
  build_tree_side_row();
  connect(DrawCb, &QCheckBox::toggled, this, [this](bool on) {
    Locked = !on;
    RenderBtn->setEnabled(!on);
    if (on) Render();
  });
  // Draws once although Autodraw is off. repaint paints before it returns, so Locked can be put
  // back right after; update would paint later, when the lock is on again, and show nothing new.
  connect(RenderBtn, &QPushButton::clicked, this, [this] {
    if (m_scene.Printing) return;
    const bool was = Locked;
    Locked = false;
    if (OpenGL) OpenGL->repaint();
    Locked = was;
  });
}

void TS3DFrm::build_menus(QWidget* host) {
  // The host has to be a QMenuBar, as the cast is not checked.
  auto* bar = static_cast<QMenuBar*>(host);
  FileMenu = bar->addMenu("&File");
  FileMenu->addAction("New", this, [this] { New(); });
  FileMenu->addAction("Open ...", this, [this] { open_dialog(false); });
  OpenRecentMenu = FileMenu->addMenu("Open");
  FileMenu->addAction("Append ...", this, [this] { open_dialog(true); });
  AppendRecentMenu = FileMenu->addMenu("Append ...");
  FileMenu->addSeparator();
  FileMenu->addAction("Save", this, [this] { Save(); });
  FileMenu->addAction("Save As ...", this, [this] { SaveAs(); });
  FileMenu->addAction("Zip All Linked Files", this, [this] {
    const QString proposed = QString::fromStdString(
        fs::path(Current_Project_Folder()) / fs::path(m_file_name).filename().replace_extension(".Zip"));
    TCommandFileRequest request;
    request.Title = "Zip All Linked Files";
    request.Folder = QString::fromStdString(Current_Project_Folder());
    request.File_Name = proposed;
    request.Filter = "Zip (*.Zip)|*.Zip|All Files (*.*)|*.*";
    request.Default_Suffix = "Zip";
    std::string chosen;
    if (Ask_Save_File_Name(this, request, chosen)) ZipAllLinkedFiles(chosen);
  });
  QMenu* geometry_exports = FileMenu->addMenu("Export");
  ExportDXFAction = geometry_exports->addAction("DXF ...", this, [this] { File_Export_DXF_Action_Execute(); });
  ExportESRIAction = geometry_exports->addAction("ESRI Shape ...", this, [this] { File_Export_ESRI_Action_Execute(); });
  ExportKMZAction =
      geometry_exports->addAction("KMZ (Google Earth) ...", this, [this] { File_Export_KMZ_Action_Execute(); });
  // Writes the present scene to an "untitled" file in the current folder, or in the temporary
  // folder if there is none, and opens a second window on it only if saving worked.
  CopyToNewWindowAction = FileMenu->addAction("Copy to New Window", this, [this] {
    const std::string copy = (fs::path(m_curr_dir.empty() ? fs::temp_directory_path().string() : m_curr_dir) /
                              "untitled.Du3Z")
                                 .string();
    if (SaveScene(copy, true)) Open_Scene_Viewer_Window(copy);
  });
  FileMenu->addSeparator();
  ExitAction = FileMenu->addAction("Exit", this, [this] {
    // A frame with no form around it is its own window and is left alone.
    if (QWidget* form = window(); form && form != this) form->close();
  });
  connect(FileMenu, &QMenu::aboutToShow, this, [this] { refresh_recent_menus(); });

  QMenu* edit = bar->addMenu("&Edit");
  edit->setObjectName("EditMenu");
  edit->addAction("Rename", this, [this] {
    if (QTreeWidgetItem* item = DataTV->currentItem(); item && SceneItem(item)) DataTV->editItem(item);
  });
  edit->addAction("Delete", this, [this] { DeleteSelected(); });
  edit->addAction("Group", this, [this] {
    const auto items = SelectedSceneItems();
    if (!items.empty()) GroupItems(items, "Group");
  });
  edit->addAction("Transparency ...", this, [this] {
    const std::vector<TSceneTreeItem*> items = SelectedSceneItems();
    if (!items.empty()) ShowTransparencyOptions(items.front());
  });
  edit->addAction("Ungroup", this, [this] {
    const auto items = SelectedSceneItems();
    if (items.size() == 1) UngroupItem(items.front());
  });
  edit->addAction("Preferences ...", this, [this] { EditPreferences(); });

  QMenu* view = bar->addMenu("&View");
  view->addAction("Rotate", this, [this] { Change_View(TViewTool::vtSpin); })->setShortcut(QKeySequence("Ctrl+R"));
  view->addAction("Zoom In", this, [this] { Change_View(TViewTool::vtZoom); });
  view->addAction("Zoom Out", this, [this] { ZoomOut(); });
  view->addAction("Pan", this, [this] { Change_View(TViewTool::vtPan); })->setShortcut(QKeySequence("Ctrl+P"));
  QMenu* compass = view->addMenu("Compass Points");
  // Azimuths are degrees clockwise from north, so East is 90 and West 270; the corner views lie
  // halfway between, such as 315 for North-West.
  const std::pair<const char*, double> points[] = {{"North", 0}, {"South", 180}, {"East", 90}, {"West", 270}};
  for (const auto& [name, azimuth] : points)
    compass->addAction(name, this, [this, azimuth] { Select_View(azimuth, 0); });
  const std::pair<const char*, double> corners[] = {
      {"North-West", 315}, {"North-East", 45}, {"South-West", 225}, {"South-East", 135}};
  QMenu* above = view->addMenu("Above");
  QMenu* below = view->addMenu("Below");
  for (const auto& [name, azimuth] : corners) {
    above->addAction(name, this, [this, azimuth] { Select_View(azimuth, 30); });
    below->addAction(name, this, [this, azimuth] { Select_View(azimuth, -30); });
  }
  QMenu* plan = view->addMenu("Plan View");
  plan->addAction("Above", this, [this] { Select_View(180, 90); });
  plan->addAction("Below", this, [this] { Select_View(0, -90); });
  view->addSeparator();
  view->addAction("Add View", this, [this] { Add_View_Action_Execute(); })->setShortcut(QKeySequence("Ctrl+D"));
  view->addAction("Lighting", this, [this] { ShowLightingDialog(); })->setShortcut(QKeySequence("Ctrl+L"));
  build_view_tool_menus(view);
  view->addAction("Stretch", this, [this] {
    CalculateWorldScaleAndTranslation(true);
    Render();
  });
  // The exaggeration is set to 1 before the call, which then passes it on to the scene and the
  // status label.
  view->addAction("No stretching.", this, [this] {
    WorldDim.VertExag = 1;
    CalculateWorldScaleAndTranslation(false);
    Render();
  });
  QMenu* utilities = bar->addMenu("&Utilities");
  ConvertAction = utilities->addAction("Convert Coordinates ...", this, [this] { Utilities_Convert_Action_Execute(); });

  QMenu* help = bar->addMenu("&Help");
  help->addAction("Contents", this, [] { Show_Help_Topic("sc3d_overview.htm"); });
  build_media_menus(FileMenu, edit, help);
}

// The change signal of the tree is already connected, and setting a check mark raises it, so
// m_filling_tree marks these changes as made by code. The planes are added in the order of
// Plane_Captions, which is also the order of m_outline.
void TS3DFrm::build_fixed_tree() {
  m_filling_tree = true;
  auto checkable = [](QTreeWidgetItem* item) {
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Checked);
  };
  m_reference = new QTreeWidgetItem(DataTV, QStringList("Reference"));
  for (const char* caption : {"Orientation", "Axes", "World Outline"})
    checkable(new QTreeWidgetItem(m_reference, QStringList(caption)));
  QTreeWidgetItem* outline = ReferenceItem("World Outline");
  for (const char* caption : s3d_frame_detail::Plane_Captions) checkable(new QTreeWidgetItem(outline, QStringList(caption)));
  checkable(new QTreeWidgetItem(m_reference, QStringList("Labels")));
  auto* tables = new QTreeWidgetItem(DataTV, QStringList("Tables"));
  for (const char* caption : {"Lithology", "Stratigraphy", "WellConstruction", "Aquifers"})
    new QTreeWidgetItem(tables, QStringList(caption));
  m_views = new QTreeWidgetItem(DataTV, QStringList("Views"));
  m_legends_control = new QTreeWidgetItem(DataTV, QStringList("Legends"));
  m_data_control = new QTreeWidgetItem(DataTV, QStringList("Data"));
  // The two control items carry plain pointers to the scene's roots and do not own them.
  m_legends_control->setData(0, TS3DFrm::Scene_Item_Role, QVariant::fromValue<void*>(m_roots.Legends));
  m_data_control->setData(0, TS3DFrm::Scene_Item_Role, QVariant::fromValue<void*>(m_roots.Data));
  m_filling_tree = false;
}

// The search covers the whole tree and ignores case, so an object in Data named "Top" is found as
// well. Climbing the parents accepts only an item below Reference. The result is null if there is
// none, which checked treats as not checked.
QTreeWidgetItem* TS3DFrm::ReferenceItem(const std::string& caption) const {
  const QList<QTreeWidgetItem*> found =
      DataTV->findItems(QString::fromStdString(caption), Qt::MatchFixedString | Qt::MatchRecursive);
  for (QTreeWidgetItem* item : found) {
    for (QTreeWidgetItem* up = item; up; up = up->parent())
      if (up == m_reference) return item;
  }
  return nullptr;
}

bool TS3DFrm::checked(const char* caption) const {
  const QTreeWidgetItem* item = ReferenceItem(caption);
  return item && item->checkState(0) == Qt::Checked;
}

// --- Settings -------------------------------------------------------------------------------------------

bool TS3DFrm::IsMainWindowHost() const { return qobject_cast<TSC3DMainFrm*>(parentWidget()) != nullptr; }

// Brings the viewer to its first usable state: graphics mode, window placement, title, lights and
// reference items, and then the world scale. It ends by setting m_ready and calling OpenGLResize,
// which would return at once without that flag.
void TS3DFrm::InitScenaro3D() {
  m_sw_accel = m_ini->ReadBool("OPENGL", "SW_ACCEL", true);
  OpenGL->UsingHWAccel = !m_sw_accel;
  // A context made while the panel is hidden renders off screen only: the
  // window would never show it. A hidden panel gets its context when it is
  // first shown.
  if (OpenGL->isVisible()) init_gl_context();
  if (IsMainWindowHost()) {
    QWidget* form = window();
    form->setGeometry(m_ini->ReadInteger("PROGRAM", "LEFT", 20), m_ini->ReadInteger("PROGRAM", "TOP", 20),
                      m_ini->ReadInteger("PROGRAM", "WIDTH", 620), m_ini->ReadInteger("PROGRAM", "HEIGHT", 460));
    // A placement saved on a larger or another screen comes back onto this one.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      const QRect desktop = screen->availableVirtualGeometry();
      // A form that overlaps the desktop even a little stays where it was stored.
      if (!desktop.intersects(form->geometry())) {
        // The inner max keeps the upper limit from dropping below the lower one, which clamp does
        // not allow, when the form is wider than the desktop. For a desktop from 0 to 1919 and a
        // form 620 wide stored at 3000, the left edge becomes 1299.
        const int left = std::clamp(form->x(), desktop.left(), std::max(desktop.left(), desktop.right() - form->width()));
        const int top = std::clamp(form->y(), desktop.top(), std::max(desktop.top(), desktop.bottom() - form->height()));
        form->move(left, top);
      }
    }
    if (m_ini->ReadInteger("PROGRAM", "WINDOW_STATE", 0) == 2) form->setWindowState(Qt::WindowMaximized);
    AppTitle = "Scenaro3D";
  }
  Locked = false;
  SetSaved(true);
  m_file_name = "untitled";
  UpdateCaption();
  NewLights.Load(*m_ini);
  LoadPreviewSettings();
  m_reference->setExpanded(m_ini->ReadBool("PROGRAM", "REFERENCE", true));
  load_tree_side();
  LoadReferenceSettings();
  CalculateWorldScaleAndTranslation(false);
  m_ready = true;
  OpenGLResize();
}

// Safe to call again: a panel that has its context returns at once, which the Show event relies
// on. The size limits can be asked for only while the context is current, and each query fills a
// pair with the smallest and the largest value. The pair starts at 1 and 1 in case a query leaves
// it untouched.
void TS3DFrm::init_gl_context() {
  if (OpenGL->Ready()) return;
  OpenGL->InitOpenGL();
  OpenGL->makeCurrent();
  GLfloat range[2] = {1, 1};
  glGetFloatv(GL_LINE_WIDTH_RANGE, range);
  Scene_GL_Limits().SmallestLineWidth = range[0];
  Scene_GL_Limits().LargestLineWidth = range[1];
  glGetFloatv(GL_POINT_SIZE_RANGE, range);
  Scene_GL_Limits().SmallestPointSize = range[0];
  Scene_GL_Limits().LargestPointSize = range[1];
  Read_Max_Tile_Size();
  OpenGL->doneCurrent();
}

// Reads the background, compass labels, check marks and the six outline planes. The present label
// text is the fallback, so a missing key changes nothing there. Setting check marks raises change
// signals, hence the m_filling_tree flag around the work.
void TS3DFrm::LoadReferenceSettings() {
  m_filling_tree = true;
  SetBackgroundColor(static_cast<TColor>(m_ini->ReadInteger("REFERENCE", "BACKGROUND", 0xFFFFFF)));
  for (std::size_t i = 0; i < AxisLabels.size(); ++i)
    AxisLabels[i] = m_ini->ReadString("REFERENCE", s3d_frame_detail::Axis_Label_Keys[i], AxisLabels[i]);
  for (const char* caption : s3d_frame_detail::Reference_Captions) {
    const std::string key = Upper_Case(caption);
    const bool is_plane = std::find(std::begin(s3d_frame_detail::Plane_Captions), std::end(s3d_frame_detail::Plane_Captions), std::string(caption)) !=
                          std::end(s3d_frame_detail::Plane_Captions);
    // With nothing stored, Base is the one plane that starts checked, while Orientation, Axes,
    // World Outline and Labels are all on.
    const bool fallback = !is_plane || key == "BASE";
    if (QTreeWidgetItem* item = ReferenceItem(caption))
      item->setCheckState(0, m_ini->ReadBool("REFERENCE", key, fallback) ? Qt::Checked : Qt::Unchecked);
  }
  for (int i = 0; i < 6; ++i) {
    const std::string key = Upper_Case(s3d_frame_detail::Plane_Captions[i]);
    TGridOpRec& rec = m_outline[static_cast<std::size_t>(i)];
    // Keys are the plane's name plus a suffix, as in "BASE.LINE". The fallbacks are a blue line
    // and, two lines below, a yellow fill, since red is the low byte.
    rec.LineColor = static_cast<TColor>(m_ini->ReadInteger("REFERENCE", key + ".LINE", 0xFF0000));
    rec.Filled = m_ini->ReadBool("REFERENCE", key + ".FILLED", key == "BASE");
    rec.FillColor = static_cast<TColor>(m_ini->ReadInteger("REFERENCE", key + ".FILL", 0x00FFFF));
    rec.Alpha = m_ini->ReadFloat("REFERENCE", key + ".ALPHA", 0.2);
    rec.Columns = m_ini->ReadInteger("REFERENCE", key + ".COLUMNS", 10);
    rec.Rows = m_ini->ReadInteger("REFERENCE", key + ".ROWS", 10);
  }
  m_filling_tree = false;
}

// Writes the same keys that LoadReferenceSettings reads; a key renamed in one of them has to be
// renamed in the other.
void TS3DFrm::SaveReferenceSettings() {
  m_ini->WriteInteger("REFERENCE", "BACKGROUND", static_cast<int>(m_background));
  for (std::size_t i = 0; i < AxisLabels.size(); ++i)
    m_ini->WriteString("REFERENCE", s3d_frame_detail::Axis_Label_Keys[i], AxisLabels[i]);
  for (const char* caption : s3d_frame_detail::Reference_Captions)
    m_ini->WriteBool("REFERENCE", Upper_Case(caption), checked(caption));
  for (int i = 0; i < 6; ++i) {
    const std::string key = Upper_Case(s3d_frame_detail::Plane_Captions[i]);
    const TGridOpRec& rec = m_outline[static_cast<std::size_t>(i)];
    m_ini->WriteInteger("REFERENCE", key + ".LINE", static_cast<int>(rec.LineColor));
    m_ini->WriteBool("REFERENCE", key + ".FILLED", rec.Filled);
    m_ini->WriteInteger("REFERENCE", key + ".FILL", static_cast<int>(rec.FillColor));
    m_ini->WriteFloat("REFERENCE", key + ".ALPHA", rec.Alpha);
    m_ini->WriteInteger("REFERENCE", key + ".COLUMNS", rec.Columns);
    m_ini->WriteInteger("REFERENCE", key + ".ROWS", rec.Rows);
  }
}

// Gathers the state of all parts into the settings object first and writes the file once at the
// end. A failed write is reported and not passed on, so the caller can go on closing the viewer.
void TS3DFrm::Save_Data() {
  m_ini->WriteBool("OPENGL", "SW_ACCEL", m_sw_accel);
  save_tree_side();
  m_ini->WriteBool("PROGRAM", "REFERENCE", m_reference->isExpanded());
  SavePreviewSettings();
  SaveReferenceSettings();
  NewLights.Save(*m_ini);
  SaveAppFormDefaults();
  try {
    m_ini->UpdateFile();
  } catch (const std::exception& failure) {
    Zardoz_Error(std::string("The 3D viewer settings were not saved - ") + failure.what());
  }
}

void TS3DFrm::SaveAppFormDefaults() {
  if (!IsMainWindowHost()) return;
  const QWidget* form = window();
  // For a maximized form the normal geometry is stored, so that leaving the maximized state in a
  // later session gives back the former size. The state number 2 is what InitScenaro3D tests for.
  const QRect g = form->isMaximized() ? form->normalGeometry() : form->geometry();
  m_ini->WriteInteger("PROGRAM", "WINDOW_STATE", form->isMaximized() ? 2 : 0);
  m_ini->WriteInteger("PROGRAM", "LEFT", g.left());
  m_ini->WriteInteger("PROGRAM", "TOP", g.top());
  m_ini->WriteInteger("PROGRAM", "WIDTH", g.width());
  m_ini->WriteInteger("PROGRAM", "HEIGHT", g.height());
}

// The colour is kept in three places: m_background for Draw and the settings, the scene for its
// objects, and the panel's own clear colour. Setting only one would let them drift apart.
void TS3DFrm::SetBackgroundColor(TColor colour) {
  m_background = colour;
  m_scene.Background = colour;
  s3d_frame_detail::colour_floats(colour, OpenGL->ClearRed, OpenGL->ClearGreen, OpenGL->ClearBlue);
}

void TS3DFrm::SetLighting() { Apply_Scene_Lights(NewLights); }

// One dialog is kept and brought to the front on a repeated call. It edits NewLights in place and
// calls back into this frame, which as its parent outlives it. The result can be null if the
// dialog could not be made.
TDirLightFrm* TS3DFrm::ShowLightingDialog() {
  if (m_light_dialog) {
    m_light_dialog->raise();
    m_light_dialog->activateWindow();
    return m_light_dialog;
  }
  try {
    m_light_dialog = new TDirLightFrm(this, NewLights, [this] { Render(); });
    m_light_dialog->show();
  } catch (const std::exception& failure) {
    ShowError("Scenaro3D", std::string("Unable to create or display the Lighting dialog - ") + failure.what());
  }
  return m_light_dialog;
}

// --- State ----------------------------------------------------------------------------------------------

void TS3DFrm::SetSaved(bool value) {
  fSaved = value;
  UpdateCaption();
}

// As the main window's content the frame writes the window title with the bare file name; embedded
// elsewhere it leaves the host's title alone and puts the full name into its own status label.
void TS3DFrm::UpdateCaption() {
  const std::string shown = s3d_frame_detail::is_untitled(m_file_name) ? std::string("untitled") : m_file_name;
  if (IsMainWindowHost()) {
    window()->setWindowTitle(QString::fromStdString(
        AppTitle + " - " + (s3d_frame_detail::is_untitled(m_file_name) ? "untitled" : fs::path(m_file_name).filename().string())));
  } else if (StatusLbl) {
    StatusLbl->setText(QString::fromStdString(" " + shown));
  }
  if (ModifiedPnl) ModifiedPnl->setText(fSaved ? QString() : QString("Modified"));
}

// Drawing stays locked if the user has switched Autodraw off, so code that ends its own lock this
// way does not override that choice.
void TS3DFrm::UnLock() {
  if (!DrawCb || DrawCb->isChecked()) Locked = false;
}

// Has to follow every change of WorldDim. The exaggeration is copied after the calculation, so a
// value set by it reaches the scene and the label too. The whole WorldScale is replaced, and with
// it a translation that a bookmark had put there.
void TS3DFrm::CalculateWorldScaleAndTranslation(bool set_vert_exag) {
  WorldScale = CalculateWorldScale(WorldDim, set_vert_exag);
  m_scene.VertExag = WorldDim.VertExag;
  m_scene.WorldDown = WorldDim.Down;
  m_scene.WorldScale = WorldScale.Scale[0];
  m_scene.SceneHeight = SceneHeight();
  if (VEPnl) {
    const QString text = QString::fromStdString(VertExagText(WorldDim.VertExag));
    VEPnl->setText(text);
    VEPnl->setToolTip("Vertical Exageration = " + text.mid(QString("Vert Exag = ").size()));
  }
}

// --- Drawing --------------------------------------------------------------------------------------------

std::array<int, 4> TS3DFrm::viewport() const {
  return {0, 0, std::max(OpenGL->width(), 1), std::max(OpenGL->height(), 1)};
}

// Works out the factors that keep the picture undistorted: the shorter side keeps the full range
// and the longer one is squeezed. A panel of 800 by 400 gives 0.5 and 1, one of 300 by 600 gives 1
// and 0.5. The max calls avoid a division by zero for a collapsed panel.
void TS3DFrm::OpenGLResize() {
  if (!m_ready) return;
  const double r = static_cast<double>(std::max(OpenGL->width(), 1)) / std::max(OpenGL->height(), 1);
  if (r <= 1) {
    aspectArray[0] = 1;
    aspectArray[1] = r;
  } else {
    aspectArray[0] = 1 / r;
    aspectArray[1] = 1;
  }
  m_scene.PanelHeight = OpenGL->height();
  m_scene.PanelWidth = OpenGL->width();
  OpenGL->update();
}

// Needs the panel's context to be current and does not look at Locked, which lets the frame
// capture call it directly. Screen parts come first, then the view and world transforms are built
// up, then outline and data. With MouseDown set, it draws a plainer picture without lighting.
bool TS3DFrm::Draw() {
  const float line = Scene_GL_Limits().SmallestLineWidth, point = Scene_GL_Limits().SmallestPointSize;
  float r, g, b;
  s3d_frame_detail::colour_floats(m_background, r, g, b);
  glClearColor(r, g, b, 1);
  // The world axes (x east, y up, z north) are left-handed, so the view
  // turns put the nearer of two points at the smaller eye depth; the depth
  // test keeps the greater depth so that what is nearer the viewer hides
  // what lies behind it (and screen-space legends at the near plane stay on
  // top).
  glClearDepth(0);
  glDepthFunc(GL_GREATER);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Widget sizes are in logical pixels and the viewport in device pixels; at a ratio of 1.5 a
  // panel 800 wide needs a viewport of 1200.
  const qreal ratio = OpenGL->devicePixelRatioF();
  if (TileView) glViewport(0, 0, TileView->Width, TileView->Height);
  else glViewport(0, 0, static_cast<GLsizei>(OpenGL->width() * ratio), static_cast<GLsizei>(OpenGL->height() * ratio));
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  if (TileView) {
    // The tile's part of the panel's box, with the panel's depth range, so
    // that the tiles together show exactly what the screen shows.
    const double w = OpenGL->prxRight - OpenGL->prxLeft, h = OpenGL->prxTop - OpenGL->prxBottom;
    // Tile edges are given from -1 to 1 across the panel. A tile from -1 to 0 in a box from -1 to
    // 1 maps to the range -1 to 0, its left half.
    glOrtho(OpenGL->prxLeft + (TileView->Left + 1) / 2 * w, OpenGL->prxLeft + (TileView->Right + 1) / 2 * w,
            OpenGL->prxBottom + (TileView->Bottom + 1) / 2 * h, OpenGL->prxBottom + (TileView->Top + 1) / 2 * h,
            OpenGL->prxNear, OpenGL->prxFar);
  } else {
    OpenGL->SetProjection();
  }
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // The transforms below scale by zoom, aspect and exaggeration, which would also change the
  // length of the normals and so the brightness; this brings them back to unit length.
  glEnable(GL_NORMALIZE);
  glEnable(GL_LINE_SMOOTH);
  glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
  glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_FALSE);
  // Lights surfaces from both sides, so the inside of an open or cut surface is not left dark.
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
  const GLfloat model_ambient[4] = {0.5f, 0.5f, 0.5f, 1};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, model_ambient);
  // From here on glColor sets the ambient and diffuse material, so objects can be coloured with it
  // while lighting is on.
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);
  glDisable(GL_LIGHTING);
  glPointSize(point);
  glLineWidth(line);
  m_scene.Zoom = fzoom;
  m_scene.NearPlane = OpenGL->prxNear;
  m_scene.PanelHeight = OpenGL->height();
  m_scene.PanelWidth = OpenGL->width();

  if (AniAxisPreview) {
    glEnable(GL_LIGHTING);
    glLineWidth(5);
    glBegin(GL_LINES);
    glColor3f(1, 0, 1);
    // The matrix is still the identity here, so the axis is shown in screen directions and does
    // not turn with the scene.
    glVertex3d(-AniAxis[0], -AniAxis[1], -AniAxis[2]);
    glVertex3d(AniAxis[0], AniAxis[1], AniAxis[2]);
    glEnd();
    glDisable(GL_LIGHTING);
    glLineWidth(line);
  }
  // Saves the lighting state around the screen parts, compass and axes, so that whatever a legend
  // changes in it is undone by the matching pop before the data objects are drawn.
  glPushAttrib(GL_LIGHTING_BIT);
  glDisable(GL_LIGHTING);
  if (MouseDown || checked("Orientation")) draw_orientation();
  // Legends sit on the screen, not in the world.
  for (std::int32_t i = 0; i < m_roots.Legends->Count(); ++i) {
    TSceneTreeItem* item = m_roots.Legends->Child(i);
    if (!item->Checked || !item->Data()) continue;
    try {
      item->Data()->Draw(dGLObj, MouseDown, dmOpaque);
    } catch (const std::exception& failure) {
      // A legend that cannot build its picture must not blank the scene.
      Zardoz_Log_Line(std::string("Drawing \"") + item->Text + "\" failed: " + failure.what());
    }
  }
  // Outlines only while a button is held. The mode lies outside the saved lighting attributes, so
  // it also holds for the data objects after the pop.
  glPolygonMode(GL_FRONT_AND_BACK, MouseDown ? GL_LINE : GL_FILL);
  // OpenGL applies the last call to a point first: world scale, world translation, rotation, pan
  // and finally zoom. Because the pan lies inside the zoom and aspect factors, a shift measured on
  // the screen has to be divided by both before it goes into Trans.
  glLoadIdentity();
  glScaled(aspectArray[0] * fzoom, aspectArray[1] * fzoom, fzoom);
  glTranslated(Trans[0], Trans[1], 0);
  glMultMatrixd(angle.data());
  if (MouseDown || checked("Labels")) draw_compass_labels();
  if (MouseDown || checked("Axes")) draw_axes();
  glPopAttrib();

  glTranslated(WorldScale.Translation[0], WorldScale.Translation[1], WorldScale.Translation[2]);
  // Only the y axis, which points up, is stretched by the exaggeration. The translation stands
  // before the scale, so it is in scaled units and not in world units.
  glScaled(WorldScale.Scale[0], WorldDim.VertExag * WorldScale.Scale[1], WorldScale.Scale[2]);
  if (!TileView) {
    // Kept for picking scene points under the mouse in this picture.
    glGetDoublev(GL_MODELVIEW_MATRIX, m_pick_modelview.data());
    glGetDoublev(GL_PROJECTION_MATRIX, m_pick_projection.data());
    glGetIntegerv(GL_VIEWPORT, m_pick_viewport.data());
  }
  if (MouseDown) {
    glPushAttrib(GL_LIGHTING_BIT);
    glDisable(GL_LIGHTING);
  }
  // The outline is drawn in two parts around the data objects, so that see-through planes are
  // blended over the finished objects.
  if (MouseDown || checked("World Outline")) draw_world_outline(true);
  if (!MouseDown) SetLighting();
  draw_data_objects();
  if (!MouseDown && checked("World Outline")) draw_world_outline(false);
  if (MouseDown) glPopAttrib();
  glDisable(GL_LIGHTING);
  return true;
}

// Each axis changes shade along its length, bright at the positive end and dark at the negative:
// red for east, green for up, blue for north. It is called before the world scale is applied, so
// 0.8 has the same meaning for a world of any size.
void TS3DFrm::draw_axes() {
  glLineWidth(Scene_GL_Limits().SmallestLineWidth);
  glBegin(GL_LINES);
  glColor3f(0.5f, 0, 0);
  glVertex3d(-0.8, 0, 0);
  glColor3f(1, 0, 0);
  glVertex3d(0.8, 0, 0);
  glColor3f(0, 1, 0);
  glVertex3d(0, 0.8, 0);
  glColor3f(0, 0.5f, 0);
  glVertex3d(0, -0.8, 0);
  glColor3f(0, 0, 1);
  glVertex3d(0, 0, 0.8);
  glColor3f(0, 0, 0.5f);
  glVertex3d(0, 0, -0.8);
  glEnd();
}

void TS3DFrm::draw_world_outline(bool first_pass) {
  const double dx = WorldDim.East - WorldDim.West, dz = WorldDim.Up - WorldDim.Down;
  // Distances along z are measured from the north edge and are negative towards the south: North
  // 500 and South 100 give -400. The zero corner is thus west, base and north, the same one that
  // draw_data_objects sets as offset.
  const double dyn = WorldDim.South - WorldDim.North;
  // Each face: three corners in turn and the fourth, the reference corner.
  const double faces[6][4][3] = {
      {{0, dz, dyn}, {dx, dz, dyn}, {dx, dz, 0}, {0, dz, 0}},      // Top
      {{0, 0, dyn}, {dx, 0, dyn}, {dx, 0, 0}, {0, 0, 0}},          // Base
      {{0, 0, 0}, {0, 0, dyn}, {0, dz, dyn}, {0, dz, 0}},          // West
      {{0, 0, 0}, {dx, 0, 0}, {dx, dz, 0}, {0, dz, 0}},            // North
      {{dx, 0, dyn}, {dx, 0, 0}, {dx, dz, 0}, {dx, dz, dyn}},      // East
      {{0, 0, dyn}, {dx, 0, dyn}, {dx, dz, dyn}, {0, dz, dyn}}};  // South
  for (int i = 0; i < 6; ++i) {
    if (!MouseDown && !checked(s3d_frame_detail::Plane_Captions[i])) continue;
    const TGridOpRec& rec = m_outline[static_cast<std::size_t>(i)];
    // A filled plane with an alpha of 0.2 waits for the second pass, since blending needs what
    // lies behind it to be in the picture already. An unfilled plane, or one with an alpha of 1,
    // is drawn in the first.
    const bool second = rec.Filled && rec.Alpha < 1;
    if (second == first_pass) continue;
    // The drawer takes the corners as a bilinear patch: P1 (0,0), P2 (1,0),
    // P3 (0,1), P4 (1,1), so the corner opposite the first goes last.
    DrawMeshPanel(faces[i][0], faces[i][1], faces[i][3], faces[i][2], rec.Columns, rec.Rows, rec.FillColor,
                  static_cast<float>(rec.Alpha), rec.LineColor, rec.Filled && !MouseDown);
  }
  if (GL_Error_Check("Draw World Grid"))
    Zardoz_Error("Your Scenaro3D Registry Referernce settings may be corrupted.");
}

void TS3DFrm::draw_data_objects() {
  dGLObj.offset = {WorldDim.West, WorldDim.Down, WorldDim.North};
  // All objects get their opaque turn before one gets its transparent turn. Doing both per object
  // would let a see-through surface write its depth and hide a solid object that is drawn later
  // behind it.
  for (const TScenePass pass : {dmOpaque, dmTransparent}) {
    for (std::int32_t i = 0; i < m_roots.Data->Count(); ++i) {
      TSceneTreeItem* item = m_roots.Data->Child(i);
      if (!item->Checked || !item->Data()) continue;
      try {
        item->Data()->Draw(dGLObj, MouseDown, pass);
      } catch (const std::exception& failure) {
        // One object that cannot draw must not blank the whole scene.
        Zardoz_Log_Line(std::string("Drawing \"") + item->Text + "\" failed: " + failure.what());
      }
    }
  }
}

// Only asks for a repaint, so several calls in a row end in one picture. A call made while locked
// or printing is dropped and not remembered, which is why switching Autodraw on renders by itself.
void TS3DFrm::Render() {
  if (m_scene.Printing || Locked || !OpenGL) return;
  OpenGL->update();
}

// The lock is lifted for the snapshot so that a paint during it is not skipped, and is then put
// back as it was. Without a ready context the image is empty.
QImage TS3DFrm::GetCurrentScreen() {
  if (!OpenGL || !OpenGL->Ready()) return {};
  const bool was = Locked;
  Locked = false;
  QImage image = OpenGL->Snapshot();
  Locked = was;
  return image;
}

// --- Navigation -----------------------------------------------------------------------------------------

void TS3DFrm::Setzoom(double value) {
  // A change too small to see is ignored. Setting the zoom does not redraw; the callers do that
  // after their other changes.
  if (std::fabs(value - fzoom) <= 1e-7) return;
  fzoom = value;
  ShowZoomText();
}

// The new turn goes in as the first factor, ahead of the turns gathered so far, so that the axis
// is meant in screen directions and not in those of the turned model.
void TS3DFrm::Turn(const double (&axis)[3], double degrees) { angle = MultiplyMatrix4(AxisAngleMatrix4(axis, degrees), angle); }

// Replaces the rotation instead of adding to it and resets the zoom, but leaves the pan as it is.
void TS3DFrm::Select_View(double azimuth, double elevation) {
  angle = ViewMatrix4(elevation, azimuth);
  Setzoom(1);
  Render();
}

void TS3DFrm::Change_View(TViewTool tool) {
  ViewTool = tool;
  show_view_tool();
}

// Resets zoom and pan, keeps the rotation, and returns to the spin tool.
void TS3DFrm::ZoomOut() {
  Setzoom(1);
  Trans[0] = Trans[1] = 0;
  Render();
  Change_View(TViewTool::vtSpin);
}

// Name comparison ignores case. A silent call with a known name does nothing, while a call from
// the user adds a second view of that name. The bookmark and its tree item are added together at
// the end, which keeps both lists in step for lookups by index. A silent addition does not mark
// the scene as modified.
void TS3DFrm::AddBookmark(const std::string& name, bool silent) {
  for (int i = 0; i < m_views->childCount(); ++i)
    if (Lower_Case(m_views->child(i)->text(0).toStdString()) == Lower_Case(name)) {
      if (silent) return;
      break;
    }
  TBookmark mark(name, fzoom, {Trans[0], Trans[1], 0},
                 {WorldScale.Translation[0], WorldScale.Translation[1], WorldScale.Translation[2]}, angle);
  m_bookmarks.push_back(mark);
  const bool was = m_filling_tree;
  m_filling_tree = true;
  new QTreeWidgetItem(m_views, QStringList(QString::fromStdString(name)));
  m_views->setExpanded(true);
  m_filling_tree = was;
  if (!silent) FileModified();
}

void TS3DFrm::Add_View_Action_Execute() {
  bool ok = false;
  const QString name = QInputDialog::getText(this, "View Name", "Name of View Point", QLineEdit::Normal,
                                             QString("View %1").arg(m_bookmarks.size() + 1), &ok);
  if (ok) AddBookmark(name.toStdString(), false);
}

namespace {
constexpr const char* Last_View_Name = "Last View";
}  // namespace

// Overwrites an existing entry in place, so its index still matches its tree item. The first time
// it goes through AddBookmark silently, so storing the view leaves the scene unmodified.
void TS3DFrm::Store_Last_View() {
  const TBookmark mark(Last_View_Name, fzoom, {Trans[0], Trans[1], 0},
                       {WorldScale.Translation[0], WorldScale.Translation[1], WorldScale.Translation[2]}, angle);
  for (std::size_t i = 0; i < m_bookmarks.size(); ++i)
    if (Texts_Equal(m_bookmarks[i].Name, Last_View_Name, false)) {
      m_bookmarks[i] = mark;
      return;
    }
  AddBookmark(Last_View_Name, true);
}

bool TS3DFrm::Show_Last_View() {
  for (std::size_t i = 0; i < m_bookmarks.size(); ++i)
    if (Texts_Equal(m_bookmarks[i].Name, Last_View_Name, false)) {
      GoToBookmark(i);
      return true;
    }
  return false;
}

// Restores rotation, zoom, pan and the world translation, but not the world scale. An index past
// the end is ignored.
void TS3DFrm::GoToBookmark(std::size_t index) {
  if (index >= m_bookmarks.size()) return;
  const TBookmark& mark = m_bookmarks[index];
  angle = mark.Rotation;
  Setzoom(mark.Zoom);
  Trans[0] = mark.LocalTrans[0];
  Trans[1] = mark.LocalTrans[1];
  for (int i = 0; i < 3; ++i) WorldScale.Translation[i] = mark.WorldTrans[static_cast<std::size_t>(i)];
  Render();
}

// Made on first use and owned by the window around the frame.
TDockForm* TS3DFrm::DockSite() {
  if (!m_dock_site) m_dock_site = new TDockForm(window());
  return m_dock_site;
}

bool TS3DFrm::EditPlaneOptions(QTreeWidgetItem* plane_item) {
  QTreeWidgetItem* outline = ReferenceItem("World Outline");
  if (!plane_item || !outline || plane_item->parent() != outline) return false;
  // The position below World Outline is used directly as the index into m_outline.
  const int index = outline->indexOfChild(plane_item);
  if (index < 0 || index >= 6) return false;
  if (!EditWorldGridOptions(this, plane_item->text(0).toStdString(), m_outline[static_cast<std::size_t>(index)]))
    return false;
  Render();
  return true;
}

void TS3DFrm::apply_document_state(bool append) {
  const bool was = m_filling_tree;
  m_filling_tree = true;
  // Appending a scene keeps the viewer's own background, check marks and planes; only the views
  // are merged in.
  if (!append && m_state.HasReference) {
    const TSceneReferenceSettings& r = m_state.Reference;
    SetBackgroundColor(r.Background);
    const auto tick = [this](const char* caption, bool on) {
      if (QTreeWidgetItem* item = ReferenceItem(caption)) item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    };
    tick("Orientation", r.Orientation);
    tick("Axes", r.Axes);
    tick("World Outline", r.WorldOutline);
    tick("Labels", r.Labels);
    for (int i = 0; i < 6; ++i) {
      const TSceneGridPlane& plane = r.Planes[static_cast<std::size_t>(i)];
      // The scene's plane record extends the viewer's, so this takes over the common part only;
      // its check mark goes to the tree instead.
      m_outline[static_cast<std::size_t>(i)] = plane;
      tick(s3d_frame_detail::Plane_Captions[i], plane.Checked);
    }
  }
  // The scene's saved views follow the ones the viewer holds already.
  for (const TBookmark& mark : m_state.Bookmarks) {
    bool known = false;
    // Names are compared with the list as it grows, so a view that appears twice in the scene is
    // also taken only once. A view held already wins over one of the same name.
    for (const TBookmark& held : m_bookmarks) known = known || Texts_Equal(held.Name, mark.Name, false);
    if (known) continue;
    m_bookmarks.push_back(mark);
    new QTreeWidgetItem(m_views, QStringList(QString::fromStdString(mark.Name)));
  }
  m_filling_tree = was;
}

// The reverse of apply_document_state: collects the viewer's state into the record for saving.
void TS3DFrm::take_document_state() {
  TSceneReferenceSettings& r = m_state.Reference;
  r.Background = m_background;
  r.Orientation = checked("Orientation");
  r.Axes = checked("Axes");
  r.WorldOutline = checked("World Outline");
  r.Labels = checked("Labels");
  for (int i = 0; i < 6; ++i) {
    TSceneGridPlane& plane = r.Planes[static_cast<std::size_t>(i)];
    // The cast limits the assignment to the base part, leaving Checked to be filled from the tree.
    static_cast<TGridOpRec&>(plane) = m_outline[static_cast<std::size_t>(i)];
    plane.Checked = checked(s3d_frame_detail::Plane_Captions[i]);
  }
  m_state.HasReference = true;
  m_state.Bookmarks = m_bookmarks;
  m_state.HasVertExag = true;
  m_state.VertExag = WorldDim.VertExag;
}

// True means the event is used up here. Resize and Show return false so that the panel still
// handles them itself.
bool TS3DFrm::eventFilter(QObject* watched, QEvent* event) {
  if (DataTV && watched == DataTV->viewport() && tree_drag_event(event)) return true;
  if (watched != OpenGL) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      gl_mouse_press(static_cast<QMouseEvent*>(event));
      return true;
    case QEvent::MouseMove:
      gl_mouse_move(static_cast<QMouseEvent*>(event));
      return true;
    case QEvent::MouseButtonRelease:
      gl_mouse_release(static_cast<QMouseEvent*>(event));
      return true;
    case QEvent::Wheel: {
      const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
      // The two steps are not exact opposites: one notch in and one out ends at 1.5 * 0.75 = 1.125
      // times the old zoom. A purely sideways wheel move has a delta of 0 and leaves the zoom
      // alone.
      if (delta > 0) ZoomBy(1.5);
      if (delta < 0) ZoomBy(0.75);
      Render();
      return true;
    }
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      const bool ctrl = key->modifiers() & Qt::ControlModifier;
      // Ctrl wins if both keys are held.
      const bool shift = !ctrl && (key->modifiers() & Qt::ShiftModifier);
      const std::array<int, 4> vp = viewport();
      // Dividing by aspect and zoom gives the same shift on the screen at any zoom. The view is
      // two units wide, so a value of 2 moves the picture by one pixel.
      auto pan = [&](double px, double py) {
        Trans[0] -= px / vp[2] / aspectArray[0] / fzoom;
        Trans[1] -= py / vp[3] / aspectArray[1] / fzoom;
      };
      // Per key: the turn without a modifier (axis, degrees), with Ctrl, and
      // the pan in pixels with Shift.
      struct TKeyMove {
        int key;
        double plain[4], ctrl[4], pan[2];
      };
      static const TKeyMove moves[] = {
          {Qt::Key_Left, {0, 1, 0, -1}, {0, 0, 1, -1}, {2, 0}},
          {Qt::Key_Right, {0, 1, 0, 1}, {0, 0, 1, 1}, {-2, 0}},
          {Qt::Key_Up, {1, 0, 0, -1}, {0, 0, 1, 1}, {0, -2}},
          {Qt::Key_Down, {1, 0, 0, 1}, {0, 0, 1, -1}, {0, 2}},
      };
      bool used = false;
      for (const TKeyMove& move : moves) {
        if (move.key != key->key()) continue;
        used = true;
        if (shift) {
          pan(move.pan[0], move.pan[1]);
        } else {
          const double* turn = ctrl ? move.ctrl : move.plain;
          const double axis[3] = {turn[0], turn[1], turn[2]};
          Turn(axis, turn[3]);
        }
      }
      if (key->text() == "+") {
        ZoomBy(1.5);
        used = true;
      } else if (key->text() == "-") {
        ZoomBy(0.75);
        used = true;
      }
      if (used) Render();
      // Keys without a meaning here are passed on to the panel.
      return used;
    }
    case QEvent::Resize:
      OpenGLResize();
      return false;
    case QEvent::Show:
      // A panel that was hidden during InitScenaro3D gets its context here. Errors are reported on
      // the spot because exceptions must not pass through Qt's event handling.
      if (m_ready) {
        try {
          init_gl_context();
        } catch (const std::exception& failure) {
          Zardoz_Error(failure.what());
        }
      }
      return false;
    default:
      return false;
  }
}

void TS3DFrm::gl_mouse_press(QMouseEvent* event) {
  MouseDown = true;
  m_mouse_pressed = true;
  xorg = static_cast<int>(event->position().x());
  yorg = static_cast<int>(event->position().y());
  // The tool is noted before a button or Shift overrides it for this one drag, so the release can
  // bring it back.
  m_old_tool = ViewTool;
  if (event->button() == Qt::RightButton) ViewTool = TViewTool::vtPan;
  else if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier)) ViewTool = TViewTool::vtZoom;
  if (DigitizeAction && DigitizeAction->isChecked() && m_digitize) Digitize_At(xorg, yorg);
  if (ViewTool == TViewTool::vtZoom) {
    m_zoom_origin = m_zoom_corner = event->position().toPoint();
    begin_zoom_band();
  }
}

void TS3DFrm::gl_mouse_move(QMouseEvent* event) {
  if (!m_mouse_pressed) {
    if (CoordLbl && OpenGL->Ready())
      CoordLbl->setText(QString::fromStdString(
          CursorCoordinateText(static_cast<int>(event->position().x()), static_cast<int>(event->position().y()))));
    return;
  }
  const int x = static_cast<int>(event->position().x()), y = static_cast<int>(event->position().y());
  const std::array<int, 4> vp = viewport();
  switch (ViewTool) {
    case TViewTool::vtZoom:
      m_zoom_corner = event->position().toPoint();
      if (m_band_shown) OpenGL->update();
      return;
    case TViewTool::vtPan:
      // The factor 2 is the width of the view from -1 to 1. At zoom 1 in a panel of 800 by 400, a
      // drag of 100 pixels to the right adds 2 * 100 / 800 / 0.5 = 0.5, and the aspect factor
      // brings that back to 100 pixels, so the picture follows the pointer. The y term has the
      // opposite order because mouse positions grow downwards.
      Trans[0] -= 2.0 * (xorg - x) / vp[2] / aspectArray[0] / fzoom;
      Trans[1] -= 2.0 * (y - yorg) / vp[3] / aspectArray[1] / fzoom;
      break;
    case TViewTool::vtSpin: {
      const double dx = xorg - x, dy = yorg - y;
      if (dx != 0 || dy != 0) {
        // The axis lies in the screen at a right angle to the drag, and each pixel turns by one
        // degree: a move of 3 and 4 pixels turns by 5 degrees. A zero move is left out since it
        // gives no axis.
        const double axis[3] = {dy, dx, 0};
        Turn(axis, std::sqrt(dx * dx + dy * dy));
      }
      break;
    }
    case TViewTool::vtNone:
      break;
  }
  Render();
  // The start point moves along, so the next event applies only the distance since this one.
  xorg = x;
  yorg = y;
}

void TS3DFrm::gl_mouse_release(QMouseEvent* event) {
  if (!m_mouse_pressed) return;
  m_mouse_pressed = false;
  // Cleared before the closing Render, so that the final picture is drawn in full with lighting.
  MouseDown = false;
  if (ViewTool == TViewTool::vtZoom) {
    m_zoom_corner = event->position().toPoint();
    end_zoom_band();
    // The longer side of the rectangle decides. A click without a drag gives 0, and the zoom then
    // grows by 1.5 instead of dividing by it.
    const double a = std::max(std::abs(m_zoom_corner.x() - m_zoom_origin.x()),
                              std::abs(m_zoom_corner.y() - m_zoom_origin.y()));
    const std::array<int, 4> vp = viewport();
    const double e = vp[2] / aspectArray[0];
    // The pan is applied inside the zoom, so the rectangle's centre is
    // measured at the zoom it was drawn with; dividing by the new zoom
    // would leave the picture off centre.
    const double drawn_zoom = fzoom;
    Setzoom(a > 0 ? fzoom * e / a : fzoom * 1.5);
    const double left = std::min(m_zoom_origin.x(), m_zoom_corner.x());
    const double right = std::max(m_zoom_origin.x(), m_zoom_corner.x());
    const double top = std::min(m_zoom_origin.y(), m_zoom_corner.y());
    const double bottom = std::max(m_zoom_origin.y(), m_zoom_corner.y());
    Trans[0] -= ((left + right) / 2 - e / 2) * 2 / e / drawn_zoom;
    const double f = vp[3] / aspectArray[1];
    Trans[1] -= (f / 2 - (top + bottom) / 2) * 2 / f / drawn_zoom;
    ViewTool = TViewTool::vtSpin;
  }
  // A zoom made with Shift returns to the tool used before it. If zoom itself was the chosen tool,
  // one rectangle ends it and the spin tool set above stays.
  if (m_old_tool != TViewTool::vtZoom) ViewTool = m_old_tool;
  show_view_tool();
  Render();
  // Takes the keyboard focus out of the zoom box once the mouse has been used in the picture.
  if (ZoomCmb && ZoomCmb->hasFocus()) DataTV->setFocus();
}
