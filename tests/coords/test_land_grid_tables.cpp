/*
 * Tests how land-grid rows get into the table and from there into the files the engine reads.
 * TLandImport parses survey text formats, or existing land-grid files, into rows; TPlattoraWriter
 * turns the rows into eight record files. A table in memory takes the database's place, so rows
 * can be inserted and inspected directly. The round trip is checked by opening the written folder
 * with TVornObj and looking sections up. A row carries its shape either as a stream of text lines,
 * one number per line, or as four corner fields.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "coords/land_import.h"
#include "coords/plattora_writer.h"
#include "core/text_conversions.h"
#include "land_grid_fixture.h"

namespace {

// The LandGrid table kept in memory, in insertion order; Read_All orders as
// the system database's query does.
class TMemoryLandGrid : public ILandGridTable {
 public:
  std::vector<TLandGridRow> rows;
  void Delete_All() override { rows.clear(); }
  void Insert(const TLandGridRow& row) override { rows.push_back(row); }
  std::vector<TLandGridRow> Read_All() override {
    std::vector<TLandGridRow> ordered = rows;
    // The sort is stable, so rows with the same key keep their insertion order, which decides
    // which of two rows for one section is met first. Townships and ranges compare as text: 12N
    // sorts before 1N.
    std::stable_sort(ordered.begin(), ordered.end(), [](const TLandGridRow& a, const TLandGridRow& b) {
      if (a.Meridian != b.Meridian) return a.Meridian < b.Meridian;
      if (a.Township != b.Township) return a.Township < b.Township;
      if (a.Range != b.Range) return a.Range < b.Range;
      return a.Section < b.Section;
    });
    return ordered;
  }
  // These tests do not look at grid codes, so posting them does nothing.
  void Post_Grid_Codes(const std::vector<TLandGridRow>&) override {}
};

// Builds a square section as ten lines of text, longitude before latitude, going from the
// south-west corner by north-west, north-east and south-east back to the start. The corner fields
// are not filled in, so the shape rests on the stream alone. The text has to keep multiples of
// 1/64 exactly; 0.015625 needs six decimals.
TLandGridRow square_row(int meridian, const char* township, const char* range, int section, double x, double y,
                        double size) {
  TLandGridRow row;
  row.Meridian = meridian;
  row.Township = township;
  row.Range = range;
  row.Section = section;
  std::string stream;
  const double points[5][2] = {{x, y}, {x, y + size}, {x + size, y + size}, {x + size, y}, {x, y}};
  for (const auto& p : points) stream += Real_To_US_Text(7, p[0]) + "\r\n" + Real_To_US_Text(7, p[1]) + "\r\n";
  row.PointStream = stream;
  return row;
}

// Reads a whole record file into memory. The record type supplies the size that divides the file
// into records, so it has to be the type that belongs to the file number asked for.
template <typename Record>
std::vector<Record> read_all(const std::filesystem::path& file) {
  TRecordFile f;
  f.Open_Read(file, Record::size);
  std::vector<Record> records(f.Record_Count());
  for (std::size_t k = 0; k < records.size(); ++k) f.Read(k, records[k]);
  return records;
}

class LandGridTables : public ov_test::LandGridTest {
 protected:
  TMemoryLandGrid table;
  std::filesystem::path out = environment.root() / "custom";
  void write() {
    // Path has to be set before CreateFiles, which writes nothing without one and shows a message
    // instead.
    TPlattoraWriter writer(table);
    writer.Path = out.string();
    writer.CreateFiles();
  }
};

constexpr double S_land_grid_tables = 1 / 64.0;

}  // namespace

TEST(land_grid_writer, grid_numbers) {
  // The whole part moves up one decimal place and the last digit counts quarters: 12.5 is 12 and
  // 2/4, hence 122, and -3.25 is 3 and 1/4 west, hence -31. To_Tenths_Form gives the same digits
  // before the multiplication by ten. The huge negative value encodes as 0.
  EXPECT_EQ(Encode_Grid_Number(12.5), 122);
  EXPECT_EQ(Encode_Grid_Number(-3.25), -31);
  EXPECT_EQ(Encode_Grid_Number(7), 70);
  EXPECT_EQ(Encode_Grid_Number(-1.7E308), 0);
  EXPECT_DOUBLE_EQ(To_Tenths_Form(12.5), 12.2);
  EXPECT_DOUBLE_EQ(To_Tenths_Form(-3.25), -3.1);
  EXPECT_DOUBLE_EQ(To_Tenths_Form(7), 7);
}

TEST_F(LandGridTables, writer_files_are_walked_back_by_the_engine) {
  // Section 12 is inserted before 11, yet 11 comes first in the section file below.
  table.Insert(square_row(6, "1N", "2W", 12, -104 + S_land_grid_tables, 40, S_land_grid_tables));
  table.Insert(square_row(6, "1N", "2W", 11, -104, 40, S_land_grid_tables));
  table.Insert(square_row(6, "1N", "2W", 11, -90, 10, S_land_grid_tables));  // a second row of section 11: ignored
  TLandGridRow corners;
  corners.Meridian = 6;
  corners.Township = "1N";
  corners.Range = "1W";
  corners.Section = 7;
  corners.SWLongitude = -104 + 2 * S_land_grid_tables, corners.SWLatitude = 40;
  corners.NWLongitude = -104 + 2 * S_land_grid_tables, corners.NWLatitude = 40 + S_land_grid_tables;
  corners.NELongitude = -104 + 3 * S_land_grid_tables, corners.NELatitude = 40 + S_land_grid_tables;
  corners.SELongitude = -104 + 3 * S_land_grid_tables, corners.SELatitude = 40;
  corners.PointStream = "1\r\n2\r\n";  // fewer than six lines: the corners are used
  table.Insert(corners);
  TLandGridRow seven = square_row(21, "12N", "3W", 1, -120, 38, S_land_grid_tables);
  seven.PointStream = *seven.PointStream + "5\r\n";  // 11 lines: the odd last one is dropped
  table.Insert(seven);
  table.Insert(square_row(22, "12N", "3W", 1, -121, 39, S_land_grid_tables));
  write();

  const auto meridians = read_all<meridian_type>(out / "vantorel_plattora2.01");
  const auto townships = read_all<township_type>(out / "vantorel_plattora2.02");
  const auto ranges = read_all<range_type>(out / "vantorel_plattora2.03");
  const auto sections = read_all<section_type>(out / "vantorel_plattora2.04");
  ASSERT_EQ(meridians.size(), 3u);
  EXPECT_EQ(townships.size(), 3u);  // meridians 21 and 22 each have their own township 12N
  EXPECT_EQ(townships[1].township, 120);
  // Ranges 2W and 1W under meridian 6, and 3W once under 21 and once under 22.
  EXPECT_EQ(ranges.size(), 4u);
  // In tenths, range 2W is -20 and comes before 1W at -10.
  EXPECT_EQ(ranges[0].range, -20);
  // T1N R2W: sections 11, 12 and the outline; R1W: section 7 and its outline.
  ASSERT_EQ(sections.size(), 9u);
  EXPECT_EQ(sections[0].section, 11);
  EXPECT_EQ(sections[2].section, 0);
  // start and stop are both part of the section, so a difference of 4 means five points.
  EXPECT_EQ(sections[2].stop - sections[2].start, 4);  // SW, NW, NE, SE, SW
  EXPECT_EQ(sections[3].section, 7);
  EXPECT_EQ(sections[3].stop - sections[3].start, 4);  // four corners and the closing entry
  // The extents are held in single precision, so the expected values are cast the same way. The
  // maximum is the east edge of section 7, which shows that a row given by corner fields counts
  // towards it too.
  EXPECT_FLOAT_EQ(meridians[0].x_min, static_cast<float>(-104));
  EXPECT_FLOAT_EQ(meridians[0].x_max, static_cast<float>(-104 + 3 * S_land_grid_tables));
  // Four equals the number of outlines, and the five in the next file equals the number of
  // numbered sections: 11, 12, 7, 1 and 1.
  EXPECT_EQ(read_all<indx_type>(out / "vantorel_plattora2.07").size(), 4u);
  EXPECT_EQ(read_all<indx_type>(out / "vantorel_plattora2.08").size(), 5u);

  TVornObj engine;
  ASSERT_TRUE(engine.Init(out.string()));
  ASSERT_TRUE(engine.Load_Section(6, -2, 1, 11));
  EXPECT_EQ(engine.SectionStream->Population(), 5);
  xy_type ne{};
  // ne is the position of the north-east corner within the stream. Multiples of 1/64 survive
  // single precision, so the comparison needs no wider tolerance.
  engine.SectionStream->Load(engine.SectionStream->ne, ne);
  EXPECT_DOUBLE_EQ(ne.x, -104 + S_land_grid_tables);
  ASSERT_TRUE(engine.Load_Section(6, -1, 1, 7));
  EXPECT_EQ(engine.SectionStream->Population(), 5);
  ASSERT_TRUE(engine.Load_Section(21, -3, 12, 1));
  EXPECT_EQ(engine.SectionStream->Population(), 5);  // three pairs... plus the closing entry
  // This is the middle of section 7, so a shape built from corner fields is also found by point.
  engine._X = -104 + 2.5 * S_land_grid_tables;
  engine._Y = 40 + 0.5 * S_land_grid_tables;
  ASSERT_TRUE(engine.LonLat_To_PLS());
  EXPECT_EQ(engine._Section, 7);
  EXPECT_DOUBLE_EQ(engine._Range, -1);
}

TEST_F(LandGridTables, writer_edge_cases) {
  write();  // an empty table gives eight empty files
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(std::filesystem::file_size(out / Land_Grid_File_Name(i)), 0u) << i;

  // A row numbered 0 is itself a township outline, here two sections wide.
  TLandGridRow zero = square_row(6, "1N", "2W", 0, -104, 40, 2 * S_land_grid_tables);
  table.Insert(zero);
  table.Insert(square_row(6, "1N", "2W", 3, -104, 40, S_land_grid_tables));
  write();
  const auto sections = read_all<section_type>(out / "vantorel_plattora2.04");
  ASSERT_EQ(sections.size(), 2u);  // no outline added next to the section 0 row
  EXPECT_EQ(sections[0].section, 0);
  EXPECT_EQ(read_all<indx_type>(out / "vantorel_plattora2.07").size(), 1u);

  TLandGridRow bad = square_row(6, "1N", "2W", 5, -104, 40, S_land_grid_tables);
  // Six lines are just enough for the stream to be read as points instead of falling back to the
  // corners. The second point has longitude 0, which is refused, and the error quotes both of its
  // texts.
  bad.PointStream = "-104\r\n40\r\n0\r\n40.1\r\n-103.9\r\n40.1\r\n";
  table.Insert(bad);
  try {
    write();
    ADD_FAILURE();
  } catch (const EOvError& error) {
    EXPECT_STREQ(error.what(), "Conversion error: please review the point \"0\", \"40.1\"");
  }
  EXPECT_NE(face.lines.back().find("Job completed at 0 hr, 0 min, 0 sec"), std::string::npos);

  TPlattoraWriter writer(table);
  // The missing path leads to a message box and a normal return, not to an exception.
  writer.CreateFiles();  // no path
  ASSERT_FALSE(face.boxes.empty());
  EXPECT_EQ(face.boxes.back().lines[0], "No path has been set write files.");
}

// A field that cannot be read asks whether to abort. The command hands in
// the window's question: Yes ends the import with the sections stored before
// the bad line, No goes on past it. Without a question nobody can answer,
// so the import goes on as with No.
TEST_F(LandGridTables, a_bad_field_aborts_the_marker_import_only_when_the_answer_is_yes) {
  const auto marker = environment.root() / "bad.txt";
  // Section 12 is complete and stored before the bad line is met. In section 13 four points remain
  // when the abc line is skipped, which is enough for a row.
  ov_test::write_file(marker,
                      "*,T12N,R3W,S12\r\n104.0,40.0\r\n104.0,40.01\r\n103.99,40.01\r\n103.99,40.0\r\n"
                      "*,T12N,R3W,S13\r\n104.0,39.0\r\nabc,39.01\r\n104.0,39.01\r\n103.99,39.01\r\n103.99,39.0\r\n");
  struct {
    const char* name;
    bool with_question;
    TMessageAnswer answer;
    std::size_t rows;
  } const cases[] = {
      {"Yes", true, TMessageAnswer::Yes, 1},
      {"No", true, TMessageAnswer::No, 2},
      {"no question", false, TMessageAnswer::No, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // With false as its second argument the import adds to the rows already present, so each case
    // starts from an empty table.
    table.Delete_All();
    std::vector<TMessageRequest> asked;
    TLandImport import(table);
    import.input_file_name = marker.string();
    // The callback keeps the question for the checks below and returns the answer of the current
    // case.
    if (c.with_question) import.abort_at_bad_field = [&](const TMessageRequest& question) { asked.push_back(question);
    return c.answer;
  };
  import.import_section_data(litIHS, false);
  EXPECT_EQ(table.rows.size(), c.rows);
  if (!c.with_question) continue;
  // One bad line leads to one question, also in the No case where reading goes on.
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].title, "Error");
  // The abc line is the eighth line of the file and is reported as number 7, with its text set
  // between the arrows.
  EXPECT_EQ(asked[0].text,
            "Bad Latitude field.\r\n Line Number = 7\r\n Line Contents = -->abc,39.01<--\r\n\r\nDo you want to abort?");
  EXPECT_TRUE(asked[0].yes_no);
  EXPECT_EQ(asked[0].default_answer, TMessageAnswer::No);
}
}

TEST_F(LandGridTables, marker_tobin_and_land_grid_imports_fill_rows) {
  const auto marker = environment.root() / "ihs.txt";
  // A section header starts with * or >, and S12P is read as section 12. Section 13 has two points
  // before 0,0 and is dropped, while section 1 is kept with four points and no closing one.
  ov_test::write_file(marker,
                      "*,T12N,R3W,S12P\r\n104.0,40.0\r\n104.0,40.01\r\n103.99,40.01\r\n103.99,40.0\r\n104.0,40.0\r\n"
                      "\r\n>,T12N,R3W,S13\r\n104.0,40.0\r\n104.0,40.01\r\n0,0\r\n"
                      "*,T1S,R2.5E,S1\r\n104.0,39.0\r\n104.0,39.01\r\n103.99,39.01\r\n103.99,39.0\r\n");
  TLandImport import(table);
  import.input_file_name = marker.string();
  import.meridian = 6;
  import.import_section_data(litIHS, true);
  ASSERT_EQ(table.rows.size(), 2u);  // section 13 has too few points
  const TLandGridRow& row = table.rows[0];
  EXPECT_EQ(row.Township, "12N");
  EXPECT_EQ(row.Range, "3W");
  EXPECT_EQ(row.Section, 12);
  EXPECT_EQ(row.Points, 5);
  EXPECT_DOUBLE_EQ(row.SWLongitude, -104.0);  // longitudes positive west, negated
  EXPECT_DOUBLE_EQ(row.NELatitude, 40.01);
  EXPECT_EQ(row.PointStream->substr(0, 27), "-104.0\r\n40.0\r\n-104.0\r\n40.01");
  // A hundredth of a degree is about 1110 m north to south and 853 m east to west here, which
  // makes some 234 acres.
  EXPECT_NEAR(row.Acreage, 0.01 * 111033 * 0.01 * 85300 * 0.000247, 1.5);
  EXPECT_EQ(table.rows[1].Range, "2.5E");
  EXPECT_EQ(table.rows[1].Township, "1S");

  // A filter window, appended to the rows already there.
  import.filter = true;
  import.min_township = 0;
  import.max_township = 20;
  import.min_range = -5;
  import.max_range = 0;
  import.import_section_data(litTMC, false);
  // T12N R3W passes the window as 12 and -3, while T1S R2.5E lies outside both limits, so one row
  // joins the two already stored.
  ASSERT_EQ(table.rows.size(), 3u);
  // Without the change of sign 103.99 is less than 104.0, so it becomes the west side of the
  // section.
  EXPECT_DOUBLE_EQ(table.rows[2].SWLongitude, 103.99);  // TMC longitudes are taken as they are

  // Tobin TDRBM II: fixed columns, township 212 is 12 1/2.
  auto pad = [](std::string line, std::size_t width) { return line + std::string(width - line.size(), ' '); };
  // Columns 11-14 township, 15-18 range, 19-22 section.
  std::string tdrbm = pad("002" + std::string(7, ' ') + " 212" + "   3" + "  12", 80) + "\r\n";
  for (int k = 0; k < 2; ++k) {
    // A point line carries two pairs, latitude first, with the second pair starting at column 37.
    // Two such lines give the four points checked below.
    std::string points = pad("3" + std::string("4000000") + std::string(" 10400000"), 36);
    points += "4001000" + std::string("  10399000");
    // Column 80 holds 9 on the last point line and a blank on the one before it.
    points = pad(points, 79) + (k == 1 ? "9" : " ");
    tdrbm += points + "\r\n";
  }
  const auto tdrbm_file = environment.root() / "tdrbm.txt";
  ov_test::write_file(tdrbm_file, tdrbm);
  table.Delete_All();
  import.filter = false;
  import.input_file_name = tdrbm_file.string();
  import.import_section_data(litTobin_TDRBM, false);
  ASSERT_EQ(table.rows.size(), 1u);
  EXPECT_EQ(table.rows[0].Township, "12.5N");
  EXPECT_EQ(table.rows[0].Range, "3E");
  EXPECT_EQ(table.rows[0].Section, 12);
  EXPECT_EQ(table.rows[0].Points, 4);

  // Tobin GII ASCII-31: a type-4 record 1 of 3 reads two continuation lines.
  auto gii_line = [&](int type, int number, int count) {
    // The type is padded to 8 columns; township and range take six each, then section, record
    // number and record count two each. From column 35 on come four pairs of numbers, each 12
    // wide.
    std::string line = pad("  " + std::to_string(type), 8) + "  12.0  -3.0" + "12" + "0" + std::to_string(number) +
                       "0" + std::to_string(count);
    line = pad(line, 34);
    for (int k = 0; k < 4; ++k) line += " -104.000000" + std::string("   40.000000");
    return line + "\r\n";
  };
  const auto gii_file = environment.root() / "gii.txt";
  // Three lines of four points make one row with 12 points, and the type 2 line adds no row.
  ov_test::write_file(gii_file, gii_line(4, 1, 3) + gii_line(4, 2, 3) + gii_line(4, 3, 3) + gii_line(2, 1, 1));
  table.Delete_All();
  import.input_file_name = gii_file.string();
  import.import_section_data(litTobin_GII, false);
  ASSERT_EQ(table.rows.size(), 1u);
  EXPECT_EQ(table.rows[0].Points, 12);
  EXPECT_EQ(table.rows[0].Range, "3W");

  // From the land-grid files in use, township outlines left out.
  ov_test::write_land_grid(landgrid, {{6, 10, -20,
                                       {ov_test::square_section(11, -104, 40, S_land_grid_tables),
                                        ov_test::square_section(0, -104, 40, 2 * S_land_grid_tables)}},
                                      {6, 10, -10, {ov_test::square_section(7, -104 + 2 * S_land_grid_tables, 40, S_land_grid_tables)}}});
  table.Delete_All();
  import.meridian = 6;
  import.min_range = -2;
  import.max_range = -2;
  import.min_township = 1;
  import.max_township = 1;
  // A cancelled choice of files scans nothing.
  import.import_section_data(litVantorel, false);
  EXPECT_TRUE(table.rows.empty());
  import.landgrid_folder = landgrid.string();
  import.import_section_data(litVantorel, false);
  // The range and township limits apply to this source although filter is off.
  ASSERT_EQ(table.rows.size(), 1u);
  EXPECT_EQ(table.rows[0].Section, 11);
  EXPECT_EQ(table.rows[0].Range, "2W");
  EXPECT_EQ(table.rows[0].Points, 5);
}

TEST_F(LandGridTables, import_commands_need_the_system_database) {
  // The command stores into the registered table; with none registered it throws instead of
  // reading the file.
  Set_Land_Grid_Table(nullptr);
  EXPECT_THROW(Import_Land_Grid_Section("x", false, 6, 0, 0, 0, 0, false), EOvError);
}
