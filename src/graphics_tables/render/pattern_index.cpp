#include "graphics_tables/render/pattern_index.h"

#include <QFont>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/drawing_attributes.h"
#include "platform/errors/ov_error.h"
#include "graphics_tables/pattern_list.h"
#include "graphics_tables/render/qpainter_canvas.h"
#include "graphics_tables/symbol_drawing.h"
#include "graphics_tables/symbol_object.h"

namespace {

constexpr std::int32_t Index_Last = 1000;

std::int32_t Round_Int(double value) { return static_cast<std::int32_t>(std::nearbyint(value)); }

}  // namespace

TIndexLayout Index_Layout(std::int32_t page_width, std::int32_t per_row, std::int32_t text_height, bool symbols) {
  TIndexLayout layout;
  if (per_row < 1) per_row = 1;
  layout.Cell_Width = page_width / per_row - 1;
  layout.Cell_Height = Round_Int(layout.Cell_Width * (symbols ? 1.2 : 0.6)) - 1 + text_height;
  layout.Margin = std::max(1, Round_Int(layout.Cell_Width * 0.05));
  return layout;
}

std::vector<TIndexCell> Index_Cells(const TIndexLayout& layout, std::int32_t page_width, std::int32_t page_height) {
  const std::int32_t w = layout.Cell_Width, h = layout.Cell_Height;
  if (w < 1 || h < 1 || w > page_width || h > page_height)
    throw EOvError("The index cells do not fit on the page.");
  std::vector<TIndexCell> cells;
  cells.reserve(Index_Last);
  std::int32_t page = 0, left = 0, top = 0;
  for (std::int32_t number = 1; number <= Index_Last; ++number) {
    if (left + w - 1 > page_width - 1) {
      left = 0;
      top += h;
    }
    if (top + h - 1 > page_height - 1) {
      ++page;
      top = 0;
      left = 0;
    }
    cells.push_back({number, page, left, top});
    left += w;
  }
  return cells;
}

int Print_Index(QPagedPaintDevice& device, const std::string& symbol_file, bool symbol_index, std::int32_t per_row) {
  std::unique_ptr<Symbol_Object> symbols;
  TPatternList* patterns = nullptr;
  if (symbol_index)
    symbols = std::make_unique<Symbol_Object>(symbol_file);
  else
    patterns = &Global_Pattern_List();

  QFont font("Arial");
  font.setPointSize(10);
  const QFontMetrics metrics(font, &device);
  const std::int32_t text_width = metrics.horizontalAdvance("1");
  const std::int32_t text_height = metrics.height();
  const std::int32_t page_width = device.width(), page_height = device.height();
  const TIndexLayout layout = Index_Layout(page_width, per_row, text_height, symbol_index);
  const std::vector<TIndexCell> cells = Index_Cells(layout, page_width, page_height);

  QPainter painter(&device);
  if (!painter.isActive()) throw EOvError("The index could not be printed: the output cannot be drawn on.");
  painter.setFont(font);
  TQPainterCanvas canvas(painter);
  // The size of the printed patterns: 3 at the device's resolution.
  const double pattern_size = canvas.PixelsPerInchX() * 3.0 / Screen_Pixels_Per_Inch();
  const std::int32_t w = layout.Cell_Width, h = layout.Cell_Height, m = layout.Margin;
  int page = 0;
  for (const TIndexCell& cell : cells) {
    if (cell.Page != page) {
      device.newPage();
      page = cell.Page;
    }
    const QRect number_box(cell.Left, cell.Top, w, text_height);
    painter.setPen(Qt::black);
    if (symbol_index) {
      painter.setBackgroundMode(Qt::TransparentMode);
    } else {
      painter.setBackgroundMode(Qt::OpaqueMode);
      painter.setBackground(Qt::white);
    }
    painter.drawText(number_box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, QString::number(cell.Number));
    painter.setBackgroundMode(Qt::TransparentMode);
    const TRect area{cell.Left + m, cell.Top + 2 * text_width, cell.Left + w - m, cell.Top + h - m};
    if (symbol_index) {
      symbols->Load(cell.Number);
      // An empty symbol leaves its cell as it is.
      canvas.Brush = {clWhite, bsClear};
      Draw_Symbol_Record(symbols->symbol, clBlack, false, canvas, area, 20, 0);
    } else {
      const pattern_rec record = Make_Pattern_Rec(cell.Number, clWhite, clBlack, pattern_size, 1);
      patterns->Draw_Pattern(canvas, record, area, true, true);
    }
  }
  painter.end();
  return page + 1;
}
