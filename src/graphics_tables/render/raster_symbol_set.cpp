#include "graphics_tables/render/raster_symbol_set.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <array>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace {

constexpr std::array<QRgb, Raster_Symbol_Colours> symbol_colours = {
    qRgb(230, 25, 25),  qRgb(255, 140, 0),  qRgb(255, 230, 0),   qRgb(30, 170, 40),  qRgb(0, 210, 230),
    qRgb(30, 70, 230),  qRgb(130, 40, 190), qRgb(230, 40, 200),  qRgb(255, 255, 255), qRgb(20, 20, 20)};

QPolygonF star(double cx, double cy, double outer, double inner) {
  QPolygonF points;
  for (int k = 0; k < 10; ++k) {
    const double a = -M_PI / 2 + k * M_PI / 5;
    const double r = k % 2 == 0 ? outer : inner;
    points << QPointF(cx + r * std::cos(a), cy + r * std::sin(a));
  }
  return points;
}

// The shape's outline in a 64-pixel square: kept inside a margin so that
// the outline's width never reaches the corners.
QPainterPath shape_path(int shape) {
  QPainterPath path;
  const double s = Raster_Symbol_Size, m = 6, c = s / 2;
  switch (shape) {
    case 0:
      path.addEllipse(QPointF(c, c), c - m, c - m);
      break;
    case 1:
      path.addRect(QRectF(m + 2, m + 2, s - 2 * m - 4, s - 2 * m - 4));
      break;
    case 2:
      path.addPolygon(QPolygonF({QPointF(c, m), QPointF(s - m, s - m - 4), QPointF(m, s - m - 4)}));
      path.closeSubpath();
      break;
    case 3:
      path.addPolygon(QPolygonF({QPointF(c, m), QPointF(s - m, c), QPointF(c, s - m), QPointF(m, c)}));
      path.closeSubpath();
      break;
    case 4:
      path.addPolygon(star(c, c + 2, c - m, (c - m) * 0.42));
      path.closeSubpath();
      break;
    default: {
      // A pin: a round head on a point at the bottom middle, which is
      // where the placemark stands.
      const double r = 17;
      path.moveTo(c, s - m);
      path.lineTo(c - r * 0.8, c - 2);
      path.arcTo(QRectF(c - r, m, 2 * r, 2 * r), 215, -250);
      path.closeSubpath();
      break;
    }
  }
  return path;
}

}  // namespace

QColor Raster_Symbol_Background() { return QColor(1, 254, 253); }

QImage Raster_Symbol_Image(int number) {
  QImage image(Raster_Symbol_Size, Raster_Symbol_Size, QImage::Format_RGB32);
  image.fill(Raster_Symbol_Background());
  if (number < 1 || number > Raster_Symbol_Count) return image;
  const int shape = (number - 1) / Raster_Symbol_Colours, colour = (number - 1) % Raster_Symbol_Colours;
  QPainter painter(&image);
  // Without smoothing: a blended edge pixel would be neither the shape nor
  // the background that the transparent picture leaves out.
  painter.setRenderHint(QPainter::Antialiasing, false);
  const QColor fill = QColor::fromRgb(symbol_colours[static_cast<std::size_t>(colour)]);
  // A dark outline shows the shape on light ground and a light one the black shape on dark ground.
  const QColor outline = fill.lightness() < 60 ? QColor(240, 240, 240) : QColor(25, 25, 25);
  painter.setPen(QPen(outline, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(fill);
  painter.drawPath(shape_path(shape));
  if (shape == 5) {
    painter.setBrush(outline);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(Raster_Symbol_Size / 2.0, 6 + 17), 5, 5);
  }
  return image;
}

std::string Raster_Symbol_File_Name(int number) {
  char name[16];
  std::snprintf(name, sizeof name, "%04d.bmp", number);
  return name;
}

bool Write_Raster_Symbol_Set(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  for (int n = 1; n <= Raster_Symbol_Count; ++n) {
    const QImage image = Raster_Symbol_Image(n).convertToFormat(QImage::Format_RGB888);
    const std::filesystem::path file = folder / Raster_Symbol_File_Name(n);
    if (!image.save(QString::fromStdString(file.string()), "BMP")) return false;
  }
  return true;
}
