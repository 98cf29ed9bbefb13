/*
 * Turns a cut-away of one solid model into an AVI. The command collects the models in the scene
 * tree, lets the user pick one with its options, and runs a TRevealModel, which narrows the
 * model's node range step by step, captures the viewer after each step into a temporary bitmap,
 * and at last feeds the bitmaps to the AVI writer. The list of frame files is the shared state:
 * GenerateFrames has to fill it before BuildAvi reads it, and one file may stand in it several
 * times. The destructor closes the video and removes the bitmaps.
 */
#include "Scenaro3D/ui/reveal_model.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <filesystem>
#include <functional>

#include "Scenaro3D/iso_surface.h"
#include "Scenaro3D/render/viewer_settings.h"
#include "Scenaro3D/solid_model.h"
#include "Scenaro3D/ui/animation_frames.h"
#include "Scenaro3D/ui/gl_panel.h"
#include "Scenaro3D/ui/s3d_frame.h"
#include "core/avi_generator.h"
#include "platform/errors/ov_error.h"
#include "core/file_utilities.h"
#include "core/message_boxes.h"
#include "core/ui/form_style.h"
#include "core/zardoz.h"
#include "graphics_tables/color_helpers.h"
#include "graphics_tables/raster_functions.h"
#include "graphics_tables/ui/color_button.h"

namespace fs = std::filesystem;

namespace reveal_model_detail {

// QImage only wraps the memory it is given, and the pixel vector dies when this function returns,
// so the copy is what makes the returned image own its pixels.
QImage to_qimage(const TOvGraphic& picture) {
  const std::vector<std::uint32_t> pixels = picture.Pixels_ARGB32();
  return QImage(reinterpret_cast<const uchar*>(pixels.data()), picture.Width(), picture.Height(), QImage::Format_RGB32)
      .copy();
}

// The conversion to 32 bits per pixel also guarantees rows without padding, so the bits can be
// read as one unbroken array of width times height values.
TOvGraphic from_qimage(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  return TOvGraphic::From_ARGB32(rgb.width(), rgb.height(), reinterpret_cast<const std::uint32_t*>(rgb.constBits()));
}

std::string one_decimal(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// An iso-surface has to refresh its grid colours after the node range changes or before it is
// shown whole again; for another kind of model this does nothing.
void rebuild(T3DSolidModel& model) {
  if (auto* iso = dynamic_cast<T3DIsoSurface*>(&model)) iso->UpdateGridColors();
}

// Tells the viewer's progress while the reveal runs.
void progress(int percent) { Zardoz_Progress(percent, 100); }

}  // namespace reveal_model_detail

// The frame size is the panel size rounded down to a multiple of 4, so a panel of 803 by 601
// pixels gives 800 by 600. With such a width a 24-bit row is a multiple of 4 bytes long and needs
// no padding. The node counts are noted here, before a sweep changes them, because GenerateFrames
// restores the model from them.
TRevealModel::TRevealModel(TS3DFrm& AnS3DFrm, T3DSolidModel& AModel, std::int32_t FRate, bool AddLabels,
                           bool SkipComp, std::int32_t AFontSize, TColor AFontColor, bool DoAutoColor,
                           const std::string& avifn)
    : S3D(AnS3DFrm),
      Model(AModel),
      orig_x_max(AModel.xnodes),
      orig_y_max(AModel.ynodes),
      orig_z_max(AModel.znodes),
      view_width(AnS3DFrm.OpenGL->width() / 4 * 4),
      view_height(AnS3DFrm.OpenGL->height() / 4 * 4),
      Labels(AddLabels),
      SkipCodec(SkipComp),
      AutoColor(DoAutoColor),
      FontSize(AFontSize),
      Rate(FRate),
      FontColor(AFontColor) {
  reveal_model_detail::progress(0);
  temp_path = Get_Temp_Folder();
  if (!temp_path.empty() && temp_path.back() != '/') temp_path += '/';
  avigen = std::make_unique<TAVIGenerator>(avifn);
  AddFrame("");
}

// The video is closed first, and an exception from that is swallowed because it must not leave a
// destructor. A file replayed backwards is listed more than once; the error_code form of remove
// lets the later attempts on the same name pass quietly.
TRevealModel::~TRevealModel() {
  try {
    avigen.reset();
  } catch (...) {
  }
  for (const std::string& file : m_files) {
    std::error_code ec;
    fs::remove(file, ec);
  }
  Zardoz_Close();
}

// Rebuilds the model for its present node range, draws it, captures the picture, stamps the label
// and appends a bitmap to the list. The model's range has to be set before the call, and an empty
// label leaves the picture unstamped.
void TRevealModel::AddFrame(const std::string& label) {
  reveal_model_detail::rebuild(Model);
  std::unique_ptr<TOvGraphic> picture;
  S3D.OpenGL->makeCurrent();
  const bool was = S3D.Locked;
  S3D.Locked = false;
  const bool drawn = S3D.Draw();
  S3D.Locked = was;
  S3D.OpenGL->doneCurrent();
  if (drawn) picture = Capture_Viewer_Bitmap(S3D);
  if (!picture) throw EOvError("Unable to create a frame.");
  QImage image = reveal_model_detail::to_qimage(*picture);
  if (Labels && !label.empty()) {
    // The top left pixel stands for the background, and the automatic colour is chosen to contrast
    // with it. It is read before any text is painted.
    const QRgb corner = image.pixel(0, 0);
    const TColor colour = AutoColor ? Contrasting_Color(RGB_Color(qRed(corner), qGreen(corner), qBlue(corner)))
                                    : FontColor;
    QPainter painter(&image);
    QFont font("Arial");
    font.setPointSize(std::max(1, FontSize));
    painter.setFont(font);
    painter.setPen(QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
    painter.drawText(QPoint(24, 24 + painter.fontMetrics().ascent()), QString::fromStdString(label));
  }
  // Every frame is brought to the same size whatever the capture delivered, since BuildAvi sets up
  // the stream from the first frame's header alone.
  const QImage sized = image.scaled(view_width, view_height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // The number is the length of the list, repeats included, so names stay unique after a replay:
  // with 7 entries the next file is temp_7.bmp, even if only 4 different files exist so far.
  const std::string file = temp_path + "temp_" + std::to_string(m_files.size()) + ".bmp";
  if (!Save_Bmp_File(reveal_model_detail::from_qimage(sized), file, pf24bit))
    throw EOvError("Unable to create the frame [" + file + "].");
  m_files.push_back(file);
}

// Appends the names of the sweep in reverse, which shows the model being rebuilt without drawing
// anything again. With first_of_sweep 1 and files 0 to 3 in the list, it adds 2, 1 and 0, so the
// last picture is the whole model again. The newest frame is not repeated.
void TRevealModel::play_backwards(std::size_t first_of_sweep) {
  // Back to the frame before the sweep: the names at count - 2 down to C - 1.
  const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(m_files.size());
  const std::ptrdiff_t last = std::max<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(first_of_sweep) - 1, 0);
  for (std::ptrdiff_t i = count - 2; i >= last; --i) m_files.push_back(m_files[static_cast<std::size_t>(i)]);
}

void TRevealModel::GenerateFrames(TZAxis ZAxis, TXAxis XAxis, TYaxis YAxis) {
  using reveal_model_detail::one_decimal;
  // The destructor rebuilds the model when the function is left, also by an exception. On the
  // normal way out the node limits are back at their full values by then, so the surface is
  // rebuilt whole.
  struct TRebuild {
    T3DSolidModel& model;
    ~TRebuild() { reveal_model_detail::rebuild(model); }
  } rebuild_after{Model};
  if (ZAxis != zNone) {
    const std::size_t c = m_files.size();
    if (ZAxis == zT2B) {
      // Lowering the node count takes layers off the top. With 4 levels, zmin 100 and zspacing 2,
      // n runs 3, 2, 1 and the labels read 106.0, 104.0 and 102.0. At least one layer stays, and a
      // model with a single level adds no frame here.
      for (std::int32_t n = orig_z_max - 1; n >= 1; --n) {
        Model.znodes = n;
        AddFrame("Z: " + one_decimal(n * Model.zspacing + Model.zmin));
      }
      Model.znodes = orig_z_max;
    } else {
      // The other direction keeps the node count and raises the first node drawn, so layers vanish
      // from the low end. The start has to return to 0 before the next axis is swept.
      for (std::int32_t k = 1; k <= Model.znodes - 1; ++k) {
        Model.zstart = k;
        AddFrame("Z: " + one_decimal(k * Model.zspacing + Model.zmin));
      }
      Model.zstart = 0;
    }
    if (m_files.size() > c) play_backwards(c);
  }
  if (XAxis != xNone) {
    const std::size_t c = m_files.size();
    if (XAxis == xW2E) {
      for (std::int32_t n = orig_x_max - 1; n >= 1; --n) {
        Model.xnodes = n;
        AddFrame("X: " + one_decimal(n * Model.xspacing + Model.xmin));
      }
      Model.xnodes = orig_x_max;
    } else {
      for (std::int32_t k = 0; k <= Model.xnodes - 1; ++k) {
        Model.xstart = k;
        AddFrame("X: " + one_decimal(k * Model.xspacing + Model.xmin));
      }
      Model.xstart = 0;
    }
    if (m_files.size() > c) play_backwards(c);
  }
  if (YAxis != yNone) {
    const std::size_t c = m_files.size();
    if (YAxis == yN2S) {
      for (std::int32_t n = orig_y_max - 1; n >= 1; --n) {
        Model.ynodes = n;
        AddFrame("Y: " + one_decimal(n * Model.yspacing + Model.ymin));
      }
      Model.ynodes = orig_y_max;
    } else {
      for (std::int32_t k = 0; k <= Model.ynodes - 1; ++k) {
        Model.ystart = k;
        AddFrame("Y: " + one_decimal(k * Model.yspacing + Model.ymin));
      }
      Model.ystart = 0;
    }
    if (m_files.size() > c) play_backwards(c);
  }
}

// Reads the bitmaps back in list order and hands their bits to the writer. The stream is set up
// from the first frame, so InitEngine has to succeed before a frame is added; if it refuses, the
// result is false. A bitmap that cannot be read throws instead.
bool TRevealModel::BuildAvi() {
  if (m_files.empty()) return false;
  auto bits_of = [](const std::string& file, TBitmapInfoHeader& header) {
    std::unique_ptr<TOvGraphic> frame = Load_Graphic_File(file);
    if (!frame) throw EOvError("Unable to read the frame [" + file + "].");
    return AVI_Frame_Bits(*frame, header);
  };
  TBitmapInfoHeader header;
  std::vector<unsigned char> bits = bits_of(m_files.front(), header);
  if (!avigen->InitEngine(Rate, header, SkipCodec)) return false;
  avigen->AddFrame(bits.data(), bits.size());
  for (std::size_t i = 1; i < m_files.size(); ++i) {
    TBitmapInfoHeader frame_header;
    bits = bits_of(m_files[i], frame_header);
    avigen->AddFrame(bits.data(), bits.size());
    reveal_model_detail::progress(static_cast<int>(100 * i / m_files.size()));
  }
  avigen->Close();
  return true;
}

// --- Candidates and the dialog ---------------------------------------------------------------------------------

std::vector<TRevealCandidate> Reveal_Candidates(TS3DFrm& frame) {
  std::vector<TRevealCandidate> found;
  // A std::function is used because the lambda calls itself. A parent is listed before its
  // children, and an item without data fails the cast but is still searched for models below it.
  std::function<void(TSceneTreeItem&)> walk = [&](TSceneTreeItem& item) {
    for (std::int32_t i = 0; i < item.Count(); ++i) {
      TSceneTreeItem* child = item.Child(i);
      if (auto* model = dynamic_cast<T3DSolidModel*>(child->Data()); model && model->Key != tdMorphModel)
        found.push_back({child->Text, model});
      walk(*child);
    }
  };
  walk(*frame.DataRoot());
  return found;
}

TRevealOptionsFrm::TRevealOptionsFrm(QWidget* owner, const std::vector<TRevealCandidate>& models,
                                     const TRevealOptions& start)
    : QDialog(owner) {
  setWindowTitle("Reveal Model Options");
  auto* layout = new QVBoxLayout(this);
  auto* select = new QGroupBox("Select a Model", this);
  auto* select_layout = new QVBoxLayout(select);
  ModelList = new QListWidget(select);
  for (const TRevealCandidate& candidate : models) {
    const bool iso = dynamic_cast<T3DIsoSurface*>(candidate.Model) != nullptr;
    auto* item = new QListWidgetItem(QString::fromStdString(candidate.Caption + " - " + (iso ? "Iso-Surface" : "Voxel")),
                                     ModelList);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // The item joined the list when it was constructed, so the count is 1 for the first item,
    // which starts as the checked one.
    item->setCheckState(ModelList->count() == 1 ? Qt::Checked : Qt::Unchecked);
  }
  // Exactly one model is checked: a press on an item checks it alone.
  connect(ModelList, &QListWidget::itemPressed, this, [this](QListWidgetItem* pressed) {
    for (int i = 0; i < ModelList->count(); ++i)
      ModelList->item(i)->setCheckState(ModelList->item(i) == pressed ? Qt::Checked : Qt::Unchecked);
  });
  select_layout->addWidget(ModelList);
  layout->addWidget(select);

  auto* appearance = new QGroupBox("Appearance", this);
  auto* appearance_form = new QFormLayout(appearance);
  // Builds one axis row from a stored value: 0 and 1 pick a direction, 2 means the axis is not
  // swept. For 2 the box is cleared and the list shows its first entry; Result turns the row back
  // into the same numbers.
  auto axis_row = [&](const char* caption, QCheckBox*& box, QComboBox*& list, const char* first, const char* second,
                      int value) {
    box = new QCheckBox(caption, appearance);
    list = new QComboBox(appearance);
    list->addItems({first, second});
    box->setChecked(value != 2);
    list->setCurrentIndex(value == 1 ? 1 : 0);
    appearance_form->addRow(box, list);
  };
  axis_row("Up/Down", UpDownCb, UpDownCmb, "Top --> Bottom", "Bottom --> Top", start.ZAxis);
  axis_row("East/West", EastWestCb, EastWestCmb, "East --> West", "West --> East", start.XAxis);
  axis_row("North/South", NorthSouthCb, NorthSouthCmb, "North --> South", "South --> North", start.YAxis);
  layout->addWidget(appearance);

  auto* labels = new QGroupBox("Coordinate Labels", this);
  labels->setCheckable(true);
  labels->setChecked(start.AddLabels);
  // This hidden box mirrors the check mark in the group's title, and Result reads it rather than
  // the group.
  LabelsCb = new QCheckBox(labels);
  LabelsCb->setVisible(false);
  LabelsCb->setChecked(start.AddLabels);
  connect(labels, &QGroupBox::toggled, LabelsCb, &QCheckBox::setChecked);
  auto* labels_form = new QFormLayout(labels);
  FontSizeCmb = new QComboBox(labels);
  for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
    FontSizeCmb->addItem(QString::number(size), size);
  // findData gives -1 for a size that is not offered, so a stored 13 falls back to the first
  // entry, 8.
  FontSizeCmb->setCurrentIndex(std::max(0, FontSizeCmb->findData(start.FontSize)));
  labels_form->addRow("Font Size", FontSizeCmb);
  AutoColorRb = new QRadioButton("Automatic Color", labels);
  ManualRb = new QRadioButton("Manual", labels);
  FontColorBtn = new TovColorButton(labels);
  FontColorBtn->Set_Color(start.FontColor);
  (start.AutoColor ? AutoColorRb : ManualRb)->setChecked(true);
  FontColorBtn->setEnabled(!start.AutoColor);
  // The two radio buttons share a parent and exclude each other, so choosing the automatic colour
  // switches Manual off and disables the colour button as well.
  connect(ManualRb, &QRadioButton::toggled, FontColorBtn, &QWidget::setEnabled);
  labels_form->addRow(AutoColorRb);
  labels_form->addRow(ManualRb, FontColorBtn);
  layout->addWidget(labels);

  auto* output = new QGroupBox("Output", this);
  auto* output_form = new QFormLayout(output);
  auto* file_row = new QHBoxLayout;
  FileNameEd = new QLineEdit(QString::fromStdString(start.FileName), output);
  FileNameEd->setReadOnly(true);
  auto* browse = new QPushButton("...", output);
  file_row->addWidget(FileNameEd, 1);
  file_row->addWidget(browse);
  connect(browse, &QPushButton::clicked, this, [this] {
    QString chosen = QFileDialog::getSaveFileName(this, "AVI Filename", FileNameEd->text(),
                                                  "AVI (*.avi);;All Files (*.*)");
    if (chosen.isEmpty()) return;
    if (!chosen.contains('.')) chosen += ".avi";
    FileNameEd->setText(chosen);
  });
  output_form->addRow("AVI Filename", file_row);
  RateEd = new QSpinBox(output);
  RateEd->setRange(1, 999);
  RateEd->setValue(std::clamp(start.Fps, 1, 999));
  output_form->addRow("Frame Rate (fps)", RateEd);
  AutoPlayCb = new QCheckBox("Auto play", output);
  AutoPlayCb->setChecked(start.AutoPlay);
  SkipCb = new QCheckBox("Skip Compression Options", output);
  SkipCb->setChecked(start.SkipCodec);
  output_form->addRow(AutoPlayCb);
  output_form->addRow(SkipCb);
  layout->addWidget(output);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &TRevealOptionsFrm::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  Apply_Form_Style(this);
}

int TRevealOptionsFrm::Chosen() const {
  for (int i = 0; i < ModelList->count(); ++i)
    if (ModelList->item(i)->checkState() == Qt::Checked) return i;
  return 0;
}

TRevealOptions TRevealOptionsFrm::Result() const {
  TRevealOptions o;
  o.FileName = FileNameEd->text().toStdString();
  o.Fps = RateEd->value();
  o.AddLabels = LabelsCb->isChecked();
  o.FontColor = FontColorBtn->Color();
  o.AutoColor = AutoColorRb->isChecked();
  o.FontSize = FontSizeCmb->currentData().toInt();
  o.SkipCodec = SkipCb->isChecked();
  o.ZAxis = UpDownCb->isChecked() ? UpDownCmb->currentIndex() : 2;
  o.XAxis = EastWestCb->isChecked() ? EastWestCmb->currentIndex() : 2;
  o.YAxis = NorthSouthCb->isChecked() ? NorthSouthCmb->currentIndex() : 2;
  o.AutoPlay = AutoPlayCb->isChecked();
  return o;
}

void TRevealOptionsFrm::accept() {
  const QString name = FileNameEd->text();
  // The asterisk test catches the "*.avi" proposal that Run_Model_Reveal makes for an untitled
  // scene. The dialog stays open until a real name is chosen.
  if (name.isEmpty() || name.contains('*')) {
    Zardoz_Warning("Enter an output file.");
    FileNameEd->setFocus();
    return;
  }
  QDialog::accept();
}

int Show_Reveal_Options(QWidget* owner, const std::vector<TRevealCandidate>& models, TRevealOptions& options) {
  TRevealOptionsFrm dialog(owner, models, options);
  if (dialog.exec() != QDialog::Accepted) return -1;
  options = dialog.Result();
  return dialog.Chosen();
}

bool Reveal_Model_To_Avi(TS3DFrm& frame, T3DSolidModel& model, const TRevealOptions& o) {
  bool built = false;
  {
    // The inner block ends the object's life before Auto play, so the AVI is closed and the frame
    // files are gone when the player opens it.
    TRevealModel reveal(frame, model, o.Fps, o.AddLabels, o.SkipCodec, o.FontSize, o.FontColor, o.AutoColor,
                        o.FileName);
    try {
      reveal.GenerateFrames(static_cast<TZAxis>(o.ZAxis), static_cast<TXAxis>(o.XAxis), static_cast<TYaxis>(o.YAxis));
      built = reveal.BuildAvi();
    } catch (const std::exception& failure) {
      ShowError("Scenaro3D", std::string("Error creating EXPORT - ") + failure.what());
    }
  }
  if (built && o.AutoPlay) Shell_Open(o.FileName);
  return built;
}

void Run_Model_Reveal(TS3DFrm& frame) {
  const std::vector<TRevealCandidate> models = Reveal_Candidates(frame);
  if (models.empty()) {
    ShowError("Scenaro3D", "No models were found.");
    return;
  }
  TRevealOptions o;
  const std::string scene = frame.FileName();
  std::string lower = fs::path(scene).filename().string();
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // A saved scene proposes its own name with the new extension, so "mine.Du3Z" leads to "mine.avi"
  // in the same folder.
  o.FileName = lower == "untitled" ? (fs::path(frame.CurrDir()) / "*.avi").string()
                                   : fs::path(scene).replace_extension(".avi").string();
  TSC3DMemIniFile& ini = frame.Settings();
  o.Fps = ini.ReadInteger("AVI", "FPS", 2);
  o.AutoPlay = ini.ReadBool("AVI", "AUTO_PLAY", false);
  o.ZAxis = ini.ReadInteger("AVI", "Z_AXIS", 0);
  o.XAxis = ini.ReadInteger("AVI", "X_AXIS", 0);
  o.YAxis = ini.ReadInteger("AVI", "Y_AXIS", 0);
  o.SkipCodec = ini.ReadBool("AVI", "SKIP_CODEC", true);
  o.AddLabels = ini.ReadBool("AVI", "ADD_LABELS", true);
  o.FontSize = ini.ReadInteger("AVI", "FONT_SIZE", 12);
  o.FontColor = static_cast<TColor>(ini.ReadInteger("AVI", "FONT_COLOR", 0));
  o.AutoColor = ini.ReadBool("AVI", "AUTO_COLOR", true);
  const int chosen = Show_Reveal_Options(&frame, models, o);
  if (chosen < 0) return;
  // The settings are stored only after OK, and before the video is made, so they are kept even if
  // the run fails.
  ini.WriteInteger("AVI", "FPS", o.Fps);
  ini.WriteBool("AVI", "AUTO_PLAY", o.AutoPlay);
  ini.WriteInteger("AVI", "Z_AXIS", o.ZAxis);
  ini.WriteInteger("AVI", "X_AXIS", o.XAxis);
  ini.WriteInteger("AVI", "Y_AXIS", o.YAxis);
  ini.WriteBool("AVI", "SKIP_CODEC", o.SkipCodec);
  ini.WriteBool("AVI", "ADD_LABELS", o.AddLabels);
  ini.WriteInteger("AVI", "FONT_SIZE", o.FontSize);
  ini.WriteInteger("AVI", "FONT_COLOR", static_cast<int>(o.FontColor));
  ini.WriteBool("AVI", "AUTO_COLOR", o.AutoColor);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Whatever way the function is left from here on, the cursor comes back and the viewer is asked
  // to repaint the model at its full extent.
  struct TRestore {
    TS3DFrm& frame;
    ~TRestore() {
      QApplication::restoreOverrideCursor();
      frame.Render();
    }
  } restore{frame};
  Reveal_Model_To_Avi(frame, *models[static_cast<std::size_t>(chosen)].Model, o);
}
