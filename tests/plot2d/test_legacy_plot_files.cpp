/*
 * Turns plot files of three older formats, marked OV32D, OV32E and OV32F, into current plot
 * documents and compares the result with the bytes that went in; a smaller first part exercises
 * the binary record file on its own. Small builders fill record payloads at fixed byte offsets,
 * Write_Legacy_Plot puts them on disk, a converter writes a second file, and a fresh document
 * loaded from that file is examined. A value therefore has to survive both conversion and saving.
 * Records that own bulk data carry its byte length inside the payload and are followed by the data
 * itself. The document factory, the active face and Zardoz_Cancelled are global state, so what a
 * test installs there must not outlive the objects it refers to.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "core/ov_memory_stream.h"
#include "graphics_tables/raster_functions.h"
#include "graphics_tables/raster_image.h"
#include "legacy_plot_writer.h"
#include "plot2d/bin_file.h"
#include "plot2d/legacy_plot_converters.h"
#include "plot2d/legacy_plot_reader.h"
#include "plot2d/legacy_plot_records.h"
#include "plot2d/plot_document_maker.h"
#include "plot2d/plot_file_version.h"
#include "plot2d/sc_circle.h"
#include "plot2d/sc_color_fill.h"
#include "plot2d/sc_color_legend.h"
#include "plot2d/sc_grid.h"
#include "plot2d/sc_index_legend.h"
#include "plot2d/sc_line.h"
#include "plot2d/sc_pattern_legend.h"
#include "plot2d/sc_polyfill.h"
#include "plot2d/sc_polyline.h"
#include "plot2d/sc_raster.h"
#include "plot2d/sc_scalebar.h"
#include "plot2d/sc_symbol.h"
#include "plot2d/sc_text.h"
#include "plot2d/sc_text_table.h"
#include "plot_fixture.h"

using ov_test::PlotTest;
using ov_test::Points_Block;
using ov_test::read_file;
using ov_test::TLegacyRecord;
using ov_test::TPayload;
using ov_test::write_file;
using ov_test::Write_Legacy_Plot;

// --- The binary record file ------------------------------------------------------------

class RecordFileTest : public PlotTest {
 protected:
  std::string name() const { return file("records.bin").string(); }
  // Replaces the file's content and opens it through the same object. The reading test calls this
  // several times on one file_object with no close_file between, so open has to start afresh at
  // the new content each time.
  void open_bytes(file_object& f, const std::string& bytes) {
    write_file(file("records.bin"), bytes);
    f.binary_file_name = name();
    f.open();
  }
};

TEST_F(RecordFileTest, reads_words_integers_and_reals_and_stops_at_the_end) {
  file_object f;
  open_bytes(f, "");
  // An empty file is at its end before anything is read, so a loop that tests eof first runs zero
  // times.
  EXPECT_EQ(f.FileSize(), 0);
  EXPECT_TRUE(f.eof());

  // The explicit length gives the exact number of bytes; elsewhere it is essential, because a
  // literal with an embedded zero would otherwise be cut at that zero.
  open_bytes(f, std::string("\x01\x02\x03", 3));
  // The low byte comes first: 01 02 reads as 0x0201, and one byte then remains, so eof is still
  // false.
  EXPECT_EQ(f.get_word(), 0x0201);
  EXPECT_FALSE(f.eof());
  EXPECT_EQ(f.get_word(), 0x03);  // one byte left: the rest reads as zero
  EXPECT_TRUE(f.eof());

  open_bytes(f, std::string("\x34\x12\xFF\xFF", 4));
  // get_integer yields the low 16 bits here, 0x1234 from 34 12 FF FF, though it moves past four
  // bytes: the writing test reads a real straight after it and finds it intact. get_Int32 keeps
  // all four bytes of the same data.
  EXPECT_EQ(f.get_integer(), 0x1234);
  f.seek(0);
  EXPECT_EQ(f.get_Int32(), static_cast<std::int32_t>(0xFFFF1234));
  f.seek(0);
  // Skipping beyond the end is neither refused nor clamped: the position becomes 10 in a file of 4
  // bytes, and eof answers true for it.
  f.skip(10);
  EXPECT_EQ(f.FilePos(), 10);
  EXPECT_TRUE(f.eof());
}

// The inner scope closes the writer before the bytes are compared, so the comparison does not
// depend on buffered output still waiting to be written.
TEST_F(RecordFileTest, writes_framed_records_and_values_little_endian) {
  {
    file_object f;
    f.binary_file_name = name();
    f.start_new_file();
    std::string buffer(48, 'x');
    // save puts two 16-bit words before the data, the record type and the byte count: 50 and 48
    // become 32 00 30 00. The integer and real that follow are written bare, so the whole file is
    // 4 + 48 + 4 + 8 = 64 bytes.
    f.save(50, buffer.data(), 48);
    f.save_integer(0x1234);
    f.save_r_type(1.5);
    f.close_file();
    EXPECT_FALSE(f.file_is_open);
  }
  const double one_and_half = 1.5;
  // The real's bytes are copied from memory rather than spelled out, so this expectation matches
  // the little-endian file on a little-endian host.
  const std::string expected = std::string("\x32\x00\x30\x00", 4) + std::string(48, 'x') +
                               std::string("\x34\x12\x00\x00", 4) +
                               std::string(reinterpret_cast<const char*>(&one_and_half), 8);
  EXPECT_EQ(read_file(file("records.bin")), expected);
  file_object back;
  back.binary_file_name = name();
  back.open();
  EXPECT_EQ(back.get_word(), 50);
  EXPECT_EQ(back.get_word(), 48);
  // The caller steps over the payload itself, using the count from the second word; a wrong count
  // would shift the integer and the real after it.
  back.skip(48);
  EXPECT_EQ(back.get_integer(), 0x1234);
  EXPECT_EQ(back.get_real(), 1.5);
  EXPECT_TRUE(back.eof());
}

TEST_F(RecordFileTest, a_file_only_read_keeps_its_bytes_and_may_be_read_only) {
  // The count of 12 is needed because the text starts with a zero byte, which would otherwise make
  // the string empty. The bytes are one framed record: type 0, size 8, then five letters padded
  // with three zeros.
  const std::string bytes("\x00\x00\x08\x00OV32F\x00\x00\x00", 12);
  write_file(file("records.bin"), bytes);
  // With write permission taken away, open succeeds only if it does not insist on write access.
  // The byte comparison further down also rules out that opening, reading or closing changes the
  // file.
  std::filesystem::permissions(file("records.bin"), std::filesystem::perms::owner_read);
  {
    file_object f;
    f.binary_file_name = name();
    f.open();
    f.get_word();
    f.close_file();
  }
  EXPECT_EQ(read_file(file("records.bin")), bytes);
  // A failed open throws and leaves file_is_open false, so the flag can be relied on after the
  // exception.
  file_object missing;
  missing.binary_file_name = file("none.bin").string();
  EXPECT_THROW(missing.open(), EOsError);
  EXPECT_FALSE(missing.file_is_open);
}

// --- Older plot files ----------------------------------------------------------------------

class LegacyPlotTest : public PlotTest {
 protected:
  void SetUp() override {
    PlotTest::SetUp();
    // The lambda holds this fixture's address in order to call symbol_file(), so the factory must
    // not be used after the test object is gone.
    Set_Plot_Document_Factory([this] { return Create_Plot_Document("", symbol_file()); });
  }
  void TearDown() override {
    // Cleared before the base class tears down, while everything the lambda reaches still exists;
    // otherwise the global factory would keep a dangling pointer into the next test.
    Set_Plot_Document_Factory(nullptr);
    PlotTest::TearDown();
  }
  std::string source() const { return file("old.vq6").string(); }
  std::string target() const { return file("new.Ov2D").string(); }
  using TConverter = void (*)(const std::string&, const std::string&);
  // Runs the whole path: write the old file, convert it, then load the result from disk. The four
  // limits are the plot window, 0 to 100 both ways unless a test depends on its size.
  std::unique_ptr<TGPrime> Converted(TConverter convert, const std::string& version,
                                     const std::vector<TLegacyRecord>& records, double x_min = 0, double x_max = 100,
                                     double y_min = 0, double y_max = 100) {
    Write_Legacy_Plot(source(), version, records, x_min, x_max, y_min, y_max);
    convert(source(), target());
    return Reloaded();
  }
  // Builds a new document rather than reusing one from the converter, so just what was saved in
  // the target can be seen. It is separate from Converted for tests that have to write the source
  // in a special way.
  std::unique_ptr<TGPrime> Reloaded() {
    auto document = Create_Plot_Document("", symbol_file());
    document->LoadFromFile(target());
    return document;
  }
  // A wrong class is reported with the item's index and real class name, and null is returned. The
  // expectation does not end the test by itself, so the count of items is checked beforehand.
  template <typename T>
  static T* As(TGPrime& document, int index) {
    T* item = dynamic_cast<T*>(document.Item(index));
    EXPECT_NE(item, nullptr) << "item " << index << " is a " << document.Item(index)->ClassName();
    return item;
  }
};

namespace {

// A version-F line record (type 43) on a layer.
TLegacyRecord f_line(std::int32_t layer, double x1, double y1, double x2, double y2, bool visible = true) {
  // Version F fields are packed without padding: the layer takes bytes 0 to 3, the pen starts at
  // 4, and the first coordinate follows at the odd offset 13. Pen style 2 reads back as psDot.
  TPayload p(94);
  p.i32(0, layer).pltype(4, 2, 3, 0x0000FF).d(13, x1).d(21, y1).d(29, x2).d(37, y2).b(45, visible);
  return {43, p, ""};
}

// Type 400 defines a layer and makes no plot item. The name has bytes 4 to 259, 256 in all, and
// the flag comes directly after it at 260. Later records refer to the layer by the id at byte 0.
TLegacyRecord f_layer(std::int32_t id, const std::string& name) {
  TPayload p(262);
  p.i32(0, id).text(4, name).b(260, true);
  return {400, p, ""};
}

// The points are not part of the payload but follow it as a block, whose length in bytes is stored
// at 330. With 16 bytes a point, three points store 48; a wrong length would make the reader look
// for the next record in the wrong place.
TLegacyRecord f_polyline(std::initializer_list<std::pair<double, double>> points) {
  TPayload p(387);
  const std::string block = Points_Block(points);
  p.pltype(4, 0, 2, 0x00FF00).text(13, "contour").i64(330, static_cast<std::int64_t>(block.size())).b(338, true);
  return {44, p, block};
}

}  // namespace

// The smallest input that is still a plot: no records at all. The result must carry the current
// version, and the first progress line must name both files.
TEST_F(LegacyPlotTest, a_version_f_file_of_version_and_header_becomes_an_empty_current_plot) {
  auto document = Converted(&Convert_OV32F_Plot_File, "OV32F", {});
  EXPECT_EQ(Read_Plot_File_Version(target()), Current_Plot_Version());
  EXPECT_EQ(document->Count(), 0);
  EXPECT_EQ(document->Header().Diagram, scUnknown);
  EXPECT_EQ(face.lines.front(), "Converting " + source() + " to " + target() + " ...");
}

// Eight records give four items. The layer definition is no item, the circle is hidden, the
// polyline of one point has no segment to draw, and type 77 is unknown; the two lines, the quad
// and the last polyline remain in file order.
TEST_F(LegacyPlotTest, version_f_records_keep_file_order_layers_and_visibility) {
  TPayload circle(92);
  // Byte 43 is the circle's visibility. Version F leaves hidden items out of the result instead of
  // storing them as invisible.
  circle.d(4, 5).d(12, 5).d(20, 2).b(43, false);  // hidden
  TPayload quad(72);
  quad.d(4, 0).d(12, 0).d(20, 1).d(28, 0).d(36, 1).d(44, 1).d(52, 0).d(60, 1).i32(68, 0xFF);
  TPayload unknown(10);
  auto document = Converted(&Convert_OV32F_Plot_File, "OV32F",
                            {f_layer(5, "Faults"),
                             f_line(5, 0, 0, 10, 10),
                             f_line(9, 1, 1, 2, 2),
                             {38, circle, ""},
                             {35, quad, ""},
                             f_polyline({{3, 3}}),
                             {77, unknown, ""},
                             f_polyline({{0, 0}, {5, 5}, {9, 2}})});
  ASSERT_EQ(document->Count(), 4);
  auto* first = As<TSCLine>(*document, 0);
  EXPECT_EQ(first->LayerName(), "Faults");
  EXPECT_EQ(first->fLineStyle.style, psDot);
  EXPECT_EQ(first->fLineStyle.width, 3);
  EXPECT_EQ(first->fLineStyle.color, 0x0000FF);
  EXPECT_EQ(As<TSCLine>(*document, 1)->LayerName(), "Default");  // no layer 9
  EXPECT_EQ(document->Item(2)->ClassName(), std::string("TSCQuadFill"));
  // The one-point polyline came earlier in the file, so finding three points here shows that its
  // block was read past and not joined to this one.
  auto* polyline = As<TSCPolyline>(*document, 3);
  ASSERT_EQ(polyline->Count(), 3);
  EXPECT_EQ(polyline->GetVertex(2).x, 9);
  EXPECT_EQ(polyline->fCaption, "contour");
}

TEST_F(LegacyPlotTest, version_f_trailing_blocks_become_legends_tables_pictures_and_polygons) {
  TPayload legend(419);
  // Legend entries are fixed blocks of 296 bytes laid end to end, here two of them, so the length
  // stored in the legend record is 2 x 296 = 592.
  std::string items(2 * 296, '\0');
  for (int k = 0; k < 2; ++k) {
    TPayload item(296);
    // For k = 1 the value at byte 8 is 3 + 1 = 4 with the caption "Clay", which is what the second
    // item is checked for; entry order must therefore be kept.
    item.i32(0, 0xFFFFFF).i32(4, 0x10 * (k + 1)).i32(8, 3 + k).d(24, 1.5).i32(32, 1).text(36, k == 0 ? "Sand" : "Clay");
    items.replace(static_cast<std::size_t>(k) * 296, 296, reinterpret_cast<const char*>(item.bytes().data()), 296);
  }
  legend.d(4, 0).d(12, 0).d(20, 10).d(28, 20).text(48, "Units").b(304, true).i64(362, 592).b(370, true);
  TPayload table(400);
  // A table row is two text fields of 256 bytes each, left then right, so a single row makes a
  // block of 512 bytes, the length stored at 343.
  TPayload row(512);
  row.text(0, "left").text(256, "right");
  table.d(4, 0).d(12, 0).d(20, 10).d(28, 10).i64(343, 512).b(351, true);
  // A real encoded picture, because the test goes on to decode it and checks that the width of 3
  // comes back. Its length is taken from the bytes, not fixed.
  const std::string png = Png_Bytes(TOvGraphic(3, 2));
  TPayload raster(382);
  raster.text(4, "photo.png")
      .d(260, 1)
      .d(268, 2)
      .d(276, 4)
      .d(284, 6)
      .i64(292, static_cast<std::int64_t>(png.size()))
      .at<std::uint8_t>(328, 60)
      .i32(329, 0xFFFFFF)
      .b(333, true);
  TPayload index(682);
  const std::string entries(64, '\x01');
  index.d(4, 0).d(12, 0).d(20, 5).d(28, 5).i32(359, 2).i32(363, static_cast<std::int32_t>(entries.size())).b(633, true);
  TPayload polygon(96);
  const std::string corners = Points_Block({{0, 0}, {4, 0}, {4, 4}});
  polygon.b(4, true)
      .i32(5, 0xFF)
      .at<std::int16_t>(20, 12)
      .i64(39, static_cast<std::int64_t>(corners.size()))
      .b(47, true);
  // The same polygon with its visibility flag at 47 turned off. It is written ahead of the visible
  // one, so its block has to be consumed even though no item is made; otherwise the visible
  // polygon would not be found. Six records thus give five items.
  TPayload hidden_polygon = polygon;
  hidden_polygon.b(47, false);
  auto document = Converted(&Convert_OV32F_Plot_File, "OV32F",
                            {{39, legend, items},
                             {45, table, std::string(reinterpret_cast<const char*>(row.bytes().data()), 512)},
                             {503, raster, png},
                             {504, index, entries},
                             {36, hidden_polygon, corners},
                             {36, polygon, corners}});
  ASSERT_EQ(document->Count(), 5);
  auto* pattern_legend = As<TSCPatternLegend>(*document, 0);
  ASSERT_EQ(pattern_legend->Items.Count(), 2);
  EXPECT_EQ(pattern_legend->Items.Get_Item(1)->caption, "Clay");
  EXPECT_EQ(pattern_legend->Items.Get_Item(1)->pattern.Number, 4);
  auto* text_table = As<TSCTextTable>(*document, 1);
  ASSERT_EQ(text_table->LeftRightItems.Population(), 1);
  EXPECT_EQ(text_table->LeftRightItems.Load(0).right_text, "right");
  auto* picture = As<TSCRaster>(*document, 2);
  EXPECT_EQ(picture->FOpacity, 60);
  ASSERT_TRUE(picture->raster);
  EXPECT_EQ(picture->raster->Width(), 3);
  // The embedded table comes without captions, so the legend read back
  // looks for its table file ("1") and holds no entries.
  auto* index_legend = As<TSCIndexLegend>(*document, 3);
  EXPECT_TRUE(index_legend->Captions.empty());
  auto* fill = As<TSCPolyfill>(*document, 4);
  EXPECT_EQ(fill->Count(), 3);
  EXPECT_EQ(fill->fPattern.Number, 12);
}

namespace {

// Presses Cancel at the first progress report.
class TCancellingFace : public ov_test::TRecordingZardozFace {
 public:
  // The base class records the report first, then the flag is raised, so the converter sees the
  // cancel at its next look at the flag.
  void Progress(int percent, const std::string& caption) override {
    TRecordingZardozFace::Progress(percent, caption);
    Zardoz_Cancelled = true;
  }
};

}  // namespace

TEST_F(LegacyPlotTest, cancelling_keeps_what_was_converted_and_an_early_cancel_is_cleared) {
  TCancellingFace cancelling;
  // The face is a local object installed globally. It has to be replaced by the fixture's face
  // before this test returns, or the global pointer would refer to a destroyed object.
  Set_Zardoz_Face(&cancelling);
  std::vector<TLegacyRecord> lines;
  for (int k = 0; k < 20; ++k) lines.push_back(f_line(0, k, 0, k, 1));
  Zardoz_Cancelled = true;  // before the header: cleared when it is read
  auto document = Converted(&Convert_OV32F_Plot_File, "OV32F", lines);
  Set_Zardoz_Face(&face);
  // The bounds are deliberately loose: how many of the 20 lines get through depends on when the
  // first progress report comes. More than none shows the early cancel was cleared, fewer than 20
  // that the later one took effect, and loading at all that the partial plot was still saved.
  EXPECT_GT(document->Count(), 0);
  EXPECT_LT(document->Count(), 20);
}

TEST_F(LegacyPlotTest, a_version_f_grid_becomes_single_lines) {
  TPayload grid(158);
  // The range runs from 0.5 to 2.5 in x and 0 to 4 in y with a spacing of 1. Lines stand on
  // multiples of the spacing, not at steps from the left edge: x = 1 and x = 2 fall inside, while
  // 0 and 3 fall outside, hence two lines.
  grid.d(4, 0.5).d(12, 2.5).d(20, 0).d(28, 4).d(36, 1).b(71, true).pltype(72, 0, 1, 0x112233).b(109, true);
  auto document = Converted(&Convert_OV32F_Plot_File, "OV32F", {{46, grid, ""}});
  ASSERT_EQ(document->Count(), 2);
  for (int k = 0; k < 2; ++k) {
    auto* line = As<TSCLine>(*document, k);
    EXPECT_EQ(line->GetVertex(0).x, k + 1);
    EXPECT_EQ(line->GetVertex(1).y, 4);
    EXPECT_EQ(line->fLineStyle.color, 0x112233);
  }
}

TEST_F(LegacyPlotTest, version_f_colour_fills_take_only_their_own_custom_colours) {
  // Builds a fill of one triangle followed by custom_count colour ranges. The count at byte 320 is
  // the one place that tells how many ranges follow.
  auto fill = [](std::int32_t custom_count) {
    TPayload p(412);
    p.d(4, 0).d(12, 10).i32(20, 3).d(24, 1).i32(320, custom_count).b(332, true).i32(408, 80);
    const double t[9] = {0, 0, 1, 10, 0, 2, 0, 10, 3};
    std::string block(reinterpret_cast<const char*>(t), sizeof t);
    // The length is taken before the ranges are appended, so it covers the triangle alone: 9
    // doubles, 72 bytes. Each range adds 16 + 8 = 24 bytes outside that length, so with three
    // ranges the whole block is 144 bytes. Moving this line below the loop would change the
    // layout.
    p.i64(324, static_cast<std::int64_t>(block.size()));
    for (int k = 0; k < custom_count; ++k) {
      const double range[2] = {k * 1.0, k + 1.0};
      const std::int32_t colour[2] = {0x10 * (k + 1), 0};
      block.append(reinterpret_cast<const char*>(range), 16).append(reinterpret_cast<const char*>(colour), 8);
    }
    return TLegacyRecord{501, p, block};
  };
  // The fill with three colours comes first on purpose: if its list were carried over to the next
  // record, the second fill would not come out empty.
  auto document = Converted(&Convert_OV32F_Plot_File, "OV32F", {fill(3), fill(0)});
  ASSERT_EQ(document->Count(), 2);
  auto* first = As<TSCColorFill>(*document, 0);
  ASSERT_EQ(first->CustomColors.size(), 3u);
  EXPECT_EQ(first->CustomColors[2].color, 0x30);
  EXPECT_TRUE(As<TSCColorFill>(*document, 1)->CustomColors.empty());
}

TEST_F(LegacyPlotTest, version_f_colour_legend_flags_and_old_schemes) {
  TPayload legend(753);
  // One byte at 699 holds two flags: the value 3 turns on both manual decimals and float format.
  // The number of decimals follows as an integer at 700.
  legend.d(4, 0)
      .d(12, 0)
      .d(20, 10)
      .d(28, 20)
      .d(359, 0)
      .d(367, 100)
      .d(379, 10)
      .i32(415, 1)
      .at<std::uint8_t>(699, 3)
      .i32(700, 2)
      .b(704, true);
  auto document = Converted(&Convert_OV32F_Plot_File, "OV32F", {{502, legend, ""}});
  ASSERT_EQ(document->Count(), 1);
  auto* item = As<TSCColorLegend>(*document, 0);
  EXPECT_TRUE(item->fManualDecimals);
  EXPECT_TRUE(item->fFloatFormat);
  EXPECT_EQ(item->fDecimals, 2);

  // Expected results for old scheme numbers. Some numbers stand for a fixed pair of colours and
  // overwrite both: 6 becomes scheme 0 from black to white, 7 the reverse. Others, such as 12 to
  // 9, are renumbered and leave the colours alone, and the unlisted 42 falls back to 0, also with
  // its colours kept.
  struct Case {
    std::int32_t old_scheme, scheme;
    TColor min_color, max_color;
  };
  for (const Case& c :
       {Case{0, 3, 0x1, 0x2}, Case{6, 0, 0x000000, 0xFFFFFF}, Case{7, 0, 0xFFFFFF, 0x000000},
        Case{3, 0, 0x0000FF, 0xFF00AA}, Case{12, 9, 0x1, 0x2}, Case{19, 1, 0x1, 0x2}, Case{42, 0, 0x1, 0x2}}) {
    // Passed by reference and possibly overwritten, so they start anew for each case; 1 and 2 are
    // easy to recognise where they must come back unchanged.
    TColor lo = 0x1, hi = 0x2;
    EXPECT_EQ(g_primal_object::vestigal_colorscheme_2_current(c.old_scheme, lo, hi), c.scheme) << c.old_scheme;
    EXPECT_EQ(lo, c.min_color) << c.old_scheme;
    EXPECT_EQ(hi, c.max_color) << c.old_scheme;
  }
}

TEST_F(LegacyPlotTest, a_missing_header_is_reported_and_the_records_still_read) {
  // The last argument leaves the header out. Converted has no such option, so the three steps are
  // done here one at a time.
  Write_Legacy_Plot(source(), "OV32F", {f_line(0, 0, 0, 1, 1)}, 0, 100, 0, 100, false);
  Convert_OV32F_Plot_File(source(), target());
  // Exactly one message box: the absence is told once, and the line is converted all the same.
  EXPECT_EQ(face.boxes.size(), 1u);
  EXPECT_EQ(Reloaded()->Count(), 1);
}

// Every version: a record or trailing block cut off by the end of the file
// ends the conversion with a clear error, and no destination is written.
TEST_F(LegacyPlotTest, truncated_files_of_each_version_raise_a_clear_error_and_write_nothing) {
  // This version D record has no trailing block, so the cut falls inside the payload itself. The
  // other two cases are cut inside their points instead, which covers both places where a file can
  // end early.
  TPayload d_line(40);
  TPayload e_polyline(352);
  // Two points of 16 bytes each make the 32 stored here. After the cut 27 of them are left, so the
  // stored length reaches past the end.
  e_polyline.i64(344, 32);
  struct Case {
    const char* version;
    TConverter convert;
    TLegacyRecord record;
  };
  const Case cases[] = {{"OV32F", &Convert_OV32F_Plot_File, f_polyline({{0, 0}, {1, 1}})},
                        {"OV32D", &Convert_OV32D_Plot_File, {12, d_line, ""}},
                        {"OV32E", &Convert_OV32E_Plot_File, {44, e_polyline, Points_Block({{0, 0}, {1, 1}})}}};
  for (const Case& c : cases) {
    // Needed for the check at the end of the loop: a target left by something earlier would look
    // like output of this conversion.
    std::filesystem::remove(target());
    Write_Legacy_Plot(source(), c.version, {c.record});
    std::string bytes = read_file(source());
    bytes.resize(bytes.size() - 5);
    write_file(source(), bytes);
    // Caught by hand because the message text matters as well as the type. Reaching the line after
    // the call means nothing was thrown and counts as a failure; an exception of another type
    // escapes to the test framework.
    try {
      c.convert(source(), target());
      ADD_FAILURE() << c.version << " converted a truncated file";
    } catch (const ELegacyPlotError& error) {
      EXPECT_NE(std::string(error.what()).find("runs past the end of the file"), std::string::npos) << error.what();
    }
    EXPECT_FALSE(std::filesystem::exists(target())) << c.version;
  }
  // A source that cannot be opened is a different error from one that is damaged: it raises the
  // operating system error, not ELegacyPlotError.
  EXPECT_THROW(Convert_OV32F_Plot_File(file("absent.vq6").string(), target()), EOsError);
}

// Every version: a record of a kind the version does not know, and one
// shorter than its kind's layout, are left out of the plot and told with
// their count and the first of them; a short record that a trailing block
// follows ends the conversion, since the records after it cannot be found.
TEST_F(LegacyPlotTest, unknown_and_short_records_of_each_version_are_told_or_refused) {
  // The same four situations for each version: a record that converts, one of unknown type, one
  // too short without a block, and one too short that announces a block.
  struct Case {
    const char* version;
    TConverter convert;
    TLegacyRecord good, unknown, short_record, short_block;
    std::string unknown_said, short_said;
  };
  // Each is shorter than the same kind's normal payload: 20 bytes against 94 for the version F
  // line, 16 against 40 for version D, 20 against 52 for version E.
  TPayload f_short(20), d_short(16), e_short(20), e_line(52);
  e_line.d(16, 0).d(24, 0).d(32, 5).d(40, 5);
  TPayload d_good(40);
  d_good.d(24, 5).d(32, 5);
  // The short_block records end before their length field. A version F polyline keeps it at byte
  // 330 and a version E one at 344, but the payload has 100 bytes; a version D image keeps it at
  // 32, but the payload has 10. With no length, the start of the next record is unknown.
  const Case cases[] = {
      {"OV32F", &Convert_OV32F_Plot_File, f_line(0, 0, 0, 1, 1), {77, TPayload(10), ""}, {43, f_short, ""},
       {44, TPayload(100), ""}, "(the first of type 77 at byte", "(the first of type 43 at byte"},
      {"OV32D", &Convert_OV32D_Plot_File, {12, d_good, ""}, {23, TPayload(10), ""}, {12, d_short, ""},
       {301, TPayload(10), ""}, "(the first of type 23 at byte", "(the first of type 12 at byte"},
      {"OV32E", &Convert_OV32E_Plot_File, {43, e_line, ""}, {77, TPayload(10), ""}, {43, e_short, ""},
       {44, TPayload(100), ""}, "(the first of type 77 at byte", "(the first of type 43 at byte"},
  };
  for (const Case& c : cases) {
    // The face belongs to the fixture and lives through the whole loop, so boxes from the previous
    // version would otherwise be searched too.
    face.boxes.clear();
    // The valid record stands between the faulty ones, so it converts only if the reader steps
    // correctly over the unknown one. The short record appears twice to check the count of 2 and
    // the plural wording.
    auto document = Converted(c.convert, c.version, {c.unknown, c.good, c.short_record, c.short_record});
    EXPECT_EQ(document->Count(), 1) << c.version;
    const std::vector<std::string> said = box_texts();
    // Looks for a part of any box's text. The expected texts stop at "at byte", so the offset
    // itself is left open.
    const auto told = [&](const std::string& text) {
      return std::any_of(said.begin(), said.end(), [&](const std::string& s) { return s.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(told("1 record of the older plot file \"" + source() + "\" is of a kind this version does not know and "
                     "was left out " + c.unknown_said))
        << c.version << ": " << testing::PrintToString(said);
    EXPECT_TRUE(told("2 records of the older plot file \"" + source() + "\" are shorter than the layout of their kind "
                     "and were left out " + c.short_said))
        << c.version << ": " << testing::PrintToString(said);

    std::filesystem::remove(target());
    // A valid record comes first, yet no target may appear: what was converted before the error is
    // discarded, unlike after a cancel.
    Write_Legacy_Plot(source(), c.version, {c.good, c.short_block, c.good});
    try {
      c.convert(source(), target());
      ADD_FAILURE() << c.version << " converted a file whose block cannot be found";
    } catch (const ELegacyPlotError& error) {
      EXPECT_NE(std::string(error.what()).find("fewer than its kind's layout, so the block that follows it cannot be found"),
                std::string::npos)
          << error.what();
    }
    EXPECT_FALSE(std::filesystem::exists(target())) << c.version;
  }
}

// --- Version D: drawing commands with a current pen and fill ------------------------------

namespace {

// Version D records are mostly short commands. Those that need no data, such as 6, 9 and 19, get a
// payload of 8 bytes whose content the tests do not set.
TLegacyRecord d_record(std::uint16_t type, std::size_t size = 8) { return {type, TPayload(size), ""}; }
TLegacyRecord d_colour(std::uint16_t type, std::int32_t colour) {
  TLegacyRecord r = d_record(type, 4);
  r.payload.i32(0, colour);
  return r;
}
// A vertex belongs to the figure opened before it; the points are gathered until record 9 ends the
// figure.
TLegacyRecord d_vertex(double x, double y) {
  TLegacyRecord r = d_record(17, 16);
  r.payload.d(0, x).d(8, y);
  return r;
}
// The second point starts at 24, not 16: bytes 16 to 23 lie between the two points and are not set
// here.
TLegacyRecord d_line(double x1, double y1, double x2, double y2) {
  TLegacyRecord r = d_record(12, 40);
  r.payload.d(0, x1).d(8, y1).d(24, x2).d(32, y2);
  return r;
}
// The code at byte 42 packs horizontal and vertical alignment into one number, which the converter
// has to split.
TLegacyRecord d_justified(std::uint8_t code) {
  TLegacyRecord r = d_record(201, 60);
  r.payload.d(24, 2).at<std::int16_t>(40, 90).at<std::uint8_t>(42, code).text(43, "j");
  return r;
}

}  // namespace

TEST_F(LegacyPlotTest, version_d_figures_take_the_pen_and_fill_of_their_time) {
  TLegacyRecord patterned = d_record(18, 12);
  patterned.payload.at<std::uint16_t>(0, 7).d(4, 2.5);
  // The records act in order on a current pen and fill. Record 19 opens a polyline and 6 a solid
  // polygon, 3 and 14 set colours, and 18 chooses a pattern. Vertices and a closing 9 complete
  // each figure. Colour and pattern commands make no items, and the line from (3, 3) to itself has
  // no length, so four items remain.
  auto document =
      Converted(&Convert_OV32D_Plot_File, "OV32D",
                {d_record(19), d_vertex(0, 0), d_vertex(10, 0), d_record(9),
                 // A solid polygon copies the fill colour into the pen.
                 d_colour(3, 0x0000FF), d_record(6), d_vertex(0, 0), d_vertex(1, 0), d_vertex(1, 1), d_record(9),
                 d_line(0, 0, 5, 5), d_line(3, 3, 3, 3), d_colour(3, 0xFFFFFF), d_colour(14, 0x00AA00), patterned,
                 d_vertex(0, 0), d_vertex(2, 0), d_vertex(2, 2), d_record(9)});
  ASSERT_EQ(document->Count(), 4);
  auto* polyline = As<TSCPolyline>(*document, 0);
  EXPECT_EQ(polyline->Count(), 2);
  // No colour command comes before this figure, so it shows the state the converter starts with: a
  // solid black pen of width 1.
  EXPECT_EQ(polyline->fLineStyle.color, clBlack);
  EXPECT_EQ(polyline->fLineStyle.width, 1);
  EXPECT_EQ(polyline->fLineStyle.style, psSolid);
  auto* solid = As<TSCPolyfill>(*document, 1);
  EXPECT_TRUE(solid->fFillBG);
  EXPECT_EQ(solid->fBackground, 0x0000FF);
  EXPECT_TRUE(solid->fBorder);
  EXPECT_EQ(solid->fLineStyle.color, 0x0000FF);
  EXPECT_FALSE(solid->fPlotPattern);
  EXPECT_EQ(As<TSCLine>(*document, 2)->fLineStyle.color, 0x0000FF);  // zero-length line dropped
  auto* hatched = As<TSCPolyfill>(*document, 3);
  // The colour from record 3 is white by now and this polygon gets no background. Its pattern
  // takes the number and size from record 18 and the colour from record 14.
  EXPECT_FALSE(hatched->fFillBG);
  EXPECT_TRUE(hatched->fPlotPattern);
  EXPECT_EQ(hatched->fPattern.Number, 7);
  EXPECT_EQ(hatched->fPattern.Size, 2.5);
  EXPECT_EQ(hatched->fPattern.Foreground, 0x00AA00);
}

TEST_F(LegacyPlotTest, version_d_pie_slices_texts_and_rectangles) {
  TLegacyRecord pie = d_record(24, 40);
  // Radius 10 and the angles 0 and 90; the centre is not set and lies at the origin. One slice
  // becomes three items: a radius, the arc and the other radius.
  pie.payload.d(16, 10).d(24, 0).d(32, 90);
  TLegacyRecord boxed = d_record(25, 300);
  boxed.payload.d(0, 1).d(8, 5).d(24, 2).at<std::int16_t>(32, 2).at<std::int16_t>(34, 3).text(37, "v");
  TLegacyRecord rectangle = d_record(22, 32);
  rectangle.payload.d(16, 4).d(24, 4);
  auto document = Converted(&Convert_OV32D_Plot_File, "OV32D",
                            {pie, d_justified(23), d_justified(123), d_justified(45), boxed, d_colour(3, 0x00FF00),
                             rectangle, d_line(0, 0, 1, 1)});
  // Three items from the slice, three justified texts, the boxed text, the rectangle and the line
  // make nine; the colour command adds none.
  ASSERT_EQ(document->Count(), 9);
  auto* first_radius = As<TSCLine>(*document, 0);
  EXPECT_NEAR(first_radius->GetVertex(1).x, 0, 1e-9);
  EXPECT_NEAR(first_radius->GetVertex(1).y, 10, 1e-9);
  auto* arc = As<TSCPolyline>(*document, 1);
  // One point per degree from 0 to 90 with both ends included: 91, not 90.
  EXPECT_EQ(arc->Count(), 91);
  EXPECT_NEAR(As<TSCLine>(*document, 2)->GetVertex(1).x, 10, 1e-9);
  struct Expected {
    int h, v;
  };
  // Expected alignments for the codes 23, 123 and 45, in that order. 23 and 123 give the same
  // pair, so the extra hundred does not affect alignment.
  const Expected justified[] = {{2, 1}, {2, 1}, {0, 0}};
  for (int k = 0; k < 3; ++k) {
    auto* text = As<TScText>(*document, 3 + k);
    EXPECT_EQ(text->fHAlign, justified[k].h) << k;
    EXPECT_EQ(text->fVAlign, justified[k].v) << k;
  }
  auto* vertical = As<TScText>(*document, 6);
  EXPECT_EQ(vertical->Size(), 3);
  EXPECT_EQ(vertical->fAngle, 90);
  EXPECT_EQ(vertical->fHAlign, 1);
  EXPECT_EQ(vertical->fVAlign, 2);
  auto* outline = As<TSCPolyfill>(*document, 7);
  EXPECT_EQ(outline->fLineStyle.color, 0x00FF00);
  EXPECT_FALSE(outline->fFillBG);
  EXPECT_EQ(As<TSCLine>(*document, 8)->fLineStyle.color, 0x00FF00);  // the pen stays green
}

// --- Version E: item records with aligned layouts ------------------------------------------

namespace {

TLegacyRecord e_text(double angle) {
  TPayload p(565);
  p.d(4, 10).d(12, 10).d(20, 2).d(28, angle).text(53, "t").b(309, true);
  return {37, p, ""};
}

// The payload size is a parameter because version E polygons occur in more than one size. The
// fields set here end at byte 63, so they fit both 120 and 96.
TLegacyRecord e_polygon(std::uint16_t size, std::initializer_list<std::pair<double, double>> points) {
  TPayload p(size);
  const std::string block = Points_Block(points);
  p.b(4, true).i32(8, 0xFF).i64(56, static_cast<std::int64_t>(block.size()));
  return {36, p, block};
}

}  // namespace

TEST_F(LegacyPlotTest, version_e_items_are_converted_with_their_own_rules) {
  TPayload circle(105);
  circle.d(8, 50).d(16, 50).d(24, 5).b(56, false);
  TPayload rect_f(121);
  TPayload scalebar(761);
  // The sizes in this record are relative to the plot window. With the window 5000 wide, the 2 at
  // byte 368 becomes a character size of 100 and the 3 at 432 a title size of 150, that is 2 and 3
  // percent of the width.
  scalebar.d(8, 0).d(16, 0).d(24, 1000).d(32, 0).d(48, 1000).d(368, 2).d(384, 1).d(432, 3).b(697, true).b(712, true);
  TPayload legend(761);
  // Version E keeps these settings elsewhere than version F: the flag at 704 comes out as both
  // float format and manual decimals, and the 3 at 708 as the number of decimals.
  legend.d(8, 0).d(16, 20).d(24, 10).d(32, 0).d(376, 0).d(384, 100).d(400, 10).b(704, true).i32(708, 3);
  auto document = Converted(&Convert_OV32E_Plot_File, "OV32E",
                            {e_text(-30),
                             e_text(720),
                             e_polygon(120, {{0, 0}, {5000, 0}, {5000 + 1e-9, 50}, {50, 50}}),
                             {38, circle, ""},
                             {49, rect_f, ""},
                             e_polygon(96, {{0, 0}, {10, 0}, {10, 10}}),
                             {505, scalebar, ""},
                             {48, legend, ""}},
                            0, 5000, 0, 100);
  // Eight records went in; the one of type 49 gives no item.
  ASSERT_EQ(document->Count(), 7);
  // Angles are brought into one full turn: -30 + 360 = 330, and 720 - 2 x 360 = 0 for the second
  // text.
  EXPECT_EQ(As<TScText>(*document, 0)->fAngle, 330);
  EXPECT_EQ(As<TScText>(*document, 1)->fAngle, 0);
  auto* polygon = As<TSCPolyfill>(*document, 2);
  // Four corners went in and three are kept. The second has an x of exactly 5000, so it is the
  // corner at (5000, 0) and not the one lying 1e-9 further right.
  ASSERT_EQ(polygon->Count(), 3);
  EXPECT_EQ(polygon->GetVertex(1).x, 5000);
  EXPECT_EQ(polygon->GetVertex(2).y, 50);
  auto* circle_item = As<TSCCircle>(*document, 3);
  EXPECT_EQ(circle_item->fRadius, 5);
  // Byte 56 was written as false, yet the circle arrives visible; compare version F, where a
  // hidden circle is left out.
  EXPECT_TRUE(circle_item->fVisible);
  // The type-49 record was skipped by its size word; the short polygon still converts.
  EXPECT_EQ(As<TSCPolyfill>(*document, 4)->Count(), 3);
  // One message for two polygons: the record of 120 bytes passes silently, while the one of 96 is
  // reported with both sizes and converted nevertheless.
  ASSERT_EQ(messages.requests.size(), 1u);
  EXPECT_EQ(messages.requests[0].text, "HERE 120 <> 96");
  auto* bar = As<TSCScalebar>(*document, 5);
  EXPECT_DOUBLE_EQ(bar->fCharSize, 100);
  EXPECT_DOUBLE_EQ(bar->fTitleCharSize, 150);
  auto* colours = As<TSCColorLegend>(*document, 6);
  EXPECT_TRUE(colours->fFloatFormat);
  EXPECT_TRUE(colours->fManualDecimals);
  EXPECT_EQ(colours->fDecimals, 3);
}

TEST_F(LegacyPlotTest, version_d_images_follow_their_record_and_keep_the_records_after_them) {
  const std::string png = Png_Bytes(TOvGraphic(4, 4));
  TLegacyRecord whole = d_record(301, 36);
  // The picture's length sits in the last four bytes of the 36-byte payload. The picture follows
  // the record, so this number is what leads to the next record.
  whole.payload.d(0, 0).d(8, 0).d(16, 8).d(24, 8).i32(32, static_cast<std::int32_t>(png.size()));
  whole.tail = png;
  TLegacyRecord clipped = d_record(303, 52);
  // The clipped kind has four extra integers, the clipping rectangle 1, 1, 3, 3, ahead of the
  // length, which moves from byte 32 to 48.
  clipped.payload.d(16, 2).d(24, 2).i32(32, 1).i32(36, 1).i32(40, 3).i32(44, 3).i32(
      48, static_cast<std::int32_t>(png.size()));
  clipped.tail = png;
  auto document = Converted(&Convert_OV32D_Plot_File, "OV32D", {whole, clipped, d_line(0, 0, 1, 1)});
  ASSERT_EQ(document->Count(), 3);
  auto* first = As<TSCRaster>(*document, 0);
  EXPECT_FALSE(first->fClipped);
  // No file name is written in the record, so the raster gets this fixed one.
  EXPECT_EQ(first->fFilename, "unknown");
  EXPECT_TRUE(first->fStretch);
  auto* second = As<TSCRaster>(*document, 1);
  EXPECT_TRUE(second->fClipped);
  EXPECT_EQ(second->fClippingRect.Right, 3);
  // The line stands after both pictures, so it is found only if each was skipped by its exact
  // length.
  EXPECT_EQ(document->Item(2)->ClassName(), std::string("TSCLine"));
}

TEST_F(LegacyPlotTest, version_e_grids_fills_tables_and_images_come_whole) {
  TPayload grid(177);
  grid.d(8, 0).d(16, 10).d(24, 10).d(32, 0).d(40, 1).d(48, 5).d(56, 1).d(64, 5).b(72, true).b(75, true);
  TPayload fill(361);
  // Two triangles of three x, y, z points. The second has -1E27 as the z of its first point, the
  // value for no data, and one such corner is enough to lose the whole triangle. The stored length
  // still covers both: 18 x 8 = 144 bytes.
  const double triangles[18] = {0, 0, 1, 1, 0, 2, 0, 1, 3, 0, 0, -1E27, 1, 0, 2, 0, 1, 3};
  fill.d(8, 1).d(16, 3).d(32, 0.5).i64(304, sizeof triangles);
  TPayload table(376);
  TPayload row(512);
  row.text(0, "A").text(256, "B");
  table.d(8, 0).d(16, 10).d(24, 10).d(32, 0).i64(368, 512);
  const std::string png = Png_Bytes(TOvGraphic(2, 2));
  TPayload image(393);
  image.text(4, "map.png").d(264, 0).d(272, 10).d(280, 10).d(288, 0).i64(296, static_cast<std::int64_t>(png.size()));
  auto document = Converted(&Convert_OV32E_Plot_File, "OV32E",
                            {{46, grid, ""},
                             {47, fill, std::string(reinterpret_cast<const char*>(triangles), sizeof triangles)},
                             {45, table, std::string(reinterpret_cast<const char*>(row.bytes().data()), 512)},
                             {503, image, png}});
  ASSERT_EQ(document->Count(), 4);
  // Unlike in version F, where a grid is broken up into lines, the grid stays a single item with
  // its switches and spacings.
  auto* grid_item = As<TSCGrid>(*document, 0);
  EXPECT_TRUE(grid_item->fPlotMajorHorz);
  EXPECT_TRUE(grid_item->fPlotMajorVert);
  EXPECT_FALSE(grid_item->fPlotMinorVert);
  EXPECT_EQ(grid_item->fXMajorSpace, 5);
  // The triangle with a null z is dropped.
  auto* colour_fill = As<TSCColorFill>(*document, 1);
  ASSERT_EQ(colour_fill->Tris.size(), 1u);
  EXPECT_EQ(colour_fill->Tris[0].p3.Z, 3);
  EXPECT_EQ(colour_fill->fMinColor, 0xFF00AA);
  EXPECT_EQ(As<TSCTextTable>(*document, 2)->LeftRightItems.Load(0).left_text, "A");
  auto* picture = As<TSCRaster>(*document, 3);
  EXPECT_EQ(picture->fFilename, "map.png");
  // Stops the test if no picture was decoded, since the next line reads through the pointer.
  ASSERT_TRUE(picture->raster);
  EXPECT_EQ(picture->raster->Height(), 2);
}
