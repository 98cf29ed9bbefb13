#pragma once

#include <array>
#include <string>
#include <vector>

#include "options/ui/option_bindings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class TOptionRealEdit;
class TovColorButton;

// "Labeling Options": up to eight labels around each point of a point map,
// one per compass position, each from a datasheet column with its colours,
// background, prefix and suffix, and the font size, offset, orientation and
// outline, pointer and leader lines they share (section RADLAB). The
// settings are read when the dialog is shown, so that the column lists
// hold the datasheet's columns of that moment.
class TRadLabForm : public TOptionDialog {
  Q_OBJECT
 public:
  explicit TRadLabForm(QWidget* owner);

  // Fills the column lists and loads the settings; once per dialog.
  void FormShow();
  // Enabling rules; run on clicks of the position and opacity boxes and of
  // the perimeter styles.
  void update_form();
  void save_ocl_commands(std::vector<std::string>& list, bool include_all);

  // Positions 1 to 8 at index 0 to 7: northeast, east, southeast, south,
  // southwest, west, northwest, north.
  struct TPosition {
    QCheckBox* Plot;
    TovColorButton* Foreground;
    QCheckBox* Opaque;
    TovColorButton* Background;
    QComboBox* Column;
    QLineEdit *Prefix, *Suffix;
  };
  std::array<TPosition, 8> Positions;
  QRadioButton *Horizontal, *Radial, *Block;
  TOptionRealEdit *Font_Size, *Offset;
  QCheckBox* Auto_Offset;
  // NoFrameNoPointerNoLeader, FrameNoPointerNoLeader, FramePointerNoLeader,
  // NoFrameNoPointerLeader, FrameNoPointerLeader.
  std::array<QRadioButton*, 5> Perimeter_Styles;
  QLabel *Outline_Label, *Line_Label;
  TovColorButton *Frame_Color, *Leader_Color;
  QSpinBox *Frame_Thickness, *Leader_Thickness;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The checked style (0 to 4), or -1.
  int checked_style() const;
  bool m_shown = false;
};

// The option trees' "Labeling Options" node.
void Install_Radial_Label_Options_Dialog();
