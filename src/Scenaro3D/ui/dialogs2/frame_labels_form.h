#pragma once

#include <QDialog>
#include <QFont>

#include <cstdint>

#include "core/records.h"

class QCheckBox;
class QDoubleSpinBox;
class QPushButton;
class QRadioButton;
class QTableWidget;
class T3DMorphModel;

// "Label Options": the captions written on the frames of a morph model,
// with their font, corner and offsets. Changes reach the model only on OK.
class TFrameLabelsFrm : public QDialog {
  Q_OBJECT
 public:
  explicit TFrameLabelsFrm(QWidget* owner);

  QTableWidget* LabelsGrid = nullptr;
  QPushButton* FontBtn = nullptr;
  QPushButton* ColorBtn = nullptr;
  // Upper-left 0 ... lower-right 8, row by row.
  QRadioButton* PositionRb[9] = {};
  QDoubleSpinBox* HorzOffsetEd = nullptr;
  QDoubleSpinBox* VertOffsetEd = nullptr;
  QCheckBox* AutoColorCb = nullptr;
  QFont LabelFont;
  TColor LabelColor = 0;

  void Load_Frame_Labels(const T3DMorphModel& model, std::int32_t frames);
  void Store_Frame_Labels(T3DMorphModel& model) const;
  void SetLabelFont(const QFont& font);
  void SetLabelColor(TColor colour);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::int32_t m_frames = 0;
};

// The modal editor the morph model calls (see TFrameLabelsEditor).
bool Edit_Morph_Frame_Labels(T3DMorphModel& model, std::int32_t frames);
