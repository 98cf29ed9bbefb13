#include "graphics_tables/render/preview_images.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include "platform/errors/ov_error.h"
#include "graphics_tables/line_type.h"
#include "graphics_tables/pattern_list.h"
#include "graphics_tables/render/qpainter_canvas.h"
#include "graphics_tables/symbol_drawing.h"

void Draw_Line_Type_On_Image(QImage& Image, const LType& Line) {
  QPainter painter(&Image);
  TQPainterCanvas canvas(painter);
  Draw_Line_Type_Preview(canvas, Line, 0, 0, Image.width(), Image.height(), false, true);
}

void Draw_Pattern_On_Image(QImage& Image, const pattern_rec& Pattern) {
  Image.fill(Qt::white);
  try {
    QPainter painter(&Image);
    TQPainterCanvas canvas(painter);
    Draw_Pattern_In_Rect(canvas, Pattern, 0, 0, Image.width(), Image.height(), true, true);
  } catch (const EOvError&) {
  }
}

void Draw_Vector_Symbol_On_Image(const std::string& SymbolFile, std::int32_t Number, TColor Color,
                                 std::int32_t Denominator, QImage& Image) {
  QPainter painter(&Image);
  TQPainterCanvas canvas(painter);
  Draw_Vector_Symbol_In_Rect(SymbolFile, Number, Color, Denominator, {0, 0, Image.width(), Image.height()}, canvas);
}

void Draw_Vector_Symbol_On_Bitmap(const std::string& SymbolFile, std::int32_t Number, TColor Color,
                                  std::int32_t Denominator, QPixmap& Bitmap) {
  QPainter painter(&Bitmap);
  TQPainterCanvas canvas(painter);
  Draw_Vector_Symbol_In_Rect(SymbolFile, Number, Color, Denominator, {0, 0, Bitmap.width(), Bitmap.height()}, canvas);
}
