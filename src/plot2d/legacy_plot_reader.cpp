/*
 * Reads an older plot file record by record and replays the records as save calls on the document
 * that dest points to, which must be set before the loop starts. Control runs from process_file
 * through Handle_Record, which passes over unknown types, to Handle_Known_Record, which decodes a
 * payload by fixed byte offsets. Records with a trailing block have it read into a list or stream
 * of the reader, or into a local one, before the flag that decides on drawing is tested. The
 * shared lists are emptied again at the end of their handlers, so that one record's data does not
 * reach the next.
 */
#include "plot2d/legacy_plot_reader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/ranges.h"
#include "core/zardoz.h"
#include "graphics_tables/color_helpers.h"
#include "plot2d/gprime.h"
#include "plot2d/legacy_plot_records.h"
#include "plot2d/sc_header7.h"

namespace {

// A grid family of more lines than this comes from a damaged record and is
// left out rather than drawn for minutes.
constexpr double Max_Grid_Lines = 100000;

constexpr std::size_t Point_Size = 16;

}  // namespace

// An interval takes 24 bytes: two doubles at 0 and 8 and a colour at 16. With count 3 the block is
// 72 bytes and the third interval starts at 48. The block follows the payload in the file, so a
// caller must have read the payload, and any block that lies before this one, first. A count of
// zero or less reads nothing and leaves the file position alone.
TColorfill_Array Read_Color_Intervals(file_object& file, const TLegacyRecordHead& head, std::int32_t count) {
  TColorfill_Array colors;
  if (count <= 0) return colors;
  // The count is widened before the multiplication, since above 89478485 intervals the product no
  // longer fits in 32 bits.
  Check_Block(file, head, static_cast<std::int64_t>(count) * 24, "the colour intervals");
  TOVMemoryStream block("VecPrima", "Read_Color_Intervals");
  Read_Block(file, head, static_cast<std::int64_t>(count) * 24, "the colour intervals", block);
  std::vector<std::uint8_t> bytes(block.Memory(), block.Memory() + block.Get_Size());
  const TLegacyPayload items(std::move(bytes));
  for (std::int32_t k = 0; k < count; ++k) {
    const std::size_t at = static_cast<std::size_t>(k) * 24;
    colors.push_back(TColorfill_interval{items.Double(at), items.Double(at + 8), items.Color(at + 16)});
  }
  return colors;
}

g_primal_object::g_primal_object() = default;

g_primal_object::~g_primal_object() = default;

void g_primal_object::open(const std::string& diagram_name) {
  binary_file_name = diagram_name;
  file_object::open();
  // The version record: its type, its size and eight bytes, not checked.
  get_word();
  get_word();
  skip(8);
  TLegacyRecordHead head;
  head.start = FilePos();
  head.type = get_word();
  if (head.type == 11) {
    head.size = get_word();
    const TLegacyPayload p = Read_Payload(*this, head);
    // The header payload is packed: six doubles from 0 to 47, then a 32-bit integer at 48.
    header = header_type{p.Double(0), p.Double(8), p.Double(16), p.Double(24), p.Double(32), p.Double(40), p.Int32(48)};
    Zardoz_Close();
  } else {
    close_file();
    Zardoz_Error_Number(1033);
    // The word read in the header's place starts the first drawing record.
    seek(head.start);
  }
}

// Runs a whole conversion on binary_file_name. Because it calls open itself, a caller sets only
// the name and dest beforehand.
void g_primal_object::process_file() {
  Zardoz_Show_Line("Processing...");
  open(binary_file_name);
  TLegacyProgress progress;
  TLegacyRecordHead head;
  // Fresh notes for this run, so that a reader used a second time does not report the records of
  // the first file again.
  m_notes = TLegacyRecordNotes();
  // The cancel is tested before the next head is read, so the record in hand is finished and the
  // loop ends between two records. The closing and the report below still run after a cancel.
  while (!Zardoz_Cancelled && Read_Record_Head(*this, head)) {
    Handle_Record(head);
    progress.Report(*this);
  }
  close_file();
  m_notes.Report(binary_file_name);
}

// Hands the vertices in XyList over to the document's own list, where the save calls for polygons
// and polylines find them. It appends, so callers clear the document's list first, and it leaves
// the reader's list empty, so a population test must come before the call.
void g_primal_object::Stage_Points() {
  xy_type point;
  XyList.Set_Position(0);
  while (XyList.Next(point)) dest->XyList.Add(point);
  XyList.Clear();
}

// Sorts records into known and unknown types. A type added to Handle_Known_Record must also be
// listed in this switch, otherwise it is noted as unknown and its payload is skipped.
void g_primal_object::Handle_Record(const TLegacyRecordHead& head) {
  switch (head.type) {
    case 11: case 34: case 35: case 36: case 37: case 38: case 39: case 40: case 41: case 42: case 43: case 44:
    case 45: case 46: case 47: case 48: case 49: case 50: case 51: case 52: case 400: case 500: case 501: case 502:
    case 503: case 504: case 505:
      break;
    default:
      m_notes.Unknown(head);
      // Moves past the payload, so that the next head is read from where this record's payload
      // ends.
      skip(head.size);
      return;
  }
  // The kinds that a trailing block follows.
  static constexpr std::uint16_t blocks[] = {36, 39, 42, 44, 45, 47, 48, 500, 501, 502, 503, 504};
  const bool block = std::find(std::begin(blocks), std::end(blocks), head.type) != std::end(blocks);
  // The decoding is passed as a callable, so m_notes.Act receives the record's head and block flag
  // along with the work itself.
  m_notes.Act(*this, head, block, [&] { Handle_Known_Record(head); });
}

// Works in two stages. Types with a handler of their own get the payload as an argument and return
// from the first switch; the others fall out of it and share the one payload read below. The
// return matters: a payload is taken from the file by reading it, so a case that broke out after
// its handler would read a second one from the bytes of the next record.
void g_primal_object::Handle_Known_Record(const TLegacyRecordHead& head) {
  switch (head.type) {
    case 36:
      return Handle_Polygon(head, Read_Payload(*this, head));
    case 39:
      return Handle_Pattern_Legend(head, Read_Payload(*this, head));
    case 40:
      return Handle_Scalebar(Read_Payload(*this, head), false);
    case 42:
      return Handle_Raster(head, Read_Payload(*this, head), false);
    case 44:
      return Handle_Polyline(head, Read_Payload(*this, head));
    case 45:
      return Handle_Text_Table(head, Read_Payload(*this, head));
    case 47:
    case 500:
    case 501:
      return Handle_Colorcon(head, Read_Payload(*this, head));
    case 503:
      return Handle_Raster(head, Read_Payload(*this, head), true);
    case 505:
      return Handle_Scalebar(Read_Payload(*this, head), true);
    case 11:
    case 34:
    case 35:
    case 37:
    case 38:
    case 41:
    case 43:
    case 46:
    case 48:
    case 49:
    case 50:
    case 51:
    case 52:
    case 400:
    case 502:
    case 504:
      break;
    default:
      break;
  }
  // Read before any flag is looked at, so a record that is not to be drawn is still consumed in
  // full.
  const TLegacyPayload p = Read_Payload(*this, head);
  // Types 11 and 50 start with a double instead of a layer number; their cases do not use this
  // value.
  const std::int64_t layer = p.Int32(0);
  switch (head.type) {
    case 11:
      break;  // the header was read by open
    case 34:
      plot_triangle_fill();
      break;
    case 35:
      // This record is saved without a condition, unlike its neighbours, which test a flag first.
      dest->save_quad_fill(p.Double(4), p.Double(12), p.Double(20), p.Double(28), p.Double(36), p.Double(44),
                           p.Double(52), p.Double(60), p.Color(68), layer);
      break;
    case 37: {
      // A text field occupies 256 bytes, so the text at 53 ends at 308 and the flag follows at
      // 309.
      if (!p.Bool(309)) break;
      Rectangle_Type bounds{};
      // The double at 28 is passed ahead of the one at 20: the order of the call differs from the
      // order in the record.
      dest->save_text(layer, p.Double(4), p.Double(12), p.Double(28), p.Double(20), p.Int32(36), p.Int32(40),
                      p.Color(44), p.Bool(48), p.Color(49), p.Text(53), bounds, true);
      break;
    }
    case 38:
      // A packed line type occupies nine bytes, which puts the flag after the one at 34 at 43.
      if (p.Bool(43))
        dest->save_circle(layer, p.Double(4), p.Double(12), p.Double(20), p.Bool(28), p.Color(29), p.Bool(33),
                          p.PackedLType(34), true);
      break;
    case 41:
      if (p.Bool(55))
        dest->Save_Symbol(layer, p.PackedLType(4), p.Double(13), p.Double(21), p.UInt16(29), p.Double(31), p.Double(39),
                          p.Double(47), true);
      break;
    case 43:
      if (p.Bool(45)) plot_line(layer, p.PackedLType(4), p.Double(13), p.Double(21), p.Double(29), p.Double(37));
      break;
    case 46: {
      // The four line types at 72, 81, 90 and 99 end at 107; the automatic flag follows at 108 and
      // the flag for drawing at 109.
      if (!p.Bool(109)) break;
      grid_type grid{
          layer,        p.Double(4),       p.Double(12),      p.Double(20),      p.Double(28),      p.Double(36),
          p.Double(44), p.Double(52),      p.Double(60),      p.Bool(68),        p.Bool(69),        p.Bool(70),
          p.Bool(71),   p.PackedLType(72), p.PackedLType(81), p.PackedLType(90), p.PackedLType(99), p.Bool(108)};
      plot_grid(grid);
      break;
    }
    case 48:
    case 502:
      Handle_Color_Legend(head, p);
      break;
    case 49:
      if (p.Bool(72))
        dest->save_rectangle(layer, p.PackedLType(4),
                             Make_Rectangle(p.Double(13), p.Double(21), p.Double(29), p.Double(37)), p.Bool(45),
                             p.Color(46), p.Bool(50), p.Int32(51), p.PackedLType(55), p.Double(64), 100, true);
      break;
    case 50:
      // Goes straight into the document's header instead of becoming a primitive, so a later
      // record of this type overwrites an earlier one.
      dest->Header().ProjectDimensions =
          TProjectDimensions{p.Double(0), p.Double(8), p.Double(16), p.Double(24), p.Double(32), p.Double(40)};
      break;
    case 51:
      // The fields are picked out of record order to suit the call: the colour at 14 and the
      // double at 18 lie before the integer at 26.
      if (p.Bool(63))
        dest->save_arrow_ex(layer, p.PackedLType(4), p.Bool(13), p.Int32(26), p.Double(18), p.Bool(30), p.Color(14),
                            p.Double(31), p.Double(39), p.Double(47), p.Double(55), true);
      break;
    case 52: {
      // This type carries only the name of its table file. With an empty name, or a file that
      // cannot be opened, the legend is left out and the conversion goes on.
      const std::string table_name = p.Text(363);
      if (!p.Bool(629) || table_name.empty()) break;
      std::ifstream in(table_name, std::ios::binary);
      if (!in) break;
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      TOVMemoryStream table("VecPrima", "plot_index_legend");
      table.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
      // Writing leaves the position at the end, and the captions are read from the current
      // position, so the stream is rewound first.
      table.Set_Position(0);
      plot_index_legend(p, &table, table_name, 363);
      break;
    }
    case 400:
      plot_layer(p.Text(4), p.Bool(260), p.Int32(0), p.Bool(261));
      break;
    case 504: {
      TOVMemoryStream table("VecPrima", "process_file");
      // Here the table itself follows the payload, its size standing at 363 where type 52 has the
      // file name. It is read before the flag is tested, so that a hidden legend's table is not
      // taken for the next record.
      Read_Block(*this, head, p.Int32(363), "the index table", table);
      // The stream is handed over at its end, so the legend gets no captions.
      if (p.Bool(633)) plot_index_legend(p, &table, "1", 367);
      break;
    }
    default:
      break;
  }
}

// Decodes two layouts that agree up to the colour at 391. Type 502 then inserts five colours and
// the cycle count, 24 bytes, which moves the table name from 395 to 419. It also has an interval
// count at 675, so the fields behind that lie 28 bytes further on than in type 48: the rectangle
// flag is at 679 instead of 651. Fields that type 48 lacks keep what color_legend_type starts
// with.
void g_primal_object::Handle_Color_Legend(const TLegacyRecordHead& head, const TLegacyPayload& p) {
  const bool current = head.type == 502;
  color_legend_type legend;
  legend.layer = p.Int32(0);
  legend.x_min = p.Double(4);
  legend.y_min = p.Double(12);
  legend.x_max = p.Double(20);
  legend.y_max = p.Double(28);
  legend.plot_border = p.Bool(36);
  legend.border_ltype = p.PackedLType(37);
  legend.plot_title = p.Bool(46);
  legend.title = p.Text(47);
  legend.title_width = p.Double(303);
  legend.title_height = p.Double(311);
  legend.cell_width = p.Double(319);
  legend.cell_spacing = p.Double(327);
  legend.left_margin = p.Double(335);
  legend.center_margin = p.Double(343);
  legend.right_margin = p.Double(351);
  legend.z_min = p.Double(359);
  legend.z_max = p.Double(367);
  legend.color_scheme = p.Int32(375);
  legend.contour_interval = p.Double(379);
  legend.false_color = p.Color(387);
  legend.true_color = p.Color(391);
  TColorfill_Array custom;
  bool shown;
  if (current) {
    legend.min_color = p.Color(395);
    legend.max_color = p.Color(399);
    legend.mmm_min_color = p.Color(403);
    legend.mmm_mid_color = p.Color(407);
    legend.mmm_max_color = p.Color(411);
    legend.cycles = p.Int32(415);
    legend.contour_table_name = p.Text(419);
    legend.plot_rectangles = p.Bool(679);
    legend.rectangle_ltype = p.PackedLType(680);
    legend.plot_ticks = p.Bool(689);
    legend.tick_ltype = p.PackedLType(690);
    legend.flags = p.Byte(699);
    legend.decimals = p.Int32(700);
    shown = p.Bool(704);
    // Comes before the test of shown, since the intervals must leave the file even when the legend
    // is not drawn.
    custom = Read_Color_Intervals(*this, head, p.Int32(675));
  } else {
    legend.contour_table_name = p.Text(395);
    legend.plot_rectangles = p.Bool(651);
    legend.rectangle_ltype = p.PackedLType(652);
    legend.plot_ticks = p.Bool(661);
    legend.tick_ltype = p.PackedLType(662);
    // The older layout has a single flag where the newer has a byte of bits. Bit 1 is set
    // regardless and bit 0 follows the flag, giving 3 or 2; plot_color_legend takes the two bits
    // apart again.
    legend.flags = static_cast<std::uint8_t>(2 | (p.Bool(671) ? 1 : 0));
    legend.decimals = p.Int32(672);
    shown = p.Bool(676);
  }
  if (shown) plot_color_legend(legend, custom);
}

void g_primal_object::Handle_Polygon(const TLegacyRecordHead& head, const TLegacyPayload& p) {
  // The size of the vertex block is at 39. The block is read even for a hidden polygon, because
  // the next record begins behind it.
  Read_Block(*this, head, p.Int64(39), "the vertices", XyList);
  if (p.Bool(47) && XyList.Population() >= 3) {
    // Stage_Points appends, so vertices left in the document's list would otherwise become part of
    // this polygon.
    dest->XyList.Clear();
    Stage_Points();
    dest->save_polyfill(p.Int32(0), p.Bool(4), p.Color(5), p.Bool(9), p.PackedLType(10), p.Bool(19), p.Int16(20),
                        p.PackedLType(22), p.Double(31), 100, true);
  }
  // Needed for a polygon that was hidden or had fewer than three vertices; after Stage_Points the
  // list is empty already.
  XyList.Clear();
}

void g_primal_object::Handle_Polyline(const TLegacyRecordHead& head, const TLegacyPayload& p) {
  Read_Block(*this, head, p.Int64(330), "the vertices", XyList);
  // Two vertices are enough for a line, where a polygon needs three.
  if (p.Bool(338) && XyList.Population() >= 2) {
    dest->XyList.Clear();
    Stage_Points();
    // Decoded once into a local because the call takes the line type and, near its end, its colour
    // as a separate argument.
    const LType line_type = p.PackedLType(4);
    dest->save_polyline(p.Int32(0), line_type, p.Text(13), p.Color(269), p.Double(273), p.Bool(281), p.Color(282),
                        p.Double(286), p.Double(294), p.Int32(302), Legacy_Appendage(p.Int32(306)), p.Double(310),
                        p.Double(318), p.Int32(326), line_type.color, true);
  }
  XyList.Clear();
}

void g_primal_object::Handle_Pattern_Legend(const TLegacyRecordHead& head, const TLegacyPayload& p) {
  Read_Block(*this, head, p.Int64(362), "the legend items", PatLegendList);
  if (p.Bool(370) && PatLegendList.Population() > 0) {
    legend_item_type item;
    // Next continues from the current position, so the list is rewound before the items are copied
    // to the document's list, from which the legend is saved.
    PatLegendList.Set_Position(0);
    while (PatLegendList.Next(item))
      dest->PatLegendList.AddItem(item.background, item.foreground, item.pattern, item.size, item.thickness,
                                  item.caption);
    dest->save_pattern_legend(p.Int32(0), p.Double(4), p.Double(12), p.Double(20), p.Double(28), p.Bool(36), p.Bool(37),
                              p.PackedLType(38), p.Bool(47), p.Text(48), p.Bool(304), p.Double(305), p.Double(313),
                              p.Double(321), p.Double(329), p.Double(337), p.Double(345), p.Double(353), p.Bool(361),
                              true);
  }
  PatLegendList.Clear();
}

void g_primal_object::Handle_Text_Table(const TLegacyRecordHead& head, const TLegacyPayload& p) {
  Read_Block(*this, head, p.Int64(343), "the table rows", TextTableList);
  // A table without rows is dropped even when its flag is set; its payload and block have been
  // consumed by then.
  if (p.Bool(351) && TextTableList.Population() > 0) {
    text_table_item_type row;
    TextTableList.Set_Position(0);
    while (TextTableList.Next(row)) dest->TextTableList.Add(row.left_text, row.right_text);
    dest->save_text_table(p.Int32(0), p.Double(4), p.Double(12), p.Double(20), p.Double(28), p.Bool(36),
                          p.PackedLType(37), p.Bool(46), p.Text(47), p.Color(303), p.Bool(307), p.PackedLType(308),
                          p.Bool(317), p.PackedLType(318), p.Int32(327), p.Color(331), p.Int32(335), p.Color(339),
                          true);
  }
  TextTableList.Clear();
}

// Serves two layouts that agree up to the flag at 327. The current one inserts an opacity byte at
// 328 and a 32-bit transparent colour at 329, so its flag for drawing moves from 328 to 333. For
// the older one, opacity 100 and transparent colour -1 are passed instead.
void g_primal_object::Handle_Raster(const TLegacyRecordHead& head, const TLegacyPayload& p, bool current) {
  Read_Block(*this, head, p.Int64(292), "the image", raster_stream);
  const bool shown = p.Bool(current ? 333 : 328);
  if (shown && raster_stream.Get_Size() > 0) {
    // The image is saved from this stream, so it is put back to its start after the block was read
    // into it.
    raster_stream.Set_Position(0);
    const std::int32_t opacity = current ? p.Byte(328) : 100;
    const TColor transparent = current ? p.Int32(329) : -1;
    dest->save_raster_b(p.Int32(0), p.Text(4), p.Double(260), p.Double(268), p.Double(276), p.Double(284), p.Bool(300),
                        p.Rect(301), p.Bool(317), p.PackedLType(318), p.Bool(327), raster_stream, opacity, transparent,
                        true);
  }
  raster_stream.Clear();
}

// Brings three payload layouts into one colorcon_type. Types 500 and 47 keep the size of the
// triangle block at 296 and have no custom intervals; type 501 has five more colours and a cycle
// count ahead of the table name, so its size moves to 324. Fields a layout does not supply keep
// what colorcon_type starts with.
void g_primal_object::Handle_Colorcon(const TLegacyRecordHead& head, const TLegacyPayload& p) {
  colorcon_type fill;
  std::int64_t list_size;
  TColorfill_Array custom;
  if (head.type == 500) {
    // Only this type numbers its colour schemes differently; the other two take the scheme at 20
    // as it stands.
    fill = vestigal_colorcon_2_current(p);
    list_size = p.Int64(296);
    Read_Block(*this, head, list_size, "the triangles", TriangleList);
  } else if (head.type == 47) {
    fill.layer = p.Int32(0);
    fill.z_min = p.Double(4);
    fill.z_max = p.Double(12);
    fill.color_scheme = p.Int32(20);
    fill.contour_interval = p.Double(24);
    fill.false_color = p.Color(32);
    fill.true_color = p.Color(36);
    fill.contour_table_name = p.Text(40);
    fill.visible = p.Bool(304);
    Read_Block(*this, head, p.Int64(296), "the triangles", TriangleList);
  } else {
    fill.layer = p.Int32(0);
    fill.z_min = p.Double(4);
    fill.z_max = p.Double(12);
    fill.color_scheme = p.Int32(20);
    fill.contour_interval = p.Double(24);
    fill.false_color = p.Color(32);
    fill.true_color = p.Color(36);
    fill.min_color = p.Color(40);
    fill.max_color = p.Color(44);
    fill.mmm_min_color = p.Color(48);
    fill.mmm_mid_color = p.Color(52);
    fill.mmm_max_color = p.Color(56);
    fill.cycles = p.Int32(60);
    fill.contour_table_name = p.Text(64);
    fill.visible = p.Bool(332);
    // The bytes from 333 to 380 are passed over; the filter fields start behind them.
    fill.filter_low_values = p.Bool(381);
    fill.low_value_cutoff = p.Double(382);
    fill.filter_high_values = p.Bool(390);
    fill.high_value_cutoff = p.Double(391);
    fill.shaded_relief = p.Bool(399);
    fill.illumination_angle = p.Int32(400);
    fill.illumination = p.Int32(404);
    fill.opacity = p.Int32(408);
    // The triangles lie before the colour intervals in the file. Exchanging the two reads would
    // decode one block as the other.
    Read_Block(*this, head, p.Int64(324), "the triangles", TriangleList);
    custom = Read_Color_Intervals(*this, head, p.Int32(320));
  }
  if (fill.visible) plot_colorcon(fill, custom);
  // Covers the fill that is not visible; plot_colorcon empties the list itself.
  TriangleList.Clear();
}

void g_primal_object::Handle_Scalebar(const TLegacyPayload& p, bool current) {
  // The current layout inserts include_elevations and p1_elevation (9 bytes)
  // after v2; everything after them moves up by that much.
  const std::size_t k = current ? 9 : 0;
  // The shift applies to the flag as well: it is at 654 in the older layout and at 663 in the
  // current one. The older layout passes false and 0.0 for the two inserted fields.
  if (!p.Bool(654 + k)) return;
  dest->save_scalebar(p.Int32(0), p.Double(4), p.Double(12), p.Double(20), p.Double(28), p.Double(36), p.Double(44),
                      current && p.Bool(52), current ? p.Double(53) : 0.0, p.Double(52 + k), p.PackedLType(60 + k),
                      p.Color(69 + k), p.Bool(73 + k), p.Color(74 + k), p.Bool(78 + k), p.Text(79 + k),
                      p.Double(335 + k), p.Bool(343 + k), p.Double(344 + k), p.Bool(352 + k), p.Double(353 + k),
                      p.Double(361 + k), p.Color(369 + k), p.Bool(373 + k), p.Color(374 + k), p.Double(378 + k),
                      p.Bool(386 + k), p.Text(387 + k), p.Bool(643 + k), p.Bool(644 + k), p.Int32(645 + k),
                      p.Bool(649 + k), p.Int32(650 + k), true);
}

void g_primal_object::plot_layer(const std::string& name, bool visible, std::int64_t ID, bool locked) {
  dest->save_layer(name, visible, locked, ID);
}

void g_primal_object::plot_line(std::int64_t layer, const LType& line_type, double x1, double y1, double x2,
                                double y2) {
  dest->Save_Line(layer, line_type, x1, y1, x2, y2, true);
}

namespace {

// The positions of a family of grid lines from lo to hi with step s: from
// the multiple of s at or above lo. Empty for a step or range that gives no
// sensible walk.
std::vector<double> grid_positions(double lo, double hi, double s) {
  std::vector<double> positions;
  // Written as !(s > 0) so that a step that is not a number is refused along with zero and
  // negative ones. Infinite limits are refused too, since the walk could not reach them.
  if (!(s > 0) || !std::isfinite(s) || !std::isfinite(lo) || !std::isfinite(hi)) return positions;
  // Tested before the walk, so a tiny step in a damaged record costs neither time nor memory. A
  // range of exactly 100000 steps still passes.
  if ((hi - lo) / s > Max_Grid_Lines) return positions;
  // Truncation goes towards zero, so the start may fall on either side of lo, and the two loops
  // settle it. With step 5, lo = 12 starts at 10 and moves up to 15; lo = -12 starts at -10, goes
  // down to -15 and comes back up to -10.
  double x = std::trunc(lo / s) * s;
  while (x > lo) x -= s;
  while (x < lo) x += s;
  do {
    positions.push_back(x);
    x += s;
  } while (x <= hi);
  return positions;
}

}  // namespace

// Breaks a grid record up into single lines, so the document receives no grid object. An empty
// result from grid_positions just leaves that family out.
void g_primal_object::plot_grid(const grid_type& g) {
  double x_minor = g.x_minor_spacing, x_major = g.x_major_spacing;
  double y_minor = g.y_minor_spacing, y_major = g.y_major_spacing;
  // The spacings were copied into locals because g is constant; here Nice_Contour_Interval gets
  // them to work out from the range of the axis, in place of the recorded ones.
  if (g.automatic_intervals) {
    Nice_Contour_Interval(50, x_minor, x_major, g.x_min, g.x_max);
    Nice_Contour_Interval(50, y_minor, y_major, g.y_min, g.y_max);
  }
  auto vertical = [&](double s, const LType& line) {
    for (double x : grid_positions(g.x_min, g.x_max, s)) plot_line(g.layer, line, x, g.y_min, x, g.y_max);
  };
  auto horizontal = [&](double s, const LType& line) {
    for (double y : grid_positions(g.y_min, g.y_max, s)) plot_line(g.layer, line, g.x_min, y, g.x_max, y);
  };
  // Within a direction the minor lines are saved before the major ones. Where the two fall
  // together, as at 10 for steps of 5 and 10, the document holds both lines, the major one later.
  if (g.plot_minor_vert) vertical(x_minor, g.x_minor_ltype);
  if (g.plot_major_vert) vertical(x_major, g.x_major_ltype);
  if (g.plot_minor_hor) horizontal(y_minor, g.y_minor_ltype);
  if (g.plot_major_hor) horizontal(y_major, g.y_major_ltype);
}

// Saves the fill from the document's own triangle list, so the triangles are copied there first.
// An empty list or a contour interval of zero saves nothing, and neither does a copy that reports
// failure.
void g_primal_object::plot_colorcon(const colorcon_type& f, const TColorfill_Array& custom_colors) {
  if (TriangleList.Population() > 0 && f.contour_interval != 0) {
    TriangleList.Set_Position(0);
    if (dest->TriangleList.Copy(TriangleList)) {
      // Must stand between the copy and the save, so that the list's limits belong to the
      // triangles just copied.
      dest->TriangleList.UpdateMinMax();
      dest->save_colorcon(f.layer, f.z_min, f.z_max, f.color_scheme, f.contour_interval, f.false_color, f.true_color,
                          f.min_color, f.max_color, f.mmm_min_color, f.mmm_mid_color, f.mmm_max_color, f.cycles,
                          f.contour_table_name, custom_colors, f.filter_low_values, f.low_value_cutoff,
                          f.filter_high_values, f.high_value_cutoff, f.shaded_relief, f.illumination_angle,
                          f.illumination, f.opacity, true);
    }
  }
  TriangleList.Clear();
}

void g_primal_object::plot_color_legend(const color_legend_type& l, const TColorfill_Array& custom_colors) {
  dest->save_color_legend(
      l.layer, l.x_min, l.y_min, l.x_max, l.y_max, l.plot_border, l.border_ltype, l.plot_title, l.title, l.title_width,
      l.title_height, l.cell_width, l.cell_spacing, l.left_margin, l.center_margin, l.right_margin, l.z_min, l.z_max,
      l.color_scheme, l.contour_interval, l.false_color, l.true_color, l.min_color, l.max_color, l.mmm_min_color,
      l.mmm_mid_color, l.mmm_max_color, l.cycles, l.contour_table_name, custom_colors, l.plot_rectangles,
      l.rectangle_ltype, l.plot_ticks, l.tick_ltype, (l.flags & 1) != 0, (l.flags & 2) != 0, l.decimals, "", "", true);
}

// Shared by types 52 and 504, whose layouts agree up to the integer at 359. tail_offset is where
// the 256-byte name field lies: 363 for type 52, and 367 for type 504, whose table size comes in
// between. From 363 the flag is at 619 and the line type at 620; from 367 they are at 623 and 624.
void g_primal_object::plot_index_legend(const TLegacyPayload& p, TOVMemoryStream* index_table,
                                        const std::string& table_name, std::size_t tail_offset) {
  // A missing or empty table drops the whole legend, title and border included.
  if (!index_table || index_table->Get_Size() == 0) return;
  // Reads from the stream's current position, so the caller decides by that position whether there
  // are captions.
  const std::vector<std::string> captions = Legacy_Text_Lines(*index_table);
  dest->save_index_legend(p.Int32(0), p.Double(4), p.Double(12), p.Double(20), p.Double(28), p.Bool(36),
                          p.PackedLType(37), p.Bool(46), p.Text(47), p.Double(303), p.Double(311), p.Double(319),
                          p.Double(327), p.Double(335), p.Double(343), p.Double(351), p.Int32(359), index_table,
                          captions, table_name, p.Bool(tail_offset + 256), p.PackedLType(tail_offset + 257), true);
}

void g_primal_object::plot_triangle_fill() {}

// Returns the current number for an old scheme. Several old schemes have no number of their own
// now and become scheme 0 with a particular pair of end colours, which is written to the two
// references; for the remaining schemes the colours are left untouched.
std::int32_t g_primal_object::vestigal_colorscheme_2_current(std::int32_t old_scheme, TColor& min_color,
                                                             TColor& max_color) {
  switch (old_scheme) {
    case 0:
      return 3;
    case 1:
      return 4;
    case 3:
      min_color = 0x0000FF;
      max_color = 0xFF00AA;
      return 0;
    case 4:
      return 5;
    case 5:
      return 6;
    case 6:
      min_color = 0x000000;
      max_color = 0xFFFFFF;
      return 0;
    case 7:
      min_color = 0xFFFFFF;
      max_color = 0x000000;
      return 0;
    case 8:
      return 2;
    case 10:
    case 11:
    case 12:
    case 13:
      // The four schemes keep their order and move down by three: 10 becomes 7 and 13 becomes 10.
      return old_scheme - 3;
    case 14:
    case 15: {
      const double factor = old_scheme == 14 ? 0.5 : 0.25;
      // Scales the colours the caller passed in, so these must hold values before the call.
      // Schemes 16 and 17 differ in that they start from the fixed pair of scheme 3.
      min_color = Scale_Color_Saturation(min_color, factor);
      max_color = Scale_Color_Saturation(max_color, factor);
      return 0;
    }
    case 16:
    case 17: {
      const double factor = old_scheme == 16 ? 0.5 : 0.25;
      min_color = Scale_Color_Saturation(0x0000FF, factor);
      max_color = Scale_Color_Saturation(0xFF00AA, factor);
      return 0;
    }
    case 19:
      return 1;
    default:
      return 0;  // 2, 9, 18 and unknown schemes
  }
}

// Decodes the fields of a type 500 payload but reads nothing from the file; the triangle block,
// with its size at 296, is left to Handle_Colorcon.
colorcon_type g_primal_object::vestigal_colorcon_2_current(const TLegacyPayload& p) {
  colorcon_type fill;
  fill.layer = p.Int32(0);
  fill.z_min = p.Double(4);
  fill.z_max = p.Double(12);
  fill.contour_interval = p.Double(24);
  fill.false_color = p.Color(32);
  fill.true_color = p.Color(36);
  fill.contour_table_name = p.Text(40);
  fill.visible = p.Bool(304);
  fill.filter_low_values = p.Bool(353);
  fill.low_value_cutoff = p.Double(354);
  fill.filter_high_values = p.Bool(362);
  fill.high_value_cutoff = p.Double(363);
  // The scheme is translated together with the end colours, which this layout does not supply. Old
  // scheme 16, for example, gives scheme 0 with 0x0000FF and 0xFF00AA scaled by 0.5, while old
  // scheme 8 gives 2 and leaves both colours as colorcon_type set them.
  fill.color_scheme = vestigal_colorscheme_2_current(p.Int32(20), fill.min_color, fill.max_color);
  return fill;
}
