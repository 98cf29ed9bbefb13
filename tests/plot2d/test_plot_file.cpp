/*
 * Checks the plot file format from single values up to whole documents. The lower tests compare
 * the writer's bytes with bytes spelled out by hand and feed them back to the reader; the upper
 * ones build a plot, save it, load it into a fresh one and compare items or bytes. Saving to a
 * stream is the reference: a file saved from the same plot has to hold the same bytes, however it
 * was written. Damaged input has to end in an error of the program's own kind, and a failed save
 * has to leave the previous file alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/errors/ov_error.h"
#include "core/ov_memory_stream.h"
#include "graphics_tables/raster_functions.h"
#include "graphics_tables/raster_image.h"
#include "platform/atomic_file.h"
#include "platform/guarded_file_mapping.h"
#include "plot2d/ov_reader.h"
#include "plot2d/ov_writer.h"
#include "plot2d/plot_file_version.h"
#include "plot2d/sc_arrow.h"
#include "plot2d/sc_base_legend.h"
#include "plot2d/sc_circle.h"
#include "plot2d/sc_color_fill.h"
#include "plot2d/sc_color_legend.h"
#include "plot2d/sc_grid.h"
#include "plot2d/sc_index_legend.h"
#include "plot2d/sc_pattern_legend.h"
#include "plot2d/sc_polyfill.h"
#include "plot2d/sc_polyline.h"
#include "plot2d/sc_raster.h"
#include "plot2d/sc_rectangle.h"
#include "plot2d/sc_scalebar.h"
#include "plot2d/sc_symbol.h"
#include "plot2d/sc_text.h"
#include "plot2d/sc_text_table.h"
#include "plot2d/sc_triangle_fill.h"
#include "plot_fixture.h"

using ov_test::PlotTest;
using ov_test::read_file;
using ov_test::TBytes;
using ov_test::write_file;

namespace {

// Runs one write against an empty string and returns what it produced. The parameter is a plain
// function pointer, so a lambda passed here cannot capture anything.
std::string Written(void (*write)(TOVWriter&)) {
  std::string bytes;
  TOVWriter writer(bytes);
  write(writer);
  return bytes;
}

}  // namespace

TEST(plot_values, strings_take_the_shortest_faithful_form_and_read_back) {
  struct Case {
    std::string text;
    std::string expected;
  };
  // One more than a length byte can hold would already do; at 300 characters the string needs the
  // form with a 32-bit length.
  const std::string long_ascii(300, 'a');
  // The first byte names the form. Short ASCII takes 6 and a length byte, long ASCII 12 and a
  // 32-bit length. Other text takes 20 with a count of UTF-8 bytes or 18 with a count of UTF-16
  // units, whichever is shorter: the accented word needs 5 bytes against 8, the Chinese one 6
  // against 4. The empty string is written as 18 with a count of zero.
  const Case cases[] = {
      {"", TBytes().u8(18).raw<std::int32_t>(0).str()},
      {"TSCLine", TBytes().u8(6).u8(7).text("TSCLine").str()},
      {"Caf\xC3\xA9", TBytes().u8(20).raw<std::int32_t>(5).text("Caf\xC3\xA9").str()},
      // Two Chinese characters: six UTF-8 bytes against four UTF-16 bytes.
      {"\xE4\xB8\xAD\xE6\x96\x87",
       TBytes().u8(18).raw<std::int32_t>(2).raw<char16_t>(0x4E2D).raw<char16_t>(0x6587).str()},
      {long_ascii, TBytes().u8(12).raw<std::int32_t>(300).text(long_ascii).str()},
  };
  for (const Case& c : cases) {
    std::string bytes;
    TOVWriter(bytes).WriteString(c.text);
    EXPECT_EQ(bytes, c.expected) << c.text;
    TOVReader reader(bytes.data(), bytes.size());
    EXPECT_EQ(reader.ReadString(), c.text);
    // Reaching the end shows that the reader used up exactly what the writer produced, with no
    // byte left to be mistaken for the next value.
    EXPECT_TRUE(reader.AtEnd());
  }
}

TEST(plot_values, integers_take_the_smallest_form_and_read_back) {
  struct Case {
    std::int64_t value;
    std::string expected;
  };
  // The forms hold 1, 2, 4 and 8 bytes after the tags 2, 3, 4 and 19, and the value is signed.
  // That makes -129 the first negative number that no longer fits one byte.
  const Case cases[] = {
      {100, TBytes().u8(2).u8(100).str()},
      {0, TBytes().u8(2).u8(0).str()},
      {300, TBytes().u8(3).raw<std::int16_t>(300).str()},
      {-129, TBytes().u8(3).raw<std::int16_t>(-129).str()},
      {70000, TBytes().u8(4).raw<std::int32_t>(70000).str()},
      {std::int64_t{1} << 40, TBytes().u8(19).raw<std::int64_t>(std::int64_t{1} << 40).str()},
  };
  for (const Case& c : cases) {
    std::string bytes;
    TOVWriter(bytes).WriteInt64(c.value);
    EXPECT_EQ(bytes, c.expected) << c.value;
    TOVReader reader(bytes.data(), bytes.size());
    EXPECT_EQ(reader.ReadInt64(), c.value);
    // A real property may have been stored as an integer, so ReadFloat has to accept all four
    // forms. The largest value here is a power of two and converts to a double exactly.
    TOVReader as_real(bytes.data(), bytes.size());
    EXPECT_EQ(as_real.ReadFloat(), static_cast<double>(c.value));
  }
  EXPECT_EQ(Written([](TOVWriter& w) { w.WriteDouble(1.5); }), TBytes().u8(21).raw(1.5).str());
  // A boolean is a tag alone, with no bytes after it, so an integer read has to refuse it by the
  // tag.
  const std::string boolean = TBytes().u8(9).str();
  TOVReader not_an_integer(boolean.data(), boolean.size());
  // The inner handler checks the message and throws the error on, so that the outer check still
  // sees its type. If nothing is thrown, the inner handler is skipped and the outer check fails.
  EXPECT_THROW(
      try { not_an_integer.ReadInteger(); } catch (const EPlotReadError& e) {
        EXPECT_STREQ(e.what(), "Invalid property value");
        throw;
      },
      EPlotReadError);
}

// A large triangle block of a mapped file is read from the file itself, on
// any thread count, to the same records and the same position after it; a
// file cut short before the block is read is an error, not a short list.
TEST(plot_values, a_large_triangle_block_reads_from_the_mapped_file_or_fails_when_the_file_was_cut) {
  ov_test::TempFolder folder;
  // At 72 bytes a record this is about 14.4 MB. The count does not divide by three, so with three
  // threads the shares cannot be equal.
  std::vector<triangle_item_type> triangles(200003);
  for (std::size_t i = 0; i < triangles.size(); ++i) {
    const double v = static_cast<double>(i);
    // Values differ from record to record and within a record, so a block put in the wrong place
    // or a swapped field shows in the byte comparison.
    triangles[i] = {{v, -v, 0.5 * v}, {v + 1, v * v, -1}, {std::sqrt(v), 3, v / 7}};
  }
  std::string bytes;
  TOVWriter writer(bytes);
  // The strings on both sides of the block show where the reader stands before it and after it.
  writer.WriteString("before");
  writer.SaveTriangles(triangles.data(), static_cast<std::int32_t>(triangles.size()));
  writer.WriteString("after");
  const std::filesystem::path name = folder / "triangles.bin";
  write_file(name, bytes);
  for (const std::int32_t threads : {1, 3}) {
    const auto mapping = platform::TGuarded_File_Mapping::Open(name.string(), 0);
    ASSERT_TRUE(mapping);
    // The descriptor goes along with the mapped bytes, so that a large block can be read through
    // the file and not through the mapping.
    TOVReader reader(mapping->Data(), mapping->Size(), mapping->Fd());
    reader.Threads = threads;
    EXPECT_EQ(reader.ReadString(), "before");
    // The tag has to be taken off first; ReadTriangles starts at the count that follows it and
    // returns that count.
    EXPECT_EQ(reader.ReadFlag(), scTriangles);
    TTriangleArray read;
    ASSERT_EQ(reader.ReadTriangles(read), static_cast<std::int32_t>(triangles.size()));
    ASSERT_EQ(read.size(), triangles.size());
    EXPECT_EQ(std::memcmp(read.data(), triangles.data(), triangles.size() * sizeof(triangle_item_type)), 0) << threads;
    EXPECT_EQ(reader.ReadString(), "after");
    EXPECT_TRUE(reader.AtEnd());
  }
  const auto mapping = platform::TGuarded_File_Mapping::Open(name.string(), 0);
  ASSERT_TRUE(mapping);
  TOVReader reader(mapping->Data(), mapping->Size(), mapping->Fd());
  reader.Threads = 2;
  EXPECT_EQ(reader.ReadString(), "before");
  EXPECT_EQ(reader.ReadFlag(), scTriangles);
  // The file is cut after it was mapped, so the mapping still reports the old length and a check
  // against that length would pass. Only the read itself can find that the data is gone. The array
  // has to stay empty, with no part of the block in it.
  std::filesystem::resize_file(name, bytes.size() / 2);
  TTriangleArray read;
  EXPECT_THROW(reader.ReadTriangles(read), EPlotReadError);
  EXPECT_TRUE(read.empty());
}

// A new plot with its "Default" layer: the version, the header's tags in
// their order, and the end tag.
TEST_F(PlotTest, a_plot_with_only_a_header_is_written_tag_for_tag) {
  // The value part of a units property: a length of 48, then the name in UTF-16 with zeros after
  // it. The 15 letters of the undefined name take 30 bytes and leave 18 zeros.
  auto units = [](const std::string& name) {
    TBytes block;
    block.u8(2).u8(48);
    for (char c : name) block.raw<char16_t>(static_cast<char16_t>(c));
    block.zeros(48 - 2 * name.size());
    return block.str();
  };
  TBytes expected;
  // A zero byte and the version text, filled up with zeros to eight characters, come before the
  // first object. The object itself starts with its class name, written as a short string.
  expected.u8(0).text("SC32").zeros(4);
  expected.u8(1).u8(6).u8(10).text("TSCHeader7");
  // A plot without items has inverted bounds, minima at 1E27 and maxima at -1E27. These doubles
  // follow their tag directly, whereas the 1.0 after them carries the value tag 21 as well.
  expected.u8(38).raw(1E27).raw(1E27).raw(1E27);
  expected.u8(37).raw(-1E27).raw(-1E27).raw(-1E27);
  expected.u8(117).u8(21).raw(1.0);
  expected.u8(26).u8(2).u8(0);
  // The margins are one block of 16 bytes that holds four 32-bit integers.
  expected.u8(65).u8(2).u8(16).raw<std::int32_t>(3).raw<std::int32_t>(3).raw<std::int32_t>(3).raw<std::int32_t>(3);
  expected.u8(46).u8(8).u8(63).u8(8);
  expected.u8(68).zeros(24).u8(66).zeros(24);
  expected.u8(142).u8(2).u8(0).u8(145).u8(2).u8(0);
  expected.u8(134).u8(136).u8(2).u8(0).u8(141).u8(2).u8(22).u8(137).u8(2).u8(0);
  expected.u8(140).text(units("Units_Undefined")).u8(139).text(units("Units_Undefined"));
  expected.u8(138).zeros(16);
  expected.u8(54).u8(73).u8(6).u8(7).text("Default").u8(56).u8(2).u8(0).u8(122).u8(9).u8(62).u8(8);
  expected.u8(2);
  const std::string bytes = Saved(*plot);
  EXPECT_EQ(bytes, expected.str());

  auto again = New_Plot();
  // A new plot already has a default layer. It is removed first so that the one found after
  // loading must have come from the bytes.
  again->OVSurface->Header.Layers.clear();
  // The result is false because no item was loaded, although the header was read and taken over.
  EXPECT_FALSE(again->LoadFromStream(bytes.data(), bytes.size()));
  EXPECT_EQ(again->Count(), 0);
  ASSERT_EQ(again->Header().Layers.size(), 1u);
  EXPECT_EQ(again->Header().Layers[0]->Name, "Default");
  EXPECT_EQ(again->Header().Margins.Left, 3);
}

// Every primitive kind with every property away from its default.
class PlotFileTest : public PlotTest {
 protected:
  void Build() {
    TSCHeader7& h = plot->Header();
    // The layer is hidden and locked, both unlike the default, and its ID needs more than 32 bits,
    // so it has to go through the eight-byte integer form.
    const std::int64_t faults = plot->save_layer("Faults", false, true, std::int64_t{1} << 40);
    const std::int64_t labels = plot->Layer_Number("Labels \xC3\xA9tiquettes");
    h.Diagram = scSection;
    h.CoordinateSystem.FCoordUnits = XY_UTM_Meters;
    h.CoordinateSystem.FDepthUnits = Linear_Feet;
    h.CoordinateSystem.FUTMZone = -13;
    h.CoordinateSystem.FLocalReference = {-105.5, 39.25};
    plot->save_snap_point(10, 20);
    plot->save_profile_ends({0, 0}, {500, 0});
    plot->save_project_dimensions(0, 1000, 0, 800, -50, 120);
    // The five items made from here on are a line, an arrow, a polyline, a polygon and a text, in
    // that order. The tests below pick them by index, so a new item belongs after them.
    plot->Save_Line(0, Make_LType(0x0000FF, 3, psSolid), 10, 10, 200, 40, true);
    plot->save_arrow_ex(faults, Make_LType(0x00FF00, 1, psDash), true, 30, 12.5, true, 0xFF0000, 0, 0, 50, 60, true);
    Stage({{0, 0}, {40, 10}, {80, 0}, {120, 15}});
    plot->save_polyline(faults, Make_LType(0x808080, 2, psDashDot), "Fault A", 0x112233, 8, true, 0xFFFFFF, 150, 42.5,
                        2, plHatchLeft, 6, 25, 14, 0x0000FF, true);
    Stage({{300, 300}, {400, 300}, {400, 380}, {300, 380}});
    plot->save_polyfill(0, true, 0x00FFFF, true, Make_LType(0, 2, psSolid), true, 7, Make_LType(0x800000, 3, psSolid),
                        2.5, 60, true);
    Rectangle_Type rect;
    // Chinese and accented letters in one text, so that neither plain ASCII nor a single code page
    // could carry it. The angle of 44.5 is rounded to 44 when the item is made.
    plot->save_text(labels, 100, 500, 44.5, 12, 1, 2, 0x0000FF, true, 0xEEEEEE, "\xE4\xB8\xAD\xE6\x96\x87 \xC3\xA9",
                    rect, true);
    // The link is set on the finished item, as the builder takes no argument for it.
    plot->Item(0)->fHyperlink = "https://example.org/well?id=7";
  }

  // Build, then one item of each of the other kinds, in registry order.
  void Build_Every_Kind() {
    Build();
    // Build has already made this layer, so the call returns its large ID and adds no second
    // layer.
    const std::int64_t faults = plot->Layer_Number("Faults");
    // Made by hand: the item is created on a layer, given its vertices and then handed to the
    // plot, which is the work the builders do for the other kinds.
    TSCBase* plain = Create_Item<TSCBase>(plot.get(), plot->Builder_Layer(0));
    plain->AddVertex({5, 5});
    plot->AddItem(plain);
    plot->Save_Symbol(faults, Make_LType(0x0000FF, 2, psSolid), 520, 480, 14, 8, 6, 30, true);
    plot->save_circle(0, 500, 500, 20, true, 0x00FF00, true, Make_LType(0x0000FF, 2, psDash), true);
    plot->save_rectangle(0, Make_LType(0, 1, psSolid), Make_Rectangle(600, 600, 700, 650), true, 0xCCCCCC, true, 5,
                         Make_LType(0x800000, 2, psSolid), 1.5, 70, true);
    TOvGraphic picture(4, 3);
    // One marked pixel inside the clipping rectangle, so that the test can tell after loading
    // whether the picture itself came through.
    picture.Set_Pixel(1, 1, 0x0000FF);
    const std::string png = Png_Bytes(picture);
    TOVMemoryStream picture_bytes("test", "picture");
    picture_bytes.Write(png.data(), static_cast<std::int64_t>(png.size()));
    plot->save_raster_b(0, "photo.png", 700, 0, 740, 30, true, TRect{1, 0, 3, 2}, true, Make_LType(0, 2, psSolid),
                        false, picture_bytes, 80, 0xFFFFFF, true);
    plot->save_grid(0, 0, 1000, 0, 800, 10, 100, 20, 200, true, false, true, true, LType{}, Make_LType(0, 2, psSolid),
                    Make_LType(0x808080, 1, psDot), Make_LType(0, 3, psSolid), false, true);
    // The values are given from high to low, 300 and then 0. Laying out the bar turns them round,
    // so the saved plot already holds 0 as the first value.
    plot->save_scalebar(0, 400, 50, 100, 50, 300, 0, true, 12.5, 1280, Make_LType(0, 2, psSolid), 0x0000FF, true,
                        0xFFFFFF, false, "m", 8, true, 4, false, 0, 0, 0x800000, false, 0xFFFFFF, 10, true, "Scale",
                        true, false, 2, false, 3, true);
    plot->save_quad_fill(800, 0, 800, 40, 840, 40, 840, 0, 0x00AA00, faults);
    // The two triangles share an edge and must be staged before the colour fill below takes them.
    plot->TriangleList.Add({0, 700, 1}, {50, 700, 5}, {0, 750, 9});
    plot->TriangleList.Add({50, 700, 5}, {50, 750, 7}, {0, 750, 9});
    plot->save_colorcon(0, 0, 10, 3, 2, 0x0000FF, 0xFF0000, 0, 0xFFFFFF, 1, 2, 3, 2, "Ranges",
                        {{0, 5, 0x00FF00}, {5, 10, 0x0000FF}}, true, 0.5, false, 99, true, 315, 40, 60, true);
    plot->save_triangle_fill(900, 0, 950, 0, 925, 40, 0x808000, 0);
    TSCBaseLegend* frame = Create_Item<TSCBaseLegend>(plot.get(), plot->Builder_Layer(0));
    frame->AddVertex({900, 100});
    frame->AddVertex({960, 60});
    frame->fTitle = "Frame";
    plot->AddItem(frame);
    plot->TextTableList.Add("Well", "MW-1");
    // A row with an empty left side, which must keep its place: the item stores left and right
    // texts in turn, and a dropped empty text would shift everything after it.
    plot->TextTableList.Add("", "\xC3\xA9t\xC3\xA9");
    plot->save_text_table(0, 900, 200, 1000, 260, true, LType{}, true, "Wells", 0x0000FF, true,
                          Make_LType(0x808080, 1, psDot), true, LType{}, 0, 0x800000, 2, 0x008000, true);
    // Serves only as a holder for entries and belongs to no plot. It is freed right after the
    // builder ran, so the new legend has to have its own copy of the entries and captions by then.
    TSCIndexLegend* source = Create_Item<TSCIndexLegend>(nullptr, nullptr);
    source->Add_Pattern_Entry("Sand", 7, 2.5, 1, 0xFFFFFF, 0x0000FF);
    source->Add_Pattern_Entry("Clay", 12, 1.5, 2, 0x00FFFF, 0);
    plot->save_index_legend(0, 900, 300, 1000, 400, true, LType{}, true, "Index", 60, 20, 5, 2, 2, 2, 2, 2,
                            &source->IndexItems, source->Captions, "", true, Make_LType(0x808080, 1, psSolid), true);
    TSCBase::Free_Item(source);
    plot->save_color_legend(0, 900, 400, 1000, 600, true, LType{}, true, "Depth", 60, 20, 5, 2, 2, 2, 2, 3, 97, 1,
                            10, 0x0000FF, 0xFF0000, 0x0000FF, 0x800080, 0x0000FF, 0x008000, 0x800080, 1, "", {}, true,
                            LType{}, true, Make_LType(0, 2, psSolid), true, true, 1, "$", " m", true);
    // Pattern legends take their entries from a staging list, which has to be filled before the
    // builder is called.
    plot->PatLegendList.AddItem(0xFFFFFF, 0x0000FF, 7, 2.5, 1, "Sand");
    plot->PatLegendList.AddItem(0x00FFFF, 0, 12, 1.5, 2, "Clay");
    plot->save_pattern_legend(0, 900, 600, 1000, 700, true, true, LType{}, true, "Lithology", true, 60, 20, 5, 2, 2, 2,
                              2, true, true);
  }
};

TEST_F(PlotFileTest, a_plot_of_every_kind_saves_loads_and_saves_again_to_the_same_bytes) {
  Build_Every_Kind();
  const std::string first = Saved(*plot);
  auto loaded = New_Plot();
  ASSERT_TRUE(loaded->LoadFromStream(first.data(), first.size()));
  // Equal bytes on the second save cover the properties that have no check of their own below: a
  // value lost or changed in loading would be written differently.
  EXPECT_EQ(Saved(*loaded), first);

  // Five items come from Build and fifteen from the other kinds.
  ASSERT_EQ(loaded->Count(), 5 + 15);
  // Runs over the whole range of kinds, so a newly registered kind fails here until
  // Build_Every_Kind makes an item of it.
  for (int k = 0; k < SCKind_Count; ++k) {
    const auto kind = static_cast<TSCKind>(k);
    EXPECT_TRUE(std::any_of(loaded->Items().begin(), loaded->Items().end(),
                            [kind](const TSCBase* item) { return item->Kind() == kind; }))
        << SCKind_Class_Name(kind);
  }
  // Returns the first item of a kind, or null. The static casts below rely on the kind tag for the
  // type, and on the loop above for there being such an item.
  auto find = [&](TSCKind kind) {
    for (TSCBase* item : loaded->Items())
      if (item->Kind() == kind) return item;
    return static_cast<TSCBase*>(nullptr);
  };
  const auto* circle = static_cast<const TSCCircle*>(find(TSCKind::Circle));
  EXPECT_EQ(circle->fRadius, 20);
  EXPECT_EQ(circle->fBorderStyle.style, psDash);
  const auto* symbol = static_cast<const TSCSymbol*>(find(TSCKind::Symbol));
  EXPECT_EQ(symbol->fIndex, 14);
  EXPECT_EQ(symbol->fAngle, 30);
  const auto* raster = static_cast<const TSCRaster*>(find(TSCKind::Raster));
  ASSERT_TRUE(raster->raster);
  EXPECT_EQ(raster->raster->Pixel(1, 1), 0x0000FF);
  EXPECT_EQ(raster->fClippingRect.Right, 3);
  EXPECT_EQ(raster->FOpacity, 80);
  const auto* grid = static_cast<const TSCGrid*>(find(TSCKind::Grid));
  EXPECT_EQ(grid->fMinorHorz.color, 0);
  EXPECT_EQ(grid->fMinorVert.style, psDot);
  EXPECT_EQ(grid->fYMajorSpace, 200);
  const auto* bar = static_cast<const TSCScalebar*>(find(TSCKind::Scalebar));
  EXPECT_EQ(bar->fValue1, 0);  // turned round when it was first laid out
  EXPECT_TRUE(bar->fLabelsRight);
  EXPECT_EQ(bar->fLineType.width, 2);
  EXPECT_EQ(bar->fTitle, "Scale");
  const auto* colours = static_cast<const TSCColorFill*>(find(TSCKind::ColorFill));
  EXPECT_EQ(colours->tricnt, 2);
  EXPECT_EQ(colours->CustomColors.size(), 2u);
  EXPECT_EQ(colours->fLoCutOff, 0.5);
  EXPECT_EQ(colours->TableName(), "Ranges");
  EXPECT_EQ(static_cast<const TSCQuadFill*>(find(TSCKind::QuadFill))->fBackground, 0x00AA00);
  const auto* table = static_cast<const TSCTextTable*>(find(TSCKind::TextTable));
  // The rows lie flat in one list, left and right in turn, with the empty left text of the second
  // row still in its place.
  EXPECT_EQ(table->LeftRightItems, (std::vector<std::string>{"Well", "MW-1", "", "\xC3\xA9t\xC3\xA9"}));
  EXPECT_EQ(table->fRightJustify, 2);
  const auto* index = static_cast<const TSCIndexLegend*>(find(TSCKind::IndexLegend));
  EXPECT_EQ(index->Captions, (std::vector<std::string>{"Sand", "Clay"}));
  // The legend's entries are kept as raw bytes, 32 for each of the two, while their captions are
  // in a separate list.
  EXPECT_EQ(index->IndexItems.Get_Size(), 64);
  const auto* legend = static_cast<const TSCColorLegend*>(find(TSCKind::ColorLegend));
  EXPECT_EQ(legend->FPrefix, "$");
  EXPECT_FALSE(legend->fSciNot);
  const auto* patterns = static_cast<const TSCPatternLegend*>(find(TSCKind::PatternLegend));
  ASSERT_EQ(patterns->Items.Count(), 2);
  EXPECT_EQ(patterns->Items.Get_Item(1)->caption, "Clay");
  EXPECT_EQ(patterns->Items.Get_Item(1)->pattern.Number, 12);

  // The whole document draws on every kind of page.
  const TPlotPage page = Plot_Page_For_Extents(loaded->GetBounds(), 600, 400, 96, 1);
  ASSERT_TRUE(Save_Plot_Png(*loaded, file("all.png").string(), page));
  ASSERT_TRUE(Save_Plot_Pdf(*loaded, file("all.pdf").string(), page));
  ASSERT_TRUE(Save_Plot_Svg(*loaded, file("all.svg").string(), page));
  // These outputs are checked by their opening mark and by the success of the save, not by what
  // the page looks like.
  EXPECT_EQ(read_file(file("all.pdf")).substr(0, 5), "%PDF-");
  EXPECT_NE(read_file(file("all.svg")).find("<svg"), std::string::npos);
  EXPECT_EQ(loaded->Item(0)->fHyperlink, "https://example.org/well?id=7");
  const auto* arrow = dynamic_cast<const TSCArrow*>(loaded->Item(1));
  ASSERT_NE(arrow, nullptr);
  // The value does not fit 32 bits, so a reader that narrowed layer numbers would fail here.
  EXPECT_EQ(arrow->fLayer, std::int64_t{1} << 40);
  EXPECT_TRUE(arrow->ClosedHead && arrow->BiHead);
  EXPECT_EQ(arrow->HeadAngle, 30);
  const auto* line = dynamic_cast<const TSCPolyline*>(loaded->Item(2));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->fCaption, "Fault A");
  EXPECT_EQ(line->fAppendage_Type, plHatchLeft);
  EXPECT_EQ(line->Count(), 4);
  const auto* polygon = dynamic_cast<const TSCPolyfill*>(loaded->Item(3));
  ASSERT_NE(polygon, nullptr);
  EXPECT_EQ(polygon->fPattern.Number, 7);
  EXPECT_EQ(polygon->fPattern.Foreground, 0x800000);
  EXPECT_EQ(polygon->FOpacity, 60);
  const auto* text = dynamic_cast<const TScText*>(loaded->Item(4));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->fText, "\xE4\xB8\xAD\xE6\x96\x87 \xC3\xA9");
  EXPECT_EQ(text->fAngle, 44);
  // Build passes no font name, so this is the item's own default carried through the file.
  EXPECT_EQ(text->fFont_Name, "Arial");
  const TSCHeader7& h = loaded->Header();
  EXPECT_EQ(h.Diagram, scSection);
  EXPECT_EQ(h.CoordinateSystem.FCoordUnits, XY_UTM_Meters);
  EXPECT_EQ(h.CoordinateSystem.FDepthUnits, Linear_Feet);
  EXPECT_EQ(h.Layers.size(), 3u);
  // Layers keep the order in which they were made: the default one, the faults, then the labels.
  EXPECT_FALSE(h.Layers[1]->Visible);
  EXPECT_TRUE(h.Layers[1]->Locked);
  EXPECT_EQ(h.Layers[2]->Name, "Labels \xC3\xA9tiquettes");
  EXPECT_EQ(h.ProfilePoints.size(), 2u);
  EXPECT_EQ(h.ProjectDimensions.z_min, -50);
}

// Every prefix of a good file is a damaged file: each gives an error (or,
// cut right after a whole object, a shorter plot), never a crash.
TEST_F(PlotFileTest, a_truncated_or_corrupt_file_gives_a_clear_error) {
  Build_Every_Kind();
  const std::string bytes = Saved(*plot);
  int errors = 0;
  // Lengths run from zero to one byte short of the whole file. An exception of another type is not
  // caught and fails the test. A load that succeeds is allowed, as the cut may fall between two
  // objects, but more than half of the lengths have to fail.
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    auto damaged = New_Plot();
    try {
      damaged->LoadFromStream(bytes.data(), size);
    } catch (const EOvError&) {
      ++errors;
    }
  }
  EXPECT_GT(errors, static_cast<int>(bytes.size()) / 2);

  write_file(file("cut.Ov2D"), bytes.substr(0, bytes.size() - 40));
  // Loading from a file reports the error in a message box and returns false, unlike loading from
  // a stream, which throws. The message names the file without its folder.
  EXPECT_FALSE(plot->LoadFromFile(file("cut.Ov2D").string()));
  ASSERT_EQ(face.boxes.size(), 1u);
  EXPECT_EQ(face.boxes[0].lines.front(), "The file [cut.Ov2D] couldn't be loaded - Stream read error ");

  struct Case {
    std::string bytes;
    std::string message;
  };
  const std::string header = Saved(*New_Plot());
  // Drops the end tag, the last byte of a plot that has only a header, so that an object can be
  // put behind the header and the end tag set again after it.
  const std::string body = header.substr(0, header.size() - 1);
  auto with_item = [&](const std::string& item) { return body + TBytes().u8(1).text(item).u8(2).str(); };
  // The first two fail before any object is read: one has the wrong leading byte, the other a
  // version text that is not the current one. The next three have an unknown class, a property tag
  // that a line does not take, and a property whose value has the wrong type. The last claims two
  // billion vertices and has to end as a read error, since the stream runs out long before.
  const Case cases[] = {
      {TBytes().u8(1).text("SC32").zeros(4).str(), "not the current version."},
      {TBytes().u8(0).text("OV32F").zeros(3).str(), "not the current version."},
      {with_item(TBytes().u8(6).u8(6).text("TSCFoo").str()), "Class TSCFoo not found"},
      {with_item(TBytes().u8(6).u8(7).text("TSCLine").u8(10).str()), "Invalid proprty flag encountered: scBitmap"},
      {with_item(TBytes().u8(6).u8(7).text("TSCLine").u8(8).u8(9).str()), "Invalid property value"},
      // A vertex count far beyond the bytes that follow.
      {with_item(TBytes().u8(6).u8(7).text("TSCLine").u8(118).u8(4).raw<std::int32_t>(2000000000).str()),
       "Stream read error"},
  };
  for (const Case& c : cases) {
    auto damaged = New_Plot();
    try {
      damaged->LoadFromStream(c.bytes.data(), c.bytes.size());
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const EOvError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

TEST_F(PlotFileTest, saving_with_a_backup_keeps_the_first_previous_file) {
  Build();
  const std::string name = file("plot.Ov2D").string();
  ASSERT_TRUE(plot->SaveToFile(name, true));
  // The first save has no earlier file to keep, so no backup appears.
  EXPECT_FALSE(std::filesystem::exists(name + ".old"));
  const std::string first = read_file(name);

  plot->Save_Line(0, LType{}, 0, 0, 1, 1, true);
  ASSERT_TRUE(plot->SaveToFile(name, true));
  const std::string second = read_file(name);
  EXPECT_EQ(read_file(name + ".old"), first);

  plot->Save_Line(0, LType{}, 5, 5, 9, 9, true);
  ASSERT_TRUE(plot->SaveToFile(name, true));
  // The third save finds a backup and leaves it alone. It still holds the first version, and the
  // second one is gone.
  EXPECT_EQ(read_file(name + ".old"), first);
  EXPECT_NE(read_file(name), second);
  EXPECT_EQ(plot->FileName, name);

  auto loaded = New_Plot();
  ASSERT_TRUE(loaded->LoadFromFile(name));
  // Five items from Build and the two lines added between the saves.
  EXPECT_EQ(loaded->Count(), 7);
  EXPECT_EQ(loaded->FileName, name);
  std::filesystem::remove(name + ".old");
  // Without the backup flag the earlier file is replaced and no copy is kept. The old backup was
  // removed just before so that its absence means something.
  ASSERT_TRUE(plot->SaveToFile(name, false));
  EXPECT_FALSE(std::filesystem::exists(name + ".old"));
}

TEST_F(PlotTest, the_version_tag_of_a_plot_file_is_recognised) {
  struct Case {
    std::string bytes;
    TSCVersion expected;
  };
  const TSCVersion none{};
  // The current version text starts after one byte, the older ones after four. What follows the
  // text is ignored, but the text has to be a known one: a letter beyond the known range or a tag
  // cut short gives the empty version.
  const Case cases[] = {
      {Saved(*plot), Current_Plot_Version()},
      {TBytes().u8(0).u8(0).u8(8).u8(0).text("OV32D").text("rest").str(), Older_Plot_Version("OV32D")},
      {TBytes().u8(0).u8(0).u8(8).u8(0).text("OV32").u8(0).str(), Older_Plot_Version("OV32")},
      {TBytes().u8(0).u8(0).u8(8).u8(0).text("OV32G").str(), none},
      {TBytes().u8(7).text("SC32").zeros(4).str(), Current_Plot_Version()},  // the first byte is not looked at
      {TBytes().u8(0).text("SC3").str(), none},
  };
  for (const Case& c : cases) {
    write_file(file("v.Ov2D"), c.bytes);
    EXPECT_EQ(Read_Plot_File_Version(file("v.Ov2D").string()), c.expected);
  }
  // A missing file gives the empty version too, without an exception.
  EXPECT_EQ(Read_Plot_File_Version(file("absent.Ov2D").string()), none);
}

// A map's fill is handed to the plot whole and written to the file from the
// item; the file must hold the very bytes the plot streams, with the items
// after the fill in place, and read back to the same triangles as a fill
// staged triangle by triangle.
TEST_F(PlotFileTest, a_fill_larger_than_a_megabyte_is_written_from_the_item_and_reads_back) {
  TTriangleArray triangles;
  for (int k = 0; k < 20000; ++k) {  // 1.44 MB of records
    // The division is between integers, so the triangles lie on a grid of 200 columns and 100
    // rows.
    const double x = k % 200, y = k / 200;
    triangles.push_back({{x, y, 0.5 * k}, {x + 1, y, 0.5 * k + 1}, {x, y + 1, 0.5 * k + 2}});
  }
  // The array is read again below to build the comparison plot, so staging has to leave it as it
  // is.
  plot->Stage_Triangles(triangles);
  plot->save_colorcon(0, 0, 10000, 0, 100, 0x0000FF, 0xFF0000, 0, 0xFFFFFF, 1, 2, 3, 2, "", {}, false, 0, false, 0,
                      false, 0, 0, 100, true);
  plot->Save_Line(0, LType{}, 0, 0, 50, 50, true);
  EXPECT_TRUE(plot->TriangleList.Population() == 0);
  // A picture whose encoded bytes, made only while it is saved, run past a
  // megabyte too: they must be in the file, not borrowed from a temporary.
  TOvGraphic noise(800, 600);
  // A fixed seed gives the same picture on each run, and noise hardly compresses, which keeps the
  // encoded picture above a megabyte. The low byte of such a generator repeats after few steps and
  // is shifted out, leaving 24 bits for the colour.
  std::uint32_t seed = 7;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) noise.Set_Pixel(x, y, (seed = seed * 1664525u + 1013904223u) >> 8);
  const std::string png = Png_Bytes(noise);
  ASSERT_GT(png.size(), std::size_t(1) << 20);
  TOVMemoryStream picture_bytes("test", "picture");
  picture_bytes.Write(png.data(), static_cast<std::int64_t>(png.size()));
  plot->save_raster_b(0, "noise.png", 0, 0, 80, 60, false, TRect{}, false, LType{}, true, picture_bytes, 100,
                      0xFFFFFF, true);

  const std::string name = file("fill.Ov2D").string();
  ASSERT_TRUE(plot->SaveToFile(name, false));
  EXPECT_EQ(read_file(name), Saved(*plot));

  auto by_list = New_Plot();
  for (const triangle_item_type& t : triangles) by_list->TriangleList.Add(t.p1, t.p2, t.p3);
  by_list->save_colorcon(0, 0, 10000, 0, 100, 0x0000FF, 0xFF0000, 0, 0xFFFFFF, 1, 2, 3, 2, "", {}, false, 0, false,
                         0, false, 0, 0, 100, true);
  auto loaded = New_Plot();
  ASSERT_TRUE(loaded->LoadFromFile(name));
  ASSERT_EQ(loaded->Count(), plot->Count());
  // Counted from the end: the picture is last, the line before it, and the fill third from last.
  const auto* read = dynamic_cast<const TSCColorFill*>(loaded->Items()[loaded->Count() - 3]);
  const auto* listed = dynamic_cast<const TSCColorFill*>(by_list->Items().back());
  ASSERT_NE(read, nullptr);
  ASSERT_NE(listed, nullptr);
  ASSERT_EQ(read->Tris.size(), listed->Tris.size());
  EXPECT_EQ(std::memcmp(read->Tris.data(), listed->Tris.data(), listed->Tris.size() * sizeof(triangle_item_type)), 0);
  EXPECT_EQ(read->tricnt, 20000);
}

// A plot file is written while the plot is streamed, a few hundred
// kilobytes at a time: the file must hold the very bytes of the stream
// whichever part a fill written from its item falls in (two fills side by
// side, one amid the lines), and a disk that fills up at any point of the
// save must leave the previous file as it was, with no temporary behind.
TEST_F(PlotFileTest, a_plot_written_in_parts_around_its_fills_is_the_stream_and_a_full_disk_keeps_the_old_file) {
  const auto fill = [&](double z0) {
    // The base value sets the fills apart, so that two of them written in the wrong order would
    // not give the same bytes.
    for (int k = 0; k < 20000; ++k) {  // 1.44 MB of records, written from the item
      const double x = k % 200, y = k / 200;
      plot->TriangleList.Add({x, y, z0 + k}, {x + 1, y, z0 + k + 1}, {x, y + 1, z0 + k + 2});
    }
    plot->save_colorcon(0, z0, z0 + 20000, 0, 100, 0x0000FF, 0xFF0000, 0, 0xFFFFFF, 1, 2, 3, 2, "", {}, false, 0,
                        false, 0, false, 0, 0, 100, true);
  };
  const auto lines = [&](int count, double shift) {
    for (int line = 0; line < count; ++line) {
      // Neighbouring points differ in x by 0.25, so none is dropped as a repeat and each line
      // keeps its 24 vertices. A caption on every fourth line makes the records differ in length.
      for (int k = 0; k < 24; ++k) plot->XyList.Add({shift + line + 0.25 * k, 0.5 * k * k});
      plot->save_polyline(0, Make_LType(0x0000FF, 1, psSolid), line % 4 == 0 ? "120" : "", 0, 2, false, 0xFFFFFF, 50,
                          line, 0, plNone, 1, 10, 14, 0, true);
    }
  };
  fill(0);
  fill(50000);
  lines(1500, 0);  // about 700 KB: the stream is written out more than once
  fill(100000);
  lines(1500, 2000);
  const std::string expected = Saved(*plot);
  // Three fills of 1.44 MB and two runs of lines of about 700 KB each come to some 5.7 MB. The
  // limits on disk room below rely on these sizes.
  ASSERT_GT(expected.size(), std::size_t(5) << 20);
  const std::filesystem::path name = file("parts.Ov2D");
  ASSERT_TRUE(plot->SaveToFile(name.string(), false));
  // Compared whole, not printed: the file runs to megabytes.
  ASSERT_TRUE(read_file(name) == expected);

  // Counts the entries of the folder, so that a temporary file left behind by a failed save shows
  // as one too many.
  const auto count_files = [&] {
    return std::distance(std::filesystem::directory_iterator(name.parent_path()), std::filesystem::directory_iterator());
  };
  const auto files_before = count_files();
  // The plot now differs from the file on disk, so a save that got through in part or in whole
  // would be noticed. It also makes the new file longer than the old one, which is why room for
  // the old size is still too little.
  plot->Save_Line(0, LType{}, 0, 0, 1, 1, true);
  // Bytes the disk takes before it is full: none, within the first fill,
  // within the second, amid the lines after them, within the third, and
  // all but the line added last.
  for (const std::size_t room : {std::size_t(0), std::size_t(100) << 10, std::size_t(2) << 20, std::size_t(3) << 20,
                                 std::size_t(9) << 19, expected.size()}) {
    // The limit lasts for one pass of the loop. With fills of 1.44 MB, room for 2 MB ends in the
    // second fill, 3 MB in the first run of lines, which starts at about 2.9 MB, and 4.5 MB in the
    // third fill.
    platform::TScopedWriteFailure full_disk(room);
    // A failed save throws, where a failed load from a file returns false.
    EXPECT_THROW(plot->SaveToFile(name.string(), false), EOsError) << room;
    EXPECT_TRUE(read_file(name) == expected) << room;
    EXPECT_EQ(count_files(), files_before) << room;
  }
  // The same plot saves normally once there is room, so the failed attempts have not harmed its
  // items. The file then includes the added line and no longer equals the earlier one.
  ASSERT_TRUE(plot->SaveToFile(name.string(), false));
  EXPECT_TRUE(read_file(name) == Saved(*plot));
  EXPECT_FALSE(read_file(name) == expected);
}
