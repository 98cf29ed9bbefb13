#pragma once

#include <QDialog>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/records.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSpinBox;
class T3DSolidModel;
class TAVIGenerator;
class TOvGraphic;
class TS3DFrm;
class TovColorButton;

// The block-model reveal: a video in which one model of the scene is cut
// away layer by layer and rebuilt, vertically, then east-west, then
// north-south, each frame optionally stamped with the coordinate of the cut.

enum TZAxis { zT2B, zB2T, zNone };
enum TXAxis { xW2E, xE2W, xNone };
enum TYaxis { yN2S, yS2N, yNone };

class TRevealModel {
 public:
  // Opens the AVI writer on avifn (raises for a name without ".avi") and
  // adds the first frame: the whole model, without a label.
  TRevealModel(TS3DFrm& AnS3DFrm, T3DSolidModel& AModel, std::int32_t FRate, bool AddLabels, bool SkipComp,
               std::int32_t AFontSize, TColor AFontColor, bool DoAutoColor, const std::string& avifn);
  // Closes the AVI and deletes every frame file.
  ~TRevealModel();
  TRevealModel(const TRevealModel&) = delete;
  TRevealModel& operator=(const TRevealModel&) = delete;

  // Draws, captures, labels and stores one frame; raises "Unable to create
  // a frame." when nothing could be captured.
  void AddFrame(const std::string& label);
  void GenerateFrames(TZAxis ZAxis, TXAxis XAxis, TYaxis YAxis);
  // False when the AVI stream could not be set up (no frame written).
  bool BuildAvi();
  const std::vector<std::string>& FileList() const { return m_files; }

 private:
  void play_backwards(std::size_t first_of_sweep);
  TS3DFrm& S3D;
  T3DSolidModel& Model;
  std::unique_ptr<TAVIGenerator> avigen;
  std::int32_t orig_x_max, orig_y_max, orig_z_max;
  std::string temp_path;
  std::vector<std::string> m_files;
  std::int32_t view_width, view_height;
  bool Labels, SkipCodec, AutoColor;
  std::int32_t FontSize, Rate;
  TColor FontColor;
};

// The models a reveal can show: every block model, iso-surface and slice of
// the data part of the scene (morph models excepted), in tree order.
struct TRevealCandidate {
  std::string Caption;
  T3DSolidModel* Model;
};
std::vector<TRevealCandidate> Reveal_Candidates(TS3DFrm& frame);

struct TRevealOptions {
  std::string FileName;
  std::int32_t Fps = 2;
  bool AddLabels = true;
  TColor FontColor = 0;
  bool AutoColor = true;
  std::int32_t FontSize = 12;
  bool SkipCodec = true;
  std::int32_t YAxis = 0, XAxis = 0, ZAxis = 0;
  bool AutoPlay = false;
};

// The "Reveal Model Options" dialog.
class TRevealOptionsFrm : public QDialog {
  Q_OBJECT
 public:
  TRevealOptionsFrm(QWidget* owner, const std::vector<TRevealCandidate>& models, const TRevealOptions& start);
  QListWidget* ModelList = nullptr;
  QCheckBox* UpDownCb = nullptr;
  QCheckBox* EastWestCb = nullptr;
  QCheckBox* NorthSouthCb = nullptr;
  QComboBox* UpDownCmb = nullptr;
  QComboBox* EastWestCmb = nullptr;
  QComboBox* NorthSouthCmb = nullptr;
  QCheckBox* LabelsCb = nullptr;
  QComboBox* FontSizeCmb = nullptr;
  QRadioButton* AutoColorRb = nullptr;
  QRadioButton* ManualRb = nullptr;
  TovColorButton* FontColorBtn = nullptr;
  QLineEdit* FileNameEd = nullptr;
  QSpinBox* RateEd = nullptr;
  QCheckBox* AutoPlayCb = nullptr;
  QCheckBox* SkipCb = nullptr;
  int Chosen() const;
  TRevealOptions Result() const;

 public slots:
  void accept() override;
};

// Returns the chosen model's index, or -1 on Cancel; the options are
// written back on OK.
int Show_Reveal_Options(QWidget* owner, const std::vector<TRevealCandidate>& models, TRevealOptions& options);

// The viewer's "Model Reveal ..." command.
void Run_Model_Reveal(TS3DFrm& frame);
// The same after the dialog: the reveal of the model written to the
// options' file; true when the AVI was written.
bool Reveal_Model_To_Avi(TS3DFrm& frame, T3DSolidModel& model, const TRevealOptions& options);
