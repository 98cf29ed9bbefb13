#pragma once

#include <string>
#include <vector>

#include "page_editor/page_legend.h"
#include "page_editor/ui/page_shape_dialogs.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QSpinBox;
class TovColorButton;

namespace page_editor {

class TPageFileEdit;

// The options of the three legend kinds: the table's source, the grid of
// entries, the font, the outline and the layer. A file chosen applies at
// once; closing succeeds when the legend has its table and the values pass,
// whether by "Close", Escape or the window's close box.
class TLegendDlg : public TShapeOptionsDialog {
  Q_OBJECT
 public:
  TLegendDlg(QWidget* owner, const std::string& kind, TOVLegend& legend);
  QSpinBox* ColumnsEd = nullptr;
  QLabel* WidthLbl = nullptr;
  QLabel* HeightLbl = nullptr;
  QDoubleSpinBox* WidthEd = nullptr;
  QDoubleSpinBox* HeightEd = nullptr;
  QDoubleSpinBox* HorzMarginEd = nullptr;
  QDoubleSpinBox* VertMarginEd = nullptr;
  QLabel* DensityLbl = nullptr;
  QDoubleSpinBox* DensityEd = nullptr;
  QGroupBox* FileGroup = nullptr;
  TPageFileEdit* FileEd = nullptr;
  QComboBox* SourceCmb = nullptr;
  TPageFontFrame* FontFrame = nullptr;
  TPenOptions* PenOptions1 = nullptr;
  TOVLegend* OLegend;
  std::string Kind;
  // The file the table comes from.
  std::string SourceFile;
  double UnitFactor = 1;

 protected:
  void Apply() override;
  bool Closes_With_Success() const override;
  // Every way of closing asks Closes_With_Success: a legend whose table a
  // file or a plot has given is the legend the user drew, however the
  // dialog is closed, and is placed.
  void done(int result) override;

 private:
  bool Values_Pass(bool warn) const;
  // Takes the chosen plot's legend as the map's stands: one column, the
  // swatches made lower when the rows would run past the frame's bottom.
  void Take_Plot_Legend();
  // The source list's items from m_first_plot on are the page's plots with
  // a colour legend, whose files these are.
  std::vector<std::string> m_plot_files;
  int m_first_plot = -1;
  bool m_filling = false;
};

bool Show_Legend_Options(const std::string& kind, TPoint position, TOVLegend& legend);

}  // namespace page_editor
