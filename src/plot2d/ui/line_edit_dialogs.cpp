#include "plot2d/ui/line_edit_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <limits>

#include "platform/errors/ov_error.h"
#include "core/format_text.h"
#include "core/message_boxes.h"
#include "core/program_variables.h"
#include "core/text_conversions.h"
#include "core/ui/form_style.h"
#include "graphics_tables/pattern_list.h"
#include "graphics_tables/render/preview_images.h"
#include "graphics_tables/render/qpainter_canvas.h"
#include "graphics_tables/ui/color_button.h"
#include "graphics_tables/ui/pattern_picker.h"
#include "graphics_tables/ui/symbol_picker.h"
#include "plot2d/sc_arrow.h"
#include "plot2d/sc_polyfill.h"
#include "plot2d/sc_text.h"
#include "plot2d/ui/plot_dialog_services.h"

namespace {

QWidget* Page(QTabWidget* pages, const QString& title) {
  auto* page = new QWidget(pages);
  pages->addTab(page, title);
  return page;
}

QWidget* Labelled(QWidget* parent, const QString& label, QWidget* control) {
  auto* box = new QWidget(parent);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(new QLabel(label, box));
  row->addWidget(control);
  return box;
}

}  // namespace

// --- Arrow ---

TArrowOptsFrm::TArrowOptsFrm(TSCArrow& item, const std::vector<std::string>& layers, QWidget* owner)
    : TPlotItemForm(item, layers, owner), arrow(item), line_type(item.fLineStyle) {
  setWindowTitle("Arrow Attributes");
  auto* layout = new QVBoxLayout(this);
  Pages = new QTabWidget(this);
  layout->addWidget(Pages);
  QWidget* look = Page(Pages, "Appearance");
  auto* form = new QFormLayout(look);
  LineSample = New_Sample(line_type);
  form->addRow("Line Style", LineSample);
  auto* head = new QGroupBox("Arrow Head", look);
  auto* head_form = new QFormLayout(head);
  FilledRb = new QRadioButton("Filled", head);
  LineStyleRb = new QRadioButton("&Line Style", head);
  (item.ClosedHead ? FilledRb : LineStyleRb)->setChecked(true);
  head_form->addRow(FilledRb, LineStyleRb);
  BiDirectionalCb = new QCheckBox("BiDirectional", head);
  BiDirectionalCb->setChecked(item.BiHead);
  head_form->addRow(BiDirectionalCb);
  HeadAngleEd = new QSpinBox(head);
  HeadAngleEd->setRange(0, 360);
  HeadAngleEd->setValue(item.HeadAngle);
  head_form->addRow("Angle", HeadAngleEd);
  HeadLengthEd = New_Plot_Number(head, item.HeadLength, true);
  head_form->addRow("Length", HeadLengthEd);
  FillColorBtn = New_Color_Button(head, item.fBackground);
  head_form->addRow("Fill Color", FillColorBtn);
  form->addRow(head);
  QWidget* where = Page(Pages, "Location");
  auto* where_form = new QFormLayout(where);
  where_form->addRow("Layer", LayerCb);
  StartX = New_Plot_Number(where, item.GetVertex(0).x);
  StartY = New_Plot_Number(where, item.GetVertex(0).y);
  EndX = New_Plot_Number(where, item.GetVertex(1).x);
  EndY = New_Plot_Number(where, item.GetVertex(1).y);
  auto* start = new QGroupBox("Start", where);
  auto* start_form = new QFormLayout(start);
  start_form->addRow("X (Easting)", StartX);
  start_form->addRow("Y (Northing)", StartY);
  auto* end = new QGroupBox("End", where);
  auto* end_form = new QFormLayout(end);
  end_form->addRow("X (Easting)", EndX);
  end_form->addRow("Y (Northing)", EndY);
  auto* endpoints = new QGroupBox("Endpoints", where);
  auto* endpoints_row = new QHBoxLayout(endpoints);
  endpoints_row->addWidget(start);
  endpoints_row->addWidget(end);
  where_form->addRow(endpoints);
  Add_Buttons(layout);
}

bool TArrowOptsFrm::Write_Item() {
  double length, x1, y1, x2, y2;
  if (!Read_Plot_Numbers({{HeadLengthEd, &length}, {StartX, &x1}, {StartY, &y1}, {EndX, &x2}, {EndY, &y2}})) return false;
  arrow.fLineStyle = line_type;
  arrow.ClosedHead = FilledRb->isChecked();
  arrow.BiHead = BiDirectionalCb->isChecked();
  arrow.HeadAngle = HeadAngleEd->value();
  arrow.HeadLength = length;
  arrow.fBackground = FillColorBtn->Color();
  arrow.SetVertex(0, xy_type{x1, y1});
  arrow.SetVertex(1, xy_type{x2, y2});
  return true;
}

// --- Line ---

TModLineForm::TModLineForm(TSCLine& item, const std::vector<std::string>& layers, double length, QWidget* owner)
    : TPlotItemForm(item, layers, owner), line(item), line_type(item.fLineStyle) {
  setWindowTitle("Line Attributes");
  auto* layout = new QVBoxLayout(this);
  auto* style = new QGroupBox("Style", this);
  auto* style_row = new QHBoxLayout(style);
  LineSample = New_Sample(line_type);
  style_row->addWidget(LineSample);
  layout->addWidget(style);
  auto* ends = new QGroupBox("Endpoints", this);
  auto* ends_form = new QFormLayout(ends);
  X1 = New_Plot_Number(ends, item.GetVertex(0).x);
  Y1 = New_Plot_Number(ends, item.GetVertex(0).y);
  X2 = New_Plot_Number(ends, item.GetVertex(1).x);
  Y2 = New_Plot_Number(ends, item.GetVertex(1).y);
  ends_form->addRow("X1 (Easting)", X1);
  ends_form->addRow("Y1 (Northing)", Y1);
  ends_form->addRow("X2 (Easting)", X2);
  ends_form->addRow("Y2 (Northing)", Y2);
  layout->addWidget(ends);
  LengthLbl = new QLabel(QString::fromStdString(Real_To_Text(6, length)), this);
  layout->addWidget(Labelled(this, "Length", LengthLbl));
  layout->addWidget(Labelled(this, "Layer", LayerCb));
  Add_Buttons(layout);
  Apply_Form_Style(this);
}

bool TModLineForm::Write_Item() {
  double x1, y1, x2, y2;
  if (!Read_Plot_Numbers({{X1, &x1}, {Y1, &y1}, {X2, &x2}, {Y2, &y2}})) return false;
  line.fLineStyle = line_type;
  line.SetVertex(0, xy_type{x1, y1});
  line.SetVertex(1, xy_type{x2, y2});
  return true;
}

// --- Polyline ---

TModPlineForm::TModPlineForm(TSCPolyline& item, const std::vector<std::string>& layers, const std::string& area,
                             double length, QWidget* owner)
    : TPlotItemForm(item, layers, owner),
      polyline(item),
      line_type(item.fLineStyle),
      symbol_number(item.fSymbol_Number),
      sym_color(item.fSymbol_Color) {
  setWindowTitle("Polyline Attributes");
  auto* layout = new QVBoxLayout(this);
  Pages = new QTabWidget(this);
  layout->addWidget(Pages);
  QWidget* look = Page(Pages, "Appearance");
  auto* form = new QFormLayout(look);
  LineSample = New_Sample(line_type);
  LineSample->OnChanged = [this] {
    Redraw_Samples();
    Show_Appendage_Controls();
  };
  form->addRow("Line Style", LineSample);
  SmoothingEd = new QSpinBox(look);
  SmoothingEd->setRange(0, 100);
  SmoothingEd->setToolTip("Number of smoothing passes");
  SmoothingEd->setValue(item.fSmoothing_Factor);
  form->addRow("Smoothing", SmoothingEd);
  CaptionEd = new QLineEdit(QString::fromStdString(item.fCaption), look);
  form->addRow("Caption", CaptionEd);
  FontColorBtn = New_Color_Button(look, item.fCaption_Font_Color);
  form->addRow("Font Color", FontColorBtn);
  FontSizeEd = New_Plot_Number(look, item.fCaption_Font_Size);
  form->addRow("Font Size", FontSizeEd);
  SpacingEd = new QLineEdit(QString::fromStdString(Real_To_Text(6, item.fCaption_Spacing)), look);
  form->addRow("Spacing", SpacingEd);
  OpaqueCb = new QCheckBox("Opaque", look);
  OpaqueCb->setChecked(item.fCaption_Opaque);
  OpaqueColorBtn = New_Color_Button(look, item.fBackground);
  form->addRow(OpaqueCb, OpaqueColorBtn);

  QWidget* vertex = Page(Pages, "Vertex Options");
  auto* vertex_form = new QVBoxLayout(vertex);
  EmbellishmentCmb = new QComboBox(vertex);
  for (const char* entry : {"None", "Hatchures - Left", "Hatchures - Right", "Hatchures - Centered",
                            "Triangles - Left", "Triangles - Right", "Triangles - Forward", "Triangles - Reverse",
                            "Symbols"})
    EmbellishmentCmb->addItem(entry);
  EmbellishmentCmb->setCurrentIndex(static_cast<int>(item.fAppendage_Type));
  vertex_form->addWidget(EmbellishmentCmb);
  AppendageSizeEd = New_Plot_Number(vertex, item.fAppendage_Size);
  SizeBox = Labelled(vertex, "Size", AppendageSizeEd);
  AppendageSpacingEd = New_Plot_Number(vertex, item.fAppendage_Spacing);
  SpacingBox = Labelled(vertex, "Spacing", AppendageSpacingEd);
  SymbolSample = new QLabel(vertex);
  SymbolSample->setFixedSize(40, 40);
  SymbolSample->setFrameShape(QFrame::Panel);
  auto* pick = new QPushButton("...", vertex);
  connect(pick, &QPushButton::clicked, this, [this] { Pick_Symbol(); });
  SymbolBox = Labelled(vertex, "Symbol", SymbolSample);
  SymbolBox->layout()->addWidget(pick);
  AppendageColorBtn = New_Color_Button(vertex, item.fAppendage_Style.color);
  ColorBox = Labelled(vertex, "Color", AppendageColorBtn);
  for (QWidget* box : {SizeBox, SpacingBox, SymbolBox, ColorBox}) vertex_form->addWidget(box);
  ElevationEd = New_Plot_Number(vertex, item.fZ);
  vertex_form->addWidget(Labelled(vertex, "Elevation", ElevationEd));
  vertex_form->addStretch(1);
  connect(EmbellishmentCmb, &QComboBox::currentIndexChanged, this, [this] { Show_Appendage_Controls(); });

  QWidget* where = Page(Pages, "Location");
  auto* where_form = new QFormLayout(where);
  where_form->addRow("Layer", LayerCb);
  LengthLbl = new QLabel(QString::fromStdString(Real_To_Text(6, length)), where);
  where_form->addRow("Length", LengthLbl);
  AreaLbl = new QLabel(QString::fromStdString(area), where);
  where_form->addRow("Area", AreaLbl);
  Add_Buttons(layout);
  Pages->setCurrentIndex(0);
  Draw_Symbol_Sample();
  Show_Appendage_Controls();
  Apply_Form_Style(this);
}

void TModPlineForm::Show_Appendage_Controls() {
  const int entry = EmbellishmentCmb->currentIndex();
  const bool none = entry == static_cast<int>(plNone);
  const bool symbols = entry == 8;
  SymbolBox->setVisible(symbols);
  SizeBox->setVisible(!none);
  SpacingBox->setVisible(!none);
  ColorBox->setVisible(!none && !symbols);
}

void TModPlineForm::Draw_Symbol_Sample() {
  QImage image(SymbolSample->size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  const std::string table = GetVarString("SYS", "SYMBOL_TABLE", "");
  if (!table.empty()) Draw_Vector_Symbol_On_Image(table, symbol_number, sym_color, 1, image);
  SymbolSample->setPixmap(QPixmap::fromImage(image));
}

void TModPlineForm::Pick_Symbol() {
  std::string table = GetVarString("SYS", "SYMBOL_TABLE", "");
  int number = symbol_number;
  TColor color = sym_color;
  if (Select_Symbol_Dialog(table, number, color, true)) {
    symbol_number = number;
    sym_color = color;
  }
  Draw_Symbol_Sample();
  Show_Appendage_Controls();
}

bool TModPlineForm::Write_Item() {
  double font_size, size, spacing, z;
  if (!Read_Plot_Numbers({{FontSizeEd, &font_size}, {AppendageSizeEd, &size}, {AppendageSpacingEd, &spacing},
                 {ElevationEd, &z}}))
    return false;
  polyline.fLineStyle = line_type;
  polyline.fSmoothing_Factor = SmoothingEd->value();
  polyline.fCaption = CaptionEd->text().toStdString();
  polyline.fCaption_Font_Color = FontColorBtn->Color();
  polyline.fCaption_Font_Size = font_size;
  // Spacing that is not a number becomes the most negative real.
  double caption_spacing = 0;
  if (!Try_Text_To_Real(SpacingEd->text().toStdString(), caption_spacing))
    caption_spacing = -std::numeric_limits<double>::max();
  polyline.fCaption_Spacing = caption_spacing;
  polyline.fCaption_Opaque = OpaqueCb->isChecked();
  polyline.fBackground = OpaqueColorBtn->Color();
  polyline.fAppendage_Type = static_cast<TPLAppendage>(EmbellishmentCmb->currentIndex());
  polyline.fAppendage_Size = size;
  polyline.fAppendage_Spacing = spacing;
  polyline.fSymbol_Number = symbol_number;
  polyline.fSymbol_Color = sym_color;
  polyline.fAppendage_Style = LType{psSolid, line_type.width, AppendageColorBtn->Color()};
  polyline.fZ = z;
  return true;
}

// --- Polygon ---

TModPolyForm::TModPolyForm(TSCPolyfill& item, const std::vector<std::string>& layers, double area, double length,
                           QWidget* owner)
    : TPlotItemForm(item, layers, owner), polyfill(item), border_ltype(item.fLineStyle), pattern(item.fPattern) {
  setWindowTitle("Polyfill Attributes");
  fSC2D = Viewer_Frame_Of(owner);
  pattern.Background = item.fBackground;
  auto* layout = new QVBoxLayout(this);
  auto* border_row = new QHBoxLayout;
  BorderCb = new QCheckBox("Border", this);
  BorderCb->setChecked(item.fBorder);
  BorderSample = New_Sample(border_ltype);
  border_row->addWidget(BorderCb);
  border_row->addWidget(BorderSample);
  layout->addLayout(border_row);
  auto* pattern_row = new QHBoxLayout;
  PatternCb = new QCheckBox("Pattern", this);
  PatternCb->setChecked(item.fPlotPattern);
  PatternSample = new QLabel(this);
  PatternSample->setFixedSize(80, 40);
  PatternSample->setFrameShape(QFrame::Panel);
  SelectBtn = new QPushButton("Select", this);
  connect(SelectBtn, &QPushButton::clicked, this, [this] { Select_Pattern(); });
  pattern_row->addWidget(PatternCb);
  pattern_row->addWidget(PatternSample);
  pattern_row->addWidget(SelectBtn);
  layout->addLayout(pattern_row);
  FilledGb = new QGroupBox("Filled", this);
  FilledGb->setCheckable(true);
  FilledGb->setChecked(item.fFillBG);
  auto* filled_form = new QFormLayout(FilledGb);
  FillColorBtn = New_Color_Button(FilledGb, item.fBackground);
  filled_form->addRow("Color", FillColorBtn);
  OpacityEd = new QSpinBox(FilledGb);
  OpacityEd->setRange(0, 100);
  OpacityEd->setValue(item.FOpacity);
  filled_form->addRow("Opacity", OpacityEd);
  layout->addWidget(FilledGb);
  connect(FilledGb, &QGroupBox::clicked, this, [this] {
    if (!PatternCb->isChecked()) return;
    pattern.Background = FillColorBtn->Color();
    Draw_Pattern_Sample();
  });
  auto* units = new QHBoxLayout;
  StratigraphyBtn = new QPushButton("Stratigraphy", this);
  LithologyBtn = new QPushButton("Lithology", this);
  AquifersBtn = new QPushButton("Aquifers", this);
  for (auto [button, kind] : {std::pair{StratigraphyBtn, 0}, std::pair{LithologyBtn, 1}, std::pair{AquifersBtn, 2}}) {
    units->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this, kind = kind] { Pick_Unit_Of(kind); });
  }
  layout->addLayout(units);
  PerimeterLbl = new QLabel(QString::fromStdString(Real_To_Text(6, length)), this);
  AreaLbl = new QLabel(QString::fromStdString(Real_To_Text(6, area)), this);
  layout->addWidget(Labelled(this, "Perimeter", PerimeterLbl));
  layout->addWidget(Labelled(this, "Area", AreaLbl));
  layout->addWidget(Labelled(this, "Layer", LayerCb));
  Add_Buttons(layout);
  Draw_Pattern_Sample();
}

void TModPolyForm::Draw_Pattern_Sample() { ::Draw_Pattern_Sample(PatternSample, pattern); }

void TModPolyForm::Select_Pattern() {
  Select_Fill_Pattern(pattern, FillColorBtn);
  Draw_Pattern_Sample();
}

void TModPolyForm::Pick_Unit_Of(int kind) {
  std::string name;
  pattern_rec unit{};
  // A picker closed with no unit selected names none to take.
  if (!Pick_Unit(static_cast<TUnitKind>(kind), name, unit) || name.empty()) return;
  const QString layer = QString::fromStdString(name);
  int index = LayerCb->findText(layer);
  if (index < 0 && fSC2D && fSC2D->AddNewLayer(name, -1)) {
    LayerCb->addItem(layer);
    index = LayerCb->count() - 1;
  }
  if (index >= 0) {
    LayerCb->setCurrentIndex(index);
    if (fSC2D) fSC2D->SetCurrLayer(name);
  }
  pattern = unit;
  border_ltype = LType{psSolid, unit.Thickness, unit.Foreground};
  FillColorBtn->Set_Color(unit.Background);
  PatternCb->setChecked(true);
  FilledGb->setChecked(true);
  OpacityEd->setValue(100);
  Redraw_Samples();
  Draw_Pattern_Sample();
}

bool TModPolyForm::Write_Item() {
  polyfill.fBorder = BorderCb->isChecked();
  polyfill.fLineStyle = border_ltype;
  polyfill.fPlotPattern = PatternCb->isChecked();
  polyfill.fPattern = pattern;
  polyfill.fFillBG = FilledGb->isChecked();
  polyfill.fBackground = FillColorBtn->Color();
  polyfill.FOpacity = OpacityEd->value();
  return true;
}

// --- Text ---

TModTextForm::TModTextForm(TScText& item, const std::vector<std::string>& layers, QWidget* owner)
    : TPlotItemForm(item, layers, owner), text(item) {
  setWindowTitle("Text Attributes");
  auto* layout = new QVBoxLayout(this);
  Pages = new QTabWidget(this);
  layout->addWidget(Pages);
  QWidget* look = Page(Pages, "Appearance");
  auto* form = new QFormLayout(look);
  CaptionEd = new QLineEdit(QString::fromStdString(item.fText), look);
  form->addRow("Caption", CaptionEd);
  auto* horizontal = new QGroupBox("Horizontal", look);
  auto* h_row = new QHBoxLayout(horizontal);
  LeftRb = new QRadioButton("Left", horizontal);
  CenteredRb = new QRadioButton("Centered", horizontal);
  RightRb = new QRadioButton("Right", horizontal);
  for (QRadioButton* b : {LeftRb, CenteredRb, RightRb}) h_row->addWidget(b);
  (item.fHAlign == 0 ? LeftRb : item.fHAlign == 1 ? CenteredRb : RightRb)->setChecked(true);
  auto* vertical = new QGroupBox("Vertical", look);
  auto* v_row = new QHBoxLayout(vertical);
  BaseRb = new QRadioButton("Base", vertical);
  VCenteredRb = new QRadioButton("Centered", vertical);
  TopRb = new QRadioButton("Top", vertical);
  for (QRadioButton* b : {BaseRb, VCenteredRb, TopRb}) v_row->addWidget(b);
  (item.fVAlign == 2 ? BaseRb : item.fVAlign == 1 ? VCenteredRb : TopRb)->setChecked(true);
  form->addRow(horizontal);
  form->addRow(vertical);
  FontCmb = new QFontComboBox(look);
  FontCmb->setCurrentFont(QFont(QString::fromStdString(item.fFont_Name)));
  FontCmb->setEditText(QString::fromStdString(item.fFont_Name));
  form->addRow("Font", FontCmb);
  SizeEd = New_Plot_Number(look, item.Size(), true);
  SizeEd->setToolTip("Text height in diagram units");
  form->addRow("Size", SizeEd);
  ColorBtn = New_Color_Button(look, item.fForeground);
  form->addRow("Color", ColorBtn);
  AngleEd = new QSpinBox(look);
  AngleEd->setRange(-360, 360);
  AngleEd->setValue(item.fAngle);
  form->addRow("Angle", AngleEd);
  auto* background = new QGroupBox("Background", look);
  auto* b_row = new QHBoxLayout(background);
  OpaqueRb = new QRadioButton("Opaque", background);
  TransparentRb = new QRadioButton("Transparent", background);
  (item.fOpaque ? OpaqueRb : TransparentRb)->setChecked(true);
  BackgroundBtn = New_Color_Button(background, item.fBackground);
  b_row->addWidget(OpaqueRb);
  b_row->addWidget(TransparentRb);
  b_row->addWidget(BackgroundBtn);
  form->addRow(background);
  QWidget* where = Page(Pages, "Location");
  auto* where_form = new QFormLayout(where);
  where_form->addRow("Layer", LayerCb);
  XEd = New_Plot_Number(where, item.GetVertex(0).x);
  YEd = New_Plot_Number(where, item.GetVertex(0).y);
  where_form->addRow("X (Easting)", XEd);
  where_form->addRow("Y (Northing)", YEd);
  CopyBtn = new QPushButton("Copy X && Y Coordinates To Clipboard", where);
  connect(CopyBtn, &QPushButton::clicked, this, [this] { Copy_Coordinates(); });
  where_form->addRow(CopyBtn);
  Add_Buttons(layout);
  Pages->setCurrentIndex(0);
  CaptionEd->setFocus();
  Apply_Form_Style(this);
}

void TModTextForm::Copy_Coordinates() {
  const std::string x = Format_Text("%.3f", XEd->Value_Or(0));
  const std::string y = Format_Text("%.3f", YEd->Value_Or(0));
  QApplication::clipboard()->setText(QString::fromStdString(x + " , " + y));
  reject();
}

bool TModTextForm::Write_Item() {
  double size, x, y;
  if (!Read_Plot_Numbers({{SizeEd, &size}, {XEd, &x}, {YEd, &y}})) return false;
  text.fText = CaptionEd->text().toStdString();
  text.fHAlign = LeftRb->isChecked() ? 0 : CenteredRb->isChecked() ? 1 : 2;
  text.fVAlign = BaseRb->isChecked() ? 2 : VCenteredRb->isChecked() ? 1 : 0;
  text.fFont_Name = FontCmb->currentText().toStdString();
  text.Apply_Size(size);
  text.fForeground = ColorBtn->Color();
  text.fAngle = AngleEd->value();
  text.fOpaque = OpaqueRb->isChecked();
  text.fBackground = BackgroundBtn->Color();
  text.SetVertex(0, xy_type{x, y});
  return true;
}
