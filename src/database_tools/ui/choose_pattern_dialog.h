#pragma once

#include <QDialog>
#include <string>

#include "core/drawing_attributes.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

// "Choose Pattern": a type name that the table holds already is being
// imported; the user keeps the stored pattern (OK) or takes the imported
// one (Yes), for this name or for every further one.
class TfrmChoosePattern : public QDialog {
  Q_OBJECT
 public:
  static constexpr int UseStored = 1;
  static constexpr int UseImported = 6;

  explicit TfrmChoosePattern(QWidget* parent = nullptr);

  // The replace button reads "Replace With Imported " + the name.
  void SetKeywordName(const std::string& value);
  // Index 1 draws into the stored value's image, any other into the imported one's.
  void ShowPattern(const pattern_rec& pattern, int index);

  QGroupBox* gbDBPreview = nullptr;
  QGroupBox* gbTLPreview = nullptr;
  QLabel* imgDBPattern = nullptr;
  QLabel* imgTLPattern = nullptr;
  QPushButton* btnUseDB = nullptr;
  QPushButton* btnUseTL = nullptr;
  QCheckBox* cbForAll = nullptr;
};
