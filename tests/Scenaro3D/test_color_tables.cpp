// Colour tables: building from schemes, looking values up, table files,
// pattern tables and the COLOR_SCHEME element.

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "Scenaro3D/color_table.h"
#include "Scenaro3D/pattern_table.h"
#include "Scenaro3D/scene_xml_values.h"
#include "platform/errors/ov_error.h"
#include "support/test_environment.h"

namespace {

// Components run from 0 to 1, with the opacity last.
const T3DColor red{1, 0, 0, 1}, blue{0, 0, 1, 1}, green{0, 1, 0, 1}, grey{0.5f, 0.5f, 0.5f, 1};

TColorTable ramp_0_20() {
  TColorTable table;
  // A range of 0 to 20 in steps of 10 gives two intervals. As the tests below show, grey is the
  // solid colour, and blue and red are the colours of the minimum and the maximum.
  table.Build(0, 20, gcMinMax, 10, grey, blue, green, red, 1, "", true);
  return table;
}

}  // namespace

TEST(colour_tables, solid_table_looks_up_by_maximum_only) {
  TColorTable table;
  EXPECT_EQ(table.Build(0, 10, gcSolid, 1, grey, blue, green, red, 1, "", true), 1);
  // The upper limit is stretched by a factor of 1.00000001, so that the maximum itself, 10, still
  // falls inside while 10.1 does not.
  EXPECT_DOUBLE_EQ(table.GetColorEntry(0).max, 10.0000001);
  EXPECT_EQ(table.Index(10), 0);
  EXPECT_EQ(table.Index(10.1), -1);
  // No lower limit is applied: values below the minimum find the entry, and so does the null value
  // -1E27. Callers cannot rely on Index to sort out nulls here.
  EXPECT_EQ(table.Index(-5), 0);
  EXPECT_EQ(table.Index(-1E27), 0);
  EXPECT_TRUE(table.GetColorEntry(0).Color.Equal(grey));
}

TEST(colour_tables, logical_table) {
  TColorTable table;
  // Three entries: a filtered one for values below 0, then one for 0 in the minimum colour and one
  // for 1 in the maximum colour. Anything above 1, such as 2, has no entry.
  EXPECT_EQ(table.Build(0, 1, gcLogical, 0, grey, blue, green, red, 1, "", true), 3);
  EXPECT_EQ(table.Index(0), 1);
  EXPECT_TRUE(table.GetColorEntry(1).Color.Equal(blue));
  EXPECT_EQ(table.Index(1), 2);
  EXPECT_TRUE(table.GetColorEntry(2).Color.Equal(red));
  EXPECT_EQ(table.Index(-1), 0);
  EXPECT_TRUE(table.GetColorEntry(0).Filtered);
  EXPECT_EQ(table.Index(2), -1);
}

TEST(colour_tables, ramp_gets_a_filtered_entry_below_its_intervals) {
  const TColorTable table = ramp_0_20();
  ASSERT_EQ(table.Count(), 3);
  EXPECT_EQ(table.ColorType, gcMinMax);
  EXPECT_EQ(table.Index(-3), 0);
  EXPECT_TRUE(table.GetColorEntry(0).Filtered);
  // A value on the border of two intervals belongs to the upper one, so 10 gives entry 2. The top
  // value 20 has no interval above it and is held by the stretched limit of 20.0000002.
  EXPECT_EQ(table.Index(10), 2);
  EXPECT_EQ(table.Index(20), 2);
  EXPECT_DOUBLE_EQ(table.GetColorEntry(2).max, 20.0000002);
  // The two ends of the ramp are the minimum and maximum colours.
  EXPECT_TRUE(table.GetColorEntry(1).Color.Equal(blue));
  EXPECT_TRUE(table.GetColorEntry(2).Color.Equal(red));

  TColorTable cold;
  cold.Build(0, 20, gcCold2Hot, 10, grey, blue, green, red, 5, "", true);
  EXPECT_EQ(cold.ColorType, gcMinMax);
  // This scheme starts from its own magenta and not from the blue passed in, and the table then
  // reports itself as gcMinMax.
  EXPECT_TRUE(cold.GetColorEntry(1).Color.Equal({1, 0, 1, 1}));
  EXPECT_TRUE(cold.GetColorEntry(2).Color.Equal(red));
}

TEST(colour_tables, out_of_range_entries_and_other_types) {
  const TColorTable table = ramp_0_20();
  // An index past the end returns a placeholder: fully transparent, not filtered, and with a
  // maximum so low that no ordinary value lies below it.
  const TColorEntry none = table.GetColorEntry(7);
  EXPECT_TRUE(none.Color.Equal({0, 0, 0, 0}));
  EXPECT_FALSE(none.Filtered);
  EXPECT_EQ(none.max, -1.7E308);
  TColorTable kept = ramp_0_20();
  // A type that Build does not generate entries for returns 0 and leaves the three old entries in
  // place, but ColorType changes all the same. The return value and Count therefore differ.
  EXPECT_EQ(kept.Build(0, 1, gcLithology, 0, grey, blue, green, red, 1, "", true), 0);
  EXPECT_EQ(kept.Count(), 3);
  EXPECT_EQ(kept.ColorType, gcLithology);
  EXPECT_EQ(TColorTable::S3DColorType2Scheme(gcContinuous), 11);
  EXPECT_EQ(TColorTable::S3DColorType2Scheme(gcAquifer), 0);
  EXPECT_EQ(TColorTable::SchemeToS3DColor(7), gcMinMax);
}

TEST(colour_tables, range_search_and_negative_maximum) {
  TColorTable table;
  table.ColorType = gcColorTable;
  table.Add({0, 5, red, true});
  table.Add({5, 10, blue, false});
  EXPECT_EQ(table.Index(3), 0);
  // Unlike the solid table, this type checks the lower limit too: -1 and the null value find
  // nothing.
  EXPECT_EQ(table.Index(-1), -1);
  EXPECT_EQ(table.Index(-1E27), -1);
  EXPECT_EQ(table.Index(7), 1);

  TColorTable negative;
  negative.Build(-20, -10, gcSolid, 0, grey, blue, green, red, 1, "", true);
  // The limit is stretched by multiplying, so a negative maximum moves away from zero, from -10 to
  // -10.0000001.
  EXPECT_DOUBLE_EQ(negative.GetColorEntry(0).max, -10.0000001);
}

TEST(colour_tables, pattern_table_entries) {
  TPatternTableList empty(true, "Lithology");
  TColorTable table;
  // The result is one more than the number of patterns; an empty table still yields one
  // transparent entry.
  EXPECT_EQ(table.LoadFromTable(empty, gcLithology), 1);
  EXPECT_TRUE(table.GetColorEntry(0).Color.Equal({0, 0, 0, 0}));
  TPatternTableList lithology(true, "Lithology");
  lithology.AddPattern("Sand", 0x00FFFF, true, 3);
  EXPECT_EQ(table.LoadFromTable(lithology, gcLithology), 2);
  // A code becomes a narrow interval of 5E-7 to either side, so 3 matches and 3.1 does not.
  // Patterns come first, which keeps Sand at index 0 when Silt is added.
  EXPECT_DOUBLE_EQ(table.GetColorEntry(0).min, 2.9999995);
  EXPECT_DOUBLE_EQ(table.GetColorEntry(0).max, 3.0000005);
  EXPECT_EQ(table.Index(3), 0);
  EXPECT_EQ(table.Index(3.1), -1);
  // A code that single precision rounds (20000.3 is 20000.30078 in a model
  // node) colours the nodes that hold it; values beyond the two stay out.
  lithology.AddPattern("Silt", 0x808080, true, 20000.3);
  EXPECT_EQ(table.LoadFromTable(lithology, gcLithology), 3);
  const float node = static_cast<float>(20000.3);
  // Makes sure the chosen code really is rounded by far more than 5E-7. If it were not, the loop
  // below would pass without testing the wider interval.
  ASSERT_GT(static_cast<double>(node) - 20000.3, 1E-4);
  for (const double v : {20000.3, static_cast<double>(node)}) EXPECT_EQ(table.Index(v), 1) << v;
  for (const double v : {20000.2995, 20000.301}) EXPECT_EQ(table.Index(v), -1) << v;
  EXPECT_EQ(table.Index(3), 0);
}

TEST(colour_tables, table_files) {
  ov_test::TempFolder folder;
  // The second line has leading blanks and a quoted number and is still read; the third does not
  // parse and is skipped, leaving two entries. The colours are integers with red in the low byte:
  // 255 is red and 65280 (0xFF00) is green.
  ov_test::write_file(folder / "colors.tab", "0\t5\t255\r\n  5\t\"10\"\t65280\r\nbad line\r\n");
  TColorTable table;
  EXPECT_EQ(table.LoadFromFile((folder / "colors.tab").string(), gcColorTable), 2);
  EXPECT_TRUE(table.GetColorEntry(0).Color.Equal(red));
  EXPECT_TRUE(table.GetColorEntry(1).Color.Equal(green));
  EXPECT_DOUBLE_EQ(table.GetColorEntry(1).max, 10.0000001);

  // The colour is the third part of the slash-separated field and may contain thousands
  // separators. The code is in the last column: 3 covers 2.5 to 3.5, the top stretched as usual.
  // Silt has no such field and is left out, hence a count of 1.
  ov_test::write_file(folder / "lith.tab", "Clay\t12/100/16,711,680/0/1\tx\ty\t3\r\nSilt\tnone\tx\ty\t4\r\n");
  EXPECT_EQ(table.LoadFromFile((folder / "lith.tab").string(), gcLithTable), 1);
  EXPECT_EQ(RGBAFloatToColor(table.GetColorEntry(0).Color), 16711680);
  EXPECT_EQ(table.GetColorEntry(0).min, 2.5);
  EXPECT_EQ(table.GetColorEntry(0).max, 3.5 * 1.00000001);
  EXPECT_EQ(table.ColorType, gcLithTable);

  ov_test::write_file(folder / "empty.tab", "");
  EXPECT_EQ(table.LoadFromFile((folder / "empty.tab").string(), gcColorTable), 1);
  // The empty file did not change the type: gcLithTable remains from the previous load although
  // gcColorTable was requested.
  EXPECT_EQ(table.ColorType, gcLithTable);
  // gcMinMax is not a type that is loaded from a file, so the result is 0 even though this file
  // holds two good lines.
  EXPECT_EQ(table.LoadFromFile((folder / "colors.tab").string(), gcMinMax), 0);
}

TEST(colour_tables, colour_scheme_element_round_trip) {
  TColorTable table;
  table.ColorType = gcColorTable;
  table.Add({0, 5, red, true});
  table.Add({5, 10, blue, false});
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("GRID");
  // An interval of 0 is passed here. No INTERVAL element is written for it, and the folder is
  // dropped from the file name.
  XMLWriteColorScheme(root, gcColorTable, "/data/my.tab", &table, 2, 0, red, green, blue, 10, 0, grey);
  pugi::xml_node scheme = root.child("COLOR_SCHEME");
  EXPECT_STREQ(scheme.attribute("Scheme").value(), "gcColorTable");
  EXPECT_STREQ(scheme.child_value("FILENAME"), "my.tab");
  EXPECT_FALSE(scheme.child("MIN_MAX_INTERVAL").child("INTERVAL"));

  std::string name;
  T3DColor fill, minimum, middle, maximum;
  TColorTable read;
  std::int32_t cycles = 0;
  // The -1 is a marker: with no INTERVAL element the reader must leave the caller's value
  // untouched, which is checked below.
  double interval = -1, vmax = 0, vmin = 0;
  EXPECT_EQ(XMLReadColorScheme(scheme, name, fill, read, cycles, interval, maximum, middle, minimum, vmax, vmin),
            gcColorTable);
  EXPECT_EQ(name, "my.tab");
  // Grey is compared as an integer colour because 0.5 does not survive storage in whole steps of 0
  // to 255. Red and blue consist of zeros and ones and come back exactly.
  EXPECT_EQ(RGBAFloatToColor(fill), RGBAFloatToColor(grey));
  EXPECT_TRUE(minimum.Equal(blue));
  EXPECT_TRUE(maximum.Equal(red));
  EXPECT_EQ(cycles, 2);
  EXPECT_EQ(interval, -1);
  EXPECT_EQ(vmax, 10);
  ASSERT_EQ(read.Count(), 2);
  EXPECT_EQ(read.GetColorEntry(1).min, 5);
  EXPECT_TRUE(read.GetColorEntry(1).Color.Equal(blue));
  // The first entry reads back unfiltered, although it was added with true as its last member.
  EXPECT_FALSE(read.GetColorEntry(0).Filtered);

  pugi::xml_document in;
  // Scheme names are matched without regard to case.
  for (const char* text : {"<COLOR_SCHEME Scheme=\"GCMINMAX\"/>"}) {
    in.load_string(text);
    EXPECT_EQ(XMLReadColorScheme(in.first_child(), name, fill, read, cycles, interval, maximum, middle, minimum,
                                 vmax, vmin),
              gcMinMax);
  }
  // Both spellings have to be accepted for the same type, and an empty name falls back to
  // gcCold2Hot.
  EXPECT_EQ(Color_Type_From_Name("gcHydro-Stratigarphy"), gcHydroStratigraphy);
  EXPECT_EQ(Color_Type_From_Name("gcHydroStratigraphy"), gcHydroStratigraphy);
  EXPECT_EQ(Color_Type_From_Name(""), gcCold2Hot);
  // Text that is not a number raises an error; it is not replaced by a default.
  in.load_string("<COLOR_SCHEME><MIN_MAX_INTERVAL><MINIMUM_VALUE>x</MINIMUM_VALUE></MIN_MAX_INTERVAL></COLOR_SCHEME>");
  EXPECT_THROW(
      XMLReadColorScheme(in.first_child(), name, fill, read, cycles, interval, maximum, middle, minimum, vmax, vmin),
      EConvertError);
}
