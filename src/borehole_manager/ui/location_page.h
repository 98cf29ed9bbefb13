#pragma once

#include <QWidget>

#include <string>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TOptionalFieldPages;

// The Location page of the Borehole Manager: the current borehole's
// Location record (dm->qLocData) with its name, collar coordinates,
// elevations and total depth. An edit is written to the record when the
// editor is left and posted at once; while the page fills its editors
// nothing is written back.
class TLocationPage : public QWidget {
  Q_OBJECT
 public:
  explicit TLocationPage(QWidget* parent = nullptr);

  // The editors of the record's fields, by field name.
  struct TEditor {
    std::string Field;
    QLineEdit* Edit = nullptr;
    bool Numeric = false;
  };
  const std::vector<TEditor>& Editors() const { return fEditors; }
  QLineEdit* Editor(const std::string& field) const;

  QGroupBox* Horizontal = nullptr;
  QGroupBox* Vertical = nullptr;
  QLabel* lblXYZNotCalculated = nullptr;
  std::vector<QLabel*> VerticalUnits;  // elevation, collar elevation, total depth
  std::vector<QLabel*> HorizontalUnits;  // easting, northing
  // The pages of the project's optional Location fields, and the button
  // that opens the optional fields editor.
  TOptionalFieldPages* OptionalPages = nullptr;
  QPushButton* btnOptionalFields = nullptr;

  // Fills the editors from the record (empty when there is no record).
  void Load();
  // Writes an editor's text into the record and posts it; false (and the
  // record's value shown again) when the text does not fit the field.
  bool Store(const TEditor& editor);
  // Captions and unit labels from the project's units.
  void Set_Unit_Captions();
  void UpdateNeedXYZCalc();
  // Decimals of the numbers shown (the program's display setting).
  void SetDecimals(int decimals) { fDecimals = decimals; }

 private:
  int fDecimals = 6;
  std::vector<TEditor> fEditors;
  bool fLoading = false;
};
