#include "kml/ui/kml_window_services.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/program_variables.h"
#include "kml/ge_command_switch.h"
#include "kml/kml_writer.h"
#include "kml/ui/coordinate_input_frame.h"

namespace {

QColor kml_qcolor(TColor colour) {
  const unsigned value = static_cast<unsigned>(colour);
  return QColor(static_cast<int>(value & 255), static_cast<int>((value >> 8) & 255),
                static_cast<int>((value >> 16) & 255));
}

// Lines split at "^", drawn centred line under line on the background,
// which then becomes transparent.
bool kml_render_text_png(const std::string& text, const std::string& png_file, std::int32_t point_size,
                         TColor color, TColor background, bool bold, std::int32_t& width, std::int32_t& height,
                         std::int32_t& line_height) {
  QFont font(QStringLiteral("Tahoma"));
  font.setPointSize(point_size > 0 ? point_size : 1);
  font.setBold(bold);
  const QFontMetrics metrics(font);
  const QStringList lines = QString::fromStdString(text).split(QLatin1Char('^'));
  line_height = metrics.height();
  width = 1;
  for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
  height = static_cast<std::int32_t>(lines.size()) * line_height;
  QImage image(width, height, QImage::Format_ARGB32);
  const QColor back = kml_qcolor(background);
  image.fill(back);
  {
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(kml_qcolor(color));
    for (int k = 0; k < lines.size(); ++k) {
      const int x = (width - metrics.horizontalAdvance(lines[k])) / 2;
      painter.drawText(x, k * line_height + metrics.ascent(), lines[k]);
    }
  }
  const QRgb key = back.rgb() & 0xFFFFFF;
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if ((row[x] & 0xFFFFFF) == key) row[x] = 0;
  }
  return image.save(QString::fromStdString(png_file), "PNG");
}

}  // namespace

TSavingKmzForm::TSavingKmzForm(const QString& kmz_file, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("KMZ File Saved"));
  auto* layout = new QVBoxLayout(this);
  MainLabel = new QLabel(QStringLiteral("Output has been saved as \"%1\"").arg(kmz_file), this);
  MainLabel->setWordWrap(true);
  Launch = new QCheckBox(QStringLiteral("Automatically load file into Google Earth."), this);
  Confirm = new QCheckBox(QStringLiteral("Show this message every time a KMZ file is created."), this);
  Launch->setChecked(GetVarBool("GE", "LAUNCH_GOOGLE_EARTH", false));
  Confirm->setChecked(GetVarBool("GE", "CONFIRM_AUTOLAUNCH", false));
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("&Ok"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(MainLabel);
  layout->addWidget(Launch);
  layout->addWidget(Confirm);
  layout->addWidget(buttons);
}

void TSavingKmzForm::done(int result) {
  SetVarBool("GE", "LAUNCH_GOOGLE_EARTH", Launch->isChecked());
  SetVarBool("GE", "CONFIRM_AUTOLAUNCH", Confirm->isChecked());
  QDialog::done(result);
}

// The clipboard is the display's: a script run on a desktop reads what the
// user copied there, as the window does.
void Install_Kml_Engine_Services() {
  TKmlServices& services = Kml_Services();
  services.Render_Text_Png = &kml_render_text_png;
  services.Clipboard_Text = [] { return QGuiApplication::clipboard()->text().toStdString(); };
}

void Install_Kml_Window_Services() {
  TKmlServices& services = Kml_Services();
  services.Confirm_Kmz_Saved = [](const std::string& kmz_file) {
    TSavingKmzForm form(QString::fromStdString(kmz_file), QApplication::activeWindow());
    // The form has stored its check boxes back into the options.
    return form.exec() == QDialog::Accepted && GetVarBool("GE", "LAUNCH_GOOGLE_EARTH", false);
  };
  Register_Google_Earth_Procedure("Quick locator", [](TOvCommandType, TSuperGrid*) {
    Show_Quick_Locator();
    return true;
  });
}
