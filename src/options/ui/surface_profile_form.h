#pragma once

#include <string>
#include <vector>

#include "options/ui/option_bindings.h"

class TAssistFrame;
class TFileOpenEdit;
class TPolyline_Frame;

// "Surface Profile Options": one surface profile drawn along a section:
// the grid whose surface is profiled and the look of its line (the
// polyline attributes frame), beside the help page that explains them.
// Everything lives in the section its option node names (Primary).
class TSurfaceProfileOptionsForm : public TOptionDialog {
  Q_OBJECT
 public:
  explicit TSurfaceProfileOptionsForm(QWidget* owner);

  // Sets up the grid edit, the help pane and the attributes frame from
  // Primary; the frame exists only while the dialog is shown.
  void FormShow();
  void accept() override;
  // The GRID_NAME line, then the frame's lines, from the store alone.
  void Save_OCL(std::vector<std::string>& list, bool include_all) const;

  std::string Primary;
  TFileOpenEdit* Grid_Edit;
  QWidget* Attributes_Panel;
  TPolyline_Frame* Attributes = nullptr;
  TAssistFrame* InstructionsFrame = nullptr;
};

// The option trees' SURFACE_PROFILE_OPTIONS node, its section in
// parentheses.
void Install_Surface_Profile_Options_Dialog();
