/*
 * Edits a legend in place through a tabbed dialog. The constructor builds the controls, fills them
 * from the legend and connects the handlers last, so that filling applies nothing. From then on a
 * chosen file or plot runs Apply(), which checks the fields, writes them to the legend and
 * repaints the page. Sizes are stored as whole hundredths and pass through UnitFactor on the way
 * to and from the fields. Closing goes through done(), which turns a rejection into success when
 * the legend is loaded and the values pass.
 */
#include "page_editor/ui/page_legend_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "platform/errors/ov_error.h"
#include "core/message_boxes.h"
#include "graphics_tables/ui/color_button.h"
#include "page_editor/page_raster.h"
#include "page_editor/ui/page_file_edit.h"

namespace page_editor {

namespace {

// The source list's items after "File", by the legend type each stands for.
// The aquifer item reads the aquifer type table.
const TLegendType Pattern_Sources[] = {ltLithology, ltStratigraphy, ltWellConstruction, ltAquifers};

// The inverse of the filling in the constructor, which shows stored * factor / 100. With factor
// 2.54 a shown 1.27 gives 127 / 2.54 = 50. Rounding matters because the cast alone would turn
// 49.9999 into 49.
std::int32_t To_Inch100(double value, double factor) {
  return static_cast<std::int32_t>(std::nearbyint(value * 100 / factor));
}

}  // namespace

// The legend is kept by pointer and written to while the dialog is open, so it must outlive the
// dialog. The static casts to the pattern and colour classes rely on FGType telling the legend's
// real class.
TLegendDlg::TLegendDlg(QWidget* owner, const std::string& kind, TOVLegend& legend)
    : TShapeOptionsDialog(owner, legend, 0), OLegend(&legend), Kind(kind) {
  setObjectName(QStringLiteral("LegendDlg"));
  const bool pattern = legend.FGType == gtPatternLegend;
  const bool colour = legend.FGType == gtColorLegend;

  auto* settings = new QWidget(Tabs);
  auto* settings_layout = new QGridLayout(settings);
  auto* appearance = new QGroupBox(QStringLiteral("Appearance"), settings);
  auto* appearance_layout = new QGridLayout(appearance);
  ColumnsEd = new QSpinBox(appearance);
  ColumnsEd->setObjectName(QStringLiteral("ColumnsEd"));
  // Zero is allowed in the field although it is refused later: Values_Pass() can then explain the
  // rule, where a tighter range would silently correct the entry. The negative margins below are
  // let in for the same check.
  ColumnsEd->setRange(0, std::numeric_limits<int>::max());
  WidthEd = Real_Edit(appearance, "WidthEd", 2, 0);
  HeightEd = Real_Edit(appearance, "HeightEd", 2, 0);
  HorzMarginEd = Real_Edit(appearance, "HorzMarginEd", 2, -std::numeric_limits<double>::max());
  VertMarginEd = Real_Edit(appearance, "VertMarginEd", 2, -std::numeric_limits<double>::max());
  DensityEd = Real_Edit(appearance, "DensityEd", 2, 0);
  WidthLbl = new QLabel(QStringLiteral("Pattern Width"), appearance);
  HeightLbl = new QLabel(QStringLiteral("Pattern  Height"), appearance);
  DensityLbl = new QLabel(QStringLiteral("Pattern  Density Factor"), appearance);
  appearance_layout->addWidget(new QLabel(QStringLiteral("Columns per row"), appearance), 0, 0);
  appearance_layout->addWidget(ColumnsEd, 0, 1);
  appearance_layout->addWidget(WidthLbl, 1, 0);
  appearance_layout->addWidget(WidthEd, 1, 1);
  appearance_layout->addWidget(HeightLbl, 2, 0);
  appearance_layout->addWidget(HeightEd, 2, 1);
  appearance_layout->addWidget(new QLabel(QStringLiteral("Horizontal Margin"), appearance), 3, 0);
  appearance_layout->addWidget(HorzMarginEd, 3, 1);
  appearance_layout->addWidget(new QLabel(QStringLiteral("Vertical Margin"), appearance), 4, 0);
  appearance_layout->addWidget(VertMarginEd, 4, 1);
  appearance_layout->addWidget(DensityLbl, 5, 0);
  appearance_layout->addWidget(DensityEd, 5, 1);
  FileGroup = new QGroupBox(QStringLiteral("Stratigraphy. Lithology or Pattern Index File"), settings);
  auto* file_layout = new QVBoxLayout(FileGroup);
  const bool symbol = legend.FGType == gtSymbolLegend;
  FileEd = new TPageFileEdit(FileGroup,
                             symbol ? "Orvane Table (*.tab)|*.tab|All Files (*.*)|*.*"
                                    : "Orvane + Tallyra (*.tab;*.key)|*.tab;*.key|Orvane Table (*.tab)|*.tab|"
                                      "Tallyra Key Words (*.key)|*.key|All Files (*.*)|*.*");
  FileEd->setObjectName(QStringLiteral("FileEd"));
  // The name is chosen, not typed.
  FileEd->Edit->setReadOnly(true);
  SourceCmb = new QComboBox(FileGroup);
  SourceCmb->setObjectName(QStringLiteral("SourceCmb"));
  SourceCmb->addItem(QStringLiteral("File (Orvane or Tallyra)"));
  file_layout->addWidget(FileEd);
  file_layout->addWidget(SourceCmb);
  settings_layout->addWidget(appearance, 0, 0);
  settings_layout->addWidget(FileGroup, 1, 0);
  settings_layout->addWidget(Layer_Group(settings), 2, 0);
  Tabs->addTab(settings, QStringLiteral("Settings"));

  FontFrame = new TPageFontFrame(Tabs);
  Tabs->addTab(FontFrame, QStringLiteral("Font"));
  PenOptions1 = new TPenOptions(Tabs);
  Tabs->addTab(PenOptions1, QStringLiteral("Outline"));

  // Filling.
  m_filling = true;
  bool preselected_plot = false;
  SourceFile = legend.FFilename;
  if (pattern) {
    for (const char* item : {"Lithology (Orvane)", "Stratigraphy (Orvane)", "Well Construction (Orvane)",
                             "Aquifer (Orvane)"})
      SourceCmb->addItem(QString::fromLatin1(item));
    // "File" is the default, and it stays selected when the legend's type is not in
    // Pattern_Sources. A match at position 2, ltWellConstruction, selects item 3, because "File"
    // takes item 0.
    SourceCmb->setCurrentIndex(0);
    for (int i = 0; i < 4; ++i)
      if (Pattern_Sources[i] == legend.FLegendType) SourceCmb->setCurrentIndex(i + 1);
  } else if (colour) {
    // A legend without a parent has no project connection and asks with an empty one.
    for (const std::string& table : Project_Color_Tables(legend.Parent ? legend.Parent->ProjectConnection : ""))
      SourceCmb->addItem(QString::fromStdString(table));
    SourceCmb->setCurrentIndex(0);
    if (SourceCmb->count() > 1) {
      // Item 0 is "File" and -1 means not found, so only a positive index is a table. The name is
      // then cleared because it belongs to the list: the file field stays empty and the plot loop
      // below finds nothing to match.
      const int found = SourceCmb->findText(QString::fromStdString(SourceFile));
      if (found > 0) {
        SourceCmb->setCurrentIndex(found);
        SourceFile.clear();
      }
    }
    // The legends of the plots on the page: a map made from the menus
    // carries its colours in its own legend, which no colour file holds.
    m_first_plot = SourceCmb->count();
    // m_plot_files and the items from m_first_plot on run in the same order. With "File" and two
    // tables m_first_plot is 3, so item 4 stands for m_plot_files[1]. Without a parent the list
    // stays empty.
    if (legend.Parent) m_plot_files = Page_Plots_With_Color_Legends(*legend.Parent);
    for (const std::string& file : m_plot_files) {
      SourceCmb->addItem(QStringLiteral("Plot: ") +
                         QString::fromStdString(std::filesystem::path(file).filename().string()));
      // Clearing the name after a match also ends the search, so the first matching plot stays
      // selected.
      if (!SourceFile.empty() && Same_File_Name(file, SourceFile)) {
        SourceCmb->setCurrentIndex(SourceCmb->count() - 1);
        SourceFile.clear();
      }
    }
    // A new legend without a table takes the first plot's at once.
    if (SourceFile.empty() && SourceCmb->currentIndex() == 0 && !m_plot_files.empty() && !legend.Loaded()) {
      // The list's handler is not connected yet, so this only selects the item; the legend is
      // taken at the constructor's end.
      SourceCmb->setCurrentIndex(m_first_plot);
      preselected_plot = true;
    }
  }
  // Must come before the size fields are filled, and Apply() uses the same factor to convert back.
  // A stored 50 with factor 2.54 is shown as 1.27.
  UnitFactor = Unit_Factor(legend);
  WidthEd->setValue(legend.FWidth * UnitFactor / 100);
  HeightEd->setValue(legend.FHeight * UnitFactor / 100);
  HorzMarginEd->setValue(legend.FHorzMrgn * UnitFactor / 100);
  VertMarginEd->setValue(legend.FVertMrgn * UnitFactor / 100);
  ColumnsEd->setValue(legend.FCols);
  FontFrame->SetFont(legend.FFont);
  PenOptions1->SetLine(legend.FPen.Color, legend.FPen.Style, legend.FPen.Width);
  FileEd->SetFileName(SourceFile);
  if (pattern) DensityEd->setValue(static_cast<TOVPatternLegend&>(legend).FPatDensity);

  // Showing.
  const QString name = QString::fromStdString(kind);
  setWindowTitle(name + QStringLiteral(" Legend Options"));
  if (!pattern) {
    FileGroup->setTitle(name + QStringLiteral(" Index or ") + name + QStringLiteral(" Range File"));
    HeightLbl->setText(name + QStringLiteral(" Height"));
    WidthLbl->setText(name + QStringLiteral(" Width"));
  }
  DensityEd->setVisible(pattern);
  DensityLbl->setVisible(pattern);
  // Set by hand once, since the handler that keeps it in step is connected only on the next line.
  FileEd->setEnabled(SourceCmb->currentIndex() == 0);
  connect(SourceCmb, &QComboBox::currentIndexChanged, this, [this](int index) {
    FileEd->setEnabled(index == 0);
    // A plot's legend is chosen as a file is: it applies at once.
    if (!m_filling && m_first_plot >= 0 && index >= m_first_plot) Take_Plot_Legend();
  });
  connect(FileEd, &TPageFileEdit::Changed, this, [this] {
    SourceFile = FileEd->FileName();
    if (!m_filling) Apply();
  });
  Tabs->setCurrentIndex(0);
  // "Close" closes as Escape does; done() decides the result, once.
  disconnect(CancelBtn, &QPushButton::clicked, this, nullptr);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  m_filling = false;
  Finish_Layout();
  // Has to be last: Take_Plot_Legend() calls Apply(), which reads the fields of all tabs and the
  // selected source.
  if (preselected_plot) Take_Plot_Legend();
}

// Applies twice on purpose. The first Apply() loads the plot's legend, after which the number of
// rows is known; the second writes the lowered swatch height, if one is needed.
void TLegendDlg::Take_Plot_Legend() {
  ColumnsEd->setValue(1);
  Apply();
  // Rows start a horizontal margin below the frame's top and step by the
  // swatch height and the vertical margin; a map's legend has a band for
  // every colour, more than the default swatch height lets into a frame
  // drawn beside the map, and the rows past its bottom fall off the page.
  const auto rows = static_cast<std::int32_t>(OLegend->FObjList.size());
  // The absolute value gives the height whichever of Top and Bottom is larger.
  const std::int32_t frame = std::abs(OLegend->FBoundRect.Bottom - OLegend->FBoundRect.Top);
  if (rows == 0 || frame <= 0) return;
  // Whole hundredths, rounded down by the division. A frame of 300 with a horizontal margin of 10,
  // 20 rows and a vertical margin of 2 gives 290 / 20 - 2 = 12.
  const std::int32_t fitting = (frame - OLegend->FHorzMrgn) / rows - OLegend->FVertMrgn;
  // Below this a swatch is no longer seen; the frame is then for the user
  // to enlarge.
  constexpr std::int32_t Smallest_Swatch = 5;
  // Swatches are only ever made lower. In the example above a height of 25 becomes 12, while a
  // height of 10 already fits and stays.
  if (fitting >= OLegend->FHeight || fitting < Smallest_Swatch) return;
  HeightEd->setValue(fitting * UnitFactor / 100);
  Apply();
}

// Stops at the first field that fails, so at most one warning appears. Sizes and the column count
// must be above zero; margins may be zero.
bool TLegendDlg::Values_Pass(bool warn) const {
  const auto fail = [&](QWidget* field, const char* text) {
    if (warn) Warn_On_Field(Tabs, field, text);
    return false;
  };
  if (ColumnsEd->value() <= 0) return fail(ColumnsEd, "The Column Count must be greater than 0.");
  if (WidthEd->value() <= 0) return fail(WidthEd, "The Width must be greater than 0.");
  if (HeightEd->value() <= 0) return fail(HeightEd, "The Height must be greater than 0.");
  if (VertMarginEd->value() < 0) return fail(VertMarginEd, "The Vertical Margin cannot be less than 0.");
  if (HorzMarginEd->value() < 0) return fail(HorzMarginEd, "The Horizontal Margin cannot be less than 0.");
  return true;
}

// The order matters: a legend without its table closes without any warning about its fields.
bool TLegendDlg::Closes_With_Success() const { return OLegend->Loaded() && Values_Pass(true); }

void TLegendDlg::done(int result) {
  // Only a rejection is tested, and the test may show a warning; other results pass through as
  // they are. A failed test still closes the dialog, as rejected.
  QDialog::done(result == QDialog::Rejected && Closes_With_Success() ? QDialog::Accepted : result);
}

void TLegendDlg::Apply() {
  // A refused field leaves the legend wholly untouched.
  if (!Values_Pass(true)) return;
  // Marked already here because the source below is changed even when the font size ends the
  // method early.
  OLegend->FChanged = true;
  const int source = SourceCmb->currentIndex();
  // Covers "File" and an empty selection (-1). Symbol legends have no further items, so they end
  // up here too.
  if (source <= 0) {
    OLegend->FLegendType = ltFile;
    OLegend->SetFilename(SourceFile);
  } else if (OLegend->FGType == gtPatternLegend) {
    static_cast<TOVPatternLegend*>(OLegend)->FPatDensity = DensityEd->value();
    OLegend->FLegendType = Pattern_Sources[source - 1];
    OLegend->SetFilename(SourceFile);
  } else if (OLegend->FGType == gtColorLegend && m_first_plot >= 0 && source >= m_first_plot) {
    static_cast<TOVColorLegend*>(OLegend)->Load_Plot_Legend(m_plot_files[static_cast<std::size_t>(source - m_first_plot)]);
  } else if (OLegend->FGType == gtColorLegend) {
    // Only table items get this far, and their captions are the table names. The plot branch must
    // stay ahead of this one, or a "Plot: ..." caption would be passed on as a file name.
    OLegend->FLegendType = ltColor;
    OLegend->SetFilename(SourceCmb->currentText().toStdString());
  }
  OLegend->FEmbedded = true;
  OLegend->FCols = ColumnsEd->value();
  OLegend->FWidth = To_Inch100(WidthEd->value(), UnitFactor);
  OLegend->FHeight = To_Inch100(HeightEd->value(), UnitFactor);
  OLegend->FVertMrgn = To_Inch100(VertMarginEd->value(), UnitFactor);
  OLegend->FHorzMrgn = To_Inch100(HorzMarginEd->value(), UnitFactor);
  // A size that is no whole number stops here; what was set before stays.
  if (!FontFrame->GetFont(OLegend->FFont)) {
    ShowError("Error", "'" + FontFrame->SizeCmb->currentText().toStdString() + "' is not a valid integer value");
    return;
  }
  OLegend->FPen = PenOptions1->GetLine();
  // -1 stands for no layer chosen and leaves the legend on the layer it has.
  if (Chosen_Layer() != -1) OLegend->FLayerID = Chosen_Layer();
  OLegend->FChanged = true;
  Repaint_Page();
}

bool Show_Legend_Options(const std::string& kind, TPoint position, TOVLegend& legend) {
  TLegendDlg dialog(QApplication::activeWindow(), kind, legend);
  return Run_At(dialog, position);
}

}  // namespace page_editor
