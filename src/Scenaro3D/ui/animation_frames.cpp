/*
 * Records the 3D viewer as a series of BMP frames or as an AVI file, and supplies the settings and
 * dialogs that steer this. A sequence runs as one AddFrame per picture followed by one Finish:
 * AddFrame draws, captures and saves, while Finish brings the pictures to the target size and, if
 * asked, joins them into the AVI. The list m_files ties the two steps together and also names the
 * temporary files to delete. Rotation options travel from the ini file into the dialog, which
 * works on its own copy, and back. Stored axes have y up, whereas the dialog shows z up, so values
 * are swapped on the way in and out.
 */
#include "Scenaro3D/ui/animation_frames.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "Scenaro3D/render/viewer_settings.h"
#include "Scenaro3D/scene_vectors.h"
#include "Scenaro3D/ui/gl_panel.h"
#include "Scenaro3D/ui/s3d_frame.h"
#include "core/avi_generator.h"
#include "platform/errors/ov_error.h"
#include "core/file_utilities.h"
#include "core/format_text.h"
#include "core/message_boxes.h"
#include "core/ui/form_style.h"
#include "core/zardoz.h"
#include "graphics_tables/raster_functions.h"
#include "core/ui/help_window.h"

namespace fs = std::filesystem;

namespace animation_frames_detail {

// An empty folder stays empty, so a file name appended to it remains relative instead of landing
// in the root: "out" gives "out/", "" gives "".
std::string with_separator(const std::string& folder) {
  if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder;
  return folder + "/";
}

// Pads to at least four digits, so frame files sort by name in playing order up to 9999: 7 gives
// "0007", 12345 gives "12345".
std::string frame_number(std::int32_t k) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d", static_cast<int>(k));
  return text;
}

}  // namespace animation_frames_detail

// Fails in two ways: a missing context, an empty size or an OpenGL error throws, while a failure
// in building the picture is shown to the user and returns null. Callers must handle both.
std::unique_ptr<TOvGraphic> Capture_Viewer_Bitmap(TS3DFrm& frame) {
  TGLPanel* panel = frame.OpenGL;
  if (!panel || !panel->Ready()) throw EOvError("Unable to read pixels - the viewer has no OpenGL context");
  const qreal ratio = panel->devicePixelRatioF();
  // The size is in device pixels, with the width cut down to a multiple of 4, so 1023 becomes 1020
  // and up to three columns at the right edge are dropped. Rows of 3 * w bytes then end on a
  // 4-byte boundary and need no padding.
  const std::int32_t w = static_cast<std::int32_t>(panel->width() * ratio) / 4 * 4;
  const std::int32_t h = static_cast<std::int32_t>(panel->height() * ratio);
  if (w <= 0 || h <= 0) throw EOvError("Unable to read pixels - the viewer has no size");
  panel->makeCurrent();
  glFinish();
  // Pack settings belong to the context and may have been changed by other drawing code. With
  // these values the rows lie back to back, which the buffer size of 3 * w * h and the row
  // arithmetic below rely on.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glPixelStorei(GL_PACK_SKIP_ROWS, 0);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
  std::vector<unsigned char> bgr(static_cast<std::size_t>(3) * w * h);
  glReadPixels(0, 0, w, h, GL_BGR, GL_UNSIGNED_BYTE, bgr.data());
  // Must be read before doneCurrent, since glGetError needs a current context. The context is
  // released before the throw, so the error path does not leave it current.
  const GLenum code = glGetError();
  panel->doneCurrent();
  if (code != GL_NO_ERROR) {
    const GLubyte* text = gluErrorString(code);
    throw EOvError(std::string("Unable to read pixels - ") + (text ? reinterpret_cast<const char*>(text) : ""));
  }
  try {
    // Rows as read are bottom-up.
    std::vector<std::uint32_t> argb(static_cast<std::size_t>(w) * h);
    // Turns the picture upright and packs each pixel as opaque ARGB. With h = 100, output row 0
    // comes from read row 99; the bytes 0x10, 0x20, 0x30 (blue, green, red) become 0xFF302010.
    for (std::int32_t y = 0; y < h; ++y) {
      const unsigned char* row = bgr.data() + static_cast<std::size_t>(h - 1 - y) * 3 * w;
      for (std::int32_t x = 0; x < w; ++x)
        argb[static_cast<std::size_t>(y) * w + x] =
            0xFF000000u | (std::uint32_t(row[3 * x + 2]) << 16) | (std::uint32_t(row[3 * x + 1]) << 8) | row[3 * x];
    }
    return std::make_unique<TOvGraphic>(TOvGraphic::From_ARGB32(w, h, argb.data()));
  } catch (const std::exception& failure) {
    ShowError("Scenaro3D", std::string(failure.what()) + " - error writing bitmap");
    return nullptr;
  }
}

// --- The frame-sequence procedure ------------------------------------------------------------------------

TFrameSequence::TFrameSequence(TS3DFrm& frame, TFrameSequenceOptions options)
    : m_frame(frame), m_options(std::move(options)) {
  // The target size is in logical pixels, while captures are in device pixels. At a scale of 1.5 a
  // panel 803 wide gives a target of 800 but a capture of 1204, which Finish scales down. Without
  // a panel both sizes are 0 and Finish returns false.
  m_width = std::max(frame.OpenGL ? frame.OpenGL->width() : 0, 0) / 4 * 4;
  m_height = std::max(frame.OpenGL ? frame.OpenGL->height() : 0, 0) / 4 * 4;
}

TFrameSequence::~TFrameSequence() {
  // An AVI recording that did not finish leaves no frame files behind.
  if (m_options.CreateAvi && !m_finished)
    for (const std::string& file : m_files) {
      // The error_code overload does not throw on file system errors, so a file that cannot be
      // removed neither lets an exception out of the destructor nor stops the loop.
      std::error_code ec;
      fs::remove(file, ec);
    }
}

// Returns false when the viewer did not draw or the capture gave no picture; an OpenGL error or a
// frame that cannot be saved throws instead. In either case no file is added to m_files.
bool TFrameSequence::AddFrame(std::int32_t k) {
  using namespace animation_frames_detail;
  Zardoz_Show_Line(" Frame " + std::to_string(k));
  std::unique_ptr<TOvGraphic> picture;
  {
    // Draw runs with Locked off. The former value is put back before the result is tested and
    // before events are processed, so handlers run by processEvents see the frame's usual state.
    const bool was_locked = m_frame.Locked;
    m_frame.Locked = false;
    m_frame.OpenGL->makeCurrent();
    const bool drawn = m_frame.Draw();
    m_frame.OpenGL->doneCurrent();
    m_frame.Locked = was_locked;
    if (!drawn) return false;
    QApplication::processEvents();
    picture = Capture_Viewer_Bitmap(m_frame);
  }
  if (!picture) return false;
  std::string file;
  TPixelFormat format = pf24bit;
  if (m_options.CreateAvi) {
    // Frames for an AVI are temporary 24-bit files; folder, prefix and colour depth from the
    // options apply just to the frames-only output.
    file = Make_Temp_File_Name_Ext("Frame" + std::to_string(k), ".bmp");
  } else {
    file = with_separator(m_options.Folder) + m_options.Prefix + frame_number(k) + ".bmp";
    format = m_options.TrueColor ? pf24bit : pf8bit;
  }
  bool saved = false;
  // Save_Bmp_File can fail by returning false or by throwing. This default text serves the first
  // case, and the exception's own message replaces it in the second.
  std::string reason = "The file could not be written";
  try {
    saved = Save_Bmp_File(*picture, file, format);
  } catch (const std::exception& failure) {
    reason = failure.what();
  }
  if (!saved) throw EOvError(reason + ": Unable to create the frame [" + file + "].");
  // Recorded after a successful save, so the list holds complete frames in playing order, which is
  // the order Finish puts them into the AVI.
  m_files.push_back(file);
  return true;
}

// Call once after the last AddFrame. Returns true when at least one frame was kept or the AVI was
// written. It returns false for an empty target size, no frames, or an AVI engine that did not
// start, and throws on files it cannot read or write.
bool TFrameSequence::Finish() {
  using namespace animation_frames_detail;
  // Switches off the clean-up in the destructor.
  m_finished = true;
  if (m_width <= 0 || m_height <= 0) return false;
  // All frames of one run share one size: when the first already has the
  // target size, so do the others.
  for (const std::string& file : m_files) {
    std::unique_ptr<TOvGraphic> frame = Load_Graphic_File(file);
    if (!frame) break;
    if (frame->Width() == m_width && frame->Height() == m_height) break;
    std::unique_ptr<TOvGraphic> sized = Resized_Graphic_Copy(*frame, m_width, m_height, rfBilinear);
    // Same depth rule as in AddFrame, so resizing does not change the pixel format of a frame.
    const TPixelFormat format = (m_options.CreateAvi || m_options.TrueColor) ? pf24bit : pf8bit;
    if (!sized || !Save_Bmp_File(*sized, file, format)) throw EOvError("Unable to create the frame [" + file + "].");
  }
  // Without an AVI the frame files themselves are the result, so they stay on disk.
  if (!m_options.CreateAvi) return !m_files.empty();
  if (m_files.empty()) return false;
  bool written = false;
  auto remove_frames = [this] {
    for (const std::string& file : m_files) {
      std::error_code ec;
      fs::remove(file, ec);
    }
  };
  try {
    {
      // The generator lives in its own block, so it is closed and destroyed before the frames are
      // removed and the AVI is opened for playing.
      TAVIGenerator avi(m_options.AviFile);
      std::unique_ptr<TOvGraphic> first = Load_Graphic_File(m_files.front());
      if (!first) throw EOvError("Unable to read the frame [" + m_files.front() + "].");
      TBitmapInfoHeader header;
      // The header of the first frame sets up the engine. Later headers are filled but not passed
      // on, which is why the frames must have been brought to one size and depth before.
      std::vector<unsigned char> bits = AVI_Frame_Bits(*first, header);
      // If the engine does not start, no exception is raised: written stays false, the frames are
      // still removed and Finish returns false.
      if (avi.InitEngine(m_options.FramesPerSecond, header, m_options.SkipCodec)) {
        avi.AddFrame(bits.data(), bits.size());
        for (std::size_t i = 1; i < m_files.size(); ++i) {
          // Pictures are loaded one by one, so memory use does not grow with the length of the
          // sequence.
          std::unique_ptr<TOvGraphic> frame = Load_Graphic_File(m_files[i]);
          if (!frame) throw EOvError("Unable to read the frame [" + m_files[i] + "].");
          TBitmapInfoHeader frame_header;
          bits = AVI_Frame_Bits(*frame, frame_header);
          avi.AddFrame(bits.data(), bits.size());
        }
        written = true;
      }
      avi.Close();
    }
  } catch (...) {
    // The destructor will not do this any more because m_finished is already set, so the frames
    // must go before the exception is passed on.
    remove_frames();
    if (m_options.AutoPlay && fs::exists(m_options.AviFile)) Shell_Open(m_options.AviFile);
    throw;
  }
  remove_frames();
  if (written && m_options.AutoPlay) Shell_Open(m_options.AviFile);
  return written;
}

// --- Rotation settings ------------------------------------------------------------------------------------

TRotationOptions Read_Rotation_Settings(const TSC3DMemIniFile& ini, const std::string& current_folder) {
  // The defaults describe half a turn about the vertical axis: 18 frames of -10 degrees make -180
  // degrees, and at 2 frames per second that plays for 9 seconds. AviFile is not among the stored
  // settings.
  TRotationOptions o;
  o.Axis[0] = ini.ReadFloat("AVI", "AXIS.X", 0);
  o.Axis[1] = ini.ReadFloat("AVI", "AXIS.Y", 1);
  o.Axis[2] = ini.ReadFloat("AVI", "AXIS.Z", 0);
  o.Frames = ini.ReadInteger("AVI", "FRAMES", 18);
  o.Output.FramesPerSecond = ini.ReadInteger("AVI", "FPS", 2);
  o.Degrees = ini.ReadFloat("AVI", "DEGREES", -10.0);
  o.Output.TrueColor = ini.ReadBool("AVI", "TRUE_COLOR", true);
  o.Output.CreateAvi = ini.ReadBool("AVI", "CREATE", true);
  o.Output.Folder = ini.ReadString("AVI", "PATH", current_folder);
  o.Output.AutoPlay = ini.ReadBool("AVI", "AUTO_PLAY", false);
  o.Output.Prefix = ini.ReadString("AVI", "PREFIX", "Frame");
  o.Output.SkipCodec = ini.ReadBool("AVI", "SKIP_CODEC", true);
  return o;
}

void Write_Rotation_Settings(TSC3DMemIniFile& ini, const TRotationOptions& o) {
  ini.WriteFloat("AVI", "AXIS.X", o.Axis[0]);
  ini.WriteFloat("AVI", "AXIS.Y", o.Axis[1]);
  ini.WriteFloat("AVI", "AXIS.Z", o.Axis[2]);
  ini.WriteInteger("AVI", "FRAMES", o.Frames);
  ini.WriteInteger("AVI", "FPS", o.Output.FramesPerSecond);
  ini.WriteFloat("AVI", "DEGREES", o.Degrees);
  ini.WriteBool("AVI", "TRUE_COLOR", o.Output.TrueColor);
  ini.WriteBool("AVI", "CREATE", o.Output.CreateAvi);
  ini.WriteBool("AVI", "AUTO_PLAY", o.Output.AutoPlay);
  ini.WriteString("AVI", "PREFIX", o.Output.Prefix);
  // The folder is stored for frames-only output alone, so creating an AVI leaves the last saved
  // frame folder in the ini file untouched.
  if (!o.Output.CreateAvi) ini.WriteString("AVI", "PATH", o.Output.Folder);
  ini.WriteBool("AVI", "SKIP_CODEC", o.Output.SkipCodec);
}

// --- Rotation dialog ---------------------------------------------------------------------------------------

TS3dRotateFrm::TS3dRotateFrm(QWidget* owner, const TRotationOptions& start) : QDialog(owner), m_start(start) {
  setWindowTitle("Animated Rotation");
  auto* layout = new QVBoxLayout(this);
  auto decimal = [this](double low, double high) {
    auto* edit = new QDoubleSpinBox(this);
    // Also rounds values set from code: setting 0.707 makes the field hold 0.71.
    edit->setDecimals(2);
    edit->setRange(low, high);
    return edit;
  };
  auto* vector = new QGroupBox("Vector from Origin (0,0,0)", this);
  auto* vector_form = new QFormLayout(vector);
  XEd = decimal(-1e6, 1e6);
  YEd = decimal(-1e6, 1e6);
  ZEd = decimal(-1e6, 1e6);
  vector_form->addRow("X", XEd);
  vector_form->addRow("Y", YEd);
  vector_form->addRow("Z", ZEd);
  layout->addWidget(vector);
  auto* direction = new QGroupBox("Direction and Dip from Horizontal", this);
  auto* direction_form = new QFormLayout(direction);
  DirectionEd = decimal(0, 360);
  DipEd = decimal(-90, 90);
  direction_form->addRow("Direction", DirectionEd);
  direction_form->addRow("Dip", DipEd);
  layout->addWidget(direction);
  auto* frames = new QFormLayout;
  FramesEd = new QSpinBox(this);
  FramesEd->setRange(1, 100000);
  DegreesEd = decimal(-360, 360);
  FpsEd = new QSpinBox(this);
  FpsEd->setRange(1, 10000);
  frames->addRow("Number of Frames", FramesEd);
  frames->addRow("Degrees Per Frame", DegreesEd);
  frames->addRow("Frames Per Second", FpsEd);
  layout->addLayout(frames);
  AviRb = new QRadioButton("Create AVI File", this);
  FramesRb = new QRadioButton("Create Frames", this);
  auto* avi_row = new QHBoxLayout;
  AviFileEd = new QLineEdit(this);
  auto* avi_browse = new QPushButton("...", this);
  avi_row->addWidget(AviFileEd, 1);
  avi_row->addWidget(avi_browse);
  PlayCb = new QCheckBox("Play Animation", this);
  SkipCb = new QCheckBox("Skip Compression Options", this);
  layout->addWidget(AviRb);
  layout->addLayout(avi_row);
  layout->addWidget(PlayCb);
  layout->addWidget(SkipCb);
  layout->addWidget(FramesRb);
  auto* frames_form = new QFormLayout;
  auto* folder_row = new QHBoxLayout;
  FolderEd = new QLineEdit(this);
  // Typing is blocked, so the folder changes only through the browse button.
  FolderEd->setReadOnly(true);
  auto* folder_browse = new QPushButton("...", this);
  folder_row->addWidget(FolderEd, 1);
  folder_row->addWidget(folder_browse);
  frames_form->addRow("Output Folder", folder_row);
  PrefixEd = new QLineEdit("Frame", this);
  frames_form->addRow("Frame Prefix", PrefixEd);
  TrueColorRb = new QRadioButton("True Color (24 bit)", this);
  Color256Rb = new QRadioButton("256 Colors (8 bit)", this);
  auto* depth_row = new QHBoxLayout;
  depth_row->addWidget(TrueColorRb);
  depth_row->addWidget(Color256Rb);
  frames_form->addRow(depth_row);
  layout->addLayout(frames_form);
  // The output choice and the colour depth are two separate choices.
  auto* output_group = new QButtonGroup(this);
  // The four radio buttons have the same parent, and Qt would otherwise treat them as one
  // exclusive set, so choosing a colour depth would clear the output choice.
  output_group->addButton(AviRb);
  output_group->addButton(FramesRb);
  auto* depth_group = new QButtonGroup(this);
  depth_group->addButton(TrueColorRb);
  depth_group->addButton(Color256Rb);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  PreviewBtn = buttons->addButton("Preview", QDialogButtonBox::ActionRole);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &TS3dRotateFrm::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TS3dRotateFrm::reject);
  connect(buttons, &QDialogButtonBox::helpRequested, this, [] { Show_Help_Topic("movies.htm#rotation"); });

  // Filling: the dialog's X, Y, Z are east, north and up.
  XEd->setValue(start.Axis[0]);
  // Y and Z trade places here, so the stored axis (0, 1, 0) appears as X 0, Y 0, Z 1. Result must
  // mirror this swap.
  YEd->setValue(start.Axis[2]);
  ZEd->setValue(start.Axis[1]);
  FramesEd->setValue(std::max(1, start.Frames));
  // The dialog shows the opposite sign: a stored -10 appears as 10, and Result turns it back.
  DegreesEd->setValue(-start.Degrees);
  FpsEd->setValue(std::max(1, start.Output.FramesPerSecond));
  AviFileEd->setText(QString::fromStdString(start.Output.AviFile));
  FolderEd->setText(QString::fromStdString(start.Output.Folder));
  (start.Output.CreateAvi ? AviRb : FramesRb)->setChecked(true);
  (start.Output.TrueColor ? TrueColorRb : Color256Rb)->setChecked(true);
  SkipCb->setChecked(start.Output.SkipCodec);
  PlayCb->setChecked(false);
  // The handlers are connected further down, so filling the fields triggers nothing and direction
  // and dip are worked out here once, from the complete vector.
  vector_changed();

  for (QDoubleSpinBox* edit : {XEd, YEd, ZEd})
    connect(edit, &QDoubleSpinBox::valueChanged, this, [this] { vector_changed(); });
  for (QDoubleSpinBox* edit : {DirectionEd, DipEd})
    connect(edit, &QDoubleSpinBox::valueChanged, this, [this] { direction_changed(); });
  // One connection is enough: the two output buttons exclude each other, so choosing either one
  // toggles AviRb.
  connect(AviRb, &QRadioButton::toggled, this, [this] { output_changed(); });
  // The axis as the viewer will turn about it: x east, y up, z north.
  connect(PreviewBtn, &QPushButton::clicked, this, [this, owner] {
    // The preview needs the viewer frame as owner; with another owner the button does nothing.
    if (auto* frame = qobject_cast<TS3DFrm*>(owner)) {
      const double axis[3] = {XEd->value(), ZEd->value(), YEd->value()};
      frame->PreviewAnimationAxis(axis, true);
    }
  });
  // The radio buttons were set before the connection was made, so the fields get their first
  // enabled state here.
  output_changed();
  connect(avi_browse, &QPushButton::clicked, this, [this] {
    const QString chosen = QFileDialog::getSaveFileName(this, "AVI File", FolderEd->text(),
                                                        "AVI (*.avi);;All Files (*.*)");
    if (!chosen.isEmpty()) {
      // Adds the extension if it is missing, ignoring case: "turn" becomes "turn.avi", "Turn.AVI"
      // stays as it is.
      AviFileEd->setText(chosen.endsWith(".avi", Qt::CaseInsensitive) ? chosen : chosen + ".avi");
      AviFileEd->setToolTip(AviFileEd->text());
    }
  });
  connect(folder_browse, &QPushButton::clicked, this, [this] {
    const QString chosen = QFileDialog::getExistingDirectory(this, "Output Folder", FolderEd->text());
    if (!chosen.isEmpty()) {
      FolderEd->setText(chosen);
      FolderEd->setToolTip(chosen);
    }
  });
  Apply_Form_Style(this);
}

// Recomputes the vector from direction and dip. Each setValue emits valueChanged at once; without
// m_updating, setting X would call vector_changed with the old Y and Z and overwrite the direction
// the user is entering.
void TS3dRotateFrm::direction_changed() {
  if (m_updating) return;
  m_updating = true;
  double x, y, z;
  DirectionToVector(DirectionEd->value(), DipEd->value(), x, y, z);
  XEd->setValue(x);
  YEd->setValue(y);
  ZEd->setValue(z);
  m_updating = false;
}

// The reverse of direction_changed, under the same guard. If VectorToDirection reports failure,
// direction and dip keep their last values, and as this return comes before m_updating is set, the
// guard cannot stay on.
void TS3dRotateFrm::vector_changed() {
  if (m_updating) return;
  double azimuth, plunge;
  if (!VectorToDirection(XEd->value(), YEd->value(), ZEd->value(), azimuth, plunge)) return;
  m_updating = true;
  DirectionEd->setValue(azimuth);
  DipEd->setValue(plunge);
  m_updating = false;
}

// Enables the fields of the chosen output and greys out those of the other. Disabled fields keep
// their contents, and Result still reads them.
void TS3dRotateFrm::output_changed() {
  const bool avi = AviRb->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{AviFileEd, PlayCb, SkipCb}) w->setEnabled(avi);
  for (QWidget* w : std::initializer_list<QWidget*>{FolderEd, PrefixEd, TrueColorRb, Color256Rb}) w->setEnabled(!avi);
}

// Starts from the options given to the constructor, so a setting without a field here passes
// through unchanged. The axis swap and the sign change undo those made when the fields were
// filled: 10 degrees becomes -10.
TRotationOptions TS3dRotateFrm::Result() const {
  TRotationOptions o = m_start;
  o.Axis[0] = XEd->value();
  o.Axis[2] = YEd->value();
  o.Axis[1] = ZEd->value();
  o.Frames = FramesEd->value();
  o.Output.FramesPerSecond = FpsEd->value();
  o.Degrees = -DegreesEd->value();
  o.Output.AviFile = AviFileEd->text().toStdString();
  o.Output.CreateAvi = AviRb->isChecked();
  o.Output.AutoPlay = PlayCb->isChecked();
  // AddFrame applies with_separator again, which is harmless because an existing separator is not
  // doubled.
  o.Output.Folder = animation_frames_detail::with_separator(FolderEd->text().toStdString());
  o.Output.Prefix = PrefixEd->text().toStdString();
  o.Output.TrueColor = TrueColorRb->isChecked();
  o.Output.SkipCodec = SkipCb->isChecked();
  return o;
}

// Checks the input before closing. Each failed check warns and returns without calling
// QDialog::accept, so the dialog stays open with its values and Result is read only for input that
// passed.
void TS3dRotateFrm::accept() {
  if (AviRb->isChecked() && AviFileEd->text().trimmed().isEmpty()) {
    Zardoz_Warning("You must enter an output file name.");
    AviFileEd->selectAll();
    AviFileEd->setFocus();
    return;
  }
  // The folder must already exist; it is not created here.
  if (FramesRb->isChecked() && (FolderEd->text().isEmpty() || !fs::is_directory(FolderEd->text().toStdString()))) {
    Zardoz_Warning("You must enter an output path.");
    return;
  }
  // Comparing with exactly 0 works because the fields round to two decimals: an entry of 0.004 is
  // already 0 and is refused too.
  if (XEd->value() == 0 && YEd->value() == 0 && ZEd->value() == 0) {
    Zardoz_Warning("The coordinates (0, 0, 0) do not define a valid Rotation Axis.");
    XEd->setFocus();
    return;
  }
  QDialog::accept();
}

// Changes options only when the dialog is accepted. The preview call with false runs after OK and
// Cancel alike, since the Preview button may have been pressed in either case.
bool Show_Rotation_Animation_Options(TS3DFrm& frame, TRotationOptions& options) {
  TS3dRotateFrm dialog(&frame, options);
  const bool ok = dialog.exec() == QDialog::Accepted;
  if (ok) options = dialog.Result();
  const double none[3] = {0, 0, 0};
  frame.PreviewAnimationAxis(none, false);
  return ok;
}

// Leaves fps and degrees untouched on Cancel and returns false. Unlike the rotation dialog, it
// shows degrees with their own sign. Accepting can change values the user did not edit: an fps of
// 0 comes back as 1, and degrees are rounded to two decimals.
bool Edit_Spin_Options(QWidget* owner, std::int32_t& fps, double& degrees) {
  QDialog dialog(owner);
  dialog.setWindowTitle("Spin Options");
  auto* form = new QFormLayout(&dialog);
  auto* degrees_ed = new QDoubleSpinBox(&dialog);
  degrees_ed->setDecimals(2);
  degrees_ed->setRange(-360, 360);
  degrees_ed->setValue(degrees);
  auto* fps_ed = new QSpinBox(&dialog);
  fps_ed->setRange(1, 10000);
  fps_ed->setValue(std::max(1, fps));
  form->addRow("Degrees Per Frame", degrees_ed);
  form->addRow("Frames Per Second", fps_ed);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  form->addRow(buttons);
  Apply_Form_Style(&dialog);
  if (dialog.exec() != QDialog::Accepted) return false;
  degrees = degrees_ed->value();
  fps = fps_ed->value();
  return true;
}
