#pragma once

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QGroupBox;
class QSpinBox;
class QWidget;

// "Preferences": whether saving a scene also writes a preview picture for
// the project manager, and its size in percent of the viewer window.
class TPreferenceFrm : public QDialog {
  Q_OBJECT
 public:
  explicit TPreferenceFrm(QWidget* owner);
  QGroupBox* PreviewsGb = nullptr;
  QCheckBox* CreatePreviewCb = nullptr;
  QSpinBox* SizeEd = nullptr;
};

// The preferences dialog on the preview switch and the size in percent
// (5 to 100); true on OK with both written back. A size is returned even
// when previews are off.
bool Edit_Viewer_Preferences(QWidget* owner, bool& create_preview, std::int32_t& size_percent);
