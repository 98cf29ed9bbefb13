#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commands/frame_events.h"
#include "commands/ui/hosted_frames.h"
#include "core/drawing_attributes.h"
#include "core/records.h"
#include "plot2d/sc_base.h"

struct TPlotPictureView;
class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QScrollArea;
class QSplitter;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TGPrime;
class g_object;
class TMagFrm;
class TSCBase;
class TSCLayer;
class TSC2DStatusPanel;

enum TZoomMode { zmScrollBars, zmSuperZoom };

// One step of the zoom history: the factor and the scroll position.
struct TZoom {
  double Zoom = 1;
  QPoint ScrollPos;
};
using TZoomStack = std::vector<TZoom>;

// Modes of the viewer's mouse tools; the frame starts in edit_mode.
enum TSCMode { zoom_mode, clip_mode, edit_mode, vertex_mode, draw_mode, digitize_mode, measure_mode };

// The tool of draw_mode, digitize_mode and measure_mode. Digitising reuses
// dmCircle (a point), dmLine, dmPolyline and dmPolygon.
enum TDrawMode {
  dmNone,
  dmCircle,
  dmSymbol,
  dmLine,
  dmPolyline,
  dmPolygon,
  dmRectangle,
  dmText,
  dmTextTable,
  dmLithLegend,
  dmStratLegend,
  dmColorLegend,
  dmScalebar,
  dmImage,
  dmGrid,
  dmWellConstLeg,
  dmHydroStrat,
  dmArrow,
  dmIndexLegend,
  dmAqLegend,
  dmArea,
  dmBearing,
  dmDistance,
  dmPerimeter
};

// The grouped tool buttons of the drawing tool bar and the left column.
enum TToolButton { tbEdit, tbPoint, tbLine, tbInsert, tbMeasure, tbDigitize, tbZoom, tbClip };

// The rubber shape shown while a mouse button is held.
enum class TRubberShape { None, Rectangle, Line, Circle, BoxCentred };

// The minor spacing of a grid dragged out dx by dy plot units: a power of
// ten a fifth of the larger side or below (the exponent truncated toward 0).
double Grid_Minor_Spacing(double dx, double dy);
// Degrees clockwise from north, 0 up to 360, from (x1, y1) to (x2, y2).
double Bearing_Degrees(double x1, double y1, double x2, double y2);

// The embeddable 2D viewer: one 2D plot document drawn into an off-screen
// image inside a scroll box, fitted to the window (best fit or stretched),
// zoomed through the zoom box, a dragged rectangle or the zoom commands,
// saved with an optional preview picture, undone by whole-document
// snapshots in temporary files, and exported as raster pictures. It sits in
// a 2D tab of the options form (IViewer2DFrame) and takes the form's events
// (IFrameEvents).
class TSC2DFrame : public QWidget, public IViewer2DFrame, public IFrameEvents {
  Q_OBJECT
 public:
  explicit TSC2DFrame(QWidget* owner);
  ~TSC2DFrame() override;

  // --- State ----------------------------------------------------------------------
  std::unique_ptr<TGPrime> OrvList;
  Rectangle_Type header{};
  // The plot rectangle the picture spans in scroll-bar mode: header, widened
  // after a best fit on the axis the plot leaves room on, half to each side,
  // so that the plot stands in the middle of the window.
  Rectangle_Type shown_view{};
  Rectangle_Type gZoomBounds{};
  double x_scale = 1, y_scale = 1;
  double x_range = 0, y_range = 0;
  std::int32_t x_pixels = 0, y_pixels = 0;
  double vertical_exaggeration = 1;
  bool BestFit = true;
  double Zoom = 1.0;
  TZoomMode ZoomMode = zmScrollBars;
  TZoomStack ZoomStack;
  QRect ZoomRect;
  xy_type HandleSz{};
  TSCMode current_mode = edit_mode;
  bool manual_pattern_scaling = false;
  double horizontal_pattern_scaler = 0, vertical_pattern_scaler = 0;
  // Snapshot files, newest first.
  std::vector<std::string> UndoStack;
  bool Modified = false;
  std::string graphic_file_name;
  std::string caption;
  bool show_file_name_in_caption = true;
  bool Closing = false;
  bool already_plotted = false;
  bool FirstLoaded = false;
  std::string data_file_name = "*.txt";
  // The off-screen picture of the document.
  QImage Image1;
  TMagFrm* Mag = nullptr;

  // --- Mouse tools -------------------------------------------------------------------
  TDrawMode DrawMode = dmNone;
  TEditMode EditMode = emNone;
  bool ButtonDown = false;
  // The next press starts a new item.
  bool FirstDraw = true;
  TSCBase* NewObj = nullptr;
  TSCBase* CurrObj = nullptr;
  // The selection; the items stay owned by the document.
  std::vector<TSCBase*> ClipList;
  std::int32_t HandleIndex = -1;
  xy_type VertexXY{};
  double x_previous = 0, y_previous = 0;
  bool first_point_has_been_digitized = false;
  double polygon_x1 = 0, polygon_y1 = 0;
  double area = 0, perimeter = 0;
  std::vector<QPoint> ptarray;
  // Time stamp (ms) of the last release, for double clicks.
  std::int64_t double_click = -1000000;
  std::int32_t LastX = 0, LastY = 0;
  TSCLayer* fCurrLayer = nullptr;
  bool snap_pt_mode = false;
  bool ClipBoardCopy = false;
  TRubberShape Rubber = TRubberShape::None;

  void Start_Tool(TToolButton button);
  void Image1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int X, int Y, std::int64_t time);
  void Image1MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int X, int Y);
  void Image1MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int X, int Y, std::int64_t time);
  void Finish_New_Item(Qt::KeyboardModifiers shift);
  void End_Measure_Or_Digitize();
  void Discard_New_Item();
  void Clip_To_Rectangle(double x1, double y1, double x2, double y2);
  void Select_Item(TSCBase* item, bool clear);
  // The item's own dialog; on OK its style becomes the default of its kind.
  bool Edit_Item_Options(TSCBase* item);
  std::vector<std::string> Layer_Name_List() const;
  // A drawing, measuring or digitising command: the tool, its button, its mode.
  void Choose_Draw_Tool(TDrawMode mode, TToolButton button);

  // --- Layers, pop-up menus, keys, status bar, side panel ------------------------------
  void Rebuild_Layer_Tree(bool clear_first);
  void Select_Current_Layer(TSCLayer* layer);
  void AddLayer(TSCLayer* layer);
  void AddNewLayer(const std::string& name);
  // A layer of that name (ID `index`, a new one when negative) added to the
  // document and the layer tree without opening its name for editing; false
  // for an empty name.
  bool Add_Named_Layer(const std::string& name, std::int64_t index);
  void LayersItemChecked(QTreeWidgetItem* entry);
  void Delete_Selected_Layers();
  void Select_Layer_Items();
  void Layer_To_Front(bool front);
  void MainEditPopupPopup();
  void AddVertex1Click();
  void DeleteVertex1Click();
  void FormKeyUp(int key, Qt::KeyboardModifiers shift);
  void Nudge_Selection(int a, int b);
  void StatusBarMouseUp();
  void ShowDataWindow();
  void Hide_Side_Panel(bool hide);
  // Appends a line to the data window.
  void Data_Line(const std::string& line);
  std::string Mode_Text() const;
  void update_form();

  // --- Commands ----------------------------------------------------------------------------
  // The action of each command by its menu caption (without "&").
  QAction* Action(const std::string& caption) const;
  bool Is_Embedded() const;
  void Stretch_Command();
  void Save_Command();
  void Save_As_Command();
  void Append_Command();
  // Compiles a plot-command file into this plot or a new viewer window.
  void AGL_Import_Command();
  void Import_Compiled_AGL();
  void Options_Command();
  void Print_Command();
  void Print_Rectangle(Rectangle_Type& rectangle) const;
  void Undo_Command();
  void Copy_Command();
  void Cut_Command();
  void Paste_Command();
  void Delete_Command();
  void Select_All_Command();
  void Copy_To_New_Window();
  void Copy_Image_Command();
  void New_Layer_Command();
  void Change_Layer_Command();
  void Properties_Command();
  void Hide_Command();
  void Edit_Vertices_Command(bool on);
  void Send_To_Back_Command(bool back);
  void Show_Snap_Points_Command();
  void Vertical_Exaggeration_Command();
  void Extents_Command();
  void Layers_Visible_Command(bool visible, bool items_too);
  void Tile_Command();
  void Close_Program_Command();
  void Open_Command();
  // The items of a plot stream, appended on the current layer.
  void Paste_Stream(const std::string& stream);

  // The layer chooser: the chosen index or -1; replaceable for scripted runs.
  std::function<std::int32_t(const std::vector<std::string>& names, std::int32_t preselected)> Choose_Layer;

  QTreeWidget* Layers = nullptr;
  QPlainTextEdit* DataMemo = nullptr;
  QLabel* DataTitle = nullptr;
  QLabel* DataInstruction = nullptr;
  QWidget* RightPnl = nullptr;
  QSplitter* VSplitter = nullptr;
  QMenuBar* MenuBar = nullptr;
  QToolBar* DrawBar = nullptr;
  QMenu* MainEditPopup = nullptr;
  QMenu* VertexPopup = nullptr;
  QMenu* LayerPopup = nullptr;
  QMenu* WindowMenu = nullptr;
  TSC2DStatusPanel* ModePanel = nullptr;
  QLabel* CursorPanel = nullptr;
  QLabel* SnapPanel = nullptr;
  QToolButton* ToolButtons[8] = {};
  QLabel* VEPanel = nullptr;

  // The save-name question of the close; replaceable so that a close can
  // be driven without a file dialog. True with the chosen name.
  std::function<bool(const std::string& proposed, std::string& chosen)> Ask_Save_Name;

  // --- Life cycle -------------------------------------------------------------------
  void initialize_frame();
  // An in-memory document: the frame keeps a copy, shown as "Untitled".
  void display_graphic(std::unique_ptr<IPlotDocument2D> document, double exaggeration) override;
  void display_graphic(TGPrime& document, double exaggeration);
  // A plot file shown in this frame (in_place) or in a viewer window.
  void display_graphic(const std::string& file_name, bool in_place, double exaggeration);
  void OpenFile(const std::string& file_name, bool delete_after_loading);
  bool Save_To_File(const std::string& file_name);
  void FormCloseQuery(bool& can_close);
  void FormClose();
  void FormActivate();
  void Update_Caption(const std::string& file_name);
  bool OwnerIsModal() const;

  // --- Scale, zoom and redraw --------------------------------------------------------
  void plot_file();
  void ResizeImage(bool rescale);
  void determine_coordinate_ranges();
  void set_scale_to_screen_size();
  void set_scale_to_best_fit(bool from_zoom);
  void set_scale_to_zoom_size();
  void Apply_Zoom();
  // The zoom box's value applied (its timer's handler).
  void ZoomTimerTimer();
  // The whole document fitted again at zoom 1.
  void Best_Fit_Command();
  void Zoom_In();
  void Zoom_Out();
  void Zoom_Undo();
  // The view rectangle in use: gZoomBounds in super-zoom mode, else shown_view.
  const Rectangle_Type& Current_View() const;
  double Ppi() const;

  double Screen_To_X(double px) const;
  double Screen_To_Y(double py) const;
  std::int32_t X_To_Screen(double x) const;
  std::int32_t Y_To_Screen(double y) const;
  void Screen_Rect_To_XY(QRect& rectangle, bool normalise, xy_type& lower_right, xy_type& upper_left) const;

  // --- Undo ----------------------------------------------------------------------------
  void Push_Undo();
  void Pop_Undo(bool restore);
  void Clear_Undo();

  // --- Raster exports (sc2d_frame_export.cpp) ---------------------------------------------
  // Kind 1 BMP, 4 JPEG, 6 PNG, 8 TIFF: the options dialog, the save dialog, then the picture.
  void Export_Raster(std::int32_t kind);
  // The rectangle exported: the visible part while zoomed, else the items'
  // extents; 0.5% wider on each side.
  Rectangle_Type Export_Rectangle(double& dx, double& dy);
  // The picture of the rectangle into the file at the chosen scales (steps
  // after the dialogs); the frame redraws afterwards.
  void Export_Raster_To(const std::string& file_name, std::int32_t kind, double x_scale_out, double y_scale_out,
                        std::int32_t pixel_format, std::int32_t jpeg_quality, std::int32_t resolution, bool display);
  // The name the save dialog proposes for an export of that extension.
  std::string Proposed_Export_Name(const std::string& extension) const;
  void Export_Paint_Program();
  // The DXF export: the option menu, then the document through a temporary plot file.
  void Export_DXF();
  // The same without the option menu, with the "ORV2DXF" settings as they are.
  bool Export_DXF_With_Settings();
  // The shapefile export: the option menu, then the document drawn into the shapefiles.
  void Export_Shapefiles();
  // The MapInfo export of a map: the option menu, then the MIF and MID files.
  void Export_MapInfo();
  // Why an export cannot start, in a plain error box: nothing has run that a
  // user would cancel or halt.
  static void Show_Export_Refusal(const std::string& refusal);
  // The shapefile import: the option menu, then the shapes as a plot, here
  // when the viewer is empty, else in a new viewer window.
  void Import_Shapefile();
  // The plot as a 3D scene (untitled.Du3Z in the project folder) in a new 3D viewer window.
  void Export_3D_Scene();
  // The shown plot file in the page-layout editor, saved first when it is no plot file.
  void Export_Page_Editor();
  // A copy of the document clipped to the rectangle of the clip dialog, in a new viewer window.
  void Clip_By_Coordinates();
  // The copy clipped to the rectangle in a new viewer window; false when nothing is left.
  bool Show_Clipped_Copy(const Rectangle_Type& rectangle);
  // The rescale options, then a rescaled copy in a new viewer window.
  void Rescale_Command();
  // The copy rescaled with the "RESCALE_2D" settings in a new viewer window.
  bool Show_Rescaled_Copy();
  // --- Data window and table output (sc2d_frame_data.cpp) ----------------------------------
  std::vector<std::string> Data_Window_Lines() const;
  void Data_Save_Command();
  // The data window as text with every blank a tab; the name becomes
  // data_file_name and the caption.
  void Data_Save_To(const std::string& file_name);
  void Data_New_Command();
  void Data_Copy_Command(bool numeric_only);
  // The data window drawn as a plot, in a new viewer window; false when it
  // holds nothing to draw.
  bool Create_Data_Diagram();
  // A copy of the document with the data window's plot merged into it, in a
  // new viewer window; the shown document stays as it is.
  bool Append_Data_Diagram();
  // The selected lines into a lookup table of the kind (a TMTableType number:
  // 5 XY polyline, 6 line pairs, 8 faults, 9 profile, 10 polygon); false
  // when nothing was written.
  bool Save_Lines_To_Table(std::int32_t kind_number);
  // The new-table dialog (kind word, in/out name, existing names, out
  // replace); replaceable for scripted runs.
  std::function<bool(const std::string& kind_word, std::string& name, const std::vector<std::string>& existing,
                     bool& replace)>
      Ask_New_Table_Name;
  // The diagram-type and coordinate dialog; marks the document modified when
  // it reports a change.
  void Projection_Info_Command();
  // The map border options, then the border drawn into the document (undoable).
  void Annotate_Border_Command();
  // The borehole (true) or the Utilities datasheet row nearest the point
  // last clicked: the viewer steps aside and the main window shows it.
  void Find_Closest_Command(bool borehole);
  bool Annotate_Border();
  // The conversion options of a map with a coordinate system, then the
  // converted copy in a new viewer window.
  void Convert_Map_Coordinates_Command();
  bool Show_Converted_Copy();
  // --- Google Earth packages (sc2d_frame_kmz.cpp) ---------------------------------------
  // Why the document cannot go to Google Earth as a map; empty when it can.
  std::string KMZ_Map_Refusal() const;
  // How the frame pictures its plot now, for the Google Earth exports.
  TPlotPictureView Picture_View() const;
  // The map as a picture draped on the ground or floating above it: the
  // option menu, then the package.
  void Export_KMZ_Map();
  // The same with the "GE" settings as they are; the package's name, or
  // empty (after the error) when none was written.
  std::string Export_KMZ_Map_With_Settings();
  // A section or profile as an upright picture panel along its traverse.
  void Export_KMZ_Section();
  std::string Export_KMZ_Section_With_Settings();
  // A chart (or a plot of no known kind) as a picture in Google Earth:
  // draped or floating, centred on a point or over a rectangle ("S2DGRM"
  // settings), or standing upright between two points. The option menu,
  // then the package; the _With_Settings forms return the package's name,
  // or empty (after the error) when none was written.
  void Export_KMZ_Chart(bool upright);
  std::string Export_KMZ_Chart_With_Settings(bool upright);
  // --- Metafiles (sc2d_frame_metafile.cpp) -----------------------------------------------
  // The plot as an enhanced metafile, or for a Windows metafile request an
  // enhanced one beside its name: a copy of the plot goes through the
  // metafile option menu (asked when ask_options) to the metafile export.
  // The file written, or empty when nothing was.
  std::string Export_Metafile(bool enhanced, bool ask_options = true);
  // --- Raster import (sc2d_frame_raster.cpp) ---------------------------------------------
  // The option menu, then the picture as a raster item.
  void Import_Raster();
  // The picture of "BACKGROUND" FILE_NAME where the image-location options
  // put it: a new plot in a new viewer when "RASTER2ORV" NEW_SCENARO is set,
  // else on the current layer of this one. False (after its error) when
  // nothing was placed.
  bool Import_Raster_With_Settings();
  void Google_Earth_ButtonClick();
  void KmzDiagram1Click();

  // --- Host interfaces ----------------------------------------------------------------------
  QWidget* Widget() override { return this; }
  void ResizeImage() override { ResizeImage(true); }
  void Update_Data_Window_Actions(bool) override {}
  bool Zoom_Pending() const override;
  void FrmClose() override { FormClose(); }
  void FrmCloseQuery(bool& can_close) override { FormCloseQuery(can_close); }
  void FrmActivate() override;
  void FrmResized() override { ResizeImage(true); }
  void FrmEdit(TEditCommand command) override;

  QComboBox* ZoomCmb = nullptr;
  QTimer* ZoomTimer = nullptr;
  QScrollArea* ScrollBox1 = nullptr;
  QLabel* StatusBar1 = nullptr;
  QToolBar* ToolBar1 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class TImageView;
  TImageView* m_view = nullptr;
  bool m_zoom_box_changing = false;
  bool m_applying_zoom = false;

  friend class TImageViewAccess;
  void Build_Tool_Bar();
  void Build_Commands();
  void Build_Side_Panel();
  void Build_Status_Bar();
  void Paint_Overlay(class QPainter& painter);
  QPoint m_press{};
  Qt::MouseButton m_press_button = Qt::NoButton;
  bool m_layer_events = true;
  std::vector<QAction*> m_actions;
  QAction* m_tool_default[8] = {};
  void Reset_Tool_State();
  void Measure_Press(double x, double y, const QPoint& pixel);
  void Digitize_Press(double x, double y, const QPoint& pixel);
  void Draw_Press(double& x, double& y, Qt::KeyboardModifiers shift);
  bool Snap(double& x, double& y, Qt::KeyboardModifiers shift);
  void Add_Marker(double x, double y);
  void Add_Mark_Line(double x1, double y1, double x2, double y2, const LType& line);
  bool Selected(const TSCBase* item) const;
  void Refresh_View();
  void Set_Image_Size(std::int32_t width, std::int32_t height);
  QSize Client_Size() const;
  void Update_Handle_Size();
  void Show_Zoom_Factor();
  void Load_Document_File(const std::string& file_name);
  // The data window saved as a plot in a temporary file ("layer"); empty
  // when there is nothing to draw or the save failed.
  std::string Save_Data_Window_Plot();
  void Write_Preview(const std::string& file_name);
};

// Makes the options form put a TSC2DFrame on its 2D tabs; the program calls
// it once at start-up.
void Install_2D_Viewer_Frame();
// Lets the item dialogs of a frame reach its layers (called by the above).
void Install_Viewer_Frame_Finder();

// The plot-command compile dialog behind the viewer's AGL import, which the
// program installs from the maps module: it compiles the file the user
// picks into the document and sets append to the user's choice between
// this plot and a new one. False when cancelled or the file has faults.
// Until it is installed the import says that it is not available yet.
using TAGL_Compile_Dialog = std::function<bool(g_object& document, bool& append)>;
void Set_AGL_Compile_Dialog(TAGL_Compile_Dialog dialog);

// The undo depth shared by every viewer frame (SC2D_OPTIONS UNDO_LEVELS,
// read by initialize_frame).
std::int32_t SC2D_Undo_Levels();
// Reads the settings every viewer shares (undo depth, handle colours) from
// SC2D_OPTIONS.
void SC2D_Read_Viewer_Options();
