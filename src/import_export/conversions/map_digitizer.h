#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/records.h"

class TSuperGrid;

// What a click on the digitizer's picture does next.
enum TCrtMode {
  Not_Ready_Mode,
  Ready_Mode,
  Calibrate_1_Mode,
  Calibrate_2_Mode,
  Calibrate_3_Mode,
  Point_Mode,
  Line_Mode,
  PolyLine_Mode,
  Polygon_Mode
};

// How the picture lies on the map. Types 1 and 2 stretch the picture over
// the rectangle (x_min, y_min) - (x_max, y_max) (type 2 reads it from a text
// file); type 3 is the affine map through three control points, each known
// in map coordinates (global) and clicked in picture pixels (local).
struct TDigitizerCalibration {
  int calibration_type = 1;
  double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
  std::array<xy_type, 3> global{};
  std::array<TPoint, 3> local{};
  // x = (px - x1_local) * slope_a + (py - y1_local) * intercept_a + x1
  // y = (px - x1_local) * slope_c + (py - y1_local) * intercept_c + y1
  double slope_a = 0, slope_c = 0, intercept_a = 0, intercept_c = 0;
};

// What each click writes to the datasheet.
struct TDigitizerOutput {
  bool include_z = false;
  // Written as typed, so that any elevation text the user keeps survives.
  std::string elevation = "0";
  int xy_decimals = 2;
  bool save_coordinates = true, save_lengths = true, save_bearings = true, save_areas = true;
};

// Where the window draws the digitizer's marks and lines: into the working
// picture, in picture pixels.
class IDigitizerCanvas {
 public:
  enum TMarkKind { Plus_Mark = 0, Square_Mark = 1, Triangle_Mark = 2, Cross_Mark = 3 };
  virtual ~IDigitizerCanvas() = default;
  virtual void Draw_Line(int x1, int y1, int x2, int y2) = 0;
  virtual void Draw_Mark(int x, int y, TMarkKind kind) = 0;
};

// The on-screen digitizer without its window: the calibration of a picture
// to map coordinates and what clicks on the picture write, row by row, into
// a datasheet (labels in column 2, values from column 3). Positions are
// given as the window's paint box has them, at a zoom (1 = 100 %).
class TMapDigitizer {
 public:
  TMapDigitizer(TSuperGrid& sheet, IDigitizerCanvas& canvas);

  TDigitizerCalibration Calibration;
  TDigitizerOutput Output;

  // The picture's size in pixels; 0 while none is loaded.
  void Set_Picture_Size(int width, int height);
  int Picture_Width() const { return m_width; }
  int Picture_Height() const { return m_height; }

  TCrtMode Current_Mode() const { return m_mode; }
  // The mode, its prompt and the actions it allows; the running length is
  // reset and the next click starts a new line, polyline or polygon.
  void Set_Mode(TCrtMode mode);
  const std::string& Prompt() const { return m_prompt; }
  bool First_Point() const { return m_first_point; }
  // The "End Polyline" / "Close Polygon" panel, shown while one is drawn.
  bool Stop_Panel_Shown() const { return m_stop_panel_shown; }
  const std::string& Stop_Panel_Caption() const { return m_stop_caption; }
  // The next datasheet row written.
  std::int32_t Row() const { return m_row; }

  // The datasheet columns of each kind of value, by whether elevations are
  // written; also makes the sheet wide enough for them.
  void Define_Columns();

  // Map coordinates of a picture position (not rounded pixels).
  xy_type Picture_To_Map(double px, double py) const;
  // The picture position of map coordinates; false (after the error) when
  // the calibration cannot be inverted.
  bool Map_To_Picture(double x, double y, double& px, double& py) const;
  // The pointer at a paint-box position: its picture pixel and, except
  // while the first two control points are clicked, its map coordinates.
  void Move_Pointer(double X, double Y, double zoom);
  TPoint Pointer_Local() const { return m_pointer_local; }
  xy_type Pointer_Global() const { return m_pointer_global; }

  // A click (not a zoom click) at a paint-box position: acts by the mode.
  // The accuracy of a finished three-point calibration is reported by the
  // message interface.
  void Click(double X, double Y, double zoom);
  // Ends the polyline or polygon being drawn (the stop panel, or a click on
  // its last vertex).
  void Finalize_Mode();
  // The map coordinates of the corners of a paint box of that size, and the
  // bearings of its west and east edges.
  void Bitmap_Coordinates(double box_width, double box_height, double zoom);
  // Marks the picture pixel of the map coordinates; false when the
  // calibration cannot be inverted. The pixel is returned for scrolling.
  bool Go_To(double x, double y, TPoint& pixel);

  // The three-point calibration from the clicked control points; false,
  // with the coefficients kept, when the points lie on one line.
  bool Compute_Calibration();
  // The largest differences, in X and in Y, between the control points'
  // map coordinates and where their pixels map to at the zoom.
  void Calibration_Accuracy(double zoom, double& dx, double& dy) const;

 private:
  void next_row();
  void write(std::int32_t col, const std::string& text);
  std::string xy_text(double value) const;
  void write_xyz(std::int32_t x_col, std::int32_t y_col, std::int32_t z_col, const xy_type& p);
  void click_line();
  void click_poly(bool polygon);
  void finish_calibration();

  TSuperGrid& m_sheet;
  IDigitizerCanvas& m_canvas;
  int m_width = 0, m_height = 0;
  TCrtMode m_mode = Not_Ready_Mode;
  std::string m_prompt;
  bool m_first_point = true;
  bool m_stop_panel_shown = false;
  std::string m_stop_caption;
  std::int32_t m_row = 0;
  double m_zoom = 1;
  TPoint m_pointer_local{};
  xy_type m_pointer_global{};
  TPoint m_previous_local{};
  xy_type m_previous_global{};
  TPoint m_polygon_first_local{};
  xy_type m_polygon_first_global{};
  double m_length = 0;
  std::vector<xy_type> m_polygon;
  // Datasheet columns.
  std::int32_t m_point_x = 3, m_point_y = 4, m_point_z = 5;
  std::int32_t m_line_x1 = 3, m_line_y1 = 4, m_line_z1 = 5, m_line_x2 = 5, m_line_y2 = 6, m_line_z2 = 7;
  std::int32_t m_value_col = 3;
};

// The rectangle of a calibration file: x min, y min, x max, y max, one
// number a line. False when the file is missing or holds fewer than four
// numbers.
bool Read_Digitizer_Calibration_File(const std::string& file_name, double& x_min, double& y_min, double& x_max,
                                     double& y_max);
