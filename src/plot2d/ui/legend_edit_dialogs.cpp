/*
 * Provides the forms that edit a plot's text table and its colour, index and pattern legends. Each
 * constructor loads the item's fields into widgets and working copies, adds its pages and ends the
 * frame with Finish_Layout; Write_Item carries the values back into the item. Writing goes down
 * through the shared layers, from Write_Item to Write_Legend to Write_Frame, with the text table
 * calling Write_Frame directly. Input that can be refused is checked before the first field is
 * stored, so a false result leaves the item as it was.
 */
#include "plot2d/ui/legend_edit_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/message_boxes.h"
#include "core/ui/form_style.h"
#include "core/zardoz.h"
#include "graphics_tables/ui/color_button.h"
#include "plot2d/index_tables.h"
#include "plot2d/sc_color_legend.h"
#include "plot2d/sc_index_legend.h"
#include "plot2d/sc_pattern_legend.h"
#include "plot2d/sc_text_table.h"

namespace {

QCheckBox* Check(QWidget* parent, const QString& caption, bool checked) {
  auto* box = new QCheckBox(caption, parent);
  box->setChecked(checked);
  return box;
}

// Reads a single box through the list-based reader; false means the box holds no usable number and
// the caller must stop.
bool Read_Number(TPlotNumberEdit* box, double& value) { return Read_Plot_Numbers({{box, &value}}); }

// Justification: 0 "Left", 1 "Center", anything else "Right".
void Load_Justification(std::int32_t value, QRadioButton* left, QRadioButton* center, QRadioButton* right) {
  (value == 0 ? left : value == 1 ? center : right)->setChecked(true);
}
// Reverses Load_Justification. When neither button is checked the answer is 2, so a stored 5 is
// shown as "Right" and written back as 2.
std::int32_t Stored_Justification(const QRadioButton* left, const QRadioButton* center) {
  return left->isChecked() ? 0 : center->isChecked() ? 1 : 2;
}

}  // namespace

// --- Common frame ---

TLegendItemForm::TLegendItemForm(TSCBaseLegend& item, const std::vector<std::string>& layers, QWidget* owner)
    : TPlotItemForm(item, layers, owner), m_legend(item) {
  Pages = new QTabWidget(this);
  FontCmb = new QFontComboBox(this);
  FontCmb->setFontFilters(QFontComboBox::AllFonts);
  FontCmb->setCurrentFont(QFont(QString::fromStdString(item.FFontName)));
  // Write_Frame stores the text of this box, not the selected font. Setting the text explicitly
  // keeps the item's font name even when that font is not installed here.
  FontCmb->setEditText(QString::fromStdString(item.FFontName));
}

QWidget* TLegendItemForm::Add_Page(const QString& title) {
  auto* page = new QWidget(Pages);
  Pages->addTab(page, title);
  return page;
}

// Creates the four corner boxes that Write_Frame reads, so each form has to call it while it is
// being built. Vertex 0 is the north-west corner and vertex 1 the south-east one.
void TLegendItemForm::Add_Position_Page() {
  QWidget* page = Add_Page("Position");
  auto* form = new QFormLayout(page);
  form->addRow("Layer", LayerCb);
  auto* corners = new QGroupBox("Corner Points", page);
  auto* grid = new QFormLayout(corners);
  auto corner = [&](double value) {
    auto* edit = new TPlotNumberEdit(9, false, corners);
    edit->Set_Value(value);
    return edit;
  };
  WestEd = corner(m_legend.GetVertex(0).x);
  NorthEd = corner(m_legend.GetVertex(0).y);
  EastEd = corner(m_legend.GetVertex(1).x);
  SouthEd = corner(m_legend.GetVertex(1).y);
  grid->addRow("West", WestEd);
  grid->addRow("North", NorthEd);
  grid->addRow("East", EastEd);
  grid->addRow("South", SouthEd);
  form->addRow(corners);
}

// Called after the pages are added: it places the tabs above the buttons and opens the page that
// was added first.
void TLegendItemForm::Finish_Layout() {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Pages);
  Add_Buttons(layout);
  Pages->setCurrentIndex(0);
}

// Reads all four corners before it sets a vertex. If only the south box is bad, the item keeps
// both old corners and its old font instead of getting half of the change.
bool TLegendItemForm::Write_Frame() {
  double west, north, east, south;
  if (!Read_Number(WestEd, west) || !Read_Number(NorthEd, north) || !Read_Number(EastEd, east) ||
      !Read_Number(SouthEd, south))
    return false;
  m_legend.SetVertex(0, xy_type{west, north});
  m_legend.SetVertex(1, xy_type{east, south});
  m_legend.FFontName = FontCmb->currentText().toStdString();
  return true;
}

// --- Legends ---

TCustomLegendForm::TCustomLegendForm(TSCCustomLegend& item, const std::vector<std::string>& layers, QWidget* owner)
    : TLegendItemForm(item, layers, owner), border_ltype(item.fBorderLtype), m_custom(item) {
  // These widgets are made here but placed by the derived constructors, each of which puts them in
  // a row of its own "Appearance" page.
  PlotTitleCb = Check(this, "Plot Title", item.fPlotTitle);
  TitleEd = new QLineEdit(QString::fromStdString(item.fTitle), this);
  PlotBorderCb = Check(this, "Plot Border", item.fPlotBorder);
  BorderSample = New_Sample(border_ltype);
  FillBackgroundCb = Check(this, "Fill Background", item.fFill);
  FillColorBtn = New_Color_Button(this, item.fFillColor);
  // The clicked signal comes only from the user, not from setChecked, so the derived constructors
  // call Enable_Fill once themselves to set the first state.
  connect(PlotBorderCb, &QCheckBox::clicked, this, [this] { Enable_Fill(); });
}

// The fill settings can be changed only while the border is on. Greying them out does not clear
// them: Write_Legend stores the fill check and colour in either state.
void TCustomLegendForm::Enable_Fill() {
  FillBackgroundCb->setEnabled(PlotBorderCb->isChecked());
  FillColorBtn->setEnabled(PlotBorderCb->isChecked());
}

void TCustomLegendForm::Add_Dimensions_Page(const QString& hint) {
  QWidget* page = Add_Page("Dimensions");
  auto* form = new QFormLayout(page);
  // The order of captions, values and the d[] assignments in Write_Legend must agree. Position 3,
  // for example, is "Cell Spacing", loaded from fCellSpacing and written back from d[3]. Changing
  // one list without the others would swap dimensions silently.
  const char* captions[7] = {"Title Width", "Title Box Height", "Cell Width",  "Cell Spacing",
                             "Left Margin", "Center Margin",    "Right Margin"};
  const double values[7] = {m_custom.fTitleWidth, m_custom.fTitleHeight, m_custom.fCellWidth,
                            m_custom.fCellSpacing, m_custom.fLeftMargin, m_custom.fCenterMargin,
                            m_custom.fRightMargin};
  for (int k = 0; k < 7; ++k) {
    Dimensions[static_cast<std::size_t>(k)] = new TPlotNumberEdit(6, false, page);
    Dimensions[static_cast<std::size_t>(k)]->Set_Value(values[k]);
    form->addRow(captions[k], Dimensions[static_cast<std::size_t>(k)]);
  }
  page->setToolTip(hint);
  form->addRow(new QLabel(hint, page));
}

// The seven dimensions go into a local array first, and then Write_Frame checks the corners. Only
// when both succeed are the legend's own fields assigned, so derived forms may treat false as
// "nothing written".
bool TCustomLegendForm::Write_Legend() {
  std::array<double, 7> d{};
  for (std::size_t k = 0; k < 7; ++k)
    if (!Read_Number(Dimensions[k], d[k])) return false;
  if (!Write_Frame()) return false;
  m_custom.fPlotTitle = PlotTitleCb->isChecked();
  m_custom.fTitle = TitleEd->text().toStdString();
  m_custom.fPlotBorder = PlotBorderCb->isChecked();
  m_custom.fBorderLtype = border_ltype;
  m_custom.fFill = FillBackgroundCb->isChecked();
  m_custom.fFillColor = FillColorBtn->Color();
  m_custom.fTitleWidth = d[0];
  m_custom.fTitleHeight = d[1];
  m_custom.fCellWidth = d[2];
  m_custom.fCellSpacing = d[3];
  m_custom.fLeftMargin = d[4];
  m_custom.fCenterMargin = d[5];
  m_custom.fRightMargin = d[6];
  return true;
}

// --- Text table ---

TModTextTabForm::TModTextTabForm(TSCTextTable& item, const std::vector<std::string>& layers, QWidget* owner)
    : TLegendItemForm(item, layers, owner),
      table(item),
      border_ltype(item.fBorderLtype),
      horz_ltype(item.fHorzDividerLtype),
      vert_ltype(item.fVertDividerLtype) {
  setWindowTitle("Text Table Attributes");
  HelpContext = 749;
  QWidget* look = Add_Page("Appearance");
  auto* form = new QFormLayout(look);
  PlotTitleCb = Check(look, "Plot Title", item.fPlotTitle);
  TitleEd = new QLineEdit(QString::fromStdString(item.fTitle), look);
  TitleEd->setMaxLength(255);
  TitleColorBtn = New_Color_Button(look, item.fTitleColor);
  form->addRow(PlotTitleCb, TitleEd);
  form->addRow("Title Color", TitleColorBtn);
  // Builds the group for one text column and hands its buttons back through the reference
  // parameters. Radio buttons exclude each other within one parent, so giving each column its own
  // "Justification" box keeps the left and right choices independent.
  auto column = [&](const QString& title, QRadioButton*& l, QRadioButton*& c, QRadioButton*& r,
                    TovColorButton*& color, std::int32_t justify, TColor text_color) {
    auto* box = new QGroupBox(title, look);
    auto* row = new QHBoxLayout(box);
    auto* justification = new QGroupBox("Justification", box);
    auto* radios = new QVBoxLayout(justification);
    l = new QRadioButton("Left", justification);
    c = new QRadioButton("Center", justification);
    r = new QRadioButton("Right", justification);
    for (QRadioButton* b : {l, c, r}) radios->addWidget(b);
    Load_Justification(justify, l, c, r);
    row->addWidget(justification);
    row->addWidget(new QLabel("Text Color", box));
    color = New_Color_Button(box, text_color);
    row->addWidget(color);
    form->addRow(box);
  };
  column("Left Column", LeftLeftRb, LeftCenterRb, LeftRightRb, LeftColorBtn, item.fLeftJustify, item.fLeftColor);
  column("Right Column", RightLeftRb, RightCenterRb, RightRightRb, RightColorBtn, item.fRightJustify,
         item.fRightColor);
  auto* lines = new QGroupBox("Border/Divider Lines", look);
  auto* lines_form = new QFormLayout(lines);
  BorderCb = Check(lines, "Border", item.fPlotBorder);
  HorzDividersCb = Check(lines, "Horizontal Dividers", item.fPlotHorzDividers);
  VertDividerCb = Check(lines, "Vertical Divider", item.fPlotVertDividers);
  // Each sample is tied to a line type member of the form, and Write_Item stores these members in
  // the table. The item's own line types are not touched while the form is open.
  lines_form->addRow(BorderCb, New_Sample(border_ltype));
  lines_form->addRow(HorzDividersCb, New_Sample(horz_ltype));
  lines_form->addRow(VertDividerCb, New_Sample(vert_ltype));
  form->addRow(lines);
  form->addRow("Font", FontCmb);
  Add_Position_Page();

  TextPage = Add_Page("Text");
  auto* text_layout = new QVBoxLayout(TextPage);
  Grid = new QTableWidget(TextPage);
  Grid->setColumnCount(4);
  // The first column stands for the fixed column and the second is kept
  // at no width; the two text columns share the rest.
  Grid->setColumnHidden(0, true);
  Grid->setColumnHidden(1, true);
  Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  const std::int32_t rows = item.LeftRightItems.Population();
  // One row more than the text needs, because row 0 holds the captions. The minimum of 2 leaves a
  // blank row to type in when the table is empty.
  Grid->setRowCount(std::max(2, rows + 1));
  // The captions are ordinary cells of row 0. Write_Item starts at row 1, so they never become
  // part of the table's text.
  Grid->setItem(0, 2, new QTableWidgetItem("Left Text"));
  Grid->setItem(0, 3, new QTableWidgetItem("Right Text"));
  // The items alternate between left and right text. Item 4 goes to row 3, column 2 and item 5 to
  // row 3, column 3; the added 1 skips the caption row and the added 2 the hidden columns.
  for (std::size_t i = 0; i < item.LeftRightItems.size(); ++i)
    Grid->setItem(static_cast<int>(i / 2) + 1, 2 + static_cast<int>(i % 2),
                  new QTableWidgetItem(QString::fromStdString(item.LeftRightItems[i])));
  text_layout->addWidget(Grid);
  Finish_Layout();
}

bool TModTextTabForm::Write_Item() {
  // A cell that was never filled has no item at all, so the null pointer is read as empty text.
  auto cell = [&](int row, int column) {
    const QTableWidgetItem* it = Grid->item(row, column);
    return it ? it->text().toStdString() : std::string();
  };
  // Drops blank rows at the end only. With text in rows 1 and 3 and nothing in row 4, last becomes
  // 3 and the blank row 2 is kept as a pair of empty strings.
  int last = Grid->rowCount() - 1;
  while (last > 0 && cell(last, 2).empty() && cell(last, 3).empty()) --last;
  // Reaching the caption row means that no row holds text. The user is taken to the text page and
  // the item is not changed.
  if (last == 0) {
    Zardoz_Warning("No text has been entered for your table.");
    Pages->setCurrentWidget(TextPage);
    Grid->setFocus();
    return false;
  }
  if (!Write_Frame()) return false;
  // The old text is cleared only after the corners have been accepted, since nothing below can
  // refuse any more.
  table.LeftRightItems.clear();
  for (int row = 1; row <= last; ++row) table.LeftRightItems.Add(cell(row, 2), cell(row, 3));
  table.fPlotTitle = PlotTitleCb->isChecked();
  table.fTitle = TitleEd->text().toStdString();
  table.fTitleColor = TitleColorBtn->Color();
  table.fLeftJustify = Stored_Justification(LeftLeftRb, LeftCenterRb);
  table.fLeftColor = LeftColorBtn->Color();
  table.fRightJustify = Stored_Justification(RightLeftRb, RightCenterRb);
  table.fRightColor = RightColorBtn->Color();
  table.fPlotBorder = BorderCb->isChecked();
  table.fBorderLtype = border_ltype;
  table.fPlotHorzDividers = HorzDividersCb->isChecked();
  table.fHorzDividerLtype = horz_ltype;
  table.fPlotVertDividers = VertDividerCb->isChecked();
  table.fVertDividerLtype = vert_ltype;
  return true;
}

// --- Colour legend ---

TModColorLegendForm::TModColorLegendForm(TSCColorLegend& item, const std::vector<std::string>& layers,
                                         QWidget* owner)
    : TCustomLegendForm(item, layers, owner),
      legend(item),
      rectangle_ltype(item.fRectangleLtype),
      tick_ltype(item.fTickLtype) {
  setWindowTitle("Color Legend Attributes");
  HelpContext = 751;
  // A working copy of the colour settings. Edit_Scheme changes this copy and Write_Item stores it,
  // so leaving the form without writing keeps the legend's colours. The values are listed by
  // position and must follow the field order of TColorSchemeValues.
  scheme = TColorSchemeValues{item.ColorScheme(), item.fFalseColor,  item.fTrueColor,
                              item.fMinColor,     item.fMaxColor,    item.fmmmMinColor,
                              item.fmmmMidColor,  item.fmmmMaxColor, item.fCycles,
                              item.TableName()};
  QWidget* look = Add_Page("Appearance");
  auto* form = new QFormLayout(look);
  form->addRow(PlotTitleCb, TitleEd);
  auto number = [&](double value) {
    auto* edit = new TPlotNumberEdit(9, false, look);
    edit->Set_Value(value);
    return edit;
  };
  ZMinEd = number(item.fZMin);
  ZMaxEd = number(item.fZMax);
  IntervalEd = number(item.fContourInterval);
  auto* z = new QGroupBox("Z-Values", look);
  auto* z_form = new QFormLayout(z);
  z_form->addRow("Min.", ZMinEd);
  z_form->addRow("Max.", ZMaxEd);
  form->addRow(z);
  form->addRow("Interval", IntervalEd);
  form->addRow(PlotBorderCb, BorderSample);
  form->addRow(FillBackgroundCb, FillColorBtn);
  PlotRectanglesCb = Check(look, "Plot Rectangles", item.fPlotRectangles);
  form->addRow(PlotRectanglesCb, New_Sample(rectangle_ltype));
  PlotTicksCb = Check(look, "Plot Tick Marks", item.fPlotTicks);
  form->addRow(PlotTicksCb, New_Sample(tick_ltype));
  ManualDecimalsCb = Check(look, "Manually specify decimal places.", item.fManualDecimals);
  DecimalsEd = new QSpinBox(look);
  // The spin box limits what it is given: a stored 20 would show as 15 and be written back as 15.
  DecimalsEd->setRange(0, 15);
  DecimalsEd->setValue(item.fDecimals);
  form->addRow(ManualDecimalsCb, DecimalsEd);
  SciNotCb = Check(look, "Use Scientific Notation", item.fSciNot);
  form->addRow(SciNotCb);
  PrefixEd = new QLineEdit(QString::fromStdString(item.FPrefix), look);
  PostfixEd = new QLineEdit(QString::fromStdString(item.FPostfix), look);
  form->addRow("Prefix", PrefixEd);
  form->addRow("Postfix", PostfixEd);
  DescendingCb = Check(look, "Descending Order", item.fDescending);
  form->addRow(DescendingCb);
  // Made without a caption; Show_Scheme supplies it at the end of the constructor and after each
  // edit.
  SchemeBtn = new QPushButton(look);
  connect(SchemeBtn, &QPushButton::clicked, this, [this] { Edit_Scheme(); });
  form->addRow(SchemeBtn);
  form->addRow("Font", FontCmb);
  Add_Dimensions_Page("Dimensions in percent of legend width.");
  Add_Position_Page();
  Finish_Layout();
  Enable_Fill();
  Show_Scheme();
}

// Puts the current scheme on the button, for example "Color Scheme: Table [x]" for scheme 3 with a
// table named x. An unknown number leaves the part after the colon empty.
void TModColorLegendForm::Show_Scheme() {
  QString caption = "Color Scheme: ";
  switch (scheme.scheme) {
    case 0:
      caption += "Min/Max";
      break;
    case 1:
      caption += "Min/Mid/Max";
      break;
    case 2:
      caption += "Boolean";
      break;
    case 3:
      caption += "Table [" + QString::fromStdString(scheme.table_name) + "]";
      break;
    default:
      break;
  }
  SchemeBtn->setText(caption);
  // The order can be chosen only for the two schemes that run between colours. For the others the
  // box is greyed but keeps its check, which Write_Item still stores.
  DescendingCb->setEnabled(scheme.scheme == 0 || scheme.scheme == 1);
}

void TModColorLegendForm::Edit_Scheme() {
  // The result goes straight into scheme, and the caption is refreshed whatever the user did
  // there.
  Edit_Color_Scheme(scheme);
  Show_Scheme();
}

bool TModColorLegendForm::Write_Item() {
  double z_min, z_max, interval;
  // These three are read before Write_Legend, because that call already stores values. Read
  // afterwards, a bad interval would leave the legend with new dimensions and old Z values.
  if (!Read_Number(ZMinEd, z_min) || !Read_Number(ZMaxEd, z_max) || !Read_Number(IntervalEd, interval))
    return false;
  if (!Write_Legend()) return false;
  legend.fZMin = z_min;
  legend.fZMax = z_max;
  legend.fContourInterval = interval;
  legend.fPlotRectangles = PlotRectanglesCb->isChecked();
  legend.fRectangleLtype = rectangle_ltype;
  legend.fPlotTicks = PlotTicksCb->isChecked();
  legend.fTickLtype = tick_ltype;
  legend.fManualDecimals = ManualDecimalsCb->isChecked();
  legend.fDecimals = DecimalsEd->value();
  legend.fSciNot = SciNotCb->isChecked();
  legend.FPrefix = PrefixEd->text().toStdString();
  legend.FPostfix = PostfixEd->text().toStdString();
  legend.fDescending = DescendingCb->isChecked();
  // All colours are written, not just those of the chosen scheme, so the settings of the other
  // schemes survive a switch and can be returned to later.
  legend.SetColorScheme(scheme.scheme);
  legend.SetTableName(scheme.table_name);
  legend.fFalseColor = scheme.false_color;
  legend.fTrueColor = scheme.true_color;
  legend.fMinColor = scheme.min_color;
  legend.fMaxColor = scheme.max_color;
  legend.fmmmMinColor = scheme.mmm_min_color;
  legend.fmmmMidColor = scheme.mmm_mid_color;
  legend.fmmmMaxColor = scheme.mmm_max_color;
  legend.fCycles = scheme.cycles;
  return true;
}

// --- Index legend ---

TIndexLegendFrm::TIndexLegendFrm(TSCIndexLegend& item, const std::vector<std::string>& layers, QWidget* owner)
    : TCustomLegendForm(item, layers, owner), legend(item), cell_ltype(item.fCellBorderStyle) {
  setWindowTitle("Index Legend Attributes");
  HelpContext = 799;
  QWidget* look = Add_Page("Appearance");
  auto* form = new QFormLayout(look);
  form->addRow(PlotTitleCb, TitleEd);
  form->addRow(PlotBorderCb, BorderSample);
  form->addRow(FillBackgroundCb, FillColorBtn);
  PlotRectanglesCb = Check(look, "Plot Rectangles", item.fPlotCellBorder);
  form->addRow(PlotRectanglesCb, New_Sample(cell_ltype));
  auto* styles = new QGroupBox("Index Style", look);
  auto* grid = new QGridLayout(styles);
  const char* names[4] = {"Color", "Line", "Pattern", "Symbol"};
  // Row k of the grid is index style k, and the same number picks the caption and table kind in
  // Load_Table and is stored as fIndexStyle. The order of the names must therefore not change. The
  // slot captures k by value because the loop variable is gone when the button is clicked.
  for (int k = 0; k < 4; ++k) {
    const auto s = static_cast<std::size_t>(k);
    StyleRb[s] = new QRadioButton(names[k], styles);
    TableEd[s] = new QLineEdit(styles);
    LoadBtn[s] = new QPushButton("Load table", styles);
    grid->addWidget(StyleRb[s], k, 0);
    grid->addWidget(TableEd[s], k, 1);
    grid->addWidget(LoadBtn[s], k, 2);
    connect(StyleRb[s], &QRadioButton::clicked, this, [this] { Enable_Style(); });
    connect(LoadBtn[s], &QPushButton::clicked, this, [this, k] { Load_Table(k); });
  }
  // A style outside 0 to 3 would index past the arrays, so it falls back to 0: a stored 7 opens
  // with "Color" checked.
  const std::size_t style = item.fIndexStyle >= 0 && item.fIndexStyle < 4 ? static_cast<std::size_t>(item.fIndexStyle)
                                                                           : 0;
  StyleRb[style]->setChecked(true);
  // The item has one table name, so only the field of its current style is filled; the other three
  // start empty.
  TableEd[style]->setText(QString::fromStdString(item.IndexFileName()));
  form->addRow(styles);
  form->addRow("Font", FontCmb);
  Add_Dimensions_Page("Dimensions in percent of legend width.");
  Add_Position_Page();
  Finish_Layout();
  Enable_Fill();
  // Needed once here because checking a radio button from code does not send clicked.
  Enable_Style();
  Apply_Form_Style(this);
}

// Leaves only the checked style's table field and button usable. Text typed for another style
// stays visible while greyed.
void TIndexLegendFrm::Enable_Style() {
  for (std::size_t k = 0; k < 4; ++k) {
    TableEd[k]->setEnabled(StyleRb[k]->isChecked());
    LoadBtn[k]->setEnabled(StyleRb[k]->isChecked());
  }
}

// The dialog starts from the name now in the field, and the field changes only when it returns
// true.
void TIndexLegendFrm::Load_Table(int style) {
  const char* captions[4] = {"Color Index", "Line Style Index", "Pattern Index", "Symbol Index"};
  std::string name = TableEd[static_cast<std::size_t>(style)]->text().toStdString();
  if (Table_List_Dialog(captions[style], Index_Table_Kind(style), name))
    TableEd[static_cast<std::size_t>(style)]->setText(QString::fromStdString(name));
}

bool TIndexLegendFrm::Write_Item() {
  // The only step that can refuse; the assignments after it run to the end.
  if (!Write_Legend()) return false;
  legend.fPlotCellBorder = PlotRectanglesCb->isChecked();
  legend.fCellBorderStyle = cell_ltype;
  // The radio buttons share one parent, so one of them is checked and the body runs for that style
  // alone. Names typed for the other styles are not stored.
  for (std::size_t k = 0; k < 4; ++k)
    if (StyleRb[k]->isChecked()) {
      legend.fIndexStyle = static_cast<std::int32_t>(k);
      legend.SetIndexFileName(TableEd[k]->text().toStdString());
    }
  return true;
}

// --- Pattern legend ---

TModPatternLegendForm::TModPatternLegendForm(TSCPatternLegend& item, const std::vector<std::string>& layers,
                                             QWidget* owner)
    : TCustomLegendForm(item, layers, owner), legend(item) {
  setWindowTitle("Pattern Legend Attributes");
  HelpContext = 750;
  QWidget* look = Add_Page("Appearance");
  auto* form = new QFormLayout(look);
  form->addRow(PlotTitleCb, TitleEd);
  form->addRow(PlotBorderCb, BorderSample);
  form->addRow(FillBackgroundCb, FillColorBtn);
  // These three boxes are the form's only settings of its own; the title, border, fill, font,
  // dimensions and corners are handled by the base forms.
  PlotDividersCb = Check(look, "Plot Dividers", item.fPlotDividers);
  PlotPatternsCb = Check(look, "Plot Patterns", item.fPlotPatterns);
  ShowBackgroundCb = Check(look, "Show Background Colors", item.fFillBG);
  form->addRow(PlotDividersCb);
  form->addRow(PlotPatternsCb);
  form->addRow(ShowBackgroundCb);
  form->addRow("Font", FontCmb);
  Add_Dimensions_Page("Dimensions in percent");
  Add_Position_Page();
  Finish_Layout();
  // Called after the fill widgets have been placed, so that they open greyed when the legend has
  // no border.
  Enable_Fill();
  Apply_Form_Style(this);
}

// With no number fields of its own, the form can call Write_Legend first and still leave the
// legend unchanged on false.
bool TModPatternLegendForm::Write_Item() {
  if (!Write_Legend()) return false;
  legend.fPlotDividers = PlotDividersCb->isChecked();
  legend.fPlotPatterns = PlotPatternsCb->isChecked();
  legend.fFillBG = ShowBackgroundCb->isChecked();
  return true;
}
