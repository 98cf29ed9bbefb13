#include "page_editor/ui/page_shape_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

#include "platform/errors/ov_error.h"
#include "core/message_boxes.h"
#include "core/ui/form_style.h"
#include "core/ui/window_helpers.h"
#include "graphics_tables/pattern_list.h"
#include "graphics_tables/render/qpainter_canvas.h"
#include "graphics_tables/ui/color_button.h"
#include "graphics_tables/ui/dialog_services.h"
#include "graphics_tables/ui/pattern_picker.h"
#include "page_editor/page.h"
#include "page_editor/ui/page_file_edit.h"
#include "page_editor/ui/page_legend_dialog.h"
#include "page_editor/ui/page_raster_dialog.h"
#include "page_editor/ui/page_scalebar_dialog.h"
#include "page_editor/ui/page_scenaro_dialog.h"
#include "page_editor/ui/page_symbol_dialog.h"
#include "page_editor/ui/page_text_dialog.h"

namespace page_editor {

namespace {

const char* const Pen_Styles[] = {"Solid", "Dashed", "Dotted", "Dash - Dot", "Dash - Dot - Dot", "None"};
const char* const Brush_Styles[] = {"Solid",      "None",       "Horizontal", "Vertical",
                                    "Diagonal 1", "Diagonal 2", "Cross",      "Cross Diagonal"};

Qt::BrushStyle Qt_Brush_Style(int style) {
  switch (style) {
    case bsSolid:
      return Qt::SolidPattern;
    case bsHorizontal:
      return Qt::HorPattern;
    case bsVertical:
      return Qt::VerPattern;
    case bsFDiagonal:
      return Qt::FDiagPattern;
    case bsBDiagonal:
      return Qt::BDiagPattern;
    case bsCross:
      return Qt::CrossPattern;
    case bsDiagCross:
      return Qt::DiagCrossPattern;
    default:
      return Qt::NoBrush;
  }
}

// Each fill style with a sample box of its brush at the item's right end.
class TBrushStyleDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QRect inner = option.rect.adjusted(1, 1, -1, -1);
    painter->save();
    if (option.state & QStyle::State_Selected) painter->fillRect(option.rect, option.palette.highlight());
    painter->setPen(option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                : QPalette::Text));
    painter->drawText(inner.topLeft() + QPoint(0, option.fontMetrics.ascent()), item.text);
    const int box_width = inner.height() * 3 / 2;
    const QRect box(inner.right() - box_width, inner.top(), box_width, inner.height() - 1);
    const int style = index.row();
    painter->fillRect(box, Qt::white);
    painter->setBrush(QBrush(style == bsClear ? Qt::white : Qt::black, Qt_Brush_Style(style)));
    painter->setPen(Qt::black);
    painter->drawRect(box);
    painter->restore();
  }
};

QGroupBox* Group(const QString& title, QWidget* parent) { return new QGroupBox(title, parent); }

}  // namespace

double Unit_Factor(const TOVGObject& object) { return object.Parent && object.Parent->FUnits == uCM ? 2.54 : 1.0; }

// --- Pen frame ---

TPenOptions::TPenOptions(QWidget* owner) : QWidget(owner) {
  setObjectName(QStringLiteral("PenOptions"));
  auto* grid = new QGridLayout(this);
  LineColorBtn = new TovColorButton(this);
  LineColorBtn->setObjectName(QStringLiteral("LineColorBtn"));
  LineStyleCmb = new QComboBox(this);
  LineStyleCmb->setObjectName(QStringLiteral("LineStyleCmb"));
  for (const char* style : Pen_Styles) LineStyleCmb->addItem(QString::fromLatin1(style));
  LineWidthEd = new QSpinBox(this);
  LineWidthEd->setObjectName(QStringLiteral("LineWidthEd"));
  // Without bounds of its own: any width a pen can have.
  LineWidthEd->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  grid->addWidget(new QLabel(QStringLiteral("Color"), this), 0, 0);
  grid->addWidget(LineColorBtn, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Style"), this), 1, 0);
  grid->addWidget(LineStyleCmb, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Width"), this), 2, 0);
  grid->addWidget(LineWidthEd, 2, 1);
  grid->setRowStretch(3, 1);
}

void TPenOptions::SetLine(TColor color, std::int32_t style, std::int32_t width) {
  LineColorBtn->Set_Color(color);
  LineStyleCmb->setCurrentIndex(style >= 0 && style < LineStyleCmb->count() ? style : 0);
  LineWidthEd->setValue(width);
}

TOvPen TPenOptions::GetLine() const {
  return {LineColorBtn->Color(), LineWidthEd->value(), static_cast<TPenStyle>(LineStyleCmb->currentIndex())};
}

// --- Fill frame ---

TBrushOptions::TBrushOptions(QWidget* owner) : QWidget(owner) {
  setObjectName(QStringLiteral("BrushOptions"));
  auto* grid = new QGridLayout(this);
  StockFillRb = new QRadioButton(QStringLiteral("Stock Fills"), this);
  StockFillRb->setObjectName(QStringLiteral("StockFillRb"));
  OVPatternRb = new QRadioButton(QStringLiteral("Vantorel Patterns"), this);
  OVPatternRb->setObjectName(QStringLiteral("OVPatternRb"));
  StockFillRb->setChecked(true);
  ColorLbl = new QLabel(QStringLiteral("Color"), this);
  ColorLbl->setObjectName(QStringLiteral("ColorLbl"));
  BrushColorBtn = new TovColorButton(this);
  BrushColorBtn->setObjectName(QStringLiteral("BrushColorBtn"));
  BrushStyleCmb = new QComboBox(this);
  BrushStyleCmb->setObjectName(QStringLiteral("BrushStyleCmb"));
  for (const char* style : Brush_Styles) BrushStyleCmb->addItem(QString::fromLatin1(style));
  BrushStyleCmb->setItemDelegate(new TBrushStyleDelegate(BrushStyleCmb));
  SelectOVPatBtn = new QPushButton(QStringLiteral("Select"), this);
  SelectOVPatBtn->setObjectName(QStringLiteral("SelectOVPatBtn"));
  PatViewImg = new QLabel(this);
  PatViewImg->setObjectName(QStringLiteral("PatViewImg"));
  PatViewImg->setFixedSize(96, 64);
  PatViewImg->setFrameShape(QFrame::Box);
  grid->addWidget(StockFillRb, 0, 0, 1, 2);
  grid->addWidget(ColorLbl, 1, 0);
  grid->addWidget(BrushColorBtn, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Style"), this), 2, 0);
  grid->addWidget(BrushStyleCmb, 2, 1);
  grid->addWidget(OVPatternRb, 3, 0, 1, 2);
  grid->addWidget(PatViewImg, 4, 0);
  grid->addWidget(SelectOVPatBtn, 4, 1, Qt::AlignTop);
  grid->setRowStretch(5, 1);
  connect(BrushStyleCmb, &QComboBox::currentIndexChanged, this, [this] { BrushStyleCmbChange(); });
  connect(SelectOVPatBtn, &QPushButton::clicked, this, [this] { SelectOVPatBtnClick(); });
  Draw_Preview();
}

void TBrushOptions::BrushStyleCmbChange() {
  const bool colour = BrushStyleCmb->currentIndex() != bsClear;
  ColorLbl->setEnabled(colour);
  BrushColorBtn->setEnabled(colour);
}

void TBrushOptions::Draw_Preview() {
  QImage image(PatViewImg->size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  try {
    QPainter painter(&image);
    TQPainterCanvas canvas(painter);
    Draw_Pattern_In_Rect(canvas, Make_Pattern_Rec(PatIndex, PatBack, PatFore, PatDensity, PatLineWidth), 0, 0,
                         image.width(), image.height(), false, true);
  } catch (const EOvError& error) {
    // Without a pattern library the preview stays white and says why.
    PatViewImg->setToolTip(QString::fromStdString(error.what()));
  }
  PatViewImg->setPixmap(QPixmap::fromImage(image));
}

void TBrushOptions::SetBrush(TOVFillType fill, TColor color, TColor pattern_back, TColor pattern_fore,
                             std::int32_t pattern_width, double pattern_density, std::int32_t pattern_index,
                             std::int32_t brush_style) {
  if (fill == ftStock) StockFillRb->setChecked(true);
  if (fill == ftVantorel) OVPatternRb->setChecked(true);
  BrushColorBtn->Set_Color(color);
  BrushStyleCmb->setCurrentIndex(brush_style >= 0 && brush_style < BrushStyleCmb->count() ? brush_style : 0);
  BrushStyleCmbChange();
  PatBack = pattern_back;
  PatFore = pattern_fore;
  PatLineWidth = pattern_width;
  PatDensity = pattern_density;
  PatIndex = pattern_index >= 1 && pattern_index <= 1000 ? pattern_index : 1;
  Draw_Preview();
}

void TBrushOptions::GetBrush(TOVFillType& fill, TColor& color, TColor& pattern_back, TColor& pattern_fore,
                             std::int32_t& pattern_width, double& pattern_density, std::int32_t& pattern_index,
                             std::int32_t& brush_style) const {
  fill = StockFillRb->isChecked() ? ftStock : ftVantorel;
  color = BrushColorBtn->Color();
  brush_style = BrushStyleCmb->currentIndex();
  pattern_back = PatBack;
  pattern_fore = PatFore;
  pattern_width = PatLineWidth;
  pattern_density = PatDensity;
  pattern_index = PatIndex;
}

void TBrushOptions::SelectOVPatBtnClick() {
  pattern_rec pattern = Make_Pattern_Rec(PatIndex, PatBack, PatFore, PatDensity, PatLineWidth);
  if (!Select_Pattern_Record(pattern)) return;
  PatIndex = pattern.Number;
  PatDensity = pattern.Size;
  PatBack = pattern.Background;
  PatFore = pattern.Foreground;
  PatLineWidth = pattern.Thickness;
  Draw_Preview();
}

// --- The dialogs ---

TShapeOptionsDialog::TShapeOptionsDialog(QWidget* owner, TOVGObject& object, int help_context)
    : QDialog(owner), m_object(object) {
  Tabs = new QTabWidget(this);
  LayerCmb = new QComboBox(this);
  LayerCmb->setObjectName(QStringLiteral("LayerCmb"));
  if (object.Parent) {
    for (const TLayerEntry& entry : object.Parent->Layers.Entries) {
      LayerCmb->addItem(QString::fromStdString(entry.Name), entry.ID);
      if (entry.ID == object.FLayerID) LayerCmb->setCurrentIndex(LayerCmb->count() - 1);
    }
  }
  if (LayerCmb->count() > 0 && LayerCmb->itemData(LayerCmb->currentIndex()).toInt() != object.FLayerID)
    LayerCmb->setCurrentIndex(-1);
  OKBtn = new QPushButton(QStringLiteral("Apply"), this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  CancelBtn = new QPushButton(QStringLiteral("Close"), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  BitBtn1 = new QPushButton(QStringLiteral("Help"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  connect(OKBtn, &QPushButton::clicked, this, [this] { Apply(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] {
    if (Closes_With_Success())
      accept();
    else
      reject();
  });
  connect(BitBtn1, &QPushButton::clicked, this,
          [help_context] { Show_Form_Help(help_context, help_context ? "" : "rep_dialogs.htm#objects"); });
}

QGroupBox* TShapeOptionsDialog::Layer_Group(QWidget* parent) {
  auto* group = Group(QStringLiteral("Layer"), parent);
  auto* layout = new QVBoxLayout(group);
  layout->addWidget(LayerCmb);
  return group;
}

void TShapeOptionsDialog::Finish_Layout() {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Tabs);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  buttons->addWidget(BitBtn1);
  layout->addLayout(buttons);
  Apply_Form_Style(this);
}

std::int32_t TShapeOptionsDialog::Chosen_Layer() const {
  return LayerCmb->currentIndex() < 0 ? -1 : LayerCmb->currentData().toInt();
}

void TShapeOptionsDialog::Repaint_Page() const {
  if (m_object.Parent && m_object.Parent->View) m_object.Parent->View->InvalidateSurface();
}

TRectOptnsDlg::TRectOptnsDlg(QWidget* owner, TOVGObject& object)
    : TShapeOptionsDialog(owner, object, object.FGType == gtPolygon ? 9517 : 9518), ORect(&object) {
  setObjectName(QStringLiteral("RectOptnsDlg"));
  setWindowTitle(QStringLiteral("Rectangle Options"));
  auto* fill = new QWidget(Tabs);
  auto* fill_layout = new QVBoxLayout(fill);
  BrushOptions1 = new TBrushOptions(fill);
  fill_layout->addWidget(BrushOptions1);
  fill_layout->addWidget(Layer_Group(fill));
  Tabs->addTab(fill, QStringLiteral("&Fill"));
  PenOptions1 = new TPenOptions(Tabs);
  Tabs->addTab(PenOptions1, QStringLiteral("Outline"));
  PenOptions1->SetLine(object.FPen.Color, object.FPen.Style, object.FPen.Width);
  BrushOptions1->SetBrush(object.FFillType, object.FBrushColor, object.FOVPatBack, object.FOVPatFore,
                          object.FOVPatLineWidth, object.FOVPatDensity, object.FOVPatIndex, object.FBrushStyle);
  Finish_Layout();
}

void TRectOptnsDlg::Apply() {
  TOVFillType fill = ftStock;
  std::int32_t style = 0;
  BrushOptions1->GetBrush(fill, ORect->FBrushColor, ORect->FOVPatBack, ORect->FOVPatFore, ORect->FOVPatLineWidth,
                          ORect->FOVPatDensity, ORect->FOVPatIndex, style);
  ORect->FFillType = fill;
  ORect->FBrushStyle = static_cast<std::uint8_t>(style);
  ORect->FPen = PenOptions1->GetLine();
  if (Chosen_Layer() != -1) ORect->FLayerID = Chosen_Layer();
  Repaint_Page();
}

TPenOptnsFrm::TPenOptnsFrm(QWidget* owner, TOVLine& line)
    : TShapeOptionsDialog(owner, line, line.FGType == gtPolyline ? 9516 : 9514), OLine(&line) {
  setObjectName(QStringLiteral("PenOptnsFrm"));
  auto* outline = new QWidget(Tabs);
  auto* layout = new QVBoxLayout(outline);
  PenOptions1 = new TPenOptions(outline);
  layout->addWidget(PenOptions1);
  layout->addWidget(Layer_Group(outline));
  Tabs->addTab(outline, QStringLiteral("Outline"));
  PenOptions1->SetLine(line.FPen.Color, line.FPen.Style, line.FPen.Width);
  Finish_Layout();
}

void TPenOptnsFrm::Apply() {
  OLine->FPen = PenOptions1->GetLine();
  if (Chosen_Layer() != -1) OLine->FLayerID = Chosen_Layer();
  Repaint_Page();
}

TArrowOptnsFrm::TArrowOptnsFrm(QWidget* owner, TOVArrow& arrow)
    : TShapeOptionsDialog(owner, arrow, 0), OArrow(&arrow) {
  setObjectName(QStringLiteral("ArrowOptnsFrm"));
  setWindowTitle(QStringLiteral("Arrow Options"));
  auto* outline = new QWidget(Tabs);
  auto* layout = new QVBoxLayout(outline);
  PenOptions1 = new TPenOptions(outline);
  layout->addWidget(PenOptions1);
  layout->addWidget(Layer_Group(outline));
  Tabs->addTab(outline, QStringLiteral("Outline"));

  auto* head = new QWidget(Tabs);
  auto* grid = new QGridLayout(head);
  SizeEd = new QDoubleSpinBox(head);
  SizeEd->setObjectName(QStringLiteral("SizeEd"));
  SizeEd->setDecimals(3);
  SizeEd->setRange(0, 1000);
  AngleEd = new QSpinBox(head);
  AngleEd->setObjectName(QStringLiteral("AngleEd"));
  AngleEd->setRange(0, 360);
  BiDirCb = new QCheckBox(QStringLiteral("BiDirectional"), head);
  BiDirCb->setObjectName(QStringLiteral("BiDirCb"));
  StickRb = new QRadioButton(QStringLiteral("Open"), head);
  StickRb->setObjectName(QStringLiteral("StickRb"));
  FilledRb = new QRadioButton(QStringLiteral("Closed"), head);
  FilledRb->setObjectName(QStringLiteral("FilledRb"));
  StickRb->setChecked(true);
  FillColorBtn = new TovColorButton(head);
  FillColorBtn->setObjectName(QStringLiteral("FillColorBtn"));
  grid->addWidget(new QLabel(QStringLiteral("Length"), head), 0, 0);
  grid->addWidget(SizeEd, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Angle"), head), 1, 0);
  grid->addWidget(AngleEd, 1, 1);
  grid->addWidget(BiDirCb, 2, 0, 1, 2);
  grid->addWidget(StickRb, 3, 0);
  grid->addWidget(FilledRb, 3, 1);
  grid->addWidget(FillColorBtn, 4, 1);
  grid->setRowStretch(5, 1);
  Tabs->addTab(head, QStringLiteral("Head Style"));
  connect(FilledRb, &QRadioButton::toggled, FillColorBtn, &QWidget::setEnabled);

  PenOptions1->SetLine(arrow.FPen.Color, arrow.FPen.Style, arrow.FPen.Width);
  SizeEd->setValue(arrow.FHeadSize * Unit_Factor(arrow) / 100);
  AngleEd->setValue(arrow.FHeadAngle);
  BiDirCb->setChecked(arrow.FBiDirectional);
  (arrow.FHeadStyle == hsFilled ? FilledRb : StickRb)->setChecked(true);
  FillColorBtn->Set_Color(arrow.FBrushColor);
  FillColorBtn->setEnabled(FilledRb->isChecked());
  Finish_Layout();
}

void TArrowOptnsFrm::Apply() {
  OArrow->FPen = PenOptions1->GetLine();
  const std::int32_t layer = Chosen_Layer();
  if (layer != -1) OArrow->FLayerID = layer;
  OArrow->FHeadSize = static_cast<std::int32_t>(std::nearbyint(SizeEd->value() * 100 / Unit_Factor(*OArrow)));
  OArrow->FHeadAngle = AngleEd->value();
  OArrow->FBiDirectional = BiDirCb->isChecked();
  OArrow->FHeadStyle = FilledRb->isChecked() ? hsFilled : hsStick;
  OArrow->FBrushColor = FillColorBtn->Color();
  Repaint_Page();
}

TPageFontFrame::TPageFontFrame(QWidget* owner) : QWidget(owner) {
  static const char* const styles[] = {"Regular", "Italic", "Bold", "Bold Italic"};
  static const char* const sizes[] = {"8",  "9",  "10", "11", "12", "14", "16", "18",
                                      "20", "22", "24", "26", "28", "36", "48", "72"};
  setObjectName(QStringLiteral("FontFrame"));
  auto* grid = new QGridLayout(this);
  FontCmb = new QFontComboBox(this);
  FontCmb->setObjectName(QStringLiteral("FontCmb"));
  StyleCmb = new QComboBox(this);
  StyleCmb->setObjectName(QStringLiteral("StyleCmb"));
  for (const char* style : styles) StyleCmb->addItem(QString::fromLatin1(style));
  SizeCmb = new QComboBox(this);
  SizeCmb->setObjectName(QStringLiteral("SizeCmb"));
  SizeCmb->setEditable(true);
  for (const char* size : sizes) SizeCmb->addItem(QString::fromLatin1(size));
  FontColorBtn = new TovColorButton(this);
  FontColorBtn->setObjectName(QStringLiteral("FontColorBtn"));
  UnderlineCb = new QCheckBox(QStringLiteral("Underline"), this);
  StrikeoutCb = new QCheckBox(QStringLiteral("Strikeout"), this);
  grid->addWidget(new QLabel(QStringLiteral("Font:"), this), 0, 0);
  grid->addWidget(FontCmb, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Font Style:"), this), 1, 0);
  grid->addWidget(StyleCmb, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Font Size:"), this), 2, 0);
  grid->addWidget(SizeCmb, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("Font Color:"), this), 3, 0);
  grid->addWidget(FontColorBtn, 3, 1);
  grid->addWidget(new QLabel(QStringLiteral("Effects:"), this), 4, 0);
  grid->addWidget(UnderlineCb, 4, 1);
  grid->addWidget(StrikeoutCb, 5, 1);
}

void TPageFontFrame::SetFont(const TOVFont& font) {
  FontCmb->setCurrentFont(QFont(QString::fromStdString(font.Name)));
  const bool bold = (font.Style & 1) != 0, italic = (font.Style & 2) != 0;
  StyleCmb->setCurrentIndex(bold && italic ? 3 : bold ? 2 : italic ? 1 : 0);
  SizeCmb->setEditText(QString::number(font.Size));
  FontColorBtn->Set_Color(font.Color);
  UnderlineCb->setChecked((font.Style & 4) != 0);
  StrikeoutCb->setChecked((font.Style & 8) != 0);
}

bool TPageFontFrame::GetFont(TOVFont& font) const {
  bool size_ok = false;
  const int size = SizeCmb->currentText().trimmed().toInt(&size_ok);
  if (!size_ok) return false;
  font.Name = FontCmb->currentFont().family().toStdString();
  font.Size = size;
  font.Color = FontColorBtn->Color();
  const int style = StyleCmb->currentIndex();
  font.Style = (style == 2 || style == 3 ? 1 : 0) | (style == 1 || style == 3 ? 2 : 0) |
               (UnderlineCb->isChecked() ? 4 : 0) | (StrikeoutCb->isChecked() ? 8 : 0);
  return true;
}

QDoubleSpinBox* Real_Edit(QWidget* parent, const char* name, int decimals, double minimum) {
  auto* edit = new QDoubleSpinBox(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setDecimals(decimals);
  edit->setRange(minimum, std::numeric_limits<double>::max());
  return edit;
}

void Warn_On_Field(QTabWidget* tabs, QWidget* field, const std::string& text) {
  tabs->setCurrentIndex(0);
  field->setFocus();
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(field)) spin->selectAll();
  if (auto* line = qobject_cast<QLineEdit*>(field)) line->selectAll();
  TMessageRequest request;
  request.kind = TMessageKind::Warning;
  request.title = "Warning";
  request.text = text;
  Show_Message_Request(request);
}

bool Run_At(QDialog& dialog, TPoint position) {
  dialog.adjustSize();
  dialog.move(position.X, position.Y);
  Keep_Form_On_Desktop(&dialog);
  return dialog.exec() == QDialog::Accepted;
}

bool Show_Rect_Options(const std::string& title, TPoint position, TOVGObject& object) {
  TRectOptnsDlg dialog(QApplication::activeWindow(), object);
  dialog.setWindowTitle(QString::fromStdString(title));
  return Run_At(dialog, position);
}

bool Show_Line_Options(const std::string& title, TPoint position, TOVLine& line) {
  TPenOptnsFrm dialog(QApplication::activeWindow(), line);
  dialog.setWindowTitle(QString::fromStdString(title));
  return Run_At(dialog, position);
}

bool Show_Arrow_Options(TPoint position, TOVArrow& arrow) {
  TArrowOptnsFrm dialog(QApplication::activeWindow(), arrow);
  return Run_At(dialog, position);
}

const TPageDialogs& Page_Object_Dialogs() {
  static const TPageDialogs dialogs = [] {
    TPageDialogs d;
    d.Rect = &Show_Rect_Options;
    d.Line = &Show_Line_Options;
    d.Arrow = &Show_Arrow_Options;
    d.Symbol = &Show_Symbol_Options;
    d.Text = &Show_Text_Options;
    d.Raster = &Show_Raster_Options;
    d.World = &Show_World_Options;
    d.ScaleBar = &Show_ScaleBar_Options;
    d.Scenaro = &Show_Scenaro_Options;
    d.Legend = &Show_Legend_Options;
    d.SearchMissingFile = &Search_Missing_Page_File;
    return d;
  }();
  return dialogs;
}

}  // namespace page_editor
