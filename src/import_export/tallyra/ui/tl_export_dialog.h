#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QButtonGroup;
class QGroupBox;
class QToolButton;
class Tdm;

// "Tallyra Export": the output folder and the options of writing the
// project's boreholes as .dat files; OK writes them. Every opening starts
// from the same initial choices.
class TdlgTlExport : public QDialog {
  Q_OBJECT
 public:
  TdlgTlExport(Tdm& project, QWidget* parent = nullptr);

  QLineEdit* edtPath = nullptr;
  QToolButton* sbtnName = nullptr;
  QButtonGroup* rgBoreholeData = nullptr;
  QButtonGroup* rgFractureField = nullptr;
  QGroupBox* grpBitmapLink = nullptr;
  QButtonGroup* rgBitmapLink = nullptr;
  QLineEdit* edtEndTextChar = nullptr;
  QLineEdit* edtSymbolSize = nullptr;
  QCheckBox* PositiveDepthCb = nullptr;

  // The bitmap choice is offered only for a folder other than the project's.
  void edtPathExit();
  // Writes the files; the dialog then closes with OK.
  void btnOkClick();

 private:
  Tdm& fProject;
};
