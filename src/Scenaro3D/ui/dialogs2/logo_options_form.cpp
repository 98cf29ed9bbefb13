/*
 * Edits a logo's image file, keyed colour, size and place through a window that changes the logo
 * only in Apply. The constructor loads the controls from the logo, LoadImage only replaces the
 * text of the read-only file box, and Apply checks that file before storing anything. CloseForm
 * makes the same check, then goes through Apply. The window refers to the frame and the logo
 * directly, so both must outlive it.
 */
#include "Scenaro3D/ui/dialogs2/logo_options_form.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <filesystem>
#include <system_error>

#include "Scenaro3D/scene_labels.h"
#include "Scenaro3D/ui/dialogs2/docked_once.h"
#include "Scenaro3D/ui/dialogs2/screen_object_controls.h"
#include "core/message_boxes.h"
#include "graphics_tables/ui/color_button.h"

namespace logo_options_form_detail {

// The error_code overload makes an unreadable path or a missing folder come back as false instead
// of throwing into a button handler. Folders fail the test as well, since only regular files pass.
bool logo_file_exists(const QString& name) {
  std::error_code error;
  return !name.isEmpty() && std::filesystem::is_regular_file(name.toStdString(), error);
}

void logo_warning(const std::string& text) {
  TMessageRequest request;
  request.kind = TMessageKind::Warning;
  request.title = "Logo Options";
  request.text = text;
  Show_Message_Request(request);
}

}  // namespace logo_options_form_detail

TLogoOpsFrm::TLogoOpsFrm(TS3DFrm& frame, T3DLogo& logo) : QWidget(nullptr), m_frame(frame), m_logo(logo) {
  setWindowTitle("Logo Options");
  auto* layout = new QVBoxLayout(this);
  auto* file_row = new QHBoxLayout;
  FileEd = new QLineEdit(QString::fromStdString(logo.Filename), this);
  FileEd->setReadOnly(true);
  LoadImageBtn = new QPushButton("Load Image", this);
  file_row->addWidget(FileEd, 1);
  file_row->addWidget(LoadImageBtn);
  layout->addLayout(file_row);
  auto* form = new QFormLayout;
  TransparentCb = new QCheckBox("Transparent Color", this);
  TransparentBtn = new TovColorButton(this);
  // The sign of the colour carries the on/off state: a negative value means that no colour is
  // keyed out, and Apply stores -1 for an unticked box. The button is given the colour only when
  // there is one to show.
  TransparentCb->setChecked(static_cast<std::int32_t>(logo.Color) >= 0);
  if (TransparentCb->isChecked()) TransparentBtn->Set_Color(logo.Color);
  form->addRow(TransparentCb, TransparentBtn);
  ScalerEd = Make_Screen_Spin(this, 0.01, 100, 0.1, 2, logo.Scaler);
  form->addRow("Image Scaler", ScalerEd);
  HorzOffsetEd = Make_Screen_Spin(this, -0.25, 0.25, 0.05, 2, logo.HorzOffset);
  VertOffsetEd = Make_Screen_Spin(this, -0.25, 0.25, 0.05, 2, logo.VertOffset);
  form->addRow("Horizontal Offset", HorzOffsetEd);
  form->addRow("Vertical Offset", VertOffsetEd);
  layout->addLayout(form);
  layout->addWidget(Make_Screen_Position_Group(this, PositionRb, logo.Position));
  layout->addLayout(Make_Apply_Close_Row(this, ApplyBtn, CloseBtn));
  // The checkbox was set before its signal was connected, so the button has to be brought into
  // line by hand once.
  update_transparent();
  connect(TransparentCb, &QCheckBox::toggled, this, [this] { update_transparent(); });
  connect(LoadImageBtn, &QPushButton::clicked, this, [this] { LoadImage(); });
  connect(ApplyBtn, &QPushButton::clicked, this, [this] { Apply(); });
  connect(CloseBtn, &QPushButton::clicked, this, [this] { CloseForm(); });
}

// Unticking overwrites the button's colour, so ticking the box again starts from white and not
// from the earlier colour.
void TLogoOpsFrm::update_transparent() {
  // Without a keyed colour the button shows white and cannot be used.
  if (!TransparentCb->isChecked()) TransparentBtn->Set_Color(0xFFFFFF);
  TransparentBtn->setEnabled(TransparentCb->isChecked());
}

bool TLogoOpsFrm::LoadImage() {
  QFileDialog dialog(this, "Load Image", FileEd->text());
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters({"Images (*.bmp *.jpg *.jpeg *.png *.gif *.tif *.tiff)", "All Files (*)"});
  // The file is preselected only if it still exists; a logo whose image was moved just opens the
  // dialog without a selection.
  if (logo_options_form_detail::logo_file_exists(FileEd->text())) dialog.selectFile(FileEd->text());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  FileEd->setText(dialog.selectedFiles().front());
  return true;
}

// When the file is missing, a new one picked in the dialog only lands in the file box. The result
// is false even then, so the user presses Apply again to store it along with the other controls.
bool TLogoOpsFrm::Apply() {
  if (!logo_options_form_detail::logo_file_exists(FileEd->text())) {
    logo_options_form_detail::logo_warning("Select a valid logo file.");
    LoadImage();
    return false;
  }
  m_logo.Filename = FileEd->text().toStdString();
  m_logo.Color = TransparentCb->isChecked() ? TransparentBtn->Color() : static_cast<TColor>(-1);
  // The button index is cast straight to the enum, so the order of PositionRb and that of
  // TlPosition must stay the same.
  m_logo.Position = static_cast<TlPosition>(Screen_Position_Of(PositionRb));
  m_logo.Scaler = ScalerEd->value();
  m_logo.HorzOffset = HorzOffsetEd->value();
  m_logo.VertOffset = VertOffsetEd->value();
  m_logo.Changed = true;
  m_frame.FileModified();
  m_frame.RebuildFileList();
  m_frame.Render();
  return true;
}

// The file is tested here ahead of Apply so that closing names the missing file and moves the
// focus to the load button, instead of opening the picture dialog as Apply would.
bool TLogoOpsFrm::CloseForm() {
  if (!logo_options_form_detail::logo_file_exists(FileEd->text())) {
    logo_options_form_detail::logo_warning("The logo [" + FileEd->text().toStdString() + "] doesn't exist.");
    LoadImageBtn->setFocus();
    return false;
  }
  if (!Apply()) return false;
  close();
  return true;
}

// The window is only constructed if Show_Docked_Once runs the lambda.
TLogoOpsFrm* Show_Logo_Options(TS3DFrm& frame, T3DLogo& logo) {
  return Show_Docked_Once<TLogoOpsFrm>(frame, logo, [&] { return new TLogoOpsFrm(frame, logo); });
}
