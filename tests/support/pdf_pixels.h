#pragma once

#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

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
  // A page at a high resolution is larger than the reader takes by default.
  QImageReader reader(QString::fromStdString(stem.string() + ".png"));
  reader.setAllocationLimit(0);
  const QImage page = reader.read();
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

// Where a map's colour bands lie on a rendered page: the first run of
// columns from the left in which strongly coloured pixels stand in at least
// half as many rows as in the fullest column (a legend beside the map stands
// apart), and the rows of that run's middle column where they stand; less
// `edge` pixels all round, which keeps the frame line out.
inline QRect Map_Bands_Area(const QImage& paper, int edge) {
  const auto coloured = [](QRgb p) {
    return std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)}) > 60;
  };
  if (paper.isNull()) return {};
  std::vector<int> per_column(static_cast<std::size_t>(paper.width()), 0);
  for (int y = 0; y < paper.height(); y += 4)
    for (int x = 0; x < paper.width(); ++x) per_column[static_cast<std::size_t>(x)] += coloured(paper.pixel(x, y));
  const int tall = *std::max_element(per_column.begin(), per_column.end()) / 2;
  int left = 0;
  while (left < paper.width() && per_column[static_cast<std::size_t>(left)] < tall) ++left;
  int right = left;
  while (right + 1 < paper.width() && per_column[static_cast<std::size_t>(right + 1)] >= tall) ++right;
  int top = -1, bottom = -1;
  const int middle = (left + right) / 2;
  for (int y = 0; y < paper.height() && middle < paper.width(); ++y)
    if (coloured(paper.pixel(middle, y))) {
      if (top < 0) top = y;
      bottom = y;
    }
  if (top < 0) return {};
  return QRect(QPoint(left + edge, top + edge), QPoint(right - edge, bottom - edge));
}

// Pixels of the rectangle that are one of the colours mixed with paper: a
// seam between fills of that colour, where a viewer's smoothing lets the
// white through. Each colour is a TColor (blue in the high byte); a pixel
// counts when every channel the colour leaves below 230 has moved the same
// share (a tenth or more) of its way towards white, the others stayed near
// white, and the pixel is none of the colours itself. A blend of two colours, or of a colour with black
// lines and text, moves its channels by different shares and is not one;
// pixels within two of a dark one (the smoothed edges of lines and text)
// are passed over.
inline int Paper_Mixed_Pixels(const QImage& image, const QRect& area, const std::vector<unsigned>& colors) {
  int count = 0;
  const QRect inside = area.intersected(image.rect());
  const auto near_dark = [&image](int x, int y) {
    for (int v = std::max(y - 2, 0); v <= std::min(y + 2, image.height() - 1); ++v)
      for (int u = std::max(x - 2, 0); u <= std::min(x + 2, image.width() - 1); ++u) {
        const QRgb q = image.pixel(u, v);
        if (std::max({qRed(q), qGreen(q), qBlue(q)}) < 140) return true;
      }
    return false;
  };
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      const int p[3] = {qRed(pixel), qGreen(pixel), qBlue(pixel)};
      bool mixed = false, plain = false;
      for (const unsigned color : colors) {
        const int c[3] = {int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF)};
        if (std::abs(p[0] - c[0]) <= 10 && std::abs(p[1] - c[1]) <= 10 && std::abs(p[2] - c[2]) <= 10) plain = true;
        double lowest = 2, highest = -1;
        bool high_kept = true;
        for (int k = 0; k < 3; ++k) {
          // A channel already near white stays there when paper mixes in.
          if (c[k] >= 230) {
            high_kept = high_kept && p[k] >= c[k] - 10;
            continue;
          }
          const double share = double(p[k] - c[k]) / (255 - c[k]);
          lowest = std::min(lowest, share);
          highest = std::max(highest, share);
        }
        if (high_kept && highest >= 0 && lowest >= 0.1 && highest <= 1 && highest - lowest < 0.12) mixed = true;
      }
      count += mixed && !plain && !near_dark(x, y);
    }
  return count;
}

}  // namespace ov_test
