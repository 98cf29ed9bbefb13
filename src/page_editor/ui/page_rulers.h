#pragma once

#include <QColor>
#include <QScrollArea>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

namespace page_editor {

enum TSMDirection : std::uint8_t { smdHorizontalDown, smdHorizontalUp, smdVerticalLeft, smdVerticalRight };
enum TSMMeasure : std::uint8_t { smmCentimetre, smmInch, smmPixels };

// One tick of a ruler: its place along the ruler in pixels, whether it is
// long, and the number drawn at it (-1 for none).
struct TRulerTick {
  double position;
  bool long_tick;
  int number;
};

// A ruler along one edge of the page view: tick marks and numbers in
// centimetres, inches or pixels from OffsetStart, shaded margins at both
// ends and a marker line at Position. Each paint draws into a picture that
// is copied in one step; moving the marker repaints only the two strips of
// the old and the new marker.
class TSMRuler : public QWidget {
  Q_OBJECT
 public:
  explicit TSMRuler(QWidget* owner = nullptr);

  TSMDirection Direction() const { return m_direction; }
  // Also docks the ruler: fixed height for horizontal rulers, fixed width
  // for vertical ones.
  void SetDirection(TSMDirection value);
  TSMMeasure Measure() const { return m_measure; }
  void SetMeasure(TSMMeasure value);
  int MarginStart() const { return m_margin_start; }
  void SetMarginStart(int value);
  int MarginEnd() const { return m_margin_end; }
  void SetMarginEnd(int value);
  QColor MarginColor() const { return m_margin_color; }
  void SetMarginColor(const QColor& value);
  int OffsetStart() const { return m_offset_start; }
  void SetOffsetStart(int value);
  int OffsetEnd() const { return m_offset_end; }
  void SetOffsetEnd(int value);
  int Position() const { return m_position; }
  // Moves the marker when the change is at least PositionStep.
  void SetPosition(int value);
  QColor PositionColor() const { return m_position_color; }
  void SetPositionColor(const QColor& value);
  int PositionStep() const { return m_position_step; }
  void SetPositionStep(int value);

  // The ruler's length (width or height) and the screen's pixels per inch.
  int Length() const;
  int PixelsPerInch() const;
  // The ticks a paint draws, in order.
  virtual std::vector<TRulerTick> Ticks() const;
  // The shaded bands (from, to) along the ruler.
  virtual std::vector<std::pair<double, double>> MarginBands() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool Horizontal() const { return m_direction == smdHorizontalDown || m_direction == smdHorizontalUp; }
  void Changed();
  // The walk of the ticks from `start` in steps of `step` while below `end`.
  static std::vector<TRulerTick> Walk(double start, double step, double end, int group, int number_factor,
                                      int half_group_long);

 private:
  TSMDirection m_direction = smdHorizontalUp;
  TSMMeasure m_measure = smmCentimetre;
  int m_margin_start = 0;
  int m_margin_end = 0;
  QColor m_margin_color;
  int m_offset_start = 0;
  int m_offset_end = 0;
  int m_position = 0;
  QColor m_position_color = Qt::white;
  int m_position_step = 1;
};

// The ruler of the page view: its offsets and margins are in unzoomed
// pixels and its ticks follow the zoom through Scaler (unzoomed pixels per
// screen pixel).
class TScaledRuler : public TSMRuler {
  Q_OBJECT
 public:
  explicit TScaledRuler(QWidget* owner = nullptr);
  double Scaler() const { return m_scaler; }
  // Values of 0 or less are ignored.
  void SetScaler(double value);
  std::vector<TRulerTick> Ticks() const override;
  std::vector<std::pair<double, double>> MarginBands() const override;

 private:
  double m_scaler = 1.0;
};

// The scroll box that holds the page: it keeps the last scroll positions
// and tells of every change, by a key, the scroll bars or a setter.
class TScrollTrack : public QScrollArea {
  Q_OBJECT
 public:
  explicit TScrollTrack(QWidget* owner = nullptr);

  int HorizPos() const { return m_horiz_pos; }
  int VertPos() const { return m_vert_pos; }
  void SetHorizPos(int value);
  void SetVertPos(int value);
  // The page is wider (taller) than the box.
  bool HorzEnabled() const;
  bool VertEnabled() const;

  std::function<void(TScrollTrack*)> OnHorizMove;
  std::function<void(TScrollTrack*)> OnVertMove;

 protected:
  // Page Up and Down, Home, End and the arrow keys scroll the page.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void horizontal_changed(int value);
  void vertical_changed(int value);
  int m_horiz_pos = 0;
  int m_vert_pos = 0;
};

}  // namespace page_editor
