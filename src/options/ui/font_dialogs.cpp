/*
 * Lets the user edit a font that is stored as one text with parts separated by slashes.
 * Edit_Font_2D and Edit_Font_3D parse the text, open the matching dialog on the result, and join
 * the parts again. The dialogs keep no font of their own while open: their constructors fill the
 * controls, and Font() reads the values back from them, so unreadable input is dealt with only
 * there. Both share the colour panel and the row of OK and Cancel buttons.
 */
#include "options/ui/font_dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/composite_options.h"
#include "core/text_conversions.h"
#include "core/ui/form_style.h"
#include "graphics_tables/color_helpers.h"

namespace {

// The lowest byte is red, then green, then blue: 0xFF8000 gives red 0, green 128 and blue 255.
QColor qt_color(TColor color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

// Returns the row without adding it to a layout, which is left to the caller. The buttons come
// back through the two references and are owned by the dialog.
QHBoxLayout* ok_cancel(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel) {
  ok = new QPushButton(QStringLiteral("O&k"), dialog);
  cancel = new QPushButton(QStringLiteral("&Cancel"), dialog);
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(ok);
  row->addWidget(cancel);
  return row;
}

// Two decimals, as the size edit shows a size.
QString size_text(double size) { return QString::fromStdString(Real_To_Text(-1, size)); }

}  // namespace

TColorPanel::TColorPanel(QWidget* parent) : QWidget(parent) {
  setMinimumSize(40, 22);
  setCursor(Qt::PointingHandCursor);
}

void TColorPanel::Set_Color(TColor color) {
  m_color = color;
  update();
}

void TColorPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The fill leaves a one-pixel margin for the frame. A one-pixel pen makes drawRect cover one
  // pixel more than the given width and height, hence the -1 below: at 40 by 22 the frame takes
  // columns 0 to 39 and rows 0 to 21.
  painter.fillRect(rect().adjusted(1, 1, -1, -1), qt_color(m_color));
  painter.setPen(Qt::black);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TColorPanel::mouseReleaseEvent(QMouseEvent* event) {
  // The panel takes over whatever the colour dialog function returns and sends no signal, so an
  // owner must ask for Color() when it needs the value.
  if (event->button() == Qt::LeftButton) Set_Color(Pick_Custom_Color(m_color));
}

// No control shows the font name, so it is kept in m_name and goes back unchanged through Font().
TFont2DDialog::TFont2DDialog(QWidget* owner, const font2d& font) : QDialog(owner), m_name(font.name) {
  setObjectName(QStringLiteral("Font2DDialog"));
  setWindowTitle(QStringLiteral("Font"));
  auto* layout = new QVBoxLayout(this);
  auto* size_group = new QGroupBox(QStringLiteral("Size"), this);
  auto* size_layout = new QHBoxLayout(size_group);
  Size2d = new QLineEdit(size_text(font.size), size_group);
  Small = new QPushButton(QStringLiteral("&Small"), size_group);
  Medium = new QPushButton(QStringLiteral("&Medium"), size_group);
  Large = new QPushButton(QStringLiteral("&Large"), size_group);
  size_layout->addWidget(Size2d);
  for (QPushButton* button : {Small, Medium, Large}) size_layout->addWidget(button);
  layout->addWidget(size_group);

  auto* color_group = new QGroupBox(QStringLiteral("Color"), this);
  Color_Panel = new TColorPanel(color_group);
  Color_Panel->Set_Color(font.color);
  (new QHBoxLayout(color_group))->addWidget(Color_Panel);
  layout->addWidget(color_group);

  auto* angle_group = new QGroupBox(QStringLiteral("Angle"), this);
  auto* angle_layout = new QHBoxLayout(angle_group);
  FontAngle = new QLineEdit(QString::fromStdString(Integer_To_Grouped_Text(font.angle)), angle_group);
  // The underlined letters of the buttons are all different in this dialog (S, M, L, E, D, O, K,
  // C), which is why some are not the first letter. A new button needs a free one.
  Vertical = new QPushButton(QStringLiteral("V&ertical"), angle_group);
  Diagonal = new QPushButton(QStringLiteral("&Diagonal"), angle_group);
  Horizontal = new QPushButton(QStringLiteral("H&orizontal"), angle_group);
  angle_layout->addWidget(FontAngle);
  for (QPushButton* button : {Vertical, Diagonal, Horizontal}) angle_layout->addWidget(button);
  layout->addWidget(angle_group);
  layout->addLayout(ok_cancel(this, OkButton, CancelButton));

  // The preset buttons only write text into the edit. They take the same path through Font() as
  // typed values, and the user can still change the number afterwards.
  connect(Small, &QPushButton::clicked, this, [this] { Size2d->setText(size_text(0.5)); });
  connect(Medium, &QPushButton::clicked, this, [this] { Size2d->setText(size_text(1)); });
  connect(Large, &QPushButton::clicked, this, [this] { Size2d->setText(size_text(2)); });
  // Angles as the 2D text direction counts them: 90 is ordinary horizontal
  // text, 0 runs up the page.
  connect(Vertical, &QPushButton::clicked, this, [this] { FontAngle->setText(QStringLiteral("0")); });
  connect(Diagonal, &QPushButton::clicked, this, [this] { FontAngle->setText(QStringLiteral("45")); });
  connect(Horizontal, &QPushButton::clicked, this, [this] { FontAngle->setText(QStringLiteral("90")); });
  Apply_Form_Style(this);
}

font2d TFont2DDialog::Font() const {
  font2d font;
  font.name = m_name;
  double size = 0;
  // Text that is no number gives the failure value, not 0, so a caller can tell it from a size
  // that was entered.
  font.size = Try_Text_To_Real(Size2d->text().toStdString(), size) ? size : Failed_Conversion_Value;
  font.color = Color_Panel->Color();
  int angle = 0;
  // The constructor writes the angle as grouped text, so the separators must come out before the
  // conversion.
  font.angle = Try_Val_Integer(Remove_Thousand_Separators(FontAngle->text().trimmed().toStdString()), angle) ? angle : 0;
  return font;
}

TFont3dDialog::TFont3dDialog(QWidget* owner, const font3d& font) : QDialog(owner) {
  setObjectName(QStringLiteral("Font3dDialog"));
  setWindowTitle(QStringLiteral("Font"));
  auto* layout = new QVBoxLayout(this);
  auto* name_group = new QGroupBox(QStringLiteral("TrueType Font"), this);
  Font_Name = new QFontComboBox(name_group);
  Font_Name->setFontFilters(QFontComboBox::ScalableFonts);
  Font_Name->setCurrentFont(QFont(QString::fromStdString(font.name)));
  // Setting the current font alone could show another family when the stored one is not in the
  // list. Writing the name into the edit field keeps it, and Font() reads that field.
  Font_Name->setEditText(QString::fromStdString(font.name));
  (new QHBoxLayout(name_group))->addWidget(Font_Name);
  layout->addWidget(name_group);
  auto* size_group = new QGroupBox(QStringLiteral("Size"), this);
  Size = new QComboBox(size_group);
  // The box must be editable before setEditText below has an effect. It can then also show a
  // stored size that is not among the list's 4 to 36, such as 48.
  Size->setEditable(true);
  for (int size = 4; size <= 36; ++size) Size->addItem(QString::number(size));
  Size->setEditText(QString::fromStdString(Integer_To_Grouped_Text(font.size)));
  (new QHBoxLayout(size_group))->addWidget(Size);
  layout->addWidget(size_group);
  auto* color_group = new QGroupBox(QStringLiteral("Color"), this);
  Color_Panel = new TColorPanel(color_group);
  Color_Panel->Set_Color(font.color);
  (new QHBoxLayout(color_group))->addWidget(Color_Panel);
  layout->addWidget(color_group);
  layout->addLayout(ok_cancel(this, OkButton, CancelButton));
  Apply_Form_Style(this);
}

font3d TFont3dDialog::Font() const {
  font3d font;
  font.name = Font_Name->currentText().toStdString();
  int size = 0;
  // An empty or unreadable size becomes 0 here, whereas the 2D dialog reports the failure value.
  font.size = Try_Val_Integer(Remove_Thousand_Separators(Size->currentText().trimmed().toStdString()), size) ? size : 0;
  font.color = Color_Panel->Color();
  return font;
}

// The cast makes the colour print as a plain decimal number. Size 1, colour 255 and angle 90 in
// Arial give "Arial/1.0/255/90".
std::string Font2D_Text(const font2d& font) {
  return font.name + "/" + Real_To_US_Text(6, font.size) + "/" + std::to_string(static_cast<long long>(font.color)) +
         "/" + std::to_string(font.angle);
}

std::string Font3D_Text(const font3d& font) {
  return font.name + "/" + std::to_string(font.size) + "/" + std::to_string(static_cast<long long>(font.color));
}

void Edit_Font_2D(std::string& font_text) {
  font2d font = Parse_Font2D(font_text);
  TFont2DDialog dialog(QApplication::activeWindow(), font);
  // On cancel, font still holds the parsed values, and these are what is written back.
  if (dialog.exec() == QDialog::Accepted) font = dialog.Font();
  font_text = Font2D_Text(font);
}

void Edit_Font_3D(std::string& font_text) {
  font3d font = Parse_Font3D(font_text);
  TFont3dDialog dialog(QApplication::activeWindow(), font);
  if (dialog.exec() == QDialog::Accepted) font = dialog.Font();
  font_text = Font3D_Text(font);
}
