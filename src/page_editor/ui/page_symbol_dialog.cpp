#include "page_editor/ui/page_symbol_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/errors/ov_error.h"
#include "core/ui/window_helpers.h"
#include "graphics_tables/render/qpainter_canvas.h"
#include "graphics_tables/symbol_drawing.h"
#include "graphics_tables/ui/color_button.h"
#include "graphics_tables/ui/symbol_picker.h"
#include "page_editor/page.h"

namespace page_editor {

namespace {

const char* const Symbol_Types[] = {"Vantorel ", "Cross",         "Diagonal",       "Circle",         "Square",
                                    "Triangle",  "Filled Circle", "Filled Square ", "Filled Triangle"};

std::string Symbol_Table_Of(const TOVSymbol& symbol) { return symbol.Parent ? symbol.Parent->SymbolTable : ""; }

}  // namespace

TSymbolFrm::TSymbolFrm(QWidget* owner, TOVSymbol& symbol) : TShapeOptionsDialog(owner, symbol, 0), OSymbol(&symbol) {
  setObjectName(QStringLiteral("SymbolFrm"));
  setWindowTitle(QStringLiteral("Symbol Options"));
  auto* page = new QWidget(Tabs);
  auto* grid = new QGridLayout(page);
  PreviewImg = new QLabel(page);
  PreviewImg->setObjectName(QStringLiteral("PreviewImg"));
  PreviewImg->setFixedSize(80, 80);
  PreviewImg->setFrameShape(QFrame::Box);
  TypeList = new QListWidget(page);
  TypeList->setObjectName(QStringLiteral("TypeList"));
  for (const char* type : Symbol_Types) TypeList->addItem(QString::fromLatin1(type));
  FillGroup = new QGroupBox(QStringLiteral("Fill"), page);
  auto* fill_layout = new QVBoxLayout(FillGroup);
  FillColorBtn = new TovColorButton(FillGroup);
  FillColorBtn->setObjectName(QStringLiteral("FillColorBtn"));
  fill_layout->addWidget(FillColorBtn);
  IndexGroup = new QGroupBox(QStringLiteral("Index"), page);
  auto* index_layout = new QHBoxLayout(IndexGroup);
  TableBtn = new QPushButton(QStringLiteral("Table"), IndexGroup);
  TableBtn->setObjectName(QStringLiteral("TableBtn"));
  IndexEd = new QSpinBox(IndexGroup);
  IndexEd->setObjectName(QStringLiteral("IndexEd"));
  IndexEd->setRange(1, 1000);
  index_layout->addWidget(TableBtn);
  index_layout->addWidget(IndexEd);
  EqualScaleCb = new QCheckBox(QStringLiteral("Equal Scales"), page);
  EqualScaleCb->setObjectName(QStringLiteral("EqualScaleCb"));
  LineColorBtn = new TovColorButton(page);
  LineColorBtn->setObjectName(QStringLiteral("LineColorBtn"));
  grid->addWidget(PreviewImg, 0, 0);
  grid->addWidget(TypeList, 0, 1, 3, 1);
  grid->addWidget(FillGroup, 1, 0);
  grid->addWidget(IndexGroup, 2, 0);
  grid->addWidget(EqualScaleCb, 3, 0);
  grid->addWidget(new QLabel(QStringLiteral("Color"), page), 4, 0);
  grid->addWidget(LineColorBtn, 4, 1);
  grid->addWidget(Layer_Group(page), 5, 0, 1, 2);
  Tabs->addTab(page, QStringLiteral("Symbol"));
  BrushOptions1 = new TBrushOptions(Tabs);
  Tabs->addTab(BrushOptions1, QStringLiteral("&Fill"));
  PenOptions1 = new TPenOptions(Tabs);
  Tabs->addTab(PenOptions1, QStringLiteral("Outline"));

  TypeList->setCurrentRow(symbol.FSymbolType);
  IndexEd->setValue(symbol.FSymbolIndex);
  FillColorBtn->Set_Color(symbol.FSymFillColor);
  LineColorBtn->Set_Color(symbol.FSymColor);
  EqualScaleCb->setChecked(symbol.FEqualScale);
  BrushOptions1->SetBrush(symbol.FFillType, symbol.FBrushColor, symbol.FOVPatBack, symbol.FOVPatFore,
                          symbol.FOVPatLineWidth, symbol.FOVPatDensity, symbol.FOVPatIndex, symbol.FBrushStyle);
  PenOptions1->SetLine(symbol.FPen.Color, symbol.FPen.Style, symbol.FPen.Width);
  connect(TypeList, &QListWidget::currentRowChanged, this, [this] { Type_Changed(); });
  connect(IndexEd, &QSpinBox::valueChanged, this, [this] { Draw_Preview(); });
  connect(TableBtn, &QPushButton::clicked, this, [this] { TableBtnClick(); });
  FillColorBtn->OnChange = [this] { Draw_Preview(); };
  LineColorBtn->OnChange = [this] { Draw_Preview(); };
  Type_Changed();
  OKBtn->setDefault(true);
  Finish_Layout();
}

void TSymbolFrm::Type_Changed() {
  const int type = TypeList->currentRow();
  FillGroup->setVisible(type >= stFilledCircle);
  IndexGroup->setVisible(type == stVantorel);
  EqualScaleCb->setEnabled(type == stVantorel);
  Draw_Preview();
}

void TSymbolFrm::Draw_Preview() {
  QImage image(PreviewImg->size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    TQPainterCanvas canvas(painter);
    const int w = image.width();
    const int h = image.height();
    canvas.Brush = {FillColorBtn->Color(), FillGroup->isVisibleTo(this) ? bsSolid : bsClear};
    canvas.Pen = {LineColorBtn->Color(), 0, psSolid};
    const TRect box{3, 3, w - 3, h - 3};
    switch (TypeList->currentRow()) {
      case stVantorel:
        try {
          Draw_Vector_Symbol(Symbol_Table_Of(*OSymbol), IndexEd->value(), LineColorBtn->Color(), false, canvas,
                             {0, 0, w, h}, 20, 1);
        } catch (const EOvError& error) {
          PreviewImg->setToolTip(QString::fromStdString(error.what()));
        }
        break;
      case stCross:
        canvas.Line(3, h / 2, w - 3, h / 2);
        canvas.Line(w / 2, 3, w / 2, h - 3);
        break;
      case stDiag:
        canvas.Line(3, 3, w - 3, h - 3);
        canvas.Line(3, h - 3, w - 3, 3);
        break;
      case stSquare:
      case stFilledSquare:
        canvas.Rectangle(box);
        break;
      case stCircle:
      case stFilledCircle:
        canvas.Ellipse(box);
        break;
      default:
        canvas.Polygon({{w / 2, 3}, {3, h - 3}, {w - 3, h - 3}});
        break;
    }
  }
  PreviewImg->setPixmap(QPixmap::fromImage(image));
}

void TSymbolFrm::TableBtnClick() {
  std::string file = Symbol_Table_Of(*OSymbol);
  int index = IndexEd->value();
  TColor colour = LineColorBtn->Color();
  if (!Select_Symbol_Dialog(file, index, colour, true)) return;
  IndexEd->setValue(index);
  LineColorBtn->Set_Color(colour);
  Draw_Preview();
}

void TSymbolFrm::Apply() {
  OSymbol->FSymbolType = static_cast<TSymbolType>(std::max(TypeList->currentRow(), 0));
  OSymbol->FSymColor = LineColorBtn->Color();
  OSymbol->SetSymbolIndex(IndexEd->value());
  OSymbol->FSymFillColor = FillColorBtn->Color();
  TOVFillType fill = ftStock;
  std::int32_t style = 0;
  BrushOptions1->GetBrush(fill, OSymbol->FBrushColor, OSymbol->FOVPatBack, OSymbol->FOVPatFore,
                          OSymbol->FOVPatLineWidth, OSymbol->FOVPatDensity, OSymbol->FOVPatIndex, style);
  OSymbol->FFillType = fill;
  OSymbol->FBrushStyle = static_cast<std::uint8_t>(style);
  OSymbol->FPen = PenOptions1->GetLine();
  OSymbol->FEqualScale = EqualScaleCb->isChecked();
  if (Chosen_Layer() != -1) OSymbol->FLayerID = Chosen_Layer();
  Repaint_Page();
}

bool Show_Symbol_Options(TPoint position, TOVSymbol& symbol) {
  TSymbolFrm dialog(QApplication::activeWindow(), symbol);
  dialog.adjustSize();
  dialog.move(position.X, position.Y);
  Keep_Form_On_Desktop(&dialog);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace page_editor
