#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

#include "core/records.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QWidget;

// "Scenaro/2D -> Paint Program Options": size and scale of the bitmap handed
// to a paint program, linked through the vertical exaggeration when "Keep
// Same Proportions" is ticked, its resolution and colours, and which program
// edits it. The estimated file size follows every change.
class TOV2PaintForm : public QDialog {
  Q_OBJECT
 public:
  // x_range, y_range: the width and the exaggerated height of the plotted
  // rectangle.
  TOV2PaintForm(double vert_exag, double x_range, double y_range, QWidget* parent = nullptr);

  double VertExag = 1;
  double XRange = 0, YRange = 0;
  double sz = 0;
  bool Changing = false;

  QCheckBox* EqualScaleCb = nullptr;
  QLineEdit *WidthEd = nullptr, *HeightEd = nullptr, *XScaleEd = nullptr, *YScaleEd = nullptr;
  QSpinBox* PixPerInchSb = nullptr;
  QComboBox* PixelFormatCmb = nullptr;
  QLabel* SizeLbl = nullptr;
  QRadioButton *DefaultProgramRb = nullptr, *CustomProgramRb = nullptr;
  QLineEdit* ProgramEd = nullptr;
  QWidget* AdvancedPnl = nullptr;

  // Recomputes the fields linked to the edit of that tag (width 0, height
  // 1, X scale 2, Y scale 3).
  void Edit_Changed(int tag);
  void Update_Size_Estimate();
  double Value_Of(const QLineEdit* edit, bool& ok) const;
  void Set_Number(QLineEdit* edit, double value);

  void accept() override;
};

// The paint-program export of the viewer: the options dialog on the
// rectangle at the exaggeration, then the plot file rendered as
// "untitled.bmp" in the project folder and opened with the chosen program.
// False when the dialog was cancelled.
bool Export_To_Paint_Program(const std::string& plot_file, const Rectangle_Type& rectangle, double vert_exag);

// The picture written by the paint-program export and the program started
// on it (the desktop's default program when program_name is empty); the
// picture's name is returned.
std::string Paint_Program_Picture(const std::string& plot_file, const Rectangle_Type& rectangle, double vert_exag,
                                  double x_scale, double y_scale, std::int32_t pixel_format,
                                  std::int32_t resolution);
void Open_In_Paint_Program(const std::string& picture, const std::string& program_name);
