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
#include "core/records.h"

class QComboBox;
class QLabel;
class QScrollArea;
class QTimer;
class QToolBar;
class TGPrime;
class TMagFrm;

enum TZoomMode { zmScrollBars, zmSuperZoom };

// One step of the zoom history: the factor and the scroll position.
struct TZoom {
  double Zoom = 1;
  QPoint ScrollPos;
};
using TZoomStack = std::vector<TZoom>;

// Modes of the viewer's mouse tools; the frame starts in edit_mode.
enum TSCMode { zoom_mode, clip_mode, edit_mode, vertex_mode, draw_mode, digitize_mode, measure_mode };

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
  // The view rectangle in use: gZoomBounds in super-zoom mode, else header.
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
  void FrmEdit(TEditCommand) override {}

  QComboBox* ZoomCmb = nullptr;
  QTimer* ZoomTimer = nullptr;
  QScrollArea* ScrollBox1 = nullptr;
  QLabel* StatusBar1 = nullptr;
  QToolBar* ToolBar1 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class TImageView;
  TImageView* m_view = nullptr;
  bool m_zoom_box_changing = false;
  bool m_applying_zoom = false;

  void Build_Tool_Bar();
  void Set_Image_Size(std::int32_t width, std::int32_t height);
  QSize Client_Size() const;
  void Update_Handle_Size();
  void Show_Zoom_Factor();
  void Load_Document_File(const std::string& file_name);
  void Write_Preview(const std::string& file_name);
};

// Makes the options form put a TSC2DFrame on its 2D tabs; the program calls
// it once at start-up.
void Install_2D_Viewer_Frame();

// The undo depth shared by every viewer frame (SC2D_OPTIONS UNDO_LEVELS,
// read by initialize_frame).
std::int32_t SC2D_Undo_Levels();
