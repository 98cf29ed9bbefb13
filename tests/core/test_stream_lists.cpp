/*
 * Covers two kinds of record list. The stream lists keep fixed-size records in a memory stream,
 * and the tests check their raw bytes as well as what Load returns; Add, Next and Copy work from
 * the stream's current position, so where the last call left it matters. The array lists hold
 * records or items directly, grow in steps and report a bad index, count or capacity as
 * EListError.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "core/legend_lists.h"
#include "core/stream_lists.h"
#include "core/xy_record_lists.h"

namespace {

// Copies the bytes out because an offset need not be aligned for T. There is no bounds check: the
// caller has to know that the stream reaches that far.
template <typename T>
T value_at(const TOVMemoryStream& stream, std::size_t offset) {
  T value;
  std::memcpy(&value, stream.Memory() + offset, sizeof value);
  return value;
}

// `to` is exclusive, so neighbouring ranges can share a limit.
bool all_zero(const TOVMemoryStream& stream, std::size_t from, std::size_t to) {
  return std::all_of(stream.Memory() + from, stream.Memory() + to, [](std::uint8_t b) { return b == 0; });
}

}  // namespace

TEST(stream_lists, legend_record_bytes_and_round_trip) {
  TPatLegendList list("Plot2D", "Legend");
  list.Add(0x00FFEEDD, 0x00112233, 42, 2.5, 3, "Sand \xC2\xB0");  // U+00B0 is one byte in the legacy code page
  // The fields take 36 bytes and the caption 256, a length byte and 255 characters. The resulting
  // 292 is rounded up to 296, a multiple of 8 for the double.
  ASSERT_EQ(list.Get_Size(), 296);
  EXPECT_EQ(list.Population(), 1);
  EXPECT_EQ(list.Memory()[0], 0xDD);  // little-endian colour, red first
  EXPECT_EQ(list.Memory()[2], 0xFF);
  EXPECT_EQ(value_at<std::int32_t>(list, 4), 0x00112233);
  EXPECT_EQ(value_at<std::int32_t>(list, 8), 42);
  EXPECT_TRUE(all_zero(list, 12, 24));  // line_type is not set by Add
  EXPECT_EQ(value_at<double>(list, 24), 2.5);
  EXPECT_EQ(value_at<std::int32_t>(list, 32), 3);
  // The length counts legacy bytes: the caption is 7 bytes in UTF-8 but 6 here. Load turns it back
  // into UTF-8.
  EXPECT_EQ(list.Memory()[36], 6);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(list.Memory()) + 37, 6), "Sand \xB0");
  // The unused part of the caption and the closing padding are written as zeros.
  EXPECT_TRUE(all_zero(list, 43, 296));

  legend_item_type item;
  EXPECT_TRUE(list.Load(0, item));
  EXPECT_EQ(item.background, 0x00FFEEDD);
  EXPECT_EQ(item.pattern, 42);
  EXPECT_EQ(item.size, 2.5);
  EXPECT_EQ(item.caption, "Sand \xC2\xB0");

  list.Add(1, 2, 3, 4, 5, std::string(300, 'x'));  // a short text holds 255 characters
  EXPECT_EQ(list.Memory()[296 + 36], 255);
  // Only whole records count: 596 / 296 gives 2, and 300 / 296 gives 1.
  list.Set_Size(296 * 2 + 4);
  EXPECT_EQ(list.Population(), 2);
  list.Set_Size(300);
  EXPECT_EQ(list.Population(), 1);
}

TEST(stream_lists, reads_outside_or_partial_records) {
  TPatLegendList list("Plot2D", "Legend");
  list.Add(7, 8, 9, 1.5, 2, "one");
  legend_item_type item;
  // Preset values show whether a failed Load writes to the item.
  item.caption = "kept";
  item.thickness = 77;
  EXPECT_FALSE(list.Load(1, item));
  EXPECT_EQ(item.caption, "kept");
  EXPECT_FALSE(list.Load(-1, item));
  EXPECT_EQ(item.thickness, 77);

  // Only the first 24 bytes of the second record are stored.
  list.Seek(0, TSeekOrigin::End);
  // In little-endian order: background 5, a second colour 6, pattern 11, line style 2, line width
  // 3 and a zero. The bytes stop right before the size field at offset 24.
  const std::uint8_t partial[24] = {5, 0, 0, 0, 6, 0, 0, 0, 11, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0};
  list.Write(partial, sizeof partial);
  EXPECT_EQ(list.Population(), 1);
  // The result is false, yet the fields whose bytes are present have been filled in. A caller
  // cannot assume that the item is unchanged after a failed read of a partial record.
  EXPECT_FALSE(list.Load(1, item));
  EXPECT_EQ(item.background, 5);
  EXPECT_EQ(item.pattern, 11);
  EXPECT_EQ(item.line_type.style, psDot);
  EXPECT_EQ(item.line_type.width, 3);
  EXPECT_EQ(item.thickness, 77);
  EXPECT_EQ(item.caption, "kept");
}

TEST(stream_lists, text_and_text_table_records) {
  TTextList texts("Plot2D", "Texts");
  texts.Add("alpha");
  texts.Add("");
  texts.Add("gamma");
  EXPECT_EQ(texts.Get_Size(), 768);
  // An empty text still takes a full 256-byte record, with a length byte of 0.
  EXPECT_EQ(texts.Memory()[256], 0);
  // Next reads from the current position, which the Adds left at the end.
  texts.Seek(0, TSeekOrigin::Beginning);
  std::string text;
  const char* expected[] = {"alpha", "", "gamma"};
  for (const char* e : expected) {
    EXPECT_TRUE(texts.Next(text));
    EXPECT_EQ(text, e);
  }
  EXPECT_FALSE(texts.Next(text));
  // Running off the end leaves the last text in place.
  EXPECT_EQ(text, "gamma");

  TTextTableList table("Plot2D", "Table");
  table.Add("Depth", "12.5 m");
  EXPECT_EQ(table.Get_Size(), 512);
  EXPECT_EQ(table.Memory()[0], 5);
  // The right text starts at a fixed offset, however short the left one is.
  EXPECT_EQ(table.Memory()[256], 6);
  EXPECT_EQ(table.Memory()[257], '1');
  text_table_item_type row;
  EXPECT_TRUE(table.Load(0, row));
  EXPECT_EQ(row.left_text, "Depth");
  EXPECT_EQ(row.right_text, "12.5 m");
}

TEST(stream_lists, triangles_are_ordered_by_z_and_skip_nulls) {
  TTriangleList list("Contour", "Triangles");
  // One null z is enough to drop the whole triangle, and the range keeps its starting value.
  list.Add({0, 0, 0}, {1, 0, 0}, {0, 1, -1E27});
  EXPECT_EQ(list.Population(), 0);
  EXPECT_EQ(list.x_min, 1E27);

  list.Add({10, 0, 3}, {11, 5, 1}, {12, -5, 2});
  ASSERT_EQ(list.Get_Size(), 72);
  // The corners are stored by rising z, each moved as a whole: (11, 5, 1), then (12, -5, 2), then
  // (10, 0, 3).
  EXPECT_EQ(value_at<double>(list, 16), 1);  // p1.Z
  EXPECT_EQ(value_at<double>(list, 0), 11);  // p1.X
  EXPECT_EQ(value_at<double>(list, 40), 2);  // p2.Z
  EXPECT_EQ(value_at<double>(list, 64), 3);  // p3.Z
  EXPECT_EQ(value_at<double>(list, 48), 10);
  EXPECT_EQ(list.x_min, 10);
  EXPECT_EQ(list.x_max, 12);
  EXPECT_EQ(list.y_min, -5);
  EXPECT_EQ(list.z_max, 3);

  triangle_item_type t{};
  list.Add({0, 0, 4}, {1, 1, 4}, {2, 2, 4});  // equal z keeps the order
  EXPECT_TRUE(list.Load(1, t));
  EXPECT_EQ(t.p1.X, 0);
  EXPECT_EQ(t.p3.X, 2);

  // Bytes written straight into the stream: UpdateMinMax sees them, z stays.
  const double far_x = -40;
  // Offset 72 is the start of the second triangle, its p1.X, which was 0 until now.
  list.Seek(72, TSeekOrigin::Beginning);
  list.Write(&far_x, sizeof far_x);
  list.UpdateMinMax();
  EXPECT_EQ(list.x_min, -40);
  EXPECT_EQ(list.x_max, 12);
  EXPECT_EQ(list.z_max, 4);
  // The scan leaves the stream at its start, not where the write ended.
  EXPECT_EQ(list.Get_Position(), 0);

  list.Clear();
  EXPECT_EQ(list.Population(), 0);
  // The limits are reset inside out, so that the next value added replaces both.
  EXPECT_EQ(list.z_min, 1E27);
  EXPECT_EQ(list.z_max, -1E27);
}

TEST(stream_lists, colour_ranges_and_copies) {
  TMinMaxColorList colours("Plot2D", "Colours");
  colours.Add(-1.5, 2.5, 0x0000FF);
  ASSERT_EQ(colours.Get_Size(), 24);
  EXPECT_EQ(value_at<double>(colours, 0), -1.5);
  EXPECT_EQ(value_at<double>(colours, 8), 2.5);
  EXPECT_EQ(value_at<std::int32_t>(colours, 16), 0xFF);
  // The colour ends at byte 20; the padding up to 24 is zeroed, not left with stray memory.
  EXPECT_TRUE(all_zero(colours, 20, 24));
  colours.Add(2.5, 9, 0x00FF00);

  TMinMaxColorList copy("Plot2D", "Copy");
  // The target starts with more records than the source, so a copy that only overwrote would leave
  // a third one behind.
  copy.Add(0, 0, 0);
  copy.Add(0, 0, 0);
  copy.Add(0, 0, 0);
  // Copy reads from the source's current position, so the caller has to rewind first; the last
  // check shows it failing from the middle.
  colours.Seek(0, TSeekOrigin::Beginning);
  EXPECT_TRUE(copy.Copy(colours));
  EXPECT_EQ(copy.Population(), 2);
  EXPECT_EQ(copy.Get_Position(), copy.Get_Size());
  min_max_coloDouble item;
  EXPECT_TRUE(copy.Load(1, item));
  EXPECT_EQ(item.min, 2.5);
  EXPECT_EQ(item.color, 0x00FF00);

  colours.Seek(24, TSeekOrigin::Beginning);  // the caller left the source mid-way
  EXPECT_FALSE(copy.Copy(colours));
}

TEST(stream_lists, real_list_cursor_and_range) {
  TRealList list;
  const std::vector<std::string> living = Living_Memory_Streams();
  // The list is registered under this name while it is alive.
  EXPECT_NE(std::find(living.begin(), living.end(), "MetaLst:TRealList.Create"), living.end());

  for (double v : {3.0, -1E27, 8.0}) list.Add(v);
  // Unlike the triangle list, this one stores a null as a record and only keeps it out of the
  // range.
  EXPECT_EQ(list.Population(), 3);
  EXPECT_EQ(list.min, 3);
  EXPECT_EQ(list.max, 8);

  double value = 0;
  EXPECT_TRUE(list.Load(0, value));
  EXPECT_EQ(value, 3);
  list.Add(5);  // after a read in the middle, Add overwrites the next value
  EXPECT_EQ(list.Population(), 3);
  EXPECT_TRUE(list.Load(1, value));
  EXPECT_EQ(value, 5);
  EXPECT_TRUE(list.Next(value));
  EXPECT_EQ(value, 8);
  value = 99;
  EXPECT_FALSE(list.Next(value));
  EXPECT_EQ(value, 99);

  list.Save(3, 1);  // n = Population appends, the range stays
  EXPECT_EQ(list.Population(), 4);
  EXPECT_EQ(list.min, 3);
  list.Save(0, -7);
  EXPECT_TRUE(list.Load(0, value));
  EXPECT_EQ(value, -7);

  list.Clear();
  EXPECT_EQ(list.Population(), 0);
  EXPECT_EQ(list.min, 1E27);
  // A stale maximum of 8 would show here if Clear had kept the old range.
  list.Add(2);
  EXPECT_EQ(list.max, 2);
}

TEST(record_arrays, growth_bounds_and_deletion) {
  TXYPointList points;
  std::vector<std::int32_t> capacities;
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(points.Add(i, -i), i);
    // Notes a capacity only when it changes.
    if (capacities.empty() || capacities.back() != points.Get_Capacity()) capacities.push_back(points.Get_Capacity());
  }
  // Growth is by 4 up to 12, then by 16 up to 76, and from there by a quarter, rounded down: 76 +
  // 19 = 95, 95 + 23 = 118.
  EXPECT_EQ(capacities, (std::vector<std::int32_t>{4, 8, 12, 28, 44, 60, 76, 95, 118}));
  EXPECT_EQ(points.GetItem(42).y, -42);
  points.Delete(0);
  EXPECT_EQ(points.Get_Count(), 99);
  EXPECT_EQ(points.GetItem(0).x, 1);
  points.SetItem(0, {5, 5});
  EXPECT_EQ(points.GetItem(0).y, 5);
  points.Set_Count(10);
  EXPECT_EQ(points.Get_Count(), 10);
  points.Set_Count(12);
  // Item 11 had x = 12 before the list was cut to 10. Growing again must give a zeroed record, not
  // the old content.
  EXPECT_EQ(points.GetItem(11).x, 0);

  // These run on the list of 12 points left above: index 12 is one past the end, and a capacity of
  // 5 would not hold the points. On an empty list DeleteLast asks for index -1.
  struct {
    std::function<void()> action;
    const char* message;
  } const failures[] = {
      {[&] { points.GetItem(12); }, "List index out of bounds (12)"},
      {[&] {
         points.SetItem(-1, {0, 0});
       },
       "List index out of bounds (-1)"},
      {[&] { points.Set_Capacity(5); }, "List capacity out of bounds (5)"},
      {[&] { points.Set_Capacity(134217728); }, "List capacity out of bounds (134217728)"},
      {[&] { points.Set_Count(-1); }, "List count out of bounds (-1)"},
      {[] { TXYPointList().DeleteLast(); }, "List index out of bounds (-1)"},
      {[] { TXYPanelList().DeleteLast(); }, "List index out of bounds (-1)"},
  };
  for (const auto& f : failures) {
    try {
      f.action();
      // Records the failure but goes on, so one missing error does not hide the remaining cases.
      ADD_FAILURE() << "no error for " << f.message;
    } catch (const EListError& error) {
      EXPECT_STREQ(error.what(), f.message);
    }
  }

  TXYLineList lines;
  lines.DeleteLast();  // nothing to delete, nothing raised
  // MoveNext has to be called before the first item is read, and is false at once on an empty
  // list.
  EXPECT_FALSE(lines.GetEnumerator().MoveNext());
  lines.Add(0, 0, 1, 1);
  lines.Add(2, 2, 3, 3);
  lines.DeleteLast();
  EXPECT_EQ(lines.Get_Count(), 1);

  TXYPanelList panels;
  panels.Add(0, 0, 1, 0, 1, 1, 0, 1);
  panels.Add(5, 5, 6, 5, 6, 6, 5, 6);
  TXYpanelListEnumerator walk = panels.GetEnumerator();
  std::vector<double> seen;
  while (walk.MoveNext()) seen.push_back(walk.Get_Current().x3);
  // x3 is the fifth argument of Add: 1 for the first panel and 6 for the second.
  EXPECT_EQ(seen, (std::vector<double>{1, 6}));
  panels.Clear();
  // Clear gives up the storage too, not only the count.
  EXPECT_EQ(panels.Get_Capacity(), 0);
}

TEST(record_arrays, text_tables_and_pattern_legends) {
  TUNITextTableList table;
  table.Add("a", "1");
  table.Add("b", "2");
  // A row is two neighbouring strings in one flat list. The fifth string has no partner, so it
  // makes no row and Load(2) is out of range.
  table.push_back("dangling");
  EXPECT_EQ(table.Population(), 2);
  EXPECT_EQ(table.Load(1).left_text, "b");
  EXPECT_EQ(table.Load(1).right_text, "2");
  EXPECT_THROW(table.Load(2), EListError);

  TUniPatLegend legend;
  legend.AddItem(0xFFFFFF, 0, 12, 3.0, 1, "Clay");
  legend.Add(std::make_unique<TLegendItem>());
  EXPECT_EQ(legend.Count(), 2);
  const TLegendItem* clay = legend.Get_Item(0);
  EXPECT_EQ(clay->pattern.Number, 12);
  EXPECT_EQ(clay->pattern.Background, 0xFFFFFF);
  EXPECT_EQ(clay->pattern.Size, 3.0);
  EXPECT_EQ(clay->caption, "Clay");
  EXPECT_TRUE(legend.Get_Item(1)->caption.empty());

  // Staged items move behind the target's own, in order, and leave the
  // staging list empty; the same item is never held by both lists.
  TUniPatLegend staging;
  // The pointer is only borrowed; the list owns the item. It stays valid across the move because
  // the item itself changes owner and is not copied.
  const TLegendItem* sand = staging.AddItem(1, 2, 3, 4, 5, "Sand");
  staging.AddItem(1, 2, 6, 4, 5, "Silt");
  staging.Move_Items_To(legend);
  EXPECT_EQ(staging.Count(), 0);
  ASSERT_EQ(legend.Count(), 4);
  EXPECT_EQ(legend.Get_Item(2), sand);
  EXPECT_EQ(legend.Get_Item(3)->caption, "Silt");
  // Source and target are the same list here: nothing may be lost or doubled.
  staging.Move_Items_To(staging);
  legend.Move_Items_To(legend);
  EXPECT_EQ(legend.Count(), 4);
}
