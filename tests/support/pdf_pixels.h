#pragma once

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <string>

namespace ov_test {

// The first page of a PDF file as a viewer shows it: rendered by poppler's
// pdftoppm at dpi, smoothed as viewers smooth. A null image (and the reason
// in *why) when the renderer is missing or fails.
inline QImage Rendered_Pdf_Page(const std::filesystem::path& pdf, int dpi, std::string* why = nullptr) {
  const QString program = QStandardPaths::findExecutable("pdftoppm");
  if (program.isEmpty()) {
    if (why) *why = "pdftoppm (poppler-utils) is not installed";
    return {};
  }
  const std::filesystem::path stem = pdf.parent_path() / (pdf.stem().string() + "_" + std::to_string(dpi));
  QProcess renderer;
  renderer.start(program, {"-r", QString::number(dpi), "-png", "-singlefile", QString::fromStdString(pdf.string()),
                           QString::fromStdString(stem.string())});
  if (!renderer.waitForFinished(120000) || renderer.exitCode() != 0) {
    if (why) *why = "pdftoppm failed: " + renderer.readAllStandardError().toStdString();
    return {};
  }
  QImage page(QString::fromStdString(stem.string() + ".png"));
  if (page.isNull() && why) *why = "pdftoppm wrote no readable page";
  return page.convertToFormat(QImage::Format_RGB32);
}

// Pixels of the rectangle whose every channel is above 235: the paper
// showing through a fill.
inline int Near_White_Pixels(const QImage& image, const QRect& area) {
  int count = 0;
  const QRect inside = area.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      if (qRed(pixel) > 235 && qGreen(pixel) > 235 && qBlue(pixel) > 235) ++count;
    }
  return count;
}

}  // namespace ov_test
