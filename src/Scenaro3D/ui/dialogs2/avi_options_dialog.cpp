/*
 * Asks how an animation is to be recorded and hands the answers back through reference arguments.
 * Execute_AVI_Options fills the widgets, runs the dialog modally and copies the values out after
 * OK. The two radio buttons choose between an AVI file and single frames, and UpdatePanels keeps
 * just the matching panel enabled. The accept override checks the chosen side alone and leaves the
 * dialog open when its file name or folder is not usable.
 */
#include "Scenaro3D/ui/dialogs2/avi_options_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <filesystem>

#include "core/message_boxes.h"

namespace avi_options_dialog_detail {

void warn_avi_options(const std::string& text) {
  TMessageRequest request;
  request.kind = TMessageKind::Warning;
  request.title = "AVI Options";
  request.text = text;
  Show_Message_Request(request);
}

// A disabled panel is drawn grey, an enabled one black, so that the user
// sees at a glance which output the dialog will make.
void paint_panel(QGroupBox* panel, bool enabled) {
  // Disabling a group box disables its children too, so the fields of the other output kind cannot
  // be edited. Their values are still read after OK.
  panel->setEnabled(enabled);
  panel->setStyleSheet(enabled ? "QGroupBox, QLabel, QCheckBox { color: black; }"
                               : "QGroupBox, QLabel, QCheckBox { color: grey; }");
}

}  // namespace avi_options_dialog_detail

TAVIMorphOptsFrm::TAVIMorphOptsFrm(QWidget* owner) : QDialog(owner) {
  setWindowTitle("AVI Options");
  auto* layout = new QVBoxLayout(this);
  auto* fps_row = new QFormLayout;
  FPSEd = new QSpinBox(this);
  FPSEd->setRange(1, 10000);
  fps_row->addRow("Frames Per Second", FPSEd);
  layout->addLayout(fps_row);

  auto* options = new QGroupBox("Options", this);
  auto* options_layout = new QVBoxLayout(options);
  CreateAviRb = new QRadioButton("Create AVI File", options);
  // Checked before the toggled signal is connected, so the constructor has to call UpdatePanels
  // itself at the end.
  CreateAviRb->setChecked(true);
  options_layout->addWidget(CreateAviRb);
  AviPnl = new QGroupBox(options);
  auto* avi_layout = new QFormLayout(AviPnl);
  auto* file_row = new QHBoxLayout;
  AviFileEd = new QLineEdit(AviPnl);
  AviFileBtn = new QPushButton("...", AviPnl);
  file_row->addWidget(AviFileEd, 1);
  file_row->addWidget(AviFileBtn);
  avi_layout->addRow("AVI File", file_row);
  PlayCb = new QCheckBox("Play Animation", AviPnl);
  SkipCodecCb = new QCheckBox("Skip Compression Options", AviPnl);
  avi_layout->addRow(PlayCb);
  avi_layout->addRow(SkipCodecCb);
  options_layout->addWidget(AviPnl);

  CreateFramesRb = new QRadioButton("Create Frames", options);
  options_layout->addWidget(CreateFramesRb);
  FramesPnl = new QGroupBox(options);
  auto* frames_layout = new QFormLayout(FramesPnl);
  auto* folder_row = new QHBoxLayout;
  FolderEd = new QLineEdit(FramesPnl);
  // Read-only, so the user can change the folder through the picker alone.
  FolderEd->setReadOnly(true);
  FolderBtn = new QPushButton("...", FramesPnl);
  folder_row->addWidget(FolderEd, 1);
  folder_row->addWidget(FolderBtn);
  frames_layout->addRow("Output Folder", folder_row);
  PrefixEd = new QLineEdit("Frame", FramesPnl);
  frames_layout->addRow("Frame Prefix", PrefixEd);
  PixelFormatCb = new QComboBox(FramesPnl);
  PixelFormatCb->addItems({"True Color (24 bit)", "256 Colors (8 bit)"});
  frames_layout->addRow("Pixel Format", PixelFormatCb);
  options_layout->addWidget(FramesPnl);
  layout->addWidget(options);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // Connected to the override, so that OK passes through the checks before the dialog closes.
  connect(buttons, &QDialogButtonBox::accepted, this, &TAVIMorphOptsFrm::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  // Both radio buttons share one parent and exclude each other, so a switch in either direction
  // toggles this one and a single connection is enough.
  connect(CreateAviRb, &QRadioButton::toggled, this, [this] { UpdatePanels(); });
  connect(AviFileBtn, &QPushButton::clicked, this, [this] {
    const QString name = QFileDialog::getSaveFileName(this, "Save AVI", QString::fromStdString(StartFolder),
                                                      "AVI (*.avi);;All Files (*.*)");
    // An empty name means the file dialog was cancelled; the earlier entry stays.
    if (name.isEmpty()) return;
    // A name without a suffix gets one, so "run1" becomes "run1.avi", while "run1.dat" is kept as
    // typed.
    AviFileEd->setText(QFileInfo(name).suffix().isEmpty() ? name + ".avi" : name);
  });
  connect(FolderBtn, &QPushButton::clicked, this, [this] {
    const QString folder = QFileDialog::getExistingDirectory(this, "Output Folder", FolderEd->text());
    if (folder.isEmpty()) return;
    FolderEd->setText(folder);
    FolderEd->setToolTip(folder);
  });
  UpdatePanels();
}

void TAVIMorphOptsFrm::UpdatePanels() {
  avi_options_dialog_detail::paint_panel(AviPnl, CreateAviRb->isChecked());
  avi_options_dialog_detail::paint_panel(FramesPnl, !CreateAviRb->isChecked());
}

void TAVIMorphOptsFrm::accept() {
  if (CreateAviRb->isChecked()) {
    // A name of blanks counts as empty. Execute_AVI_Options trims the text in the same way when it
    // reads it.
    if (AviFileEd->text().trimmed().isEmpty()) {
      avi_options_dialog_detail::warn_avi_options("You must enter a filename.");
      AviFileEd->setFocus();
      return;
    }
  } else {
    // With an error code argument is_directory returns false for a path it cannot examine, where
    // the other overload would throw.
    std::error_code ignored;
    const std::string folder = FolderEd->text().toStdString();
    if (folder.empty() || !std::filesystem::is_directory(folder, ignored)) {
      avi_options_dialog_detail::warn_avi_options("You must enter an output path.");
      FolderBtn->setFocus();
      return;
    }
  }
  // Reached when the checks pass; this call ends exec with Accepted, while the returns above leave
  // the dialog on screen.
  QDialog::accept();
}

// Returns false on cancel with the arguments unchanged. The incoming avi_file, prefix,
// pixel_format and create_avi are not shown: the dialog opens with an empty file name, the prefix
// "Frame", the 24-bit format and AVI output selected.
bool Execute_AVI_Options(QWidget* owner, std::string& avi_file, std::int32_t& fps, bool& skip_codec,
                         std::string& prefix, std::string& folder, std::int32_t& pixel_format, bool& auto_play,
                         bool& create_avi) {
  TAVIMorphOptsFrm dialog(owner);
  dialog.StartFolder = folder;
  // The spin box limits the value to 1 to 10000, so an incoming 0 is shown, and returned after OK,
  // as 1.
  dialog.FPSEd->setValue(fps);
  dialog.SkipCodecCb->setChecked(skip_codec);
  dialog.PlayCb->setChecked(auto_play);
  dialog.FolderEd->setText(QString::fromStdString(folder));
  dialog.FolderEd->setToolTip(QString::fromStdString(folder));
  if (dialog.exec() != QDialog::Accepted) return false;
  avi_file = dialog.AviFileEd->text().trimmed().toStdString();
  fps = dialog.FPSEd->value();
  auto_play = dialog.PlayCb->isChecked();
  create_avi = dialog.CreateAviRb->isChecked();
  skip_codec = dialog.SkipCodecCb->isChecked();
  prefix = dialog.PrefixEd->text().toStdString();
  // The caller receives a code and not the list index: 3 for the 8-bit entry, 6 for the 24-bit
  // one.
  pixel_format = dialog.PixelFormatCb->currentIndex() == 1 ? 3 : 6;
  // Trailing slashes are stripped first and one is put back: "/out//" shrinks to "/out" and
  // returns as "/out/". The root "/" is kept by the size test and gets no second slash.
  folder = dialog.FolderEd->text().toStdString();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (folder != "/") folder += '/';
  return true;
}
