#pragma once

#include <QDialog>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/bitmap_info_header.h"
#include "graphics_tables/raster_functions.h"
#include "graphics_tables/raster_image.h"

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TS3DFrm;
class TSC3DMemIniFile;

// The viewer's videos: the scene is drawn once per frame, the drawn picture
// read back from OpenGL and kept as a BMP file; the files then become one
// AVI video or stay as numbered frame files.

// The picture the viewer just drew, 24 bits per pixel, its width lowered to
// a multiple of 4. Raises "Unable to read pixels - <reason>" when OpenGL
// cannot give it; null (after an error box ending in " - error writing
// bitmap") when the picture cannot be built.
std::unique_ptr<TOvGraphic> Capture_Viewer_Bitmap(TS3DFrm& frame);

// What a recording writes.
struct TFrameSequenceOptions {
  bool CreateAvi = true;
  std::string AviFile;
  std::int32_t FramesPerSecond = 2;
  bool SkipCodec = true;
  bool AutoPlay = false;
  // Kept frame files: folder (with or without a trailing separator), prefix
  // and colour depth (24 bits, else 8).
  std::string Folder;
  std::string Prefix = "Frame";
  bool TrueColor = true;
};

// The frame-sequence procedure shared by the animations: frames are added
// one by one (one picture in memory at a time), then brought to one size
// that is a multiple of 4 and written as an AVI or left as frame files.
class TFrameSequence {
 public:
  TFrameSequence(TS3DFrm& frame, TFrameSequenceOptions options);
  ~TFrameSequence();
  TFrameSequence(const TFrameSequence&) = delete;
  TFrameSequence& operator=(const TFrameSequence&) = delete;

  // Draws the scene in its present state and stores it as frame k (from 1);
  // false when drawing or capturing failed (the frame is skipped). A frame
  // file that cannot be saved raises "<reason>: Unable to create the frame
  // [<file>].".
  bool AddFrame(std::int32_t k);
  // Brings the frames to one size and writes the AVI (frame files removed,
  // auto play honoured also after an error) or keeps the frame files.
  // True when the output was written.
  bool Finish();
  const std::vector<std::string>& Files() const { return m_files; }

 private:
  TS3DFrm& m_frame;
  TFrameSequenceOptions m_options;
  std::int32_t m_width = 0, m_height = 0;
  std::vector<std::string> m_files;
  bool m_finished = false;
};

// The settings of one animation, read from and written to section "AVI" of
// the viewer settings file.
struct TRotationOptions {
  double Axis[3] = {0, 1, 0};  // scene x (east), y (up), z (north)
  std::int32_t Frames = 18;
  double Degrees = -10;        // the view's turn per frame
  TFrameSequenceOptions Output;
};
TRotationOptions Read_Rotation_Settings(const TSC3DMemIniFile& ini, const std::string& current_folder);
void Write_Rotation_Settings(TSC3DMemIniFile& ini, const TRotationOptions& options);

// The "Animated Rotation" dialog.
class TS3dRotateFrm : public QDialog {
  Q_OBJECT
 public:
  TS3dRotateFrm(QWidget* owner, const TRotationOptions& start);
  QDoubleSpinBox* XEd = nullptr;  // east
  QDoubleSpinBox* YEd = nullptr;  // north
  QDoubleSpinBox* ZEd = nullptr;  // up
  QDoubleSpinBox* DirectionEd = nullptr;
  QDoubleSpinBox* DipEd = nullptr;
  QSpinBox* FramesEd = nullptr;
  QDoubleSpinBox* DegreesEd = nullptr;
  QSpinBox* FpsEd = nullptr;
  QLineEdit* AviFileEd = nullptr;
  QLineEdit* FolderEd = nullptr;
  QLineEdit* PrefixEd = nullptr;
  QRadioButton* AviRb = nullptr;
  QRadioButton* FramesRb = nullptr;
  QRadioButton* TrueColorRb = nullptr;
  QRadioButton* Color256Rb = nullptr;
  QCheckBox* PlayCb = nullptr;
  QCheckBox* SkipCb = nullptr;
  QPushButton* PreviewBtn = nullptr;
  // The options as the dialog shows them.
  TRotationOptions Result() const;

 public slots:
  void accept() override;

 private:
  void direction_changed();
  void vector_changed();
  void output_changed();
  bool m_updating = false;
  TRotationOptions m_start;
};

// Shows the dialog; on OK writes every choice back and returns true.
bool Show_Rotation_Animation_Options(TS3DFrm& frame, TRotationOptions& options);
// The "Spin Options" dialog: frames per second and degrees per frame.
bool Edit_Spin_Options(QWidget* owner, std::int32_t& fps, double& degrees);
