#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QTextBrowser;
class QWidget;
class IViewer2DFrame;

// "DrawDown (1-Well)": the cone of depression around one pumping well. The
// entries persist in section DRAWDOWN; Process tabulates the drawdown at 50
// distances and draws the profile of the cone in an embedded 2D viewer.
class TDrawdownForm : public QDialog {
  Q_OBJECT
 public:
  explicit TDrawdownForm(QWidget* parent);
  ~TDrawdownForm() override;

  QRadioButton *MetricUnits = nullptr, *ImperialUnits = nullptr;
  QLineEdit *PumpingRate = nullptr, *WellRadius = nullptr, *PumpingDuration = nullptr, *TransmissivityValue = nullptr,
            *StorativityValue = nullptr, *SaturatedThickness = nullptr, *DistanceIncrements = nullptr;
  QLabel *PumpingRateUnits = nullptr, *WellRadiusUnits = nullptr, *TransmissivityUnits = nullptr,
         *SaturatedThicknessUnits = nullptr, *DistanceUnits = nullptr;
  QPushButton *AnnotationButton = nullptr, *CloseButton = nullptr, *ProcessButton = nullptr;
  QTabWidget* PageControl = nullptr;
  QTextBrowser* Instructions = nullptr;
  QWidget* Results = nullptr;
  QTableWidget* StringGrid = nullptr;
  QWidget* DiagramPanel = nullptr;
  IViewer2DFrame* Viewer = nullptr;

  void change_units();
  void Process_ButtonClick();
  void AnnotationButtonClick();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void write_entries();
  double entry(QLineEdit* edit) const;
};

// Opens the window modally over the active window and frees it afterwards.
void Show_Drawdown_Form();

// Command 118 opens the window; a script run without windows says that it
// needs them.
void Register_Drawdown_Form_Command();
