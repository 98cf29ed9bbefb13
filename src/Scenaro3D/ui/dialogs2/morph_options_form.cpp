/*
 * Runs the options window of a morphing model: its look, value range and iso-level, a frame
 * player, and the export of its frames. Fill loads the controls from the model and Apply checks
 * and stores them, while the player buttons and PlayTimer step the model directly and redraw
 * without Apply. The iso-level has an edit and a slider, and the edit holds the value that Apply
 * stores. Refresh brings the title and the frame number up to date after the model moves. The
 * frame and the model are held by reference and must outlive the window.
 */
#include "Scenaro3D/ui/dialogs2/morph_options_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "Scenaro3D/morph_model.h"
#include "Scenaro3D/render/viewer_settings.h"
#include "Scenaro3D/ui/animation_frames.h"
#include "Scenaro3D/ui/dialogs2/docked_once.h"
#include "Scenaro3D/ui/iso_animation.h"
#include "Scenaro3D/ui/s3d_frame.h"
#include "core/message_boxes.h"
#include "core/zardoz.h"

namespace morph_options_form_detail {

QDoubleSpinBox* morph_value_edit(QWidget* parent) {
  auto* edit = new QDoubleSpinBox(parent);
  edit->setRange(-1e30, 1e30);
  edit->setDecimals(6);
  return edit;
}

void warn_morph(const std::string& text) {
  TMessageRequest request;
  request.kind = TMessageKind::Warning;
  request.title = "Model Morphing Options";
  request.text = text;
  Show_Message_Request(request);
}

}  // namespace morph_options_form_detail

TMorphModOpsFrm::TMorphModOpsFrm(TS3DFrm& frame, T3DMorphModel& model)
    : QWidget(nullptr), m_frame(frame), m_model(model) {
  using namespace morph_options_form_detail;
  setWindowTitle("Model Morphing Options");
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  DrawStyleCb = new QComboBox(this);
  DrawStyleCb->addItems({"Wire Frame", "Solid", "Hidden"});
  form->addRow("Draw Style", DrawStyleCb);
  OpacityEd = new QSpinBox(this);
  OpacityEd->setRange(0, 100);
  OpacityEd->setSingleStep(5);
  form->addRow("Opacity (%)", OpacityEd);
  MinimumEd = morph_value_edit(this);
  MaximumEd = morph_value_edit(this);
  form->addRow("Minimum:", MinimumEd);
  form->addRow("Maximum:", MaximumEd);
  layout->addLayout(form);

  IsoLevelGb = new QGroupBox("Iso-level", this);
  auto* level_layout = new QGridLayout(IsoLevelGb);
  IsoLevelEd = morph_value_edit(IsoLevelGb);
  IsoLevelTb = new QSlider(Qt::Horizontal, IsoLevelGb);
  // The slider has 10000 positions across the model's absolute value range, and the conversions to
  // and from the edit rely on that number. Changing it means changing them too.
  IsoLevelTb->setRange(0, 10000);
  IsoLevelTb->setSingleStep(50);
  IsoLevelTb->setPageStep(50);
  LevelMinLbl = new QLabel(IsoLevelGb);
  LevelMaxLbl = new QLabel(IsoLevelGb);
  level_layout->addWidget(IsoLevelEd, 0, 0, 1, 3);
  level_layout->addWidget(LevelMinLbl, 1, 0);
  level_layout->addWidget(IsoLevelTb, 1, 1);
  level_layout->addWidget(LevelMaxLbl, 1, 2);
  layout->addWidget(IsoLevelGb);

  auto* player = new QGroupBox("Frames", this);
  auto* player_layout = new QHBoxLayout(player);
  PrevBtn = new QPushButton("<", player);
  PrevBtn->setToolTip("Previous Frame");
  RewindBtn = new QPushButton("<<", player);
  RewindBtn->setToolTip("Rewind");
  StopBtn = new QPushButton("Stop", player);
  StopBtn->setCheckable(true);
  StopBtn->setChecked(true);
  PlayBtn = new QPushButton("Play", player);
  PlayBtn->setCheckable(true);
  NextBtn = new QPushButton(">", player);
  NextBtn->setToolTip("Next Frame");
  RepeatCb = new QCheckBox("Repeat", player);
  FrameLbl = new QLabel(player);
  for (QWidget* w : std::initializer_list<QWidget*>{PrevBtn, RewindBtn, StopBtn, PlayBtn, NextBtn, RepeatCb, FrameLbl})
    player_layout->addWidget(w);
  layout->addWidget(player);

  auto* buttons = new QHBoxLayout;
  LabelsBtn = new QPushButton("Labels", this);
  SaveAviBtn = new QPushButton("Save AVI", this);
  ApplyBtn = new QPushButton("&Apply", this);
  CloseBtn = new QPushButton("Close", this);
  for (QPushButton* b : {LabelsBtn, SaveAviBtn, ApplyBtn, CloseBtn}) buttons->addWidget(b);
  layout->addLayout(buttons);

  PlayTimer = new QTimer(this);
  connect(PlayTimer, &QTimer::timeout, this, [this] { PlayTick(); });
  connect(NextBtn, &QPushButton::clicked, this, [this] { NextFrame(); });
  connect(PrevBtn, &QPushButton::clicked, this, [this] { PreviousFrame(); });
  connect(RewindBtn, &QPushButton::clicked, this, [this] { RewindFrames(); });
  // Play listens to toggled, which setChecked also emits, and Stop listens to clicked, which
  // setChecked does not. That lets Play release the Stop button without running StopPlaying.
  connect(PlayBtn, &QPushButton::toggled, this, [this](bool on) { Play(on); });
  connect(StopBtn, &QPushButton::clicked, this, [this] { StopPlaying(); });
  connect(LabelsBtn, &QPushButton::clicked, this, [this] { EditLabels(); });
  connect(SaveAviBtn, &QPushButton::clicked, this, [this] { SaveAvi(); });
  connect(ApplyBtn, &QPushButton::clicked, this, [this] { Apply(); });
  // The window stays open when Apply rejects the value range, so the user can correct it.
  connect(CloseBtn, &QPushButton::clicked, this, [this] {
    if (Apply()) close();
  });
  connect(IsoLevelTb, &QSlider::valueChanged, this, [this](int position) { level_slider_moved(position); });
  // While the slider is dragged only the number follows; the model is updated once, on release.
  connect(IsoLevelTb, &QSlider::sliderReleased, this, [this] { Apply(); });
  connect(IsoLevelEd, &QDoubleSpinBox::editingFinished, this, [this] {
    // Moving the slider with its signals on would run level_slider_moved, which would replace the
    // typed level with the nearest slider step and apply it at once. A typed level waits for Apply
    // instead.
    const QSignalBlocker quiet(IsoLevelTb);
    if (m_model.abs_grange > 1e-7)
      IsoLevelTb->setValue(static_cast<int>(std::lround((IsoLevelEd->value() - m_model.abs_gmin) * 10000 / m_model.abs_grange)));
  });
  connect(DrawStyleCb, &QComboBox::currentIndexChanged, this, [this] { Refresh(); });
  Fill();
}

TMorphModOpsFrm::~TMorphModOpsFrm() = default;

// While m_filling is set, level_slider_moved does nothing, so loading the controls cannot apply a
// half-filled form to the model.
void TMorphModOpsFrm::Fill() {
  m_filling = true;
  // The list positions match the first enum values; a style beyond dsHidden has no entry and shows
  // as the third one.
  DrawStyleCb->setCurrentIndex(m_model.FDrawStyle <= dsHidden ? static_cast<int>(m_model.FDrawStyle) : 2);
  // The model keeps a fraction and the edit a percentage: 0.35 shows as 35, and Apply divides by
  // 100 again.
  OpacityEd->setValue(static_cast<int>(std::lround(m_model.Transparency() * 100)));
  MinimumEd->setValue(m_model.gmin);
  MaximumEd->setValue(m_model.gmax);
  // A model with a single value has no level to choose. The group is disabled, and Apply takes
  // that as the sign to leave the iso-level alone.
  const bool flat = std::fabs(m_model.grange) <= 1e-100;
  IsoLevelGb->setEnabled(!flat);
  if (!flat) {
    IsoLevelEd->setValue(m_model.FIsoLevel);
    const QSignalBlocker quiet(IsoLevelTb);
    // The slider position is divided by the range, so a range near zero leaves the slider where it
    // is.
    if (m_model.abs_grange > 1e-7)
      IsoLevelTb->setValue(static_cast<int>(std::lround((m_model.FIsoLevel - m_model.abs_gmin) * 10000 / m_model.abs_grange)));
  }
  LevelMinLbl->setText(QString::number(m_model.abs_gmin, 'g', 6));
  LevelMaxLbl->setText(QString::number(m_model.abs_gmax, 'g', 6));
  m_filling = false;
  Refresh();
}

void TMorphModOpsFrm::Refresh() {
  QString caption = "Model Morphing Options - " + QString::fromStdString(m_model.FParent ? m_model.FParent->Text : "");
  setWindowTitle(caption);
  FrameLbl->setText(QString("Frame %1").arg(m_model.FrameCounter));
}

// With a range from 2 with width 8, position 2500 gives 2500 * 8 / 10000 + 2 = 4. Setting the edit
// from code does not emit editingFinished, so the slider is not moved back in turn.
void TMorphModOpsFrm::level_slider_moved(int position) {
  if (m_filling) return;
  IsoLevelEd->setValue(position * m_model.abs_grange / 10000 + m_model.abs_gmin);
  // Keyboard and wheel moves apply at once; a dragged slider applies when
  // it is released.
  if (!IsoLevelTb->isSliderDown()) Apply();
}

bool TMorphModOpsFrm::Apply() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The destructor puts the cursor back on both ways out, including the early return for a bad
  // range. Qt stacks override cursors, so one left behind would keep the wait cursor showing.
  struct TRestoreCursor {
    ~TRestoreCursor() { QApplication::restoreOverrideCursor(); }
  } restore;
  m_model.FDrawStyle = static_cast<TDrawStyle>(DrawStyleCb->currentIndex());
  m_model.SetTransparency(OpacityEd->value() / 100.0);
  if (MinimumEd->value() >= MaximumEd->value()) {
    morph_options_form_detail::warn_morph("The minimum value must be less than the maximum value.");
    MinimumEd->setFocus();
    MinimumEd->selectAll();
    return false;
  }
  bool changed = false;
  // The width grange is derived from the two ends and has to be updated along with them.
  if (MinimumEd->value() != m_model.gmin || MaximumEd->value() != m_model.gmax) {
    m_model.gmin = MinimumEd->value();
    m_model.gmax = MaximumEd->value();
    m_model.grange = m_model.gmax - m_model.gmin;
    changed = true;
  }
  if (IsoLevelGb->isEnabled() && IsoLevelEd->value() != m_model.FIsoLevel) {
    m_model.SetIsoLevel(IsoLevelEd->value());
    changed = true;
  }
  // The colour table and grid colours are redone only if the range or the level changed; a new
  // style or opacity alone needs just the redraw below.
  if (changed) {
    m_model.LoadColorTable();
    m_model.UpdateGridColors();
  }
  m_frame.FileModified();
  m_frame.Render();
  Refresh();
  return true;
}

// The flag tells whether the model really went to another frame; if it did not, there is nothing
// new to draw.
void TMorphModOpsFrm::after_move(bool moved) {
  if (moved) {
    m_frame.Render();
    Refresh();
  }
  StopBtn->setChecked(true);
}

void TMorphModOpsFrm::NextFrame() { after_move(m_model.DoFrameForward(RepeatCb->isChecked())); }
void TMorphModOpsFrm::PreviousFrame() { after_move(m_model.DoFrameBackward(RepeatCb->isChecked())); }
void TMorphModOpsFrm::RewindFrames() { after_move(m_model.Rewind()); }

void TMorphModOpsFrm::Play(bool on) {
  if (!on) {
    PlayTimer->stop();
    return;
  }
  StopBtn->setChecked(false);
  // The lower bound of 1 keeps the division valid if the setting is zero or negative. The default
  // of 2 frames a second gives a 500 ms interval. The setting is read at each start, so a change
  // takes effect the next time Play is pressed.
  const std::int32_t fps = std::max<std::int32_t>(1, m_frame.Settings().ReadInteger("SPIN", "FPS", 2));
  PlayTimer->start(1000 / fps);
}

// The timer is stopped directly because the blocker keeps PlayBtn from calling Play(false).
// StopBtn is checkable, and clicking it while it is down would release it, so it is pressed again
// here.
void TMorphModOpsFrm::StopPlaying() {
  PlayTimer->stop();
  const QSignalBlocker quiet(PlayBtn);
  PlayBtn->setChecked(false);
  StopBtn->setChecked(true);
}

// The Repeat box is read on each tick and can be changed during playback. When the model reports
// no further frame, the player returns to its stopped state.
void TMorphModOpsFrm::PlayTick() {
  if (m_model.DoFrameForward(RepeatCb->isChecked())) {
    m_frame.Render();
    Refresh();
    return;
  }
  StopPlaying();
}

void TMorphModOpsFrm::EditLabels() {
  if (m_model.Edit_Frame_Labels(m_model.FTotalFrames)) {
    m_frame.FileModified();
    m_frame.Render();
  }
}

bool TMorphModOpsFrm::SaveAvi() {
  TFrameSequenceOptions o;
  if (!Ask_Frame_Sequence_Options(this, m_frame.Settings(), "", m_frame.CurrDir(), o)) return false;
  // Playback ends first so that a timer tick cannot advance the model between two captured frames.
  StopPlaying();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // This cleanup serves the normal end, a cancel and a failure alike. It is declared outside the
  // try block, so the sequence object is destroyed before the cleanup runs. The refresh is needed
  // because the export leaves the model on another frame.
  struct TRestore {
    TMorphModOpsFrm& dialog;
    ~TRestore() {
      Zardoz_Close();
      dialog.Refresh();
      QApplication::restoreOverrideCursor();
    }
  } restore{*this};
  try {
    TFrameSequence sequence(m_frame, o);
    m_model.Rewind();
    sequence.AddFrame(1);
    // Frame 1 is captured right after the rewind, so counting goes on from 2. Passing false
    // ignores the Repeat box, because the loop ends only when the model cannot move forward: with
    // three frames it adds 2 and 3 and leaves at k = 4.
    for (std::int32_t k = 2;; ++k) {
      // A cancel returns without calling Finish, and the caller gets false just as for a failure.
      if (Zardoz_Cancelled) return false;
      Zardoz_Show_Line(" Frame " + std::to_string(k));
      if (!m_model.DoFrameForward(false)) break;
      sequence.AddFrame(k);
    }
    return sequence.Finish();
  } catch (const std::exception& failure) {
    ShowError("Scenaro3D", failure.what());
    return false;
  }
}

// The window is created only when Show_Docked_Once calls the lambda, which captures by reference
// and so must not be kept beyond this call.
TMorphModOpsFrm* Show_Morph_Model_Options(TS3DFrm& frame, T3DMorphModel& model) {
  return Show_Docked_Once<TMorphModOpsFrm>(frame, model, [&] { return new TMorphModOpsFrm(frame, model); });
}
