#pragma once

#include <QWidget>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class QTimer;
class T3DMorphModel;
class TS3DFrm;

// "Model Morphing Options": the iso-surface of a morph model (level, draw
// style, opacity, value range), the frame player and the recording of all
// frames. Modeless and docked in the viewer's option site.
class TMorphModOpsFrm : public QWidget {
  Q_OBJECT
 public:
  TMorphModOpsFrm(TS3DFrm& frame, T3DMorphModel& model);
  ~TMorphModOpsFrm() override;

  QComboBox* DrawStyleCb = nullptr;
  QSpinBox* OpacityEd = nullptr;
  QGroupBox* IsoLevelGb = nullptr;
  QDoubleSpinBox* IsoLevelEd = nullptr;
  QSlider* IsoLevelTb = nullptr;
  QLabel* LevelMinLbl = nullptr;
  QLabel* LevelMaxLbl = nullptr;
  QDoubleSpinBox* MinimumEd = nullptr;
  QDoubleSpinBox* MaximumEd = nullptr;
  QLabel* FrameLbl = nullptr;
  QPushButton* PrevBtn = nullptr;
  QPushButton* RewindBtn = nullptr;
  QPushButton* StopBtn = nullptr;
  QPushButton* PlayBtn = nullptr;
  QPushButton* NextBtn = nullptr;
  QCheckBox* RepeatCb = nullptr;
  QPushButton* LabelsBtn = nullptr;
  QPushButton* SaveAviBtn = nullptr;
  QPushButton* ApplyBtn = nullptr;
  QPushButton* CloseBtn = nullptr;
  QTimer* PlayTimer = nullptr;

  T3DMorphModel& Model() { return m_model; }
  void Fill();
  void Refresh();
  // Stores the dialog in the model and redraws; false when the range is
  // refused.
  bool Apply();
  void NextFrame();
  void PreviousFrame();
  void RewindFrames();
  void Play(bool on);
  void StopPlaying();
  // One tick of the player.
  void PlayTick();
  void EditLabels();
  // Records every frame from the first through the AVI options; true when
  // written.
  bool SaveAvi();

 private:
  void after_move(bool moved);
  void level_slider_moved(int position);
  TS3DFrm& m_frame;
  T3DMorphModel& m_model;
  bool m_filling = false;
};

// Opens the dialog of the model docked in the frame's option site, or brings
// the open one forward.
TMorphModOpsFrm* Show_Morph_Model_Options(TS3DFrm& frame, T3DMorphModel& model);
