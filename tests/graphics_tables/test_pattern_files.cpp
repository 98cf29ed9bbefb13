/*
 * Tests how pattern libraries travel between memory and disk: the XML format, the older fixed-size
 * records, range imports and the library named by the PATTERN_TABLE setting. A typical case writes
 * a small file through the fixture, loads it into a fresh TPatternList and compares counts,
 * vertices, exact bytes or exact error text. Patterns are numbered from 0, so PadPatterns(n)
 * leaves n + 1 entries and a library reaching number 1000 counts 1001. Loading and importing must
 * leave the setting as it was.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cstdlib>
#include <sstream>

#include "platform/errors/ov_error.h"
#include "default_tables.h"
#include "graphics_fixture.h"
#include "graphics_tables/pattern.h"
#include "graphics_tables/pattern_file.h"
#include "graphics_tables/pattern_list.h"

using ov_test::GraphicsTest;
using ov_test::read_file;
using ov_test::write_file;

namespace {

// Records sit back to back without a header, so number n starts at n times the record size. The
// zero fill makes untouched records read as empty patterns, and a number must be below the record
// count for the copy to stay inside the buffer.
std::string Old_Library(int records, const std::vector<std::pair<int, pattern_type>>& filled) {
  std::string bytes(static_cast<std::size_t>(records) * Old_Pattern_Record_Size, '\0');
  for (const auto& [number, record] : filled) {
    const auto packed = Pack_Pattern_Record(record);
    std::copy(packed.begin(), packed.end(), bytes.begin() + number * Old_Pattern_Record_Size);
  }
  return bytes;
}

pattern_type Old_Record(std::initializer_list<TOldSegment> segments) {
  pattern_type record;
  // The count doubles as the next free index, which relies on a fresh record starting with
  // total_segments at 0.
  for (const TOldSegment& s : segments) record.segment[record.total_segments++] = s;
  return record;
}

// Matches the saver's output to the byte, so a body used in an exact comparison must bring its own
// tabs and final newline.
std::string Pattern_Text(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PATTERNS VERSION=\"1.0\">\n" + body + "</PATTERNS>\n";
}

}  // namespace

TEST_F(GraphicsTest, shipped_tables_are_the_built_in_definitions_and_load_again_byte_for_byte) {
  const auto patterns = ov_test::Default_Patterns();
  const std::string symbols = ov_test::Default_Symbol_File_Bytes();
  const auto pattern_file = ov_test::tables_folder() / "Toolvane.OvPat";
  const auto symbol_file = ov_test::tables_folder() / "ov_sym.sym";
  // Setting this environment variable, to any value, rewrites the shipped tables from the built-in
  // definitions. It comes before the comparisons, which then read the new files; without it a
  // changed definition shows up as a byte difference.
  if (std::getenv("OV_WRITE_TABLES")) {
    patterns->SaveToFile(pattern_file.string());
    write_file(symbol_file, symbols);
  }
  const auto copy = file("copy.OvPat");
  patterns->SaveToFile(copy.string());
  EXPECT_EQ(read_file(copy), read_file(pattern_file));
  EXPECT_EQ(read_file(symbol_file), symbols);

  // The shipped library reads back into the same patterns and saves to the
  // same bytes; reading it leaves the pattern file in use alone.
  SetVarString("SYS", "PATTERN_TABLE", file("in_use.OvPat").string());
  TPatternList loaded;
  EXPECT_EQ(loaded.LoadFromFile(pattern_file.string()), 1001);
  EXPECT_TRUE(loaded.GetItem(0)->Empty());
  EXPECT_TRUE(loaded.GetItem(1)->Empty());
  EXPECT_EQ(loaded.GetItem(2)->Count(), 2);
  EXPECT_EQ(loaded.GetItem(2)->Size.X, 1500);
  const auto again = file("again.OvPat");
  loaded.SaveToFile(again.string());
  EXPECT_EQ(read_file(again), read_file(pattern_file));
  EXPECT_EQ(GetVarString("SYS", "PATTERN_TABLE", ""), file("in_use.OvPat").string());
}

TEST_F(GraphicsTest, a_saved_library_keeps_every_element_field_and_writes_zero_vertices_explicitly) {
  TPatternList patterns;
  patterns.PadPatterns(2);
  TPattern& pattern = *patterns.GetItem(1);
  auto poly = std::make_unique<TPatPoly>(&pattern);
  poly->AddPoint({0, 0});
  poly->AddPoint({1500, 0});
  poly->AddPoint({750, 1500});
  poly->CatMull = true;
  poly->FillStyle = bsCross;
  poly->LineWidth = 3;
  pattern.Add(std::move(poly));
  auto circle = std::make_unique<TPatRect>(&pattern);
  circle->AddPoint({100, 200});
  circle->AddPoint({300, 400});
  pattern.Add(std::move(circle));
  patterns.SaveToFile(file("lib.OvPat").string());
  // Empty patterns keep their own element, so the numbering has no gaps. The rectangle was given
  // neither fill nor width, so its two 1s are defaults, while 6 is bsCross. CATMULL is written for
  // the polygon but not for the rectangle.
  EXPECT_EQ(read_file(file("lib.OvPat")),
            Pattern_Text("\t<PATTERN PINDEX=\"0\" />\n"
                         "\t<PATTERN PINDEX=\"1\">\n"
                         "\t\t<POLY>\n\t\t\t<CATMULL>1</CATMULL>\n\t\t\t<FILLSTYLE>6</FILLSTYLE>\n"
                         "\t\t\t<LINEWIDTH>3</LINEWIDTH>\n\t\t\t<VERTICES>\n"
                         "\t\t\t\t<VERTEX X=\"0\" Y=\"0\" />\n\t\t\t\t<VERTEX X=\"1500\" Y=\"0\" />\n"
                         "\t\t\t\t<VERTEX X=\"750\" Y=\"1500\" />\n\t\t\t</VERTICES>\n\t\t</POLY>\n"
                         "\t\t<RECT>\n\t\t\t<FILLSTYLE>1</FILLSTYLE>\n\t\t\t<LINEWIDTH>1</LINEWIDTH>\n"
                         "\t\t\t<VERTICES>\n\t\t\t\t<VERTEX X=\"100\" Y=\"200\" />\n"
                         "\t\t\t\t<VERTEX X=\"300\" Y=\"400\" />\n\t\t\t</VERTICES>\n\t\t</RECT>\n"
                         "\t</PATTERN>\n"
                         "\t<PATTERN PINDEX=\"2\" />\n"));
  TPatternList loaded;
  loaded.LoadFromFile(file("lib.OvPat").string());
  ASSERT_EQ(loaded.Count(), 3);
  const TPattern& read = *loaded.GetItem(1);
  ASSERT_EQ(read.Count(), 2);
  const auto* read_poly = dynamic_cast<const TPatPoly*>(read.GetGraphic(0));
  // Must be an ASSERT: the lines below dereference the cast, which gives null for another element
  // type.
  ASSERT_NE(read_poly, nullptr);
  EXPECT_TRUE(read_poly->CatMull);
  EXPECT_EQ(read_poly->FillStyle, bsCross);
  EXPECT_EQ(read_poly->LineWidth, 3);
  EXPECT_EQ(read.GetGraphic(1)->gType, gxRect);
  EXPECT_EQ(read.Size.X, 1500);
  EXPECT_EQ(read.Size.Y, 1500);
}

TEST_F(GraphicsTest, reading_is_lenient_about_names_order_and_missing_patterns) {
  // Mixes lower-case names, patterns out of order and an unknown EXTRA element. The file has four
  // pattern nodes and the load yields four entries, numbers 0 to 3, so the node numbered 5 falls
  // outside.
  write_file(
      file("loose.OvPat"),
      Pattern_Text(
          "<pattern pindex=\"5\"><line><vertices><vertex X=\"1\" Y=\"1\"/><vertex X=\"2\"/></vertices></line></pattern>"
          "<PATTERN PINDEX=\"0\"/>"
          "<PATTERN PINDEX=\"2\"><line><FILLSTYLE>0</FILLSTYLE><EXTRA>x</EXTRA><vertices>"
          "<vertex X=\"10\" Y=\"20\"/><point Y=\"7\"/></vertices></line></PATTERN>"
          "<PATTERN PINDEX=\"1\"/>"));
  TPatternList patterns;
  EXPECT_EQ(patterns.LoadFromFile(file("loose.OvPat").string()), 4);  // 0, 1, 2 and an empty 3; 5 is not loaded
  EXPECT_TRUE(patterns.GetItem(3)->Empty());
  const TBaseGraphic& line = *patterns.GetItem(2)->GetGraphic(0);
  EXPECT_EQ(line.FillStyle, bsClear);  // a line ignores FILLSTYLE
  EXPECT_EQ(line.VCount(), 2);
  EXPECT_EQ(line.GetVertices(1).X, 0);  // any child of VERTICES is a vertex, a missing X reads 0
  EXPECT_EQ(line.GetVertices(1).Y, 7);
}

TEST_F(GraphicsTest, a_broken_pattern_stops_the_load_with_its_number_and_reason) {
  struct TCase {
    std::string pattern_1;
    std::string message;
  };
  // One vertex is too few for a line, an unknown element name is refused, and a line width must be
  // an integer. The last line has no vertices either, yet the message names the bad number.
  const std::vector<TCase> cases{
      {"<LINE><VERTICES><VERTEX X=\"1\" Y=\"1\"/></VERTICES></LINE>",
       "pattern 1 : Unable to load pattern - error loading PATTERN"},
      {"<SPLINE/>", "pattern 1 : Unable to load pattern - invalid name [SPLINE]"},
      {"<LINE><LINEWIDTH>wide</LINEWIDTH></LINE>",
       "pattern 1 : Unable to load pattern - 'wide' is not a valid integer value"},
  };
  for (const TCase& c : cases) {
    write_file(file("bad.OvPat"),
               Pattern_Text("<PATTERN PINDEX=\"0\"/><PATTERN PINDEX=\"1\">" + c.pattern_1 + "</PATTERN>"));
    // Each case needs a fresh list, because patterns read before a failure remain and would upset
    // the count.
    TPatternList patterns;
    try {
      patterns.LoadFromFile(file("bad.OvPat").string());
      // Reached only when nothing was thrown, so a load that wrongly succeeds still fails the
      // test.
      ADD_FAILURE() << c.message;
    } catch (const EOvError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
    EXPECT_EQ(patterns.Count(), 1);  // the patterns read before the failure stay
  }
  TPatternList missing;
  EXPECT_EQ(missing.LoadFromFile(file("none.OvPat").string()), 0);
}

TEST_F(GraphicsTest, the_global_library_comes_from_the_pattern_table_setting) {
  SetVarString("SYS", "PATTERN_TABLE", file("absent.OvPat").string());
  try {
    Global_Pattern_List();
    ADD_FAILURE();
  } catch (const EOvError& error) {
    EXPECT_EQ(std::string(error.what()), "Pattern file [" + file("absent.OvPat").string() + "] is missing.");
  }
  // The failed call must not leave an empty library behind, since the next call has to load the
  // 1001 patterns of the shipped file.
  SetVarString("SYS", "PATTERN_TABLE", (ov_test::tables_folder() / "Toolvane.OvPat").string());
  EXPECT_EQ(Global_Pattern_List().Count(), 1001);
  EXPECT_EQ(&Global_Pattern_List(), &Global_Pattern_List());
}

TEST_F(GraphicsTest, copying_a_pattern_between_libraries_is_deep) {
  const auto source = ov_test::Default_Patterns();
  TPatternList target;
  target.PadPatterns(3);
  target.CopyPatternFrom(*source, 16, 2);
  EXPECT_EQ(target.GetItem(2)->Count(), source->GetItem(16)->Count());
  // Moving the source after the copy is the proof: shared elements would move together and the two
  // x values would stay equal.
  source->GetItem(16)->GetGraphic(0)->Move(10, 10);
  EXPECT_NE(target.GetItem(2)->GetGraphic(0)->GetVertices(0).X, source->GetItem(16)->GetGraphic(0)->GetVertices(0).X);
}

TEST_F(GraphicsTest, an_older_library_is_completed_and_converted_into_the_design_square) {
  // Segments are x1, y1, x2, y2, and one old unit becomes 100 design units, so 15 units fill the
  // square. This record is 23 wide and has to shrink; the dot below is a segment whose ends
  // coincide.
  const pattern_type wide = Old_Record({{-3, 0, 20, 10}});
  const pattern_type dot = Old_Record({{2, 3, 2, 3}, {0, 0, 10, 10}});
  write_file(file("old.pat"), Old_Library(500, {{1, wide}, {2, dot}}));
  TPatternList patterns;
  patterns.PadPatterns(4);
  EXPECT_FALSE(patterns.ImportPatternFile(file("missing.pat").string()));
  EXPECT_EQ(patterns.Count(), 5);  // untouched
  ASSERT_TRUE(patterns.ImportPatternFile(file("old.pat").string()));
  EXPECT_EQ(read_file(file("old.pat")).size(), 1001u * Old_Pattern_Record_Size);
  EXPECT_EQ(box_texts(), std::vector<std::string>{"Your pattern library size has been automatically expanded from 500 "
                                                  "maximum records to the new maximum of 1000 records.  File Name = " +
                                                  file("old.pat").string()});
  EXPECT_EQ(patterns.Count(), 1001);
  // x spans -3 to 20: shifted by 3 and scaled by 15/23; y spans 0 to 10: kept.
  const TBaseGraphic& line = *patterns.GetItem(1)->GetGraphic(0);
  EXPECT_EQ(line.GetVertices(0).X, 0);
  EXPECT_EQ(line.GetVertices(1).X, 1500);
  EXPECT_EQ(line.GetVertices(1).Y, 1000);
  // A dot becomes a solid disc 40 units across.
  const TBaseGraphic& disc = *patterns.GetItem(2)->GetGraphic(0);
  EXPECT_EQ(disc.gType, gxCircle);
  EXPECT_EQ(disc.FillStyle, bsSolid);
  // The dot at (2, 3) has its centre at (200, 300); 20 units either way give 180 to 220 in x and
  // 320 to 280 in y, upper left corner first.
  EXPECT_EQ(disc.GetVertices(0).X, 180);
  EXPECT_EQ(disc.GetVertices(0).Y, 320);
  EXPECT_EQ(disc.GetVertices(1).X, 220);
  EXPECT_EQ(disc.GetVertices(1).Y, 280);
  EXPECT_TRUE(patterns.GetItem(3)->Empty());

  // A library of exactly 1000 records is left as it is and still converts.
  write_file(file("full.pat"), Old_Library(1000, {{999, wide}}));
  ASSERT_TRUE(patterns.ImportPatternFile(file("full.pat").string()));
  EXPECT_EQ(read_file(file("full.pat")).size(), 1000u * Old_Pattern_Record_Size);
  // The file stops at number 999, so entry 1000 exists in the list alone.
  EXPECT_EQ(patterns.Count(), 1001);
  EXPECT_EQ(patterns.GetItem(999)->Count(), 1);
}

TEST_F(GraphicsTest, importing_a_range_pads_both_libraries_and_keeps_the_pattern_file_in_use) {
  const auto source = ov_test::Default_Patterns();
  source->SaveToFile(file("source.OvPat").string());
  SetVarString("SYS", "PATTERN_TABLE", file("library.OvPat").string());
  TPatternList library;
  library.PadPatterns(149);
  // Numbers 5 to 7 inclusive go to 200 onwards. The library ends at 149 beforehand, so it grows to
  // 203 entries and 150 to 199 are filled with empty patterns.
  Import_Pattern_Range(library, 5, 7, file("source.OvPat").string(), 200);
  EXPECT_EQ(GetVarString("SYS", "PATTERN_TABLE", ""), file("library.OvPat").string());
  EXPECT_EQ(library.Count(), 203);
  for (int k = 0; k < 3; ++k) {
    pugi::xml_document expected, actual;
    pugi::xml_node a = expected.append_child("PATTERN"), b = actual.append_child("PATTERN");
    source->GetItem(5 + k)->Save(a);
    library.GetItem(200 + k)->Save(b);
    std::ostringstream left, right;
    expected.save(left);
    actual.save(right);
    EXPECT_EQ(left.str(), right.str()) << k;
    // Two empty patterns would also give equal text, so the copies must be shown to hold
    // something.
    EXPECT_FALSE(library.GetItem(200 + k)->Empty()) << k;
  }
  for (int number = 150; number < 200; ++number) EXPECT_TRUE(library.GetItem(number)->Empty()) << number;

  // Older libraries import by their extension; other kinds and missing files are refused.
  pattern_type line;
  line.segment[0] = {0, 0, 15, 15};
  line.total_segments = 1;
  write_file(file("old.PAT"), Old_Library(1001, {{3, line}}));
  // The capital extension shows that the kind is chosen without regard to case. Target 1 already
  // exists, so it is overwritten and the count stays 203.
  Import_Pattern_Range(library, 3, 3, file("old.PAT").string(), 1);
  EXPECT_EQ(library.GetItem(1)->GetGraphic(0)->GetVertices(1).X, 1500);
  try {
    // This test writes no patterns.txt, so the message shows that a wrong extension is reported
    // ahead of a missing file.
    Import_Pattern_Range(library, 1, 2, file("patterns.txt").string(), 1);
    ADD_FAILURE();
  } catch (const EOvError& error) {
    EXPECT_EQ(std::string(error.what()), "Invalid pattern file - " + file("patterns.txt").string());
  }
  EXPECT_THROW(Import_Pattern_Range(library, 1, 2, file("gone.OvPat").string(), 1), EOvError);
  EXPECT_EQ(library.Count(), 203);
}

TEST_F(GraphicsTest, an_older_library_that_is_missing_raises_its_error_number) {
  try {
    pattern_object old(file("nothing.pat").string());
    ADD_FAILURE();
  } catch (const EOvError& error) {
    EXPECT_EQ(std::string(error.what()), "Error 1034, Loading Pattern File \"" + file("nothing.pat").string() + "\"");
  }
}

TEST(pattern_xml, a_clipboard_node_appends_its_elements_and_other_nodes_replace) {
  TPattern source;
  auto line = std::make_unique<TPatLine>(&source);
  line->AddPoint({0, 0});
  line->AddPoint({200, 300});
  source.Add(std::move(line));
  pugi::xml_document document;
  // Save fills the node it is given, so the caller's choice of node name decides how Load treats
  // it later: a CLIPBOARD node adds to the target, while a PATTERN node replaces what is there.
  pugi::xml_node clipboard = document.append_child("CLIPBOARD");
  source.Save(clipboard);
  pugi::xml_node pattern_node = document.append_child("PATTERN");
  source.Save(pattern_node);

  TPattern target;
  target.Load(clipboard);
  target.Load(clipboard);
  EXPECT_EQ(target.Count(), 2);
  EXPECT_EQ(target.Size.Y, 300);
  target.Load(pattern_node);
  EXPECT_EQ(target.Count(), 1);
}
