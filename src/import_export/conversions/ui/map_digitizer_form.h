#pragma once

#include <QImage>
#include <QWidget>

#include <memory>
#include <string>

#include "import_export/conversions/map_digitizer.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class TSuperGridFrame;
class TovColorButton;

// "On-Screen Map Digitizer": a scanned map or any picture, calibrated to map
// coordinates, on which the user clicks points, lines, polylines and
// polygons; coordinates, lengths, bearings, areas and perimeters go row by
// row into the datasheet on the right, and the marks and lines into the
// picture. Its settings live in the FIELDMAP section, edited through the
// option forms of the fieldmap commands. A window of its own, freed when
// closed.
class TCrtDigForm : public QWidget, public IDigitizerCanvas {
  Q_OBJECT

 public:
  explicit TCrtDigForm(QWidget* owner = nullptr);
  ~TCrtDigForm() override;

  TMapDigitizer& Digitizer() { return *m_digitizer; }
  const QImage& Working_Picture() const { return m_picture; }
  // The zoom of the paint box (Size / 100).
  double Zoom() const;

  // Left panel.
  QPushButton* Stop_Panel = nullptr;
  QSpinBox* Size = nullptr;
  QCheckBox* Include_Z = nullptr;
  QLineEdit* Elevation = nullptr;
  QSpinBox* Symbol_Size = nullptr;
  TovColorButton* Symbol_Color = nullptr;
  TovColorButton* Line_Color = nullptr;
  QSpinBox* Line_Thickness = nullptr;
  QSpinBox* XY_Decimals = nullptr;
  QCheckBox* Save_Coordinates = nullptr;
  QCheckBox* Save_Lengths = nullptr;
  QCheckBox* Save_Bearings = nullptr;
  QCheckBox* Save_Areas = nullptr;
  QSpinBox* Zoom_Increment = nullptr;
  QLineEdit* GotoX = nullptr;
  QLineEdit* GotoY = nullptr;
  // Centre.
  QScrollArea* Scroll_Box = nullptr;
  QWidget* Image = nullptr;
  QLabel* Prompt = nullptr;
  QLabel* Status = nullptr;
  // Right.
  QGroupBox* RightGroup = nullptr;
  TSuperGridFrame* Grid_Frame = nullptr;

  QAction* Load_And_Calibrate_Action = nullptr;
  QAction* Load_Bitmap_Action = nullptr;
  QAction* Calibrate_Action = nullptr;
  QAction* Options_Action = nullptr;
  QAction* Copy_Bitmap_Action = nullptr;
  QAction* Exit_Action = nullptr;
  QAction* Zoom_In_Action = nullptr;
  QAction* Zoom_Out_Action = nullptr;
  QAction* Bitmap_Coordinates_Action = nullptr;
  QAction* Point_Action = nullptr;
  QAction* Line_Action = nullptr;
  QAction* Polyline_Action = nullptr;
  QAction* Polygon_Action = nullptr;
  QAction* Goto_Action = nullptr;

  // The picture named by FIELDMAP IMAGE_NAME; false (after the error) when
  // it does not read, and the previous picture and mode stay.
  bool Load_Image();
  void Load_Settings();
  void Save_Settings();
  void Set_Mode(TCrtMode mode);

  void Load_And_Calibrate_Execute();
  void Load_Bitmap_Execute();
  void Calibrate_Execute();
  void Options_Execute();
  void Copy_Bitmap_Execute();
  void Zoom_In_Execute();
  void Zoom_Out_Execute();
  void Bitmap_Coordinates_Execute();
  void GoTo_Execute();
  void Finalize_Mode();

  // Mouse events of the paint box, at its own pixel positions.
  void Image_Mouse_Move(const QPoint& position);
  void Image_Mouse_Down(const QPoint& position, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

  // IDigitizerCanvas: into the working picture.
  void Draw_Line(int x1, int y1, int x2, int y2) override;
  void Draw_Mark(int x, int y, TMarkKind kind) override;

 protected:
  void showEvent(class QShowEvent* event) override;
  void closeEvent(class QCloseEvent* event) override;

 private:
  void build_panel(class QBoxLayout* layout);
  void build_actions();
  void read_output_controls();
  void apply_zoom();
  void center_on(const QPointF& box_position);
  void after_digitizing();
  // Runs a fieldmap command's options form modally; true when confirmed.
  bool execute_options(int command);

  QImage m_picture;
  std::unique_ptr<TMapDigitizer> m_digitizer;
  bool m_shown_once = false;
};

// Opens the digitizer, owned by the main window (command 105).
TCrtDigForm* Show_Map_Digitizer();
void Register_Map_Digitizer_Command();
