#include "Scenaro3D/ui/iso_animation.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

#include "Scenaro3D/iso_surface.h"
#include "Scenaro3D/render/viewer_settings.h"
#include "Scenaro3D/ui/animation_frames.h"
#include "Scenaro3D/ui/s3d_frame.h"
#include "core/service_slots.h"
#include "core/zardoz.h"
#include "core/message_boxes.h"
#include "core/ui/form_style.h"

namespace iso_animation_detail {

TAVIOptionsDialog& avi_options_dialog() {
  static TAVIOptionsDialog dialog = nullptr;
  return dialog;
}

const bool avi_options_slot = Register_Service_Slot(
    {"3D viewer AVI options dialog", false, [] { return avi_options_dialog() != nullptr; }, {}});

}  // namespace iso_animation_detail

void Set_AVI_Options_Dialog(TAVIOptionsDialog dialog) { iso_animation_detail::avi_options_dialog() = dialog; }
TAVIOptionsDialog AVI_Options_Dialog() { return iso_animation_detail::avi_options_dialog(); }

std::int32_t Iso_Animation_Frame_Count(double start, double finish, double increment) {
  if (std::fabs(increment) <= 1e-7) return 0;
  const double q = (finish - start) / increment;
  const double whole = std::trunc(q);
  return static_cast<std::int32_t>(whole) + (std::fabs(whole - q) <= 1e-7 ? 1 : 2);
}

TIsoSurfaceAnimation::TIsoSurfaceAnimation(TS3DFrm& frame, T3DIsoSurface& surface)
    : QDialog(&frame), m_frame(frame), Iso(surface), IsoLevel(surface.IsoLevel()) {
  setWindowTitle("IsoSurface Animation");
  auto* layout = new QVBoxLayout(this);
  LevelsGb = new QGroupBox("Levels", this);
  auto* form = new QFormLayout(LevelsGb);
  auto edit = [this] {
    auto* e = new QDoubleSpinBox(LevelsGb);
    e->setRange(-1e30, 1e30);
    e->setDecimals(8);
    connect(e, &QDoubleSpinBox::editingFinished, this, [this] { EditLeft(); });
    return e;
  };
  StartEd = edit();
  FinishEd = edit();
  IncrementEd = edit();
  form->addRow("Start", StartEd);
  form->addRow("Finish", FinishEd);
  form->addRow("Increment", IncrementEd);
  FramesLbl = new QLabel(LevelsGb);
  ResetBtn = new QPushButton("&Reset", LevelsGb);
  form->addRow(FramesLbl, ResetBtn);
  layout->addWidget(LevelsGb);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  PreviewBtn = buttons->addButton("Preview", QDialogButtonBox::ActionRole);
  SaveBtn = buttons->addButton("Save AVI", QDialogButtonBox::ActionRole);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(ResetBtn, &QPushButton::clicked, this, [this] { Reset(); });
  connect(PreviewBtn, &QPushButton::clicked, this, [this] { Preview(); });
  connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveAvi(); });
  layout->addWidget(buttons);
  m_timer = new QTimer(this);
  m_timer->setInterval(1000);
  connect(m_timer, &QTimer::timeout, this, [this] { tick(); });
  Apply_Form_Style(this);
  move(QPoint(0, 0));
  Reset();
}

TIsoSurfaceAnimation::~TIsoSurfaceAnimation() { set_level(IsoLevel); }

void TIsoSurfaceAnimation::set_level(double level) {
  Iso.SetIsoLevel(level);
  Iso.UpdateGridColors();
  m_frame.Render();
}

void TIsoSurfaceAnimation::Reset() {
  StartEd->setValue(Iso.gmin);
  FinishEd->setValue(Iso.gmax);
  IncrementEd->setValue((Iso.gmax - Iso.gmin) / 20);
  EditLeft();
}

void TIsoSurfaceAnimation::EditLeft() {
  const double increment = IncrementEd->value();
  const double span = FinishEd->value() - StartEd->value();
  if (std::fabs(increment) > 1e-7 && span != 0 && (increment > 0) != (span > 0)) IncrementEd->setValue(-increment);
  FramesLbl->setText(QString("%1 frames").arg(FrameCount()));
}

std::int32_t TIsoSurfaceAnimation::FrameCount() const {
  return Iso_Animation_Frame_Count(StartEd->value(), FinishEd->value(), IncrementEd->value());
}

double TIsoSurfaceAnimation::LevelOfFrame(std::int32_t k) const {
  const double level = StartEd->value() + (k - 1) * IncrementEd->value();
  return std::clamp(level, Iso.gmin, Iso.gmax);
}

bool TIsoSurfaceAnimation::increment_usable() {
  if (std::fabs(IncrementEd->value()) <= 1e-7) {
    Zardoz_Warning("The increment can't be 0.");
    return false;
  }
  EditLeft();
  return true;
}

void TIsoSurfaceAnimation::Preview() {
  if (!increment_usable()) return;
  Frames = FrameCount();
  m_preview_level = std::clamp(StartEd->value(), Iso.gmin, Iso.gmax);
  LevelsGb->setEnabled(false);
  PreviewBtn->setEnabled(false);
  SaveBtn->setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_timer->start();
}

void TIsoSurfaceAnimation::tick() {
  if (Frames < 1) {
    set_level(IsoLevel);
    m_timer->stop();
    QApplication::restoreOverrideCursor();
    LevelsGb->setEnabled(true);
    PreviewBtn->setEnabled(true);
    SaveBtn->setEnabled(true);
    setWindowTitle("IsoSurface Animation");
    return;
  }
  setWindowTitle(QString("IsoSurface Animation - %1").arg(m_preview_level, 0, 'g'));
  QApplication::processEvents();
  set_level(m_preview_level);
  m_preview_level = std::clamp(m_preview_level + IncrementEd->value(), Iso.gmin, Iso.gmax);
  --Frames;
}

bool Ask_Frame_Sequence_Options(QWidget* owner, TSC3DMemIniFile& ini, const std::string& key_prefix,
                                const std::string& folder, TFrameSequenceOptions& o) {
  TAVIOptionsDialog dialog = AVI_Options_Dialog();
  if (!dialog) {
    ShowError("Scenaro3D", "The AVI options dialog is not available yet.");
    return false;
  }
  const std::string k = key_prefix;
  o.FramesPerSecond = ini.ReadInteger("AVI", k + "FPS", 2);
  o.TrueColor = ini.ReadBool("AVI", k + "TRUE_COLOR", true);
  o.CreateAvi = ini.ReadBool("AVI", k + "CREATE", true);
  o.AutoPlay = ini.ReadBool("AVI", k + "AUTO_PLAY", false);
  o.Prefix = ini.ReadString("AVI", k + "PREFIX", "Frame");
  o.SkipCodec = ini.ReadBool("AVI", "SKIP_CODEC", true);
  o.Folder = folder;
  std::int32_t pixel_format = o.TrueColor ? 6 : 3;
  if (!dialog(owner, o.AviFile, o.FramesPerSecond, o.SkipCodec, o.Prefix, o.Folder, pixel_format, o.AutoPlay,
              o.CreateAvi))
    return false;
  o.TrueColor = pixel_format != 3;
  ini.WriteInteger("AVI", k + "FPS", o.FramesPerSecond);
  ini.WriteBool("AVI", k + "TRUE_COLOR", o.TrueColor);
  ini.WriteBool("AVI", k + "CREATE", o.CreateAvi);
  ini.WriteBool("AVI", k + "AUTO_PLAY", o.AutoPlay);
  ini.WriteString("AVI", k + "PREFIX", o.Prefix);
  ini.WriteBool("AVI", "SKIP_CODEC", o.SkipCodec);
  return true;
}

bool TIsoSurfaceAnimation::SaveAvi() {
  if (!increment_usable()) return false;
  TFrameSequenceOptions o;
  if (!Ask_Frame_Sequence_Options(this, m_frame.Settings(), "S3D_AVI_", m_frame.CurrDir(), o)) return false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  struct TRestore {
    TIsoSurfaceAnimation& dialog;
    ~TRestore() {
      QApplication::restoreOverrideCursor();
      dialog.setWindowTitle("IsoSurface Animation");
    }
  } restore{*this};
  try {
    TFrameSequence sequence(m_frame, o);
    const std::int32_t count = FrameCount();
    for (std::int32_t k = 1; k <= count; ++k) {
      Iso.SetIsoLevel(LevelOfFrame(k));
      Iso.UpdateGridColors();
      setWindowTitle(QString("IsoSurface Animation - Frame %1").arg(k));
      sequence.AddFrame(k);
    }
    set_level(IsoLevel);
    return sequence.Finish();
  } catch (const std::exception& failure) {
    set_level(IsoLevel);
    ShowError("Scenaro3D", failure.what());
    return false;
  }
}

void TIsoSurfaceAnimation::closeEvent(QCloseEvent* event) {
  m_timer->stop();
  QDialog::closeEvent(event);
}

void Show_IsoSurface_Animation(TS3DFrm& frame, T3DIsoSurface& surface) {
  {
    TIsoSurfaceAnimation dialog(frame, surface);
    dialog.exec();
  }
  Zardoz_Close();
}
