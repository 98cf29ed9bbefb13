#pragma once

#include <QDialog>
#include <QRectF>

#include <cstdint>
#include <memory>
#include <string>

#include "core/records.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class TGPrime;

// "Print Options ...": prints a 2D plot at a chosen scale (plot units per
// inch of paper), placed by its margins or centred, across as many sheets
// as the scale needs. The dialog works on a private copy of the document.
class TPrinterScalingForm : public QDialog {
  Q_OBJECT
 public:
  TPrinterScalingForm(QWidget* owner, QPrinter& printer);
  ~TPrinterScalingForm() override;

  bool initialization_mode = false;
  double unit_scaler = 1;
  std::string Units = " inches";
  double page_width = 8.5, page_height = 11;
  std::int32_t horizontal_pixels_per_inch = 600, vertical_pixels_per_inch = 600;
  double x_scale = 1, y_scale = 1;
  double x_range = 0, y_range = 0;
  double left_margin = 0, right_margin = 0, top_margin = 0, lower_margin = 0;
  bool LandScape = false;
  double vertical_exaggeration = 1;
  std::unique_ptr<TGPrime> S2d;
  Rectangle_Type PrintRect{};
  // The miniature: the page and the diagram on it, in miniature units (the
  // page shape is Miniature_Width wide).
  static constexpr double Miniature_Width = 200;
  QRectF PageShape, DiagramShape;
  // Printing order of the pages, as reported: "Printing page %d, tile %d".
  std::int32_t Pages_Printed = 0;

  QComboBox* PrinterCmb = nullptr;
  QRadioButton* PortraitRb = nullptr;
  QRadioButton* LandscapeRb = nullptr;
  QButtonGroup* UnitsGroup = nullptr;
  QGroupBox* HorizontalGroup = nullptr;
  QGroupBox* VerticalGroup = nullptr;
  QLineEdit* HorizontalScaleEd = nullptr;
  QLineEdit* VerticalScaleEd = nullptr;
  QLabel* HorizontalScaleLbl = nullptr;
  QLabel* VerticalScaleLbl = nullptr;
  QCheckBox* EqualScalesCb = nullptr;
  QLabel* ExaggerationLbl = nullptr;
  QGroupBox* MarginsGroup = nullptr;
  QLineEdit *LeftMarginEd = nullptr, *RightMarginEd = nullptr, *TopMarginEd = nullptr, *LowerMarginEd = nullptr;
  QCheckBox* MonochromeCb = nullptr;
  QRadioButton* DynamicSizingRb = nullptr;
  QRadioButton* FixedSizingRb = nullptr;
  QLineEdit* HorizontalPatternEd = nullptr;
  QLineEdit* VerticalPatternEd = nullptr;
  QLabel* PageWidthLbl = nullptr;
  QLabel* PageHeightLbl = nullptr;
  QWidget* Miniature = nullptr;
  QPushButton* PrintBtn = nullptr;

  void initialize(TGPrime& document, const Rectangle_Type& rectangle, double exaggeration);
  void refresh(bool set_scales_automatically);
  void Fill_Page();
  void Center();
  void save_settings();
  // False when nothing was printed (the page-count question was declined,
  // or the print job could not start).
  bool print_diagram();
  // The scales as the user types them: plot units per display unit.
  void Set_Horizontal_Scale_Text(const QString& text);
  void Set_Vertical_Scale_Text(const QString& text);
  void Set_Units(int index);

 private:
  QPrinter& m_printer;
  void Read_Printer_Geometry();
  void Place_Miniature(double left, double top);
  void Margin_Left(QLineEdit* edit, double& margin);
};

// Shows the print options for the document's rectangle and prints it when
// the user presses "&Print"; the settings are then kept in SYS.
void Print_Diagram_At_Scale(TGPrime& document, const Rectangle_Type& rectangle, double exaggeration,
                            QPrinter& printer);

// The printer the viewers share, so that "Print Setup" reaches "Print".
QPrinter& SC2D_Printer();
