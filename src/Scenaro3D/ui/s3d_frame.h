#pragma once

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Scenaro3D/render/draw_gl.h"
#include "Scenaro3D/render/scene_lights.h"
#include "Scenaro3D/render/view_matrix.h"
#include "Scenaro3D/scene_base.h"
#include "Scenaro3D/scene_document.h"
#include "commands/frame_events.h"
#include "commands/ui/hosted_frames.h"

class QAction;
class QCheckBox;
class QLabel;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QToolButton;
class TGLPanel;
class TSC3DMemIniFile;
class TDirLightFrm;
class TDockForm;
class TCutoutFrm;
class QPrinter;
struct TTileView;
class ITileRenderOwner;
struct TImageExportRequest;
struct TFrameSequenceOptions;
struct TRotationOptions;

enum class TViewTool { vtNone, vtZoom, vtPan, vtSpin };

// The 3D viewer: one scene as a tree of scene objects, drawn with OpenGL in
// its own panel, with the tree beside it, a tool row, menus and a status
// row. It serves in the stand-alone viewer window and on the 3D pages of the
// options form.
//
// The tree control shows fixed items ("Reference" and its switches,
// "Tables", "Views") followed by the scene's own "Legends" and "Data" items;
// every control item of the scene part stands for one scene tree item, and
// every edit goes to the scene tree first and is then shown.
// The viewer's answer about a data file of its scene that has moved: it asks
// "<name> has been moved. Do you want to browse for this file?" (No by
// default, as a script answers) and then lets the user pick the file.
bool Ask_For_Moved_Data_File(const TMovedDataFile& moved, std::string& chosen);

class TS3DFrm : public QWidget, public IViewer3DFrame, public IFrameEvents {
  Q_OBJECT

 public:
  // Raises EOvError when `owner` has no enclosing window.
  explicit TS3DFrm(QWidget* owner);
  ~TS3DFrm() override;

  // --- IViewer3DFrame -----------------------------------------------------
  // The role under which a control item keeps its scene item.
  static constexpr int Scene_Item_Role = Qt::UserRole + 1;

  QWidget* Widget() override { return this; }

  // --- IFrameEvents: the frame on a page of an options form -----------------
  // A modified or untitled scene asks before its form closes, as the 2D
  // page does: closing the form threw the scene away without a word.
  void FrmCloseQuery(bool& can_close) override { can_close = QuerySaveChanges(); }
  void FrmClose() override {}
  void FrmActivate() override {}
  void FrmResized() override {}
  void FrmEdit(TEditCommand) override {}
  // Shows a scene an engine built: written to a scratch file and read back
  // as an untitled, modified scene.
  void display_graphic(std::unique_ptr<IScene3D> scene) override;

  // --- Life ---------------------------------------------------------------
  // Reads the settings, creates the OpenGL context and sets the start view.
  void InitScenaro3D();
  void OpenGLResize();
  bool Ready() const { return m_ready; }
  // Writes every setting of the viewer and flushes the settings file.
  void Save_Data();
  void SaveAppFormDefaults();
  // Asks about unsaved changes; false when the user cancels.
  bool QuerySaveChanges();
  // Whether QuerySaveChanges would ask: reminders on and a scene that is
  // not empty, or not saved under a name of its own.
  bool Needs_Save_Question() const;
  bool IsMainWindowHost() const;

  // --- Documents ----------------------------------------------------------
  // An in-memory scene document, shown as "untitled.Du3Z" and modified.
  void display_graphic(const pugi::xml_document& document);
  // A scene file opened for a host: a name beginning with "untitled" is a
  // handed-over scene (modified, the file deleted after reading).
  void OpenFile(const std::string& file_name);
  // kind 1 forces scene XML; other values choose the reader by extension.
  bool OpenSceneFile(const std::string& file_name, int kind, bool append);
  bool LoadXmlScene(const std::string& file_name, bool append);
  bool LoadTextScene(const std::string& file_name, bool append);
  bool SaveScene(const std::string& file_name, bool as_xml);
  void Save();
  // With an empty name the user is asked for one.
  bool SaveAs(const std::string& file_name = {});
  void New();
  void ClearTree();
  bool IsEmptyScene() const;
  void RebuildFileList();
  // Packs the scene (saved beside the zip as a scene file) and every data
  // file it names into a zip file; false after saying why.
  bool ZipAllLinkedFiles(const std::string& zip_file);
  std::vector<std::string> LinkedFiles() const;

  // --- Geometry exports (s3d_frame_exports.cpp) -----------------------------
  // DXF, ESRI shapefile and KMZ exports of the enabled objects, each after
  // its options dialog.
  void File_Export_DXF_Action_Execute();
  void File_Export_ESRI_Action_Execute();
  void File_Export_KMZ_Action_Execute();
  QAction* ExportDXFAction = nullptr;
  QAction* ExportESRIAction = nullptr;
  QAction* ExportKMZAction = nullptr;
  // Converts the scene to the system the user chooses and shows the result
  // in a new viewer window; this frame keeps its scene.
  void Utilities_Convert_Action_Execute();
  QAction* ConvertAction = nullptr;

  // --- State --------------------------------------------------------------
  void SetSaved(bool value);
  void FileModified() { SetSaved(false); }
  bool Saved() const { return fSaved; }
  void UpdateCaption();
  const std::string& FileName() const { return m_file_name; }
  TS3DScene& Scene() { return m_scene; }
  TSceneDocumentState& DocumentState() { return m_state; }
  TWorldDim WorldDim;
  TWorldDim FileWorldDim = TWorldDim::Empty();
  TWorldScale WorldScale;
  void CalculateWorldScaleAndTranslation(bool set_vert_exag);
  double SceneHeight() const { return WorldDim.Up - WorldDim.Down; }

  // --- Recent files -------------------------------------------------------
  // The list as the history file now holds it.
  const std::vector<std::string>& RecentFiles();
  THistoryList& History();
  void AddRecentFile(const std::string& file_name);
  // Opens (or with `append`, appends) a recent file; false when it is gone.
  bool HistoryItemClick(const std::string& file_name, bool append);

  // --- View ---------------------------------------------------------------
  TMatrix4 angle = ViewMatrix4(30, 135);
  double Trans[3] = {0, 0, 0};
  double fzoom = 1;
  double aspectArray[2] = {-1, 1};
  TViewTool ViewTool = TViewTool::vtSpin;
  bool MouseDown = false;
  bool Locked = false;
  void Lock() { Locked = true; }
  void UnLock();
  void Setzoom(double value);
  void ZoomBy(double factor) { Setzoom(fzoom * factor); }
  // Turns the view about a screen axis (x right, y up, z to the viewer).
  void Turn(const double (&axis)[3], double degrees);
  // Preset and custom views: azimuth (compass bearing) and elevation.
  void Select_View(double azimuth, double elevation);
  void Change_View(TViewTool tool);
  void ZoomOut();
  // Saved views ("Views" in the tree); a silent add skips an existing name.
  void AddBookmark(const std::string& name, bool silent);
  const std::vector<TBookmark>& Bookmarks() const { return m_bookmarks; }
  void GoToBookmark(std::size_t index);
  // The view a scene is saved in goes with it as the saved view "Last View"
  // (replaced at every save), and a scene opened with one is shown in it:
  // a scene comes back as it was left, its "Default View" still at hand.
  void Store_Last_View();
  bool Show_Last_View();
  // "Add View": asks for the name ("View %d" proposed) and adds the view.
  void Add_View_Action_Execute();

  // --- Lighting and reference ---------------------------------------------
  TNewLights NewLights;
  void SetLighting();
  // The "Lighting" dialog of this frame: opened once, brought forward after.
  TDirLightFrm* ShowLightingDialog();
  // The tool window in which option forms of scene objects dock (made on
  // first use).
  TDockForm* DockSite();
  TColor BackgroundColor() const { return m_background; }
  void SetBackgroundColor(TColor colour);
  // The fixed reference items by caption ("Axes", "World Outline", "Base", ...).
  QTreeWidgetItem* ReferenceItem(const std::string& caption) const;
  TGridOpRec& OutlineRecord(int plane) { return m_outline[static_cast<std::size_t>(plane)]; }
  void LoadReferenceSettings();
  // The "World Grid Options" of a plane item under "World Outline" (also
  // on a double click); true when the user accepted.
  bool EditPlaneOptions(QTreeWidgetItem* plane_item);
  void SaveReferenceSettings();
  // The "Table Edit" of an item under "Tables" ("Lithology",
  // "Stratigraphy", "WellConstruction", "Aquifers"); on OK the models and
  // grids coloured by that table take its new colours. True when confirmed.
  bool EditSceneTable(const std::string& caption);
  // Opens the option window of the scene object of a tree item (a double
  // click); false when this kind of object has none here.
  bool ShowObjectOptions(TSceneTreeItem* item);
  // "Transparency Options" of the item's object (the Edit menu's
  // "Transparency ..." on the selected item).
  bool ShowTransparencyOptions(TSceneTreeItem* item);

  // --- Drawing ------------------------------------------------------------
  // Draws the whole scene into the current OpenGL context.
  bool Draw();
  void Render();
  // Renders the scene now and returns the picture.
  QImage GetCurrentScreen();
  TGLPanel* OpenGL = nullptr;
  TDrawGL dGLObj;

  // --- Images, printing and animations --------------------------------------
  // Set while one tile of an off-screen picture is drawn: Draw then uses the
  // tile's viewport and its part of the projection box.
  const TTileView* TileView = nullptr;
  // The frame as the tiled renderers see it.
  ITileRenderOwner& TileOwner();
  // Renders the view at the request's size into the request's file; false
  // when nothing was written (the renderer said why).
  bool Export_Image(const TImageExportRequest& request);
  void File_Export_BMP_Action_Execute();
  void File_Export_JPEG_Action_Execute();
  void File_Export_PNG_Action_Execute();
  void File_Export_TIFF_Execute();
  // The view rendered off screen at the panel's size; null on failure.
  QImage RenderScreenImage();
  void Edit_Copy_Image_Action_Execute();
  // Prints through the printer (a PDF printer in tests) at most at max_res dpi.
  bool Print_View(QPrinter& printer, int max_res);
  void File_Print_Action_Execute();
  // Records the view turning about the options' axis; true when the AVI or
  // the frame files were written.
  bool Record_Rotation(const TRotationOptions& options);
  void Rotation_Action_Execute();
  void Spin_Options_Action_Execute();
  void Model_Reveal_Action_Execute();
  // Adds the drawing entities of a DXF file to the scene as a new group.
  bool Import_DXF(const std::string& dxf_file, bool three_d, double number, TColor default_colour);
  void DXF_Import_Action_Execute();
  void About_Action_Execute();
  std::string CurrDir() const { return m_curr_dir; }
  TSC3DMemIniFile& Settings() { return *m_ini; }

  // --- Scene tree ---------------------------------------------------------
  QTreeWidget* DataTV = nullptr;
  // The control item of a scene tree item, and back.
  QTreeWidgetItem* ControlItem(const TSceneTreeItem* item) const;
  TSceneTreeItem* SceneItem(const QTreeWidgetItem* control) const;
  TSceneTreeItem* DataRoot() { return m_roots.Data; }
  TSceneTreeItem* LegendRoot() { return m_roots.Legends; }
  // Rebuilds the control's scene part from the scene tree.
  void ShowSceneTree();
  // Edits of the selected items (also the commands of the Edit menu).
  bool RenameItem(TSceneTreeItem* item, const std::string& text);
  bool DeleteItems(const std::vector<TSceneTreeItem*>& items);
  // Moves the items (children of one parent) into a new group named `name`
  // at the place of the first; the new group item, or nullptr.
  TSceneTreeItem* GroupItems(const std::vector<TSceneTreeItem*>& items, const std::string& name);
  // Takes the items out of their group into the group's parent.
  bool UngroupItem(TSceneTreeItem* group);
  bool SetItemChecked(TSceneTreeItem* item, bool checked);
  std::vector<TSceneTreeItem*> SelectedSceneItems() const;

  // --- Scene tree edits (s3d_frame_tree_edits.cpp) ---------------------------
  // The option window of the item (a cutout's editor, the dialog a kind has
  // installed, the table and label windows of the fixed items); nullptr when
  // it has none, or when its window is not available yet (said so).
  QWidget* ShowItemOptions(QTreeWidgetItem* control);
  // Closes the option windows showing the item or any item inside it.
  void CloseItemDialogs(TSceneTreeItem* item);
  // "Add Cutout ...": a new cutout of the selected grid or model, its editor
  // opened; the editor, or nullptr when the object takes no cutout.
  TCutoutFrm* AddCutout(TSceneTreeItem* item);
  // "Copy Cutout" / "Paste Cutout" through the clipboard format S3DCUTOUT.
  bool CopyCutout(TSceneTreeItem* item);
  bool PasteCutout(TSceneTreeItem* item);
  // Sets the vertical offset of the item's object and, when asked, of every
  // object below it; "Vertical Offset" asks for it first.
  void SetOffsetRecursive(TSceneTreeItem* item, bool children, double offset);
  bool VerticalOffset(TSceneTreeItem* item);
  // Dragging in the tree: which items may move, and the move itself (a null
  // target: below the last item, to the end of the data root).
  bool CanDragItem(const TSceneTreeItem* item) const;
  bool DropItem(TSceneTreeItem* dragged, TSceneTreeItem* target);
  // "Delete": asks first, then deletes the selected items.
  bool DeleteSelected();
  // "Add Info": a note item (unchecked) before a group's first child or
  // right after the item; "Add New Group ...": a first child of the data
  // root; "Add Label": a last child of the legend root, its options opened.
  // Each starts the caption edit; the new item.
  TSceneTreeItem* AddInfo(TSceneTreeItem* item);
  TSceneTreeItem* AddNewGroup();
  TSceneTreeItem* AddLabel();
  // "Add a Logo": as "Add Label", with a logo that has no image until its
  // options window gets one.
  TSceneTreeItem* AddLogo();
  // Preview pictures written beside saved scenes for the project manager:
  // the switch and the size as a fraction of the viewer window, kept in
  // section PREVIEWS of the settings file.
  bool CreatePreview = true;
  double PreviewSz = 0.25;
  void LoadPreviewSettings();
  void SavePreviewSettings();
  // "Preferences ...": the preferences dialog on the two; true on OK.
  bool EditPreferences();
  // The preview of a scene just saved, in "System/Previews" of the scene's
  // folder when that folder has "System"; the picture's name, or empty when
  // none was written.
  std::string SavePreview(const std::string& scene_file);
  // "Add X IsoSurface": a derived iso-surface of the selected one.
  TSceneTreeItem* AddXIsoSurface(TSceneTreeItem* item);
  // --- View dialogs and spinning (s3d_frame_view_tools.cpp) ----------------
  // "Custom View ..." and "Dimensions ...": docked beside the viewer, opened
  // once and brought forward after.
  QWidget* ShowCustomViewDialog();
  QWidget* ShowDimensionsDialog();
  // Spins the view about the screen axis (0 x, 1 y, 2 z) by the settings'
  // degrees at their frames per second until spun with -1.
  void Spin(int axis);
  int SpinAxis() const { return m_spin_axis; }
  void SpinTick();
  int SpinInterval() const;
  std::array<QAction*, 3> SpinActions{};
  // The zoom box: its items zoom to 400, 200, 100 and 50 percent or by 1.5
  // ("Zoom In") and 0.75 ("Zoom Out"); a typed "+" or "-" zooms by those
  // steps, a number to that percent; other text restores the box.
  class QComboBox* ZoomCmb = nullptr;
  void ZoomCmbApply(const QString& text);
  void ShowZoomText();
  // The scene point drawn under a window pixel (easting, northing,
  // elevation) in the last picture; the elevation is the null value (-1E27)
  // where nothing is drawn.
  TVector3 PickWorldPoint(int x, int y);
  // "x=.. y=.. z=..  " of the picked point for the status row; empty over
  // the background.
  std::string CursorCoordinateText(int x, int y);
  // The digitising read-outs: a point as x, y and z each followed by a tab;
  // a line as its 3D length, azimuth and inclination separated by tabs.
  static std::string DigitizedPointText(const TVector3& p, int decimals);
  static std::string DigitizedLineText(const TVector3& a, const TVector3& b, int decimals);
  // --- Digitising and the zoom rubber band (s3d_frame_digitize.cpp) ---------
  // "Digitize Points": opens the digitising window, or closes the open one.
  QAction* DigitizeAction = nullptr;
  void DigitizeBtnClick();
  class TS3DDigitizeFrm* DigitizeWindow() const;
  // Which point of a pair comes next (1 or 2), and the pair's points.
  int DigIndex = 1;
  TVector3 Pts[2];
  // One mouse press at a window pixel while digitising.
  void Digitize_At(int x, int y);
  // The zoom rectangle of a drag in progress (window pixels), drawn over a
  // picture of the scene taken when the drag began; empty when none shows.
  QRect ZoomBand() const;
  // The axis of a rotation recording shown as a purple line through the
  // middle of the window while its dialog asks for it; the axis is scaled so
  // that its largest component is 0.7.
  void PreviewAnimationAxis(const double (&axis)[3], bool show);
  bool AniAxisPreview = false;
  std::array<double, 3> AniAxis{};
  // --- The tree panel's side (s3d_frame_tree_side.cpp) -----------------------
  // "<<" docks the tree panel at the left edge, ">>" at the right; the scene
  // fills the rest.
  class QRadioButton* LeftAlignRb = nullptr;
  class QRadioButton* RightAlignRb = nullptr;
  void SetTreeSide(bool right);
  bool TreeOnRight() const;
  // --- The row of tool buttons (s3d_frame_tool_row.cpp) ---------------------
  class QToolBar* ToolPnl = nullptr;
  QAction* NewCopyBtn = nullptr;
  // The buttons of the mouse tools, by TViewTool; the current tool's is down.
  std::array<QAction*, 4> ToolActions{};
  // The colour dialog of the background button; true when a colour was chosen.
  bool Choose_Background_Color();
  // --- Saved views, titles and legends (s3d_frame_tree_extras.cpp) ---------
  // "Delete View": the saved view of a child of "Views" and its item.
  bool DeleteBookmark(std::size_t index);
  // "Go to View" on a control item: only a child of "Views" goes.
  bool GoToViewItem(QTreeWidgetItem* control);
  // "Edit Title": whether the item's caption may be edited, and the edit.
  bool CanEditTitle(QTreeWidgetItem* control) const;
  bool EditTitle(QTreeWidgetItem* control);
  // "Colors" and the pattern-table legends ("Stratigraphy", "Lithology",
  // "Well Construction", "Aquifers"): a new last child of the legend root.
  TSceneTreeItem* AddColorLegend();
  TSceneTreeItem* AddPatternLegend(const std::string& kind);
  // "Compass Labels": the six captions written at the sides of the scene.
  std::array<std::string, 6> AxisLabels{"N", "S", "E", "W", "Top", "Base"};
  bool EditCompassLabels();
  // "Reset Defaults": after asking, empties the shared settings in memory.
  bool Reset_Defaults_Action_Execute();
  QAction* AddCutoutAction = nullptr;
  QAction* CopyCutoutAction = nullptr;
  QAction* PasteCutoutAction = nullptr;
  QAction* VerticalOffsetAction = nullptr;
  QAction* OptionsAction = nullptr;

  // Warnings of the last read ("<TAG> is not a valid Scenaro3D XML tag.").
  std::vector<std::string> LastWarnings;

  QLabel* ModifiedPnl = nullptr;
  QLabel* VEPnl = nullptr;
  QLabel* StatusLbl = nullptr;
  // The scene coordinates under the mouse.
  QLabel* CoordLbl = nullptr;
  QCheckBox* DrawCb = nullptr;
  QPushButton* RenderBtn = nullptr;
  QListWidget* FileLb = nullptr;
  QMenu* FileMenu = nullptr;
  QMenu* OpenRecentMenu = nullptr;
  QMenu* AppendRecentMenu = nullptr;
  QAction* CopyToNewWindowAction = nullptr;
  QAction* ExitAction = nullptr;
  std::string AppTitle = "Scenaro3D";

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build_controls();
  // Creates the OpenGL context and reads the drawing limits (once).
  void init_gl_context();
  void build_menus(QWidget* menu_bar_host);
  void build_fixed_tree();
  void refresh_recent_menus();
  void load_recent_files();
  // The reference items and saved views of a scene just read become the
  // viewer's; before a save the viewer's go into the document state.
  void apply_document_state(bool append);
  void take_document_state();
  void add_scene_items(TSceneTreeItem& item, QTreeWidgetItem* control);
  void tree_item_changed(QTreeWidgetItem* control, int column);
  void draw_world_outline(bool first_pass);
  void draw_axes();
  void draw_data_objects();
  void after_read();
  // Reads a scene through `read` into the tree (emptied first unless appending), with the
  // document state, error message and redraw every format shares.
  bool read_scene(const std::string& file_name, bool append, const std::function<void()>& read);
  // Reads the data files of grids and models not loaded yet.
  void load_grid_data(TSceneTreeItem& parent);
  void open_dialog(bool append);
  void gl_mouse_press(QMouseEvent* event);
  void gl_mouse_move(QMouseEvent* event);
  void gl_mouse_release(QMouseEvent* event);
  bool checked(const char* reference_caption) const;
  std::array<int, 4> viewport() const;

  TS3DScene m_scene;
  TSceneDocumentState m_state;
  TSceneRoots m_roots;
  TSC3DMemIniFile* m_ini = nullptr;
  std::array<TGridOpRec, 6> m_outline;
  std::vector<TBookmark> m_bookmarks;
  std::unique_ptr<THistoryList> m_history;
  QTreeWidgetItem* m_reference = nullptr;
  QTreeWidgetItem* m_views = nullptr;
  QTreeWidgetItem* m_legends_control = nullptr;
  QTreeWidgetItem* m_data_control = nullptr;
  TColor m_background = 0xFFFFFF;
  std::string m_file_name = "untitled";
  std::string m_curr_dir;
  bool fSaved = true;
  bool m_ready = false;
  bool m_filling_tree = false;
  bool m_mouse_pressed = false;
  TViewTool m_old_tool = TViewTool::vtSpin;
  int xorg = 0, yorg = 0;
  QPoint m_zoom_origin, m_zoom_corner;
  bool m_sw_accel = true;
  QPointer<TDirLightFrm> m_light_dialog;
  QPointer<TDockForm> m_dock_site;
  std::unique_ptr<ITileRenderOwner> m_tile_owner;
  void build_media_menus(QMenu* file, QMenu* edit, QMenu* help);
  void build_tree_edit_menus(QMenu* edit);
  bool tree_drag_event(QEvent* event);
  void edit_caption(TSceneTreeItem* item);
  // A new last child of the legend root holding the object `make` builds
  // for it, checked, its caption edit started and its options opened.
  TSceneTreeItem* add_screen_item(const std::string& caption,
                                  const std::function<std::unique_ptr<T3DBase>(TSceneTreeItem*)>& make);
  void build_view_tool_menus(QMenu* view);
  void build_zoom_box(QWidget* status, class QHBoxLayout* layout);
  QPointer<QWidget> m_custom_view, m_dimensions;
  class QTimer* m_spin_timer = nullptr;
  int m_spin_axis = -1;
  std::array<double, 16> m_pick_modelview{}, m_pick_projection{};
  std::array<int, 4> m_pick_viewport{};
  double m_spin_degrees = 5;
  QPointer<QWidget> m_digitize;
  std::shared_ptr<class QImage> m_band_image;
  bool m_band_shown = false, m_band_was_locked = false;
  void begin_zoom_band();
  void paint_zoom_band();
  void end_zoom_band();
  void add_view_menu_items(QMenu& popup, QTreeWidgetItem* control);
  void build_tool_row(class QBoxLayout* layout);
  void build_tree_side_row();
  void load_tree_side();
  void save_tree_side();
  void show_view_tool();
  void add_legend_menu_items(QMenu& menu);
  void draw_compass_labels();
  void draw_orientation();
};

// The stand-alone viewer window: one frame filling it; any number may be
// open, each with its own scene and context, sharing the settings file.
class TSC3DMainFrm : public QWidget {
  Q_OBJECT

 public:
  explicit TSC3DMainFrm(QWidget* owner);
  TS3DFrm* S3DFrm = nullptr;
  // The scene file the window shows (Window_File_Method).
  Q_INVOKABLE QString Document_File() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  bool m_shown = false;
};

// A new viewer window owned by the main window; a file that exists is
// opened in it. The window, or nullptr when it could not be made (said why).
QWidget* Open_Scene_Viewer_Window(const std::string& file_name);

// Registers the viewer window opener, the options form's 3D frame and the
// commands' scene display with the rest of the program.
void Install_3D_Viewer();
