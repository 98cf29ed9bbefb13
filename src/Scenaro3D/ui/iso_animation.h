#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTimer;
class QWidget;
class T3DIsoSurface;
class TS3DFrm;
class TSC3DMemIniFile;
struct TFrameSequenceOptions;

// Frames of an iso-level run from start to finish in steps of increment:
// one more than the whole steps, and one more again when the last step
// falls short of the finish.
std::int32_t Iso_Animation_Frame_Count(double start, double finish, double increment);

// The AVI options asked before a recording of the iso-level and morph
// animations: given the frames per second, skip-compression flag, output
// folder and auto play; on OK gives the AVI file, frames per second, skip
// flag, frame prefix, folder (with a trailing separator), pixel format (6
// for 24 bits, 3 for 8 bits), auto play and whether an AVI is made. The
// dialog is part of the viewer's small export options; until it is
// installed the recording says that it is not available yet.
using TAVIOptionsDialog = bool (*)(QWidget* owner, std::string& avi_file, std::int32_t& fps, bool& skip_codec,
                                   std::string& prefix, std::string& folder, std::int32_t& pixel_format,
                                   bool& auto_play, bool& create_avi);
void Set_AVI_Options_Dialog(TAVIOptionsDialog dialog);
TAVIOptionsDialog AVI_Options_Dialog();
// Asks the recording options through the installed dialog, starting from and
// storing back the viewer settings of section AVI under key_prefix + "FPS",
// "TRUE_COLOR", "CREATE", "AUTO_PLAY", "PREFIX" (SKIP_CODEC is shared). False
// when cancelled or when no dialog is installed (an error box says so).
bool Ask_Frame_Sequence_Options(QWidget* owner, TSC3DMemIniFile& ini, const std::string& key_prefix,
                                const std::string& folder, TFrameSequenceOptions& options);

// The "IsoSurface Animation" dialog: previews and records an iso-surface
// whose level runs from a start to a finish value.
class TIsoSurfaceAnimation : public QDialog {
  Q_OBJECT
 public:
  TIsoSurfaceAnimation(TS3DFrm& frame, T3DIsoSurface& surface);
  ~TIsoSurfaceAnimation() override;

  QDoubleSpinBox* StartEd = nullptr;
  QDoubleSpinBox* FinishEd = nullptr;
  QDoubleSpinBox* IncrementEd = nullptr;
  QLabel* FramesLbl = nullptr;
  QGroupBox* LevelsGb = nullptr;
  QPushButton* PreviewBtn = nullptr;
  QPushButton* SaveBtn = nullptr;
  QPushButton* ResetBtn = nullptr;

  void Reset();
  // The sign of the increment follows finish - start; the count is shown.
  void EditLeft();
  std::int32_t FrameCount() const;
  // Level of frame k (from 1), held within the surface's range.
  double LevelOfFrame(std::int32_t k) const;
  void Preview();
  // The recording through the AVI options; true when written.
  bool SaveAvi();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  bool increment_usable();
  void tick();
  void set_level(double level);
  TS3DFrm& m_frame;
  T3DIsoSurface& Iso;
  double IsoLevel;
  std::int32_t Frames = 0;
  double m_preview_level = 0;
  QTimer* m_timer = nullptr;
};

// Runs the dialog modally for the surface, then closes the progress window.
void Show_IsoSurface_Animation(TS3DFrm& frame, T3DIsoSurface& surface);
