#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include <QRectF>
#include <vector>

class QCheckBox;
class QComboBox;
class QFontMetricsF;
class QLabel;
class QPainter;
class QSlider;
class QSplitter;
class QWidget;
class TGeoStat;

// The variogram editor: picks one of the eight fitted models of a
// geostatistics object and adjusts its parameters by sliders while the
// anisotropy ellipse and the semivariogram follow. It edits the caller's
// object in place; OK only decides the returned model type.
//
// A slider of maximum M at position P (0 at the top) stands for the value
// (M - P) / M x its scale: 180 degrees for the directions, the cutoff
// distance for the ranges, the largest lag semivariance for nugget and sill.
class TVariogramEditor : public QDialog {
  Q_OBJECT
 public:
  explicit TVariogramEditor(QWidget* parent = nullptr);

  TGeoStat* Geostats = nullptr;

  QComboBox* VarioType = nullptr;
  QLabel *Anisotropy = nullptr, *Correlation = nullptr, *MaxDistance = nullptr, *LagSpacing = nullptr;
  QLabel *SpokeTolerance = nullptr, *SpokeSpacing = nullptr, *LagTolerance = nullptr;
  QSlider *MajorDirectionSlider = nullptr, *MajorRangeSlider = nullptr, *MinorRangeSlider = nullptr;
  QSlider *NuggetSlider = nullptr, *SillSlider = nullptr, *DirectionSlider = nullptr;
  QLabel *MajorDirection = nullptr, *MajorRange = nullptr, *MinorRange = nullptr;
  QLabel *Nugget = nullptr, *Sill = nullptr, *Direction = nullptr;
  QLabel* MajorRangeError = nullptr;
  QWidget *Pic1 = nullptr, *Pic2 = nullptr;
  QSplitter* Splitter1 = nullptr;
  QCheckBox* AllDirections = nullptr;

  void Initialize(int variogram_type);
  void VarioTypeChange();
  void update_diagrams();
  // The settings file: six lines, each a number and a comment.
  void Save_Settings(const std::string& file_name);
  // Raises EOvError when a line does not begin with a number.
  void Load_Settings(const std::string& file_name);
  void SaveButtonClick();
  void LoadButtonClick();

  // The drawings, for the paint boxes (and for a picture of them).
  void Draw_Ellipse(QPainter& painter, int width, int height);
  void Draw_Semivariogram(QPainter& painter, int width, int height);

 private:
  int type() const;
  static double slider_value(const QSlider* slider, double scale);
  static void move_slider(QSlider* slider, double fraction);
  void slider_changed(QSlider* slider);
  bool m_ready = false;
};

// The frame of the semivariogram picture: the plot area inside the margins
// that hold the axis labels and titles, and the values of the ticks along
// the lag-distance (x) and semivariance (y) axes, from 0 up to the cutoff
// distance and the largest lag semivariance.
struct TSemivariogramAxes {
  QRectF plot;
  std::vector<double> distance_ticks;
  std::vector<double> variance_ticks;
  int distance_decimals = 0;
  int variance_decimals = 0;
};
TSemivariogramAxes Semivariogram_Axes(const QFontMetricsF& metrics, int width, int height, double cutoff_distance,
                                      double max_variance);

// Shows the editor modally; true on OK with the chosen model type.
bool Edit_Variogram_Model(TGeoStat& geostats, int& variogram_type);
// Makes the gridding dispatcher use this editor.
void Install_Variogram_Editor();
