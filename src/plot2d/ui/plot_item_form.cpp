#include "plot2d/ui/plot_item_form.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPushButton>

#include <cmath>

#include "core/message_boxes.h"
#include "core/text_conversions.h"
#include "graphics_tables/pattern_list.h"
#include "graphics_tables/render/preview_images.h"
#include "graphics_tables/ui/color_button.h"
#include "graphics_tables/ui/dialog_services.h"
#include "graphics_tables/ui/line_type_dialog.h"
#include "graphics_tables/ui/pattern_picker.h"
#include "plot2d/sc_base.h"

TPlotNumberEdit::TPlotNumberEdit(int decimals, bool non_negative, QWidget* parent)
    : QLineEdit(parent), m_decimals(decimals), m_non_negative(non_negative) {}

void TPlotNumberEdit::Set_Value(double value) {
  setText(QString::fromStdString(Real_To_Text(m_decimals, value)));
}

bool TPlotNumberEdit::Value(double& value) const {
  double read = 0;
  if (!Try_Text_To_Real(text().toStdString(), read) || !std::isfinite(read)) return false;
  if (m_non_negative && read < 0) return false;
  value = read;
  return true;
}

double TPlotNumberEdit::Value_Or(double fallback) const {
  double value = fallback;
  return Value(value) ? value : fallback;
}

TPlotNumberEdit* New_Plot_Number(QWidget* parent, double value, bool non_negative, int decimals) {
  auto* edit = new TPlotNumberEdit(decimals, non_negative, parent);
  edit->Set_Value(value);
  return edit;
}

bool Read_Plot_Numbers(std::initializer_list<std::pair<TPlotNumberEdit*, double*>> boxes) {
  std::vector<double> values;
  for (const auto& [box, target] : boxes) {
    double value = 0;
    if (!box->Value(value)) {
      ShowMessage("\"" + box->text().toStdString() + "\" is not a valid number.");
      box->setFocus();
      return false;
    }
    values.push_back(value);
  }
  std::size_t k = 0;
  for (const auto& entry : boxes) *entry.second = values[k++];
  return true;
}

TovColorButton* New_Color_Button(QWidget* parent, TColor color) {
  auto* button = new TovColorButton(parent);
  button->Set_Color(color);
  return button;
}

void Draw_Pattern_Sample(QLabel* sample, const pattern_rec& pattern) {
  QImage image(sample->size(), QImage::Format_RGB32);
  Draw_Pattern_On_Image(image, pattern);
  sample->setPixmap(QPixmap::fromImage(image));
}

void Select_Fill_Pattern(pattern_rec& pattern, TovColorButton* fill_color) {
  pattern.Background = fill_color->Color();
  Select_Pattern_Record(pattern);
  fill_color->Set_Color(pattern.Background);
}

TLineSample::TLineSample(LType& line, QWidget* parent) : QLabel(parent), m_line(line) {
  setMinimumSize(80, 24);
  setFrameShape(QFrame::Panel);
  setFrameShadow(QFrame::Raised);
  setCursor(Qt::PointingHandCursor);
}

void TLineSample::Redraw() {
  QImage image(std::max(1, width() - 8), std::max(1, height() - 8), QImage::Format_RGB32);
  image.fill(Qt::white);
  Draw_Line_Type_On_Image(image, m_line);
  setPixmap(QPixmap::fromImage(image));
}

void TLineSample::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton) return;
  Line_Type_Dialog(m_line, true);
  if (OnChanged) OnChanged();
}

void TLineSample::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Redraw();
}

QWidget* Dialog_Owner() { return QApplication::activeWindow(); }

TPlotItemForm::TPlotItemForm(TSCBase& item, const std::vector<std::string>& layers, QWidget* owner)
    : QDialog(owner), m_item(item) {
  LayerCb = new QComboBox(this);
  LayerCb->setEditable(false);
  for (const std::string& name : layers) LayerCb->addItem(QString::fromStdString(name));
  LayerCb->setCurrentIndex(item.FindLayerIndex(layers));
  VisibleCb = new QCheckBox("Visible", this);
  VisibleCb->setChecked(item.fVisible);
  ApplyBtn = new QPushButton("Apply", this);
  ApplyBtn->setDefault(true);
  CloseBtn = new QPushButton("Close", this);
  HelpBtn = new QPushButton("Help", this);
  connect(ApplyBtn, &QPushButton::clicked, this, [this] { Apply(); });
  connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, [this] { Show_Form_Help(HelpContext); });
}

void TPlotItemForm::Add_Buttons(QBoxLayout* layout) {
  auto* row = new QHBoxLayout;
  row->addWidget(VisibleCb);
  row->addStretch(1);
  row->addWidget(ApplyBtn);
  row->addWidget(CloseBtn);
  row->addWidget(HelpBtn);
  layout->addLayout(row);
  HelpBtn->setVisible(HelpContext != 0);
}

TLineSample* TPlotItemForm::New_Sample(LType& line) {
  auto* sample = new TLineSample(line, this);
  sample->OnChanged = [this] { Redraw_Samples(); };
  m_samples.push_back(sample);
  return sample;
}

void TPlotItemForm::Redraw_Samples() {
  for (TLineSample* sample : m_samples) sample->Redraw();
}

bool TPlotItemForm::Apply() {
  if (!Write_Item()) return false;
  // A name the document has no layer of leaves the layer as it was.
  m_item.SetLayerFromName(LayerCb->currentText().toStdString());
  m_item.fVisible = VisibleCb->isChecked();
  CurrResult = true;
  if (QWidget* owner = parentWidget()) {
    QEvent redraw(Plot_Redraw_Message);
    QCoreApplication::sendEvent(owner, &redraw);
  }
  return true;
}

bool Run_Item_Form(TPlotItemForm* form) {
  form->exec();
  const bool result = form->CurrResult;
  delete form;
  return result;
}
