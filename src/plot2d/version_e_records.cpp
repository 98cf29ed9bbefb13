// Version "OV32E" of the older plot files: one record per item, with an
// older set of record types and naturally aligned layouts.

#include <cmath>
#include <memory>

#include "core/format_text.h"
#include "core/ov_memory_stream.h"
#include "core/run_messages.h"
#include "core/zardoz.h"
#include "plot2d/gprime.h"
#include "plot2d/legacy_plot_converters.h"
#include "plot2d/legacy_plot_reader.h"
#include "plot2d/legacy_plot_records.h"

namespace {

// Compared with the difference in x and in y separately, not with the length of the line.
constexpr double Zero_Length_version_e_records = 1E-7;

// Brought into [0, 360); a value that is not finite stays as it is.
double normal_angle(double angle) {
  // std::fmod of an infinite value gives NaN, so without this return an infinite angle would not
  // stay as it is.
  if (!std::isfinite(angle)) return angle;
  // fmod keeps the sign of the angle: 725 becomes 5 at once, while -30 stays -30 and needs the
  // next step to become 330.
  angle = std::fmod(angle, 360.0);
  if (angle < 0) angle += 360.0;
  // A tiny negative angle such as -1E-20 rounds to exactly 360 when 360 is added; this step brings
  // it to 0 and keeps the upper bound open.
  if (angle >= 360.0) angle -= 360.0;
  return angle;
}

// The state of one conversion. Reader and document are held by reference, so both must outlive it,
// and their lists serve as working space for one record after another.
struct TVersionE {
  g_primal_object& reader;
  TGPrime& document;
  // With x from 0 to 500, k is 5, and a stored 2 becomes 10 in scale_bar, the one method that uses
  // it.
  double k;  // hundredths of the diagram width

  // Collects over all records and is reported once, after the last one.
  TLegacyRecordNotes notes;

  void act(const TLegacyRecordHead& head);
  void payload(const TLegacyRecordHead& head);
  void polygon(const TLegacyRecordHead& head, const TLegacyPayload& p);
  void pattern_legend(const TLegacyRecordHead& head, const TLegacyPayload& p);
  void text_table(const TLegacyRecordHead& head, const TLegacyPayload& p);
  void color_fill(const TLegacyRecordHead& head, const TLegacyPayload& p);
  void color_legend(const TLegacyPayload& p);
  void scale_bar(const TLegacyPayload& p);
};

// Decides whether a record is converted or passed over. A type handled in payload must also be
// listed here, or it is noted as unknown and its branch is never reached. Type 11 is listed
// although payload draws nothing for it, which keeps it out of the unknown ones.
void TVersionE::act(const TLegacyRecordHead& head) {
  switch (head.type) {
    case 11:
    case 34:
    case 35:
    case 36:
    case 37:
    case 38:
    case 39:
    case 41:
    case 43:
    case 44:
    case 45:
    case 46:
    case 47:
    case 48:
    case 503:
    case 505:
      break;
    default:
      notes.Unknown(head);
      // Moves past the payload, so that the next read starts at a record head.
      reader.skip(head.size);
      return;
  }
  // The kinds that a trailing block follows.
  const bool block = head.type == 36 || head.type == 39 || head.type == 44 || head.type == 45 || head.type == 47 ||
                     head.type == 503;
  // The flag must be true for the same types whose branch in payload reads on behind the fixed
  // part: 36, 39, 44, 45 and 47 through Read_Block, and 503 through get_stream. A new type with a
  // block has to be added in both places.
  notes.Act(reader, head, block, [&] { payload(head); });
}

// Reads the fixed part once, then picks fields by byte offset. The offsets belong to each type
// alone: type 38 has its first double at 8, with a gap behind the four-byte layer, but type 37 has
// it at 4. They must not be evened out.
void TVersionE::payload(const TLegacyRecordHead& head) {
  const TLegacyPayload p = Read_Payload(reader, head);
  // Holds a layer only for the types that pass it on. In types 34 and 35 a double starts at offset
  // 0, so they leave this variable alone.
  const std::int64_t layer = p.Int32(0);
  switch (head.type) {
    // Six doubles fill bytes 0 to 47, so the colour follows at 48; the eight doubles of type 35
    // move it to 64.
    case 34:
      document.save_triangle_fill(p.Double(0), p.Double(8), p.Double(16), p.Double(24), p.Double(32), p.Double(40),
                                  p.Color(48), 0);
      break;
    case 35:
      document.save_quad_fill(p.Double(0), p.Double(8), p.Double(16), p.Double(24), p.Double(32), p.Double(40),
                              p.Double(48), p.Double(56), p.Color(64), 0);
      break;
    case 36:
      polygon(head, p);
      break;
    case 37: {
      Rectangle_Type bounds{};
      // The text begins at 53 and the next field at 309, so 256 bytes are set aside for it. An
      // angle of -90 reaches the document as 270.
      document.save_text(layer, p.Double(4), p.Double(12), normal_angle(p.Double(28)), p.Double(20), p.Int32(36),
                         p.Int32(40), p.Color(44), p.Bool(48), p.Color(49), p.Text(53), bounds, p.Bool(309));
      break;
    }
    case 38:
      document.save_circle(layer, p.Double(8), p.Double(16), p.Double(24), p.Bool(32), p.Color(36), p.Bool(40),
                           p.LType12(44), p.Bool(56));
      break;
    case 39:
      pattern_legend(head, p);
      break;
    case 41:
      document.Save_Symbol(layer, p.LType12(4), p.Double(16), p.Double(24), p.UInt16(32), p.Double(34), p.Double(42),
                           normal_angle(p.Double(50)), p.Bool(58));
      break;
    case 43: {
      const double x1 = p.Double(16), y1 = p.Double(24), x2 = p.Double(32), y2 = p.Double(40);
      // The line is kept if either axis differs enough: (0, 0) to (0, 5) passes on y alone. If
      // both differences are within the tolerance, nothing is saved.
      if (std::fabs(x1 - x2) > Zero_Length_version_e_records || std::fabs(y1 - y2) > Zero_Length_version_e_records)
        document.Save_Line(layer, p.LType12(4), x1, y1, x2, y2, p.Bool(48));
      break;
    }
    case 44: {
      // The vertices are not an argument of save_polyline, so they must be in the document's list
      // before it is called. Polygons use the same list, hence the clearing.
      document.XyList.Clear();
      Read_Block(reader, head, p.Int64(344), "the vertices", document.XyList);
      document.XyList.compute_range();
      document.save_polyline(layer, p.LType12(4), p.Text(16), p.Color(272), p.Double(280), p.Bool(288), p.Color(292),
                             p.Double(296), p.Double(304), p.Int32(312), Legacy_Appendage(p.Int32(316)), p.Double(320),
                             p.Double(328), p.Int32(336), clBlack, true);
      break;
    }
    case 45:
      text_table(head, p);
      break;
    case 46:
      // The arguments do not follow the offsets: 32 comes before 24, and flag 75 before flag 74.
      // Sorting them would swap values without any error.
      document.save_grid(layer, p.Double(8), p.Double(16), p.Double(32), p.Double(24), p.Double(40), p.Double(48),
                         p.Double(56), p.Double(64), p.Bool(72), p.Bool(73), p.Bool(75), p.Bool(74), p.LType12(76),
                         p.LType12(88), p.LType12(100), p.LType12(112), p.Bool(124), p.Bool(128));
      break;
    case 47:
      color_fill(head, p);
      break;
    case 48:
      color_legend(p);
      break;
    case 503: {
      std::unique_ptr<TOVMemoryStream> stream;
      // The size at 296 comes from the file, so it goes through the check before get_stream is
      // asked for that many bytes.
      Check_Block(reader, head, p.Int64(296), "the image");
      stream = reader.get_stream(p.Int64(296));
      document.save_raster_b(layer, p.Text(4), p.Double(264), p.Double(288), p.Double(280), p.Double(272), p.Bool(304),
                             p.Rect(308), p.Bool(324), p.LType12(328), true, *stream, 100, -1, p.Bool(344));
      break;
    }
    case 505:
      scale_bar(p);
      break;
    default:
      break;  // the header, read by open
  }
}

// Drops the vertices outside the diagram's range instead of cutting the outline at the border.
// With x from 0 to 100, a vertex at x = 120 is left out and its neighbours become adjacent; one at
// exactly 100 stays.
void TVersionE::polygon(const TLegacyRecordHead& head, const TLegacyPayload& p) {
  // Another size is only reported; the conversion goes on with the same offsets.
  if (head.size != 120) Report_Run_Information(Format_Text("HERE %d <> %d", 120, static_cast<int>(head.size)));
  reader.XyList.Clear();
  Read_Block(reader, head, p.Int64(56), "the vertices", reader.XyList);
  document.XyList.Clear();
  const header_type& h = reader.header;
  xy_type point;
  reader.XyList.Set_Position(0);
  while (reader.XyList.Next(point))
    if (point.x >= h.x_min && point.x <= h.x_max && point.y >= h.y_min && point.y <= h.y_max)
      document.XyList.Add(point);
  reader.XyList.Clear();
  document.save_polyfill(p.Int32(0), p.Bool(4), p.Color(8), p.Bool(12), p.LType12(16), p.Bool(28), p.Int16(30),
                         p.LType12(32), p.Double(48), 100, p.Bool(64));
}

void TVersionE::pattern_legend(const TLegacyRecordHead& head, const TLegacyPayload& p) {
  reader.PatLegendList.Clear();
  Read_Block(reader, head, p.Int64(384), "the legend items", reader.PatLegendList);
  legend_item_type item;
  reader.PatLegendList.Set_Position(0);
  while (reader.PatLegendList.Next(item))
    document.PatLegendList.AddItem(item.background, item.foreground, item.pattern, item.size, item.thickness,
                                   item.caption);
  reader.PatLegendList.Clear();
  // The doubles at 8, 16, 24 and 32 are passed in the order 8, 32, 24, 16, as for the text table
  // and the colour legend.
  document.save_pattern_legend(p.Int32(0), p.Double(8), p.Double(32), p.Double(24), p.Double(16), p.Bool(40),
                               p.Bool(41), p.LType12(44), p.Bool(56), p.Text(57), p.Bool(313), p.Double(320),
                               p.Double(328), p.Double(336), p.Double(344), p.Double(352), p.Double(360), p.Double(368),
                               p.Bool(376), p.Bool(392));
}

void TVersionE::text_table(const TLegacyRecordHead& head, const TLegacyPayload& p) {
  reader.TextTableList.Clear();
  Read_Block(reader, head, p.Int64(368), "the table rows", reader.TextTableList);
  text_table_item_type row;
  reader.TextTableList.Set_Position(0);
  while (reader.TextTableList.Next(row)) document.TextTableList.Add(row.left_text, row.right_text);
  reader.TextTableList.Clear();
  document.save_text_table(p.Int32(0), p.Double(8), p.Double(32), p.Double(24), p.Double(16), p.Bool(40), p.LType12(44),
                           p.Bool(56), p.Text(57), p.Color(316), p.Bool(320), p.LType12(324), p.Bool(336),
                           p.LType12(340), p.Int32(352), p.Color(356), p.Int32(360), p.Color(364), true);
}

void TVersionE::color_fill(const TLegacyRecordHead& head, const TLegacyPayload& p) {
  reader.TriangleList.Clear();
  Read_Block(reader, head, p.Int64(304), "the triangles", reader.TriangleList);
  // Cleared so that triangles of an earlier colour fill are not saved again with this one.
  document.TriangleList.Clear();
  triangle_item_type triangle;
  reader.TriangleList.Set_Position(0);
  while (reader.TriangleList.Next(triangle)) document.TriangleList.Add(triangle.p1, triangle.p2, triangle.p3);
  reader.TriangleList.Clear();
  // The constants are not read from the record. The run from 0xFF00AA to 1 appears again in
  // color_legend; change both together, or a legend and its fill no longer get the same values.
  document.save_colorcon(p.Int32(0), p.Double(8), p.Double(16), p.Int32(24), p.Double(32), p.Color(40), p.Color(44),
                         0xFF00AA, 0x0000FF, 0xFF00AA, 0x008000, 0x0000FF, 1, p.Text(48), {}, false, 0, false, 0, false,
                         0, 0, 100, p.Bool(312));
}

// Needs no record head, because no block follows and every stored value is in the payload.
void TVersionE::color_legend(const TLegacyPayload& p) {
  document.save_color_legend(p.Int32(0), p.Double(8), p.Double(32), p.Double(24), p.Double(16), p.Bool(40),
                             p.LType12(44), p.Bool(56), p.Text(57), p.Double(320), p.Double(328), p.Double(336),
                             p.Double(344), p.Double(352), p.Double(360), p.Double(368), p.Double(376), p.Double(384),
                             p.Int32(392), p.Double(400), p.Color(408), p.Color(412), 0xFF00AA, 0x0000FF, 0xFF00AA,
                             0x008000, 0x0000FF, 1, p.Text(416), {}, p.Bool(672), p.LType12(676), p.Bool(688),
                             p.LType12(692), p.Bool(704), true, p.Int32(708), "", "", p.Bool(712));
}

// Only the values at 368, 384 and 432 are multiplied by k; the other doubles are passed as stored.
void TVersionE::scale_bar(const TLegacyPayload& p) {
  document.save_scalebar(p.Int32(0), p.Double(8), p.Double(16), p.Double(24), p.Double(32), p.Double(40), p.Double(48),
                         p.Bool(56), p.Double(64), p.Double(72), p.LType12(80), p.Color(92), p.Bool(96), p.Color(100),
                         p.Bool(104), p.Text(105), p.Double(368) * k, p.Bool(376), p.Double(384) * k, p.Bool(392),
                         p.Double(400), p.Double(408), p.Color(416), p.Bool(420), p.Color(424), p.Double(432) * k,
                         p.Bool(440), p.Text(441), p.Bool(697), p.Bool(698), p.Int32(700), p.Bool(704), p.Int32(708),
                         p.Bool(712));
}

}  // namespace

// The reader's header must be filled before the call: its x range gives k, and polygon filters by
// its bounds.
void Convert_OV32E_Records(g_primal_object& reader, TGPrime& document) {
  TVersionE version{reader, document, (reader.header.x_max - reader.header.x_min) / 100};
  TLegacyProgress progress;
  TLegacyRecordHead head;
  // Cancelling is tested before the next head is read, so a record once begun is finished. What
  // was converted until then stays in the document, and the notes are still reported.
  while (!Zardoz_Cancelled && Read_Record_Head(reader, head)) {
    version.act(head);
    progress.Report(reader);
  }
  version.notes.Report(reader.binary_file_name);
}
