#include "core/ui/wizard_header.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

#include "core/ui/bitmap_drawing.h"

namespace {

constexpr int Header_Height = 60;

QString line_for_page(const QStringList& lines, int page, const char* fallback) {
  if (lines.isEmpty()) return QString::fromUtf8(fallback);
  // A page before the first shows the first line.
  const qsizetype index = std::clamp<qsizetype>(page, 0, lines.size() - 1);
  return lines[index];
}

}  // namespace

TOvWizardHeader::TOvWizardHeader(QWidget* parent) : QWidget(parent) {
  setObjectName("OvWizardHeader");
  setAttribute(Qt::WA_OpaquePaintEvent);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  resize(width(), Header_Height);
  FCaptionFont = font();
  FCaptionFont.setBold(true);
  FCommentFont = font();
  // The symbol font of the other systems; the font system picks the nearest
  // installed face where it is missing.
  FSymbolFont = QFont(QStringLiteral("Wingdings"), 26);
  FSymbolFont.setBold(true);
}

QSize TOvWizardHeader::sizeHint() const { return QSize(400, Header_Height); }

void TOvWizardHeader::Set_Captions(const QStringList& lines) {
  FCaptions = lines;
  update();
}

void TOvWizardHeader::Set_Comments(const QStringList& lines) {
  FComments = lines;
  update();
}

void TOvWizardHeader::Set_CaptionFont(const QFont& font) {
  if (&font != &FCaptionFont) FCaptionFont = font;
  update();
}

void TOvWizardHeader::Set_CommentFont(const QFont& font) {
  if (&font != &FCommentFont) FCommentFont = font;
  update();
}

void TOvWizardHeader::Set_SymbolFont(const QFont& font) {
  FSymbolFont = font;
  update();
}

void TOvWizardHeader::Set_PageNo(int value) {
  if (value == FPageNo) return;
  FPageNo = value;
  update();
}

void TOvWizardHeader::Set_Symbol(const QString& value) {
  if (value == FSymbol) return;
  FSymbol = value;
  update();
}

void TOvWizardHeader::Set_Glyph(const QImage& glyph) { FGlyph = glyph; }

QString TOvWizardHeader::Current_Caption() const { return line_for_page(FCaptions, FPageNo, "Caption"); }

QString TOvWizardHeader::Current_Comment() const { return line_for_page(FComments, FPageNo, "Some comment text"); }

void TOvWizardHeader::paintEvent(QPaintEvent*) {
  FSymbol = FSymbol.left(1);
  if (FBufferedDraw) {
    QImage buffer(size(), QImage::Format_ARGB32_Premultiplied);
    QPainter offscreen(&buffer);
    paint_header(offscreen);
    offscreen.end();
    QPainter(this).drawImage(0, 0, buffer);
  } else {
    QPainter painter(this);
    paint_header(painter);
  }
}

void TOvWizardHeader::paint_header(QPainter& painter) {
  const QRect client = rect();
  const QPalette& colours = palette();
  painter.fillRect(client, colours.color(QPalette::Base));
  painter.setPen(colours.color(QPalette::WindowText));

  // Rectangles here run from left/top to right/bottom exclusive.
  int left = client.left() + 20, top = client.top() + 8;
  const int right = client.left() + client.width() - 60, bottom = client.top() + client.height() - 5;
  painter.setFont(FCaptionFont);
  painter.drawText(QRect(left, top, std::max(0, right - left), std::max(0, bottom - top)),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, Current_Caption());

  top += QFontMetrics(FCaptionFont).height();
  left += 20;
  const QString comment = Current_Comment();
  const QRect area(left, top, std::max(0, right - left), std::max(0, bottom - top));
  const QRect measured = QFontMetrics(FCommentFont).boundingRect(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                                                                  comment);
  top += (bottom - (measured.top() + measured.height())) / 2;
  painter.setFont(FCommentFont);
  painter.drawText(QRect(left, top, area.width(), std::max(0, bottom - top)),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, comment);

  if (!FGlyph.isNull() && FGlyph.width() > 0 && FGlyph.height() > 0) {
    const int margin = (height() - FGlyph.height()) / 2;
    TBitmapDrawOptions options;
    options.transparent = true;
    options.transparent_colour = QColor::fromRgb(Corner_Pixel(FGlyph, TBitmapCorner::Bottom_Left));
    Draw_Bitmap(painter, QRect(client.width() - FGlyph.width() - margin, margin, FGlyph.width(), FGlyph.height()),
                FGlyph, options, colours);
  } else if (!FSymbol.isEmpty()) {
    const QRect square(QPoint(client.right() + 1 - 50, client.top() + 5), QPoint(client.right() - 5, client.bottom() - 5));
    painter.fillRect(square, colours.color(QPalette::Highlight));
    painter.setFont(FSymbolFont);
    painter.setPen(colours.color(QPalette::HighlightedText));
    painter.drawText(square, Qt::AlignCenter | Qt::TextSingleLine, FSymbol);
  }

  // The etched edge: a shadow line over a light one.
  const int last = client.bottom();
  painter.setPen(colours.color(QPalette::Dark));
  painter.drawLine(client.left(), last - 1, client.right(), last - 1);
  painter.setPen(colours.color(QPalette::Light));
  painter.drawLine(client.left(), last, client.right(), last);
}
