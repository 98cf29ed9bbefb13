#pragma once

#include <QDialog>

#include "page_editor/page_settings.h"

class QCheckBox;
class QFontComboBox;
class QGroupBox;
class QPushButton;
class QSpinBox;

namespace page_editor {

// The editor's "Configuration": undo and its depth, the background grid
// and the font of the layer list.
class TConfigFrm : public QDialog {
  Q_OBJECT
 public:
  explicit TConfigFrm(QWidget* owner);

  QCheckBox* UndoCb = nullptr;
  QSpinBox* UndoLevelsEd = nullptr;
  QCheckBox* ShowGridCb = nullptr;
  QFontComboBox* FontCmb = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* HelpBtn = nullptr;

  void Show_Settings(const TEditorSettings& settings);
  void Store_Settings(TEditorSettings& settings) const;
};

// Shows the dialog on the settings; on OK stores "Enabled", "Levels",
// "Show Grid" and "Program Font" and returns true.
bool Show_Configuration(QWidget* owner, TEditorSettings& settings);

// The editor window at the place and size of the settings, maximised when
// "Full Screen" is set (Read_Editor_Settings' part of the window), and the
// window's place and state back into the settings before they are written.
void Place_Editor_Window(QWidget* window, const TEditorSettings& settings);
void Store_Editor_Window(const QWidget* window, TEditorSettings& settings);

// The primary monitor, the default printer's page (none without printers)
// and the active window's font, from which the settings take their defaults.
TEditorEnvironment Current_Editor_Environment();

}  // namespace page_editor
