/*
 * Checks how points get into the modeling code: from text files, from project tables and from
 * datasheet rows, and what polygons then answer about area, inside and clipping. The stream tests
 * write a small file or add points by hand, load or save, and compare the points, the extents and
 * the messages shown. The loader tests fill a sheet, set the loader's options, call Process() and
 * then read Particles, so columns and options have to be in place before that call. Tests that
 * swap the project services or the datum file name put them back themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "coords/datum_catalogue.h"
#include "datasheet/super_grid.h"
#include "modeling/streams/commands/profile_settings.h"
#include "modeling/streams/point_streams.h"
#include "modeling/streams/xyz_loader.h"
#include "modeling_fixture.h"

namespace {

using ov_test::ModelingTest;
using ov_test::read_file;
using ov_test::write_file;

// Rewinds first, so the result does not depend on earlier reads, and leaves the stream at its end.
std::vector<xy_type> points_of(xy_object& stream) {
  std::vector<xy_type> points;
  stream.ResetStream();
  for (xy_type p{}; stream.GetNextPoint(p);) points.push_back(p);
  return points;
}

// A project whose section, fence and polygon tables live in memory.
class TTable_Project : public ov_test::TFake_Project {
 public:
  std::vector<xy_type> section;
  std::vector<xy_line_type> fence;
  std::vector<xy_type> Read_Section_Table() override { return section; }
  // A write replaces the whole table; nothing is appended to the old rows.
  void Write_Section_Table(const std::vector<xy_type>& points) override { section = points; }
  std::vector<xy_line_type> Read_Fence_Table() override { return fence; }
  void Write_Fence_Table(const std::vector<xy_line_type>& segments) override { fence = segments; }
};

TEST_F(ModelingTest, xy_files_keep_only_lines_with_two_numbers) {
  // Mixes the three kinds of line end in one file. Of the lines, "10 20 99" is kept with its third
  // field ignored, and "1,5 -2.25" is kept; those with a word are dropped, and so is the one with
  // -1E27, although both of its fields are numbers.
  write_file(environment.root() / "line.txt", "10\tabc\r\n10\t20\t99\n\n x \t5\r-1E27\t3\n1,5\t-2.25\n");
  xy_object line;
  line.load_from_file(path("line.txt"));
  const std::vector<xy_type> points = points_of(line);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0].x, 10);
  EXPECT_EQ(points[0].y, 20);
  EXPECT_EQ(points[1].x, 15);  // "1,5" read with the user's grouping
  EXPECT_EQ(line.Total_Points, 2);
  EXPECT_EQ(line.y_min, -2.25);
  EXPECT_EQ(face.lines.back(), "Done loading xy data from " + path("line.txt") + ".");
  line.save_to_file(path("copy.txt"));
  // Saving writes six decimals, a tab between the fields and "\r\n" after each line, whatever the
  // loaded file used.
  EXPECT_EQ(read_file(environment.root() / "copy.txt"), "10.000000\t20.000000\r\n15.000000\t-2.250000\r\n");

  xy_object none;
  // An absent file raises nothing here: the stream stays empty and the closing message is missing,
  // so the opening one is the last shown. The pair stream below throws in the same situation.
  none.load_from_file(path("absent.txt"));
  EXPECT_EQ(none.Total_Points, 0);
  EXPECT_EQ(face.lines.back(), "Loading xy data from " + path("absent.txt") + " ...");
}

TEST_F(ModelingTest, a_pair_repeated_at_once_is_stored_once) {
  xy_pair_object pairs;
  pairs.add_pair(0, 0, 1, 1);
  pairs.add_pair(0, 0, 1, 1);
  pairs.add_pair(2, 2, 3, 3);
  // A new pair is compared with the one stored just before it, not with the whole list. This
  // repeat follows another pair and is stored again, which makes three.
  pairs.add_pair(0, 0, 1, 1);
  EXPECT_EQ(pairs.total_pairs, 3);
  pairs.save_to_file(path("pairs.txt"));
  // The first line takes 37 characters, so 40 also reach the start of the second pair and show
  // that the repeat was not written.
  EXPECT_EQ(read_file(environment.root() / "pairs.txt").substr(0, 40), "0.000000\t0.000000\t1.000000\t1.000000\r\n2.0");

  // The second line has a word as its last field and is dropped whole, so the next pair read after
  // the first is 5, 6, 7, 8.
  write_file(environment.root() / "fence.txt", "1\t2\t3\t4\n1\t2\t3\tx\n5\t6\t7\t8\n");
  xy_pair_object fence;
  fence.load_from_file(path("fence.txt"));
  EXPECT_EQ(fence.total_pairs, 2);
  xy_line_type segment{};
  fence.ResetStream();
  ASSERT_TRUE(fence.GetNextPair(segment));
  ASSERT_TRUE(fence.GetNextPair(segment));
  EXPECT_EQ(segment.x2, 7);
  EXPECT_FALSE(fence.GetNextPair(segment));
  EXPECT_THROW(fence.load_from_file(path("absent.txt")), EOsError);
}

TEST_F(ModelingTest, the_unit_square_answers_area_inside_and_clipping) {
  polystream_object square;
  // The corners are added without repeating the first one; the edge back to it is implied, as the
  // area of 1 shows.
  for (const xy_type& p : {xy_type{0, 0}, {1, 0}, {1, 1}, {0, 1}}) square.add_point(p.x, p.y);
  EXPECT_EQ(square.area(), 1);
  EXPECT_TRUE(square.Inside(0.5, 0.5));
  EXPECT_FALSE(square.Inside(2, 0.5));
  EXPECT_FALSE(square.Inside(-0.5, 0.5));

  double x1 = 0.5, y1 = 0.5, x2 = 2, y2 = 0.5;
  // The arguments are changed in place. The end inside stays where it is, and the end at x = 2
  // moves to the edge at x = 1.
  ASSERT_TRUE(square.clip_line(x1, y1, x2, y2));
  EXPECT_NEAR(x2, 1, 1E-12);
  EXPECT_EQ(y2, 0.5);
  EXPECT_EQ(x1, 0.5);
  // With both ends outside the call returns false and leaves the ends alone, even though this line
  // crosses the square. Callers that need such crossings get them from all_intersections.
  x1 = -1, x2 = 2;
  EXPECT_FALSE(square.clip_line(x1, y1, x2, y2));
  EXPECT_EQ(x1, -1);
  EXPECT_EQ(x2, 2);
  x1 = 0.2, x2 = 0.8;
  EXPECT_TRUE(square.clip_line(x1, y1, x2, y2));
  EXPECT_EQ(x2, 0.8);

  // The crossings come in order from the first end of the line to the second.
  const std::vector<xy_type> crossings = square.all_intersections(-1, 0.5, 2, 0.5);
  ASSERT_EQ(crossings.size(), 2u);
  EXPECT_NEAR(crossings[0].x, 0, 1E-9);
  EXPECT_NEAR(crossings[1].x, 1, 1E-9);
  EXPECT_TRUE(square.all_intersections(3, 3, 3, 3).empty());

  // Loaded polygons have their vertices nudged by a fixed factor.
  write_file(environment.root() / "square.txt", "0\t0\n2\t0\n2\t2\n0\t2\n");
  polystream_object loaded;
  loaded.load_from_file(path("square.txt"));
  // The stored vertex must be exactly 2 times the factor. The area grows by less than 1E-10, well
  // within its tolerance.
  EXPECT_EQ(loaded.x_max, 2 * 1.00000000001);
  EXPECT_NEAR(loaded.area(), 4, 1E-9);
  EXPECT_EQ(face.lines.back(), "Done loading polygon from " + path("square.txt") + ".");
}

TEST_F(ModelingTest, project_tables_come_from_the_project_database) {
  xy_object section;
  // Without a database the two kinds of stream differ: the section throws, while the polygon shows
  // a message and stays empty.
  EXPECT_THROW(section.load_from_db(), EOvError);
  polystream_object polygon;
  polygon.load_from_db("Lease");
  EXPECT_EQ(polygon.Total_Points, 0);
  EXPECT_EQ(box_messages().back(), "The project database is not available yet. - Opening the polygon table Lease");

  TTable_Project tables;
  // From here on the streams read and write the tables held in memory.
  Set_Modeling_Services(&tables);
  tables.section = {{1, 2}, {3, 4}};
  section.load_from_db();
  // Adds to the two points just loaded, so the save has to write three.
  section.add_point(5, 6);
  section.save_to_db();
  ASSERT_EQ(tables.section.size(), 3u);
  EXPECT_EQ(tables.section[2].y, 6);
  xy_pair_object fence;
  fence.add_pair(1, 2, 3, 4);
  fence.save_to_db();
  xy_pair_object reread;
  reread.load_from_db();
  EXPECT_EQ(reread.total_pairs, 1);
  EXPECT_EQ(reread.pair.y2, 4);

  profile_object profile;
  profile.x1 = 1, profile.y1 = 2, profile.x2 = 3, profile.y2 = 4, profile.swath = 25;
  // The profile makes two round trips, first through the stored options and then through a file
  // with the swath as its fifth field.
  Store_Profile_Options(profile);
  const profile_object from_settings = Read_Profile_Options();
  EXPECT_EQ(from_settings.x2, 3);
  EXPECT_EQ(from_settings.swath, 25);
  profile.save_to_file(path("profile.txt"));
  EXPECT_EQ(read_file(environment.root() / "profile.txt"), "1.000000\t2.000000\t3.000000\t4.000000\t25.000000\r\n");
  profile_object from_file;
  from_file.load_from_file(path("profile.txt"));
  EXPECT_EQ(from_file.y1, 2);
  EXPECT_EQ(from_file.swath, 25);
  EXPECT_THROW(from_file.load_from_file(path("absent.txt")), EOsError);
  // The services still point to the local tables object, so they are switched back before it goes
  // out of scope.
  Set_Modeling_Services(&fake_project);
}

// --- The datasheet XYZ loader -----------------------------------------------------------

class XyzLoaderTest : public ModelingTest {
 protected:
  TSuperGrid sheet{Generic_Personality};
  void SetUp() override {
    ModelingTest::SetUp();
    // Coordinates are in meters but elevations in feet, so a loader asked for meters has to
    // convert Z alone.
    sheet.Define_Column(2, "X", ctXY, XY_UTM_Meters);
    sheet.Define_Column(3, "Y", ctXY, XY_UTM_Meters);
    sheet.Define_Column(4, "Z", ctZValue, Linear_Feet);
  }
  void row(std::int32_t data_row, const char* x, const char* y, const char* z) {
    // Data rows count from 1 and are mapped to grid rows here, so the tests need not know how many
    // heading rows the sheet has. Filling a row again replaces its values.
    const std::int32_t grid_row = sheet.Grid_Row_Of(data_row);
    sheet.Add(2, grid_row, x);
    sheet.Add(3, grid_row, y);
    sheet.Add(4, grid_row, z);
  }
};

TEST_F(XyzLoaderTest, rows_become_points_numbered_by_their_rows) {
  row(1, "0", "0", "5");
  row(2, "1", "0", "10");
  row(3, "7", "7", "7");
  // A row that is switched off is left out, although its values are good.
  sheet.Set_Row(sheet.Grid_Row_Of(3), false);
  row(5, "abc", "3", "1");
  row(6, "2", "100S", "");
  TXYZ_Loader loader(sheet);
  loader.XY_Output_Units = XY_UTM_Meters;
  loader.Z_Output_Units = Linear_Meters;
  ASSERT_TRUE(loader.Process());
  ASSERT_EQ(loader.Particles.Population, 3);
  const struct {
    std::int32_t id;
    double x, y, z;
  } expected[] = {{1, 0, 0, 1.524}, {2, 1, 0, 3.048}, {6, 2, -100, 0}};
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(loader.Particles.ID.Dat[k], expected[k].id);
    EXPECT_EQ(loader.Particles.X3.Dat[k], expected[k].x);
    EXPECT_EQ(loader.Particles.Y3.Dat[k], expected[k].y);
    EXPECT_NEAR(loader.Particles.Z3.Dat[k], expected[k].z, 1E-9);
  }

  TXYZ_Loader flat(sheet);
  // The fixed elevation replaces the Z of the sheet and is taken as it stands, while the row
  // numbers are kept.
  flat.override_elevations = true;
  flat.elevation = 10;
  ASSERT_TRUE(flat.Process());
  EXPECT_EQ(flat.Particles.Z3.Dat[1], 10);
  EXPECT_EQ(flat.Particles.ID.Dat[1], 2);
}

TEST_F(XyzLoaderTest, resampling_steps_along_the_line_and_smoothing_averages_neighbours) {
  row(1, "0", "0", "0");
  row(2, "1", "0", "0");
  TXYZ_Loader loader(sheet);
  loader.resample = true;
  ASSERT_TRUE(loader.Process());
  ASSERT_EQ(loader.Particles.Population, 4);
  // The line is 1 long and is stepped at 0.4; its end point is added although the last step is
  // shorter. Resampled points belong to no row, so their ID is -1.
  const double xs[] = {0, 0.4, 0.8, 1};
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_NEAR(loader.Particles.X3.Dat[k], xs[k], 1E-12);
    EXPECT_EQ(loader.Particles.ID.Dat[k], -1);
  }

  row(1, "3", "4", "10");
  TXYZ_Loader anchored(sheet);
  anchored.resample = true;
  // Anchoring puts an extra point at elevation 0 under the first row, here (3, 4), before the
  // row's own point at 10.
  anchored.Resample_Anchored = true;
  anchored.Z_Output_Units = Linear_Feet;
  ASSERT_TRUE(anchored.Process());
  EXPECT_EQ(anchored.Particles.Z3.Dat[0], 0);
  EXPECT_EQ(anchored.Particles.X3.Dat[0], 3);
  EXPECT_EQ(anchored.Particles.Z3.Dat[1], 10);
  // Starts at 2 because the leg from the anchor up to the first row is a single step of 10. From
  // there on no step may be longer than 0.4.
  for (std::int32_t k = 2; k < anchored.Particles.Population; ++k) {
    const auto i = static_cast<std::size_t>(k);
    const double dx = anchored.Particles.X3.Dat[i] - anchored.Particles.X3.Dat[i - 1];
    const double dy = anchored.Particles.Y3.Dat[i] - anchored.Particles.Y3.Dat[i - 1];
    const double dz = anchored.Particles.Z3.Dat[i] - anchored.Particles.Z3.Dat[i - 1];
    EXPECT_LE(std::sqrt(dx * dx + dy * dy + dz * dz), 0.4 + 1E-9) << k;
  }

  row(1, "-1", "0", "0");
  row(2, "2", "3", "0");
  row(3, "3", "0", "0");
  TXYZ_Loader smoothed(sheet);
  smoothed.smoothing = 1;
  ASSERT_TRUE(smoothed.Process());
  EXPECT_EQ(smoothed.Particles.X3.Dat[1], 2);  // the x values straddle 0: kept
  // One neighbour on each side is averaged in: (0 + 3 + 0) / 3 = 1.
  EXPECT_EQ(smoothed.Particles.Y3.Dat[1], 1);
}

TEST_F(XyzLoaderTest, coordinates_without_units_stop_the_loader) {
  row(1, "0", "0", "5");
  // Defining the column again without a unit takes away the one set in SetUp. The loader then
  // stops before any point is made, and its message names both columns although Y still has its
  // unit.
  sheet.Define_Column(2, "East");
  TXYZ_Loader loader(sheet);
  EXPECT_FALSE(loader.Process());
  EXPECT_EQ(loader.Particles.Population, 0);
  EXPECT_EQ(box_messages().back(), "Units Must Be Specified For XY Columns: East (2) and Y (3)");
}

// Read before any settings fixture points OV_TABLES at a folder of its own.
const std::string shipped_datum_file =
    std::string(std::getenv("OV_TABLES") ? std::getenv("OV_TABLES") : "tables") + "/Datums.xml";

// Reference positions from an independent projection library (WGS 84,
// UTM zone 13 north); tolerance 1 cm.
TEST_F(XyzLoaderTest, coordinates_of_another_kind_are_converted_to_the_output_kind) {
  // 1000 feet are 304.8 meters. Longitude -105 is the middle of zone 13 and so falls on easting
  // 500000; "104.5W" reads as -104.5, half a degree further east.
  const struct {
    TOV_Units input;
    const char *x, *y;
    double east, north;
  } cases[] = {
      {XY_UTM_Feet, "1000", "2000", 304.8, 609.6},
      {XY_DD, "-105", "40", 500000.0, 4427757.2187},
      {XY_DD, "104.5W", "40.5", 542367.0135, 4483374.7911},
  };
  const std::string saved_datums = Datum_File_Name;
  // The shipped file is needed just for the lookup in the next line, so the shared name is
  // restored straight after it.
  Datum_File_Name = shipped_datum_file;
  sheet.Unitz.Datum = Datum_Of_Index(22);
  Datum_File_Name = saved_datums;
  ASSERT_GT(sheet.Unitz.Datum.a, 6E6);
  sheet.Unitz.UTM_Zone = 13;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    // The X column alone gets the new unit. The Y column keeps the meters of SetUp, yet its "40"
    // is read as degrees, so the unit of X decides for the pair.
    sheet.Define_Column(2, "X", ctXY, c.input);
    row(1, c.x, c.y, "5");
    TXYZ_Loader loader(sheet);
    loader.XY_Output_Units = XY_UTM_Meters;
    ASSERT_TRUE(loader.Process());
    ASSERT_EQ(loader.Particles.Population, 1);
    EXPECT_NEAR(loader.Particles.X3.Dat[0], c.east, 0.01);
    EXPECT_NEAR(loader.Particles.Y3.Dat[0], c.north, 0.01);
  }
}

TEST_F(XyzLoaderTest, datasheet_files_give_points_to_callers_with_only_a_file_name) {
  row(1, "0", "0", "5");
  row(2, "1", "0", "5");
  row(3, "1", "1", "5");
  sheet.XML_Save(path("points.ovDat"), false);
  TParticles particles;
  // The last two arguments are the fewest points accepted and the elevation that replaces Z when
  // the override is on. Three rows satisfy a minimum of 3, but the second call asks for 4 and
  // returns false.
  EXPECT_TRUE(Load_Datasheet_File_Particles(path("points.ovDat"), particles, true, Linear_Meters, XY_UTM_Meters, 0,
                                            false, false, 3, 10));
  EXPECT_EQ(particles.Population, 3);
  EXPECT_EQ(particles.Z3.Dat[2], 10);
  EXPECT_FALSE(Load_Datasheet_File_Particles(path("points.ovDat"), particles, false, Linear_Meters, XY_UTM_Meters, 0,
                                             false, false, 4, 0));
  EXPECT_EQ(particles.Population, 3);

  polystream_object polygon;
  // The rows form the triangle (0, 0), (1, 0), (1, 1), so a point is inside when its y is below
  // its x: (0.7, 0.2) is, (0.2, 0.7) is not.
  ASSERT_TRUE(polygon.load_from_ovdat_file(path("points.ovDat")));
  EXPECT_EQ(polygon.Total_Points, 3);
  EXPECT_TRUE(polygon.Inside(0.7, 0.2));
  EXPECT_FALSE(polygon.Inside(0.2, 0.7));
  // An absent datasheet file is reported by the return value, not by an exception.
  EXPECT_FALSE(polygon.load_from_ovdat_file(path("absent.ovDat")));
}

}  // namespace
