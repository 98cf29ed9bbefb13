/*
 * Lets the user choose whether scene previews are made and how large, keeps that choice in the
 * viewer's settings, and writes the preview image. The dialog and the settings use whole percent,
 * while the frame holds a fraction in PreviewSz. SavePreview reads both members to decide whether
 * to capture the window and how far to shrink it.
 */
#include "Scenaro3D/ui/dialogs2/viewer_preferences.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "Scenaro3D/render/viewer_settings.h"
#include "Scenaro3D/ui/animation_frames.h"
#include "Scenaro3D/ui/s3d_frame.h"
#include "core/message_boxes.h"
#include "core/zardoz.h"
#include "graphics_tables/raster_functions.h"
#include "graphics_tables/raster_image.h"

TPreferenceFrm::TPreferenceFrm(QWidget* owner) : QDialog(owner) {
  setWindowTitle("Preferences");
  auto* layout = new QVBoxLayout(this);
  PreviewsGb = new QGroupBox("Previews (Orvane Project Manager)", this);
  auto* form = new QFormLayout(PreviewsGb);
  CreatePreviewCb = new QCheckBox("Create Previews on Saving", PreviewsGb);
  form->addRow(CreatePreviewCb);
  SizeEd = new QSpinBox(PreviewsGb);
  SizeEd->setRange(5, 100);
  SizeEd->setSingleStep(5);
  form->addRow("Size in percent of Window", SizeEd);
  layout->addWidget(PreviewsGb);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Emitted only when the state changes, so the starting state needs its own call.
  connect(CreatePreviewCb, &QCheckBox::toggled, SizeEd, &QWidget::setEnabled);
}

bool Edit_Viewer_Preferences(QWidget* owner, bool& create_preview, std::int32_t& size_percent) {
  TPreferenceFrm form(owner);
  form.CreatePreviewCb->setChecked(create_preview);
  // The box clamps to its range: a stored 2 is shown as 5, and OK returns 5.
  form.SizeEd->setValue(size_percent);
  // The check box starts unchecked, so setting it to false emits no toggled signal and the size
  // box would stay enabled without this line.
  form.SizeEd->setEnabled(create_preview);
  if (form.exec() != QDialog::Accepted) return false;
  create_preview = form.CreatePreviewCb->isChecked();
  size_percent = form.SizeEd->value();
  return true;
}

// --- The viewer's side -------------------------------------------------------------------------------

void TS3DFrm::LoadPreviewSettings() {
  CreatePreview = m_ini->ReadBool("PREVIEWS", "PREVIEWS", true);
  PreviewSz = m_ini->ReadInteger("PREVIEWS", "PREVIEW_SIZE", 25) / 100.0;
}

void TS3DFrm::SavePreviewSettings() {
  m_ini->WriteBool("PREVIEWS", "PREVIEWS", CreatePreview);
  // Rounding keeps the percentage stable across loads and saves: 0.29 * 100 can fall just under
  // 29, and a cast would store 28.
  m_ini->WriteInteger("PREVIEWS", "PREVIEW_SIZE", static_cast<int>(std::lround(PreviewSz * 100)));
}

bool TS3DFrm::EditPreferences() {
  std::int32_t percent = static_cast<std::int32_t>(std::lround(PreviewSz * 100));
  bool create = CreatePreview;
  if (!Edit_Viewer_Preferences(this, create, percent)) return false;
  CreatePreview = create;
  PreviewSz = percent / 100.0;
  SavePreviewSettings();
  return true;
}

// Returns the path of the written preview, or an empty string when previews are off, the scene is
// outside a project or a step fails.
std::string TS3DFrm::SavePreview(const std::string& scene_file) {
  namespace fs = std::filesystem;
  if (!CreatePreview) return {};
  std::error_code error;
  const fs::path scene(scene_file);
  // Only scenes inside a project (a folder with "System") get previews:
  // the project manager shows them from there.
  const fs::path system = scene.parent_path() / "System";
  if (!fs::is_directory(system, error)) return {};
  const fs::path folder = system / "Previews";
  fs::create_directories(folder, error);
  // An existing folder is not an error, so the error code is tested rather than the return value.
  if (error) {
    Zardoz_Error("The preview folder " + folder.string() + " could not be made - " + error.message());
    return {};
  }
  // The scene's extension stays in the name, so "a.x" gives "a.x.preview.jpg" and scenes differing
  // only in extension don't share a preview.
  const fs::path target = folder / (scene.filename().string() + ".preview.jpg");
  try {
    std::unique_ptr<TOvGraphic> picture = Capture_Viewer_Bitmap(*this);
    if (!picture || picture->Empty()) return {};
    // At least one pixel remains: 1200 wide at 0.25 gives 300, but 3 at 0.05 would round to 0.
    const auto width = std::max<std::int32_t>(1, static_cast<std::int32_t>(std::lround(picture->Width() * PreviewSz)));
    const auto height = std::max<std::int32_t>(1, static_cast<std::int32_t>(std::lround(picture->Height() * PreviewSz)));
    std::unique_ptr<TOvGraphic> small = Resized_Graphic_Copy(*picture, width, height, rfBilinear);
    if (!small || !Save_Jpeg_File(*small, target.string(), 80, ifTrueColor)) return {};
  } catch (const std::exception& failure) {
    Zardoz_Error("The preview " + target.string() + " was not written - " + failure.what());
    return {};
  }
  return target.string();
}
