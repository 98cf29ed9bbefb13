/*
 * Records what a QPainter draws as an enhanced metafile. QPainter drives TEmfPaintEngine, which
 * keeps the current pen, brush and transform, maps shapes to device pixels and appends finished
 * records to a list while widening the bounds of the picture. Bytes then puts a header in front of
 * those records and an end record behind them, and Save writes the result to a file. The records
 * outlive the painter, so Bytes is to be called after painting; a new begin discards them.
 */
#include "plot2d/render/emf_writer.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/safe_save.h"

namespace {

// Record types of the enhanced metafile format.
enum : std::uint32_t {
  EMR_HEADER = 1,
  EMR_POLYGON = 3,
  EMR_POLYLINE = 4,
  EMR_POLYPOLYGON = 8,
  EMR_EOF = 14,
  EMR_SETBKMODE = 18,
  EMR_SETPOLYFILLMODE = 19,
  EMR_SELECTOBJECT = 37,
  EMR_CREATEPEN = 38,
  EMR_CREATEBRUSHINDIRECT = 39,
  EMR_DELETEOBJECT = 40,
  EMR_STRETCHDIBITS = 81,
};
// The high bit marks a stock object, which exists without a create record.
constexpr std::uint32_t Null_Brush = 0x80000005, Null_Pen = 0x80000008;
// Handle 0 is reserved by the format, so created objects start at 1.
constexpr std::uint32_t Pen_Handle = 1, Brush_Handle = 2;

// Little-endian record bytes.
class TRecord {
 public:
  // The second field is the record's size, unknown as yet; Finish fills it in.
  explicit TRecord(std::uint32_t type) { u32(type).u32(0); }
  TRecord& u32(std::uint32_t value) {
    // Shifting the value out byte by byte gives little-endian output whatever the byte order of
    // the machine.
    for (int i = 0; i < 4; ++i) m_bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return *this;
  }
  TRecord& i32(std::int32_t value) { return u32(static_cast<std::uint32_t>(value)); }
  TRecord& u16(std::uint16_t value) {
    m_bytes.push_back(static_cast<char>(value & 0xFF));
    m_bytes.push_back(static_cast<char>(value >> 8));
    return *this;
  }
  TRecord& f32(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    return u32(bits);
  }
  TRecord& raw(const void* data, std::size_t size) {
    m_bytes.append(static_cast<const char*>(data), size);
    return *this;
  }
  // Records must be a multiple of four bytes long, and the size written into bytes 4 to 7 includes
  // the padding: 10 bytes become 12.
  std::string Finish() {
    while (m_bytes.size() % 4) m_bytes.push_back(0);
    const auto size = static_cast<std::uint32_t>(m_bytes.size());
    for (int i = 0; i < 4; ++i) m_bytes[4 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    return m_bytes;
  }

 private:
  std::string m_bytes;
};

// Keeps the value within 32 bits before rounding; infinities and NaN, which std::lround cannot
// convert, become 0.
std::int32_t Clamp_Coordinate(double value) {
  if (!std::isfinite(value)) return 0;
  return static_cast<std::int32_t>(std::lround(std::clamp(value, -1.0E9, 1.0E9)));
}

// COLORREF: red in the low byte.
std::uint32_t Color_Ref(const QColor& color) {
  // COLORREF has no alpha, so a translucent colour is written as if opaque.
  return static_cast<std::uint32_t>(color.red()) | (static_cast<std::uint32_t>(color.green()) << 8) |
         (static_cast<std::uint32_t>(color.blue()) << 16);
}

class TEmfPaintEngine : public QPaintEngine {
 public:
  // AllFeatures tells QPainter to emulate nothing, so coordinates arrive untransformed and the
  // draw methods have to apply m_transform themselves.
  explicit TEmfPaintEngine(const TEmfDevice& device) : QPaintEngine(AllFeatures), m_device(device) {}

  std::vector<std::string> Records;
  QRect Bounds;

  // The list of records starts afresh, so the pen and brush handles of an earlier painting no
  // longer exist and must not be deleted in the new one.
  bool begin(QPaintDevice*) override {
    Records.clear();
    Bounds = QRect();
    m_pen_made = m_brush_made = false;
    Add(TRecord(EMR_SETBKMODE).u32(1).Finish());  // transparent
    return true;
  }
  bool end() override { return true; }
  Type type() const override { return QPaintEngine::User; }

  // Copies just the parts flagged as changed; the others keep their values from earlier calls.
  void updateState(const QPaintEngineState& state) override {
    if (state.state() & DirtyPen) m_pen = state.pen();
    if (state.state() & DirtyBrush) m_brush = state.brush();
    if (state.state() & DirtyTransform) m_transform = state.transform();
  }

  // The fill comes first so that the outline lies on top of it. Curves are flattened into
  // polygons. Subpaths are stroked as open lines, because a closed one already ends with its
  // starting point.
  void drawPath(const QPainterPath& path) override {
    if (m_brush.style() != Qt::NoBrush) {
      const QList<QPolygonF> polygons = path.toFillPolygons(m_transform);
      Fill(polygons, path.fillRule());
    }
    if (m_pen.style() != Qt::NoPen)
      for (const QPolygonF& polygon : path.toSubpathPolygons(m_transform)) Stroke(polygon, false);
  }

  void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
    QPolygonF polygon;
    for (int i = 0; i < count; ++i) polygon << m_transform.map(points[i]);
    // A polyline is not filled, even when a brush is set.
    if (mode == PolylineMode) {
      Stroke(polygon, false);
      return;
    }
    if (m_brush.style() != Qt::NoBrush) Fill({polygon}, mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
    if (m_pen.style() != Qt::NoPen) Stroke(polygon, true);
  }

  void drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF& source) override {
    drawImage(r, pixmap.toImage(), source, Qt::AutoColor);
  }

  void drawImage(const QRectF& r, const QImage& image, const QRectF& source, Qt::ImageConversionFlags) override {
    // toAlignedRect rounds outwards, so a picture with fractional edges covers every pixel it
    // touches.
    const QRect target = m_transform.mapRect(r).toAlignedRect();
    // Format_RGB32 lies in little-endian memory as blue, green, red and an unused byte, the layout
    // of a 32-bit bitmap, so rows can be copied without conversion.
    const QImage picture = image.copy(source.toAlignedRect()).convertToFormat(QImage::Format_RGB32);
    if (picture.isNull() || target.isEmpty()) return;
    const std::int32_t w = picture.width(), h = picture.height();
    TRecord record(EMR_STRETCHDIBITS);
    Rect(record, target);
    record.i32(target.left()).i32(target.top()).i32(0).i32(0).i32(w).i32(h);
    // Offsets count from the start of the record. Type and size take 8 bytes, bounds 16, the six
    // positions and sizes 24, the four values written next 16, and the last four fields 16: 80 in
    // all. The bitmap header follows at 80 and the pixels at 120.
    const std::uint32_t header_size = 80, info_size = 40, bits_size = static_cast<std::uint32_t>(w) * h * 4;
    record.u32(header_size).u32(info_size).u32(header_size + info_size).u32(bits_size);
    record.u32(0).u32(0x00CC0020).i32(target.width()).i32(target.height());  // DIB_RGB_COLORS, SRCCOPY
    // BITMAPINFOHEADER of a bottom-up 32-bit picture.
    record.u32(info_size).i32(w).i32(h).u16(1).u16(32).u32(0).u32(bits_size).i32(0).i32(0).u32(0).u32(0);
    // A positive height in the bitmap header means bottom-up rows, hence the last scan line first.
    // Four-byte pixels need no row padding.
    for (int y = h - 1; y >= 0; --y) record.raw(picture.constScanLine(y), static_cast<std::size_t>(w) * 4);
    Add(record.Finish());
    Grow(target);
  }

 private:
  const TEmfDevice& m_device;
  QPen m_pen;
  QBrush m_brush;
  QTransform m_transform;
  bool m_pen_made = false, m_brush_made = false;

  void Add(std::string record) { Records.push_back(std::move(record)); }
  // The first rectangle replaces the null one; later ones widen it.
  void Grow(const QRect& r) { Bounds = Bounds.isNull() ? r : Bounds.united(r); }

  static void Rect(TRecord& record, const QRect& r) {
    record.i32(r.left()).i32(r.top()).i32(r.right()).i32(r.bottom());
  }
  static QRect Box(const QPolygonF& polygon) {
    const QRectF box = polygon.boundingRect();
    // A QRect built from two corner points gives back exactly those corners from right() and
    // bottom(), which suits the inclusive bounds of a record.
    return QRect(QPoint(Clamp_Coordinate(box.left()), Clamp_Coordinate(box.top())),
                 QPoint(Clamp_Coordinate(box.right()), Clamp_Coordinate(box.bottom())));
  }

  // The pen and brush of the next drawing, made anew in the two handles.
  void Select_Pen(bool visible) {
    // An object must not be deleted while selected, so the stock pen takes its place first. This
    // also frees the handle for the next pen, and two handles are enough for a picture of any
    // length.
    if (m_pen_made) Add(TRecord(EMR_SELECTOBJECT).u32(Null_Pen).Finish());
    if (m_pen_made) Add(TRecord(EMR_DELETEOBJECT).u32(Pen_Handle).Finish());
    m_pen_made = false;
    if (!visible) {
      Add(TRecord(EMR_SELECTOBJECT).u32(Null_Pen).Finish());
      return;
    }
    // The square root of the determinant is the mean scale of the transform: scaling by 2 and 8
    // gives a determinant of 16 and a pen 4 times as wide. A cosmetic pen keeps its width in
    // device pixels instead.
    const double scale = std::sqrt(std::fabs(m_transform.determinant()));
    const double width = m_pen.isCosmetic() ? std::max(1.0, m_pen.widthF()) : m_pen.widthF() * scale;
    TRecord pen(EMR_CREATEPEN);
    // After the handle come style 0 (solid), the width as a point whose y is unused, and the
    // colour. The width is at least 1, so thin lines stay visible.
    pen.u32(Pen_Handle).u32(0).i32(std::max(1, Clamp_Coordinate(width))).i32(0).u32(Color_Ref(m_pen.color()));
    Add(pen.Finish());
    Add(TRecord(EMR_SELECTOBJECT).u32(Pen_Handle).Finish());
    m_pen_made = true;
  }
  void Select_Brush(bool visible) {
    // Same order as for the pen: deselect, delete, then create under the same handle.
    if (m_brush_made) Add(TRecord(EMR_SELECTOBJECT).u32(Null_Brush).Finish());
    if (m_brush_made) Add(TRecord(EMR_DELETEOBJECT).u32(Brush_Handle).Finish());
    m_brush_made = false;
    if (!visible) {
      Add(TRecord(EMR_SELECTOBJECT).u32(Null_Brush).Finish());
      return;
    }
    TRecord brush(EMR_CREATEBRUSHINDIRECT);
    brush.u32(Brush_Handle).u32(0).u32(Color_Ref(m_brush.color())).u32(0);  // BS_SOLID
    Add(brush.Finish());
    Add(TRecord(EMR_SELECTOBJECT).u32(Brush_Handle).Finish());
    m_brush_made = true;
  }

  // All polygons go into one record, because the fill rule has to see them together to leave holes
  // open. The record holds the bounds, the number of polygons, the total of points, the size of
  // each polygon and then the points in the same order.
  void Fill(const QList<QPolygonF>& polygons, Qt::FillRule rule) {
    std::uint32_t total = 0;
    QPolygonF all;
    for (const QPolygonF& polygon : polygons) {
      total += static_cast<std::uint32_t>(polygon.size());
      all += polygon;
    }
    if (total == 0) return;
    // A polygon record is both outlined and filled by the selected objects; the null pen keeps
    // this one to its fill.
    Select_Pen(false);
    Select_Brush(true);
    // 1 is alternate, 2 is winding.
    Add(TRecord(EMR_SETPOLYFILLMODE).u32(rule == Qt::WindingFill ? 2 : 1).Finish());
    const QRect box = Box(all);
    TRecord record(EMR_POLYPOLYGON);
    Rect(record, box);
    record.u32(static_cast<std::uint32_t>(polygons.size())).u32(total);
    for (const QPolygonF& polygon : polygons) record.u32(static_cast<std::uint32_t>(polygon.size()));
    for (const QPolygonF& polygon : polygons)
      for (const QPointF& p : polygon) record.i32(Clamp_Coordinate(p.x())).i32(Clamp_Coordinate(p.y()));
    Add(record.Finish());
    Grow(box);
  }

  void Stroke(const QPolygonF& polygon, bool closed) {
    if (polygon.size() < 2) return;
    // The null brush keeps a closed polygon record from painting over the fill drawn before it.
    Select_Brush(false);
    Select_Pen(true);
    // A polygon record joins its last point to the first by itself, so the closing point is not
    // repeated.
    TRecord record(closed ? EMR_POLYGON : EMR_POLYLINE);
    const QRect box = Box(polygon);
    Rect(record, box);
    record.u32(static_cast<std::uint32_t>(polygon.size()));
    for (const QPointF& p : polygon) record.i32(Clamp_Coordinate(p.x())).i32(Clamp_Coordinate(p.y()));
    Add(record.Finish());
    Grow(box);
  }
};

}  // namespace

// Sizes and resolution are raised to at least 1, since the resolution is a divisor in metric and
// Bytes.
TEmfDevice::TEmfDevice(std::int32_t width, std::int32_t height, std::int32_t dpi)
    : m_width(std::max(1, width)), m_height(std::max(1, height)), m_dpi(std::max(1, dpi)),
      m_engine(std::make_unique<TEmfPaintEngine>(*this)) {}

TEmfDevice::~TEmfDevice() = default;

QPaintEngine* TEmfDevice::paintEngine() const { return m_engine.get(); }

int TEmfDevice::metric(PaintDeviceMetric metric) const {
  switch (metric) {
    case PdmWidth: return m_width;
    case PdmHeight: return m_height;
    // Derived from pixels and resolution so the two agree: 1920 pixels at 96 dots per inch give
    // 508 mm.
    case PdmWidthMM: return static_cast<int>(std::lround(m_width * 25.4 / m_dpi));
    case PdmHeightMM: return static_cast<int>(std::lround(m_height * 25.4 / m_dpi));
    case PdmNumColors: return INT_MAX;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return m_dpi;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
    default: return 0;
  }
}

std::string TEmfDevice::Bytes() const {
  const auto& engine = static_cast<const TEmfPaintEngine&>(*m_engine);
  // The body is assembled before the header, which has to state the size of the whole file.
  std::string body;
  for (const std::string& record : engine.Records) body += record;
  TRecord eof(EMR_EOF);
  // No palette entries, the offset where they would start, and the record's own size repeated: 8 +
  // 3 * 4 = 20.
  eof.u32(0).u32(16).u32(20);
  body += eof.Finish();

  // The reference device is the picture itself at its resolution; the frame
  // is its size in hundredths of a millimetre.
  const QRect bounds = engine.Bounds.isNull() ? QRect(0, 0, 1, 1) : engine.Bounds;
  const auto hundredths = [this](std::int32_t pixels) {
    return static_cast<std::int32_t>(std::lround(pixels * 2540.0 / m_dpi));
  };
  const std::int32_t mm_width = static_cast<std::int32_t>(std::lround(m_width * 25.4 / m_dpi));
  const std::int32_t mm_height = static_cast<std::int32_t>(std::lround(m_height * 25.4 / m_dpi));
  TRecord header(EMR_HEADER);
  header.i32(bounds.left()).i32(bounds.top()).i32(bounds.right()).i32(bounds.bottom());
  // The frame is inclusive, hence the - 1: 96 pixels at 96 dots per inch are 2540 hundredths,
  // written as 0 to 2539.
  header.i32(0).i32(0).i32(hundredths(m_width) - 1).i32(hundredths(m_height) - 1);
  header.u32(0x464D4520).u32(0x10000);  // " EMF", version 1.0
  // Must equal the length of the fields written here, type and size included; adding or dropping a
  // field changes it.
  const std::uint32_t header_size = 108;
  header.u32(static_cast<std::uint32_t>(header_size + body.size()));
  // The two extra records are this header and the end record.
  header.u32(static_cast<std::uint32_t>(engine.Records.size() + 2));
  header.u16(3).u16(0);  // handles: the stock slot and the pen and brush
  header.u32(0).u32(0).u32(0);  // no description, no palette
  header.i32(m_width).i32(m_height).i32(std::max(1, mm_width)).i32(std::max(1, mm_height));
  header.u32(0).u32(0).u32(0);  // no pixel format, no OpenGL
  // The device size again, in micrometres.
  header.i32(std::max(1, mm_width) * 1000).i32(std::max(1, mm_height) * 1000);
  return header.Finish() + body;
}

void TEmfDevice::Save(const std::string& file_name) const { Save_File_Safely(file_name, Bytes()); }
