/*
 * Builds a small SQLite system database from tab-separated text tables in a test folder and checks
 * what the program looks up in it. The fixture writes the tables, open() turns them into the
 * database and creates the module behind the global dmSys, and tear-down frees that module again.
 * The look-ups cover colour names, line styles for DLG codes, well symbols and land-grid sections.
 * Other tests build from the shipped tables, from faulty ones, and drive the colour filter dialog.
 * Expected colours are TColor values with red in the lowest byte, so the table text #000080 is
 * expected as 0x800000.
 */
#include <QListWidget>

#include <gtest/gtest.h>

#include <filesystem>

#include "coords/land_grid_table.h"
#include "coords/land_import.h"
#include "core/color_text.h"
#include "platform/errors/ov_error.h"
#include "graphics_fixture.h"
#include "graphics_tables/system_database.h"
#include "graphics_tables/system_tables.h"
#include "graphics_tables/ui/color_filter_dialog.h"
#include "core/db/db_connection.h"
#include "core/db/db_query.h"

namespace fs = std::filesystem;

namespace {

// Small text tables that show the look-up rules: two names of one colour,
// two names at the same distance from a colour, overlapping DLG ranges and a
// term of exactly 60 characters.
const std::string Long_Term(60, 'W');

// Row order matters: Red stands before Scarlet and Dark before Darker, and the tests expect the
// earlier row to win a tie. The last row gives its colour as a decimal number, to show that both
// notations are read.
std::string color_names() {
  return "# test colours\n"
         "ColorSystem\tCaption\tColor\n"
         "1\tRed\t#FF0000\n"
         "1\tScarlet\t#FF0000\n"
         "1\tNavy\t#000080\n"
         "2\tDark\t#000010\n"
         "2\tDarker\t#000020\n"
         "3\tWhite\t16777215\n";
}

// The ranges nest: 0 to 9999 holds 400 to 420, which holds 410 to 415. Minor code 412 therefore
// fits all three rows, and the expected line shows which of them wins.
const char* const Dlg_Attributes =
    "Major\tMinorMin\tMinorMax\tLineColor\tLineStyle\tLineWidth\n"
    "50\t0\t9999\t#0000FF\t0\t1\n"
    "50\t400\t420\t#00FF00\t1\t2\n"
    "50\t410\t415\t#FF0000\t3\t3\n";

std::string well_status() {
  return "Term\tSymbolTypeId\tColor\tComments\n"
         "Oil\t20\t#000000\tProducing oil well\n"
         "Gas\t21\t#FF0000\tProducing gas well\n" +
         Long_Term + "\t30\t#0000FF\tA long term\n";
}

// Column titles without a row, so the land-grid table starts empty and the rows the import test
// counts come from its imports alone.
const char* const Land_Grid = "Meridian\tRange\tTownship\tSection\tRange_num\tTownship_num\n";

class SystemDatabaseTest : public ov_test::GraphicsTest {
 protected:
  fs::path tables = file("tables");
  // The database has a folder of its own, apart from the tables, so that the test of faulty tables
  // can demand that the folder is still empty after a failed build.
  fs::path database = file("system") / "ov_system.sqlite";

  // The folders must exist before the tables are written. The database is not built here: a test
  // may first replace the tables and then calls open() or the build itself.
  void SetUp() override {
    GraphicsTest::SetUp();
    fs::create_directories(tables);
    fs::create_directories(database.parent_path());
    write_tables(color_names(), Dlg_Attributes, well_status(), Land_Grid);
  }
  // Also runs after tests that have already freed the module or never opened it, so freeing has to
  // work with no module present. It comes before the base class tears down its own part.
  void TearDown() override {
    Free_System_Data_Module();
    GraphicsTest::TearDown();
  }
  void write_tables(const std::string& colors, const std::string& dlg, const std::string& wells,
                    const std::string& land) {
    ov_test::write_file(tables / "ColorNames.txt", colors);
    ov_test::write_file(tables / "DlgAttributes.txt", dlg);
    ov_test::write_file(tables / "WellStatus.txt", wells);
    ov_test::write_file(tables / "LandGrid.txt", land);
    ov_test::write_file(tables / "RockDensity.txt", "RockType\tGPerCuCm\n");
  }
  // Builds the database from the tables and opens the system data module on it.
  void open(const fs::path& tables_folder) {
    std::string error;
    // ASSERT_TRUE returns from this function on failure, which is why open() is void; the module
    // is then not created on a database that was not built.
    ASSERT_TRUE(Build_System_Database(database.string(), tables_folder.string(), error)) << error;
    Create_System_Data_Module(database.string());
  }
  void open() { open(tables); }
};

}  // namespace

TEST_F(SystemDatabaseTest, colour_texts_read_as_numbers_or_names_of_any_colour_system) {
  open();
  struct TCase {
    std::string text;
    bool found;
    TColor color;
  };
  // Blanks around a number and a thousands comma are accepted, and names match in any letter case.
  // "Red ish" shows that a name must match as a whole. The empty and unknown texts expect 77, the
  // fallback passed in the loop below.
  const std::vector<TCase> cases{
      {"16777215", true, 16777215}, {" 255 ", true, 255},     {"1,024", true, 1024}, {"red", true, 255},
      {"DARKER", true, 0x200000},   {"White", true, clWhite}, {"", false, 77},       {"   ", false, 77},
      {"Crimson", false, 77},       {"Red ish", false, 77},
  };
  for (const auto& c : cases) {
    // -5 is neither an expected colour nor the fallback, so a call that left the variable unset
    // would show up.
    TColor color = -5;
    EXPECT_EQ(dmSys->String2Color(c.text, color, 77), c.found) << c.text;
    EXPECT_EQ(color, c.color) << c.text;
  }

  // The overload with three bytes takes no fallback: an unknown name leaves the caller's values as
  // they were.
  std::uint8_t red = 1, green = 2, blue = 3;
  EXPECT_FALSE(dmSys->String2Color("Crimson", red, green, blue));
  EXPECT_EQ(std::vector<int>({red, green, blue}), std::vector<int>({1, 2, 3}));
  EXPECT_TRUE(dmSys->String2Color("Navy", red, green, blue));
  EXPECT_EQ(std::vector<int>({red, green, blue}), std::vector<int>({0, 0, 128}));

  // The colour texts of the whole program read the same names once the
  // module exists, and say plainly when it does not.
  int colour = 0;
  EXPECT_TRUE(String_To_Color("scarlet", colour, 0));
  EXPECT_EQ(colour, 255);
  Free_System_Data_Module();
  EXPECT_FALSE(String_To_Color("scarlet", colour, 9));
  EXPECT_EQ(colour, 9);
  ASSERT_FALSE(face.boxes.empty());
  EXPECT_NE(face.boxes.back().lines.front().find("not available yet"), std::string::npos);
}

TEST_F(SystemDatabaseTest, colours_are_named_within_one_colour_system) {
  open();
  struct TCase {
    TColor color;
    int system;
    bool closest;
    std::string name;
  };
  // Worked distances: 0x180000 has blue 24, which is 8 from both Dark (16) and Darker (32), so the
  // earlier row wins; 0x1C0000 has blue 28, 12 from Dark but 4 from Darker. For 0x0000F0 the
  // squared distance to Red is 15 * 15 = 225, against 240 * 240 + 128 * 128 = 73984 to Navy.
  const std::vector<TCase> cases{
      {255, 1, false, "Red"},          // two names of one colour: the first row's
      {255, 2, false, "255"},          // not in that system: the number
      {8421504, 1, false, "8421504"},  // mid grey has no name
      {0x180000, 2, true, "Dark"},     // equally near two names: the first
      {0x1C0000, 2, true, "Darker"},   // nearer the second
      {0x0000F0, 1, true, "Red"},      // nearest by squared RGB distance
      {255, 9, true, ""},              // an empty colour system
      {clWhite, 3, true, "White"},
  };
  for (const auto& c : cases) EXPECT_EQ(dmSys->Color2String(c.color, c.system, c.closest), c.name) << c.color;
  EXPECT_EQ(dmSys->Color2String(0, 0, 128, 1, false), "Navy");
}

TEST_F(SystemDatabaseTest, dlg_codes_take_the_line_of_the_last_matching_range) {
  open();
  struct TCase {
    double major, minor;
    bool found;
    LType line;
  };
  // Values that no table row holds: a failed look-up must leave the caller's line exactly like
  // this.
  const LType untouched = Make_LType(123, 9, psDot);
  // Both ends of a range belong to it: 400 already takes the second row, 415 still the third, and
  // 416 falls back to the second. Make_LType takes the width before the style, the reverse of the
  // table's columns.
  const std::vector<TCase> cases{
      {50, 10, true, Make_LType(0xFF0000, 1, psSolid)},
      {50, 400, true, Make_LType(0x00FF00, 2, psDash)},
      {50, 412, true, Make_LType(0x0000FF, 3, psDashDot)},  // inside both ranges: the later row
      {50, 415, true, Make_LType(0x0000FF, 3, psDashDot)},
      {50, 416, true, Make_LType(0x00FF00, 2, psDash)},
      {20, 200, false, untouched},
      {50, 10000, false, untouched},
  };
  for (const auto& c : cases) {
    LType line = untouched;
    EXPECT_EQ(dmSys->FindDlgAttribute(c.major, c.minor, line), c.found) << c.major << "/" << c.minor;
    EXPECT_EQ(line.AsString(), c.line.AsString()) << c.major << "/" << c.minor;
  }
}

TEST_F(SystemDatabaseTest, well_status_terms_give_their_symbol_or_the_fallback) {
  open();
  struct TCase {
    std::string term;
    std::int32_t number;
    TColor color;
    std::string status;
  };
  const std::vector<TCase> cases{
      {"GAS", 21, 255, "Producing gas well"},
      {"oil", 20, 0, "Producing oil well"},
      {Long_Term + "0123456789", 30, 0xFF0000, "A long term"},  // cut to the field's 60 characters
      {"Injection", 14, 0, ""},
      {"", 14, 0, ""},
  };
  for (const auto& c : cases) {
    // Starts with a text so that the unknown terms prove the status is emptied, not just left
    // alone.
    std::string status = "previous";
    const symbol_rec symbol = dmSys->WellStatusToSymbol(c.term, status, false);
    EXPECT_EQ(symbol.Number, c.number) << c.term;
    EXPECT_EQ(symbol.Color, c.color) << c.term;
    EXPECT_EQ(status, c.status) << c.term;
  }
  // The last argument decides whether the query is closed after the look-up: the calls above
  // passed false and left it open, the next one passes true.
  EXPECT_TRUE(dmSys->qWellStatus().Active());
  std::string status;
  dmSys->WellStatusToSymbol("Oil", status, true);
  EXPECT_FALSE(dmSys->qWellStatus().Active());
}

TEST_F(SystemDatabaseTest, shipped_tables_build_the_system_database) {
  open(ov_test::tables_folder());
  TDbConnection& db = dmSys->ADOConnection1();
  EXPECT_EQ(db.TableNames(),
            std::vector<std::string>({"ColorNames", "DlgAttributes", "LandGrid", "RockDensity", "WellStatus"}));
  TDbQuery land_grid(db);
  land_grid.SetSQL("SELECT Count(*) AS Cnt FROM LandGrid");
  land_grid.Open();
  EXPECT_EQ(land_grid.FieldByName("Cnt").AsInteger(), 0);
  EXPECT_EQ(db.Columns("LandGrid").size(), 18u);
  dmSys->qLandGrid().Open();
  EXPECT_TRUE(dmSys->qLandGrid().Eof());

  TColor color = 0;
  EXPECT_TRUE(dmSys->String2Color("PapayaWhip", color, 0));
  // PapayaWhip is #FFEFD5 in red, green, blue order, hence 0xD5EFFF here.
  EXPECT_EQ(color, 0xD5EFFF);
  EXPECT_TRUE(dmSys->String2Color("N 5/", color, 0));
  EXPECT_EQ(color, 0x7C7C7C);
  EXPECT_EQ(dmSys->Color2String(0x00FFFF, 1, false), "Yellow");
  EXPECT_EQ(dmSys->Color2String(0xFFFF00, 1, false), "Aqua");  // before Cyan
  // One step below 0x7C7C7C in all three channels, so the name can be found only by the nearest
  // match.
  EXPECT_EQ(dmSys->Color2String(0x7B7B7B, 2, true), "N 5/");
  LType line;
  EXPECT_TRUE(dmSys->FindDlgAttribute(170, 210, line));
  EXPECT_EQ(line.style, psDash);
  std::string status;
  EXPECT_EQ(dmSys->WellStatusToSymbol("dry hole", status, true).Number, 22);
}

// The land-grid imports write the sections into the system database and the
// land-grid file writer reads them back in listing order and stores their
// codes: the table the system database installs while it is open.
TEST_F(SystemDatabaseTest, land_grid_sections_are_kept_in_the_system_database_while_it_is_open) {
  open();
  const auto marker = file("ihs.txt");
  ov_test::write_file(marker,
                      "*,T12N,R3W,S12\r\n104.0,40.0\r\n104.0,40.01\r\n103.99,40.01\r\n103.99,40.0\r\n"
                      "*,T1S,R2.5E,S1\r\n104.0,39.0\r\n104.0,39.01\r\n103.99,39.01\r\n103.99,39.0\r\n");
  // The import format is a global setting; it is put back after the import so that later tests do
  // not inherit it.
  const TLandImportType format = Land_Import_Format;
  Land_Import_Format = litIHS;
  Import_Land_Grid_Section(marker.string(), false, 6, 0, 0, 0, 0, true);
  Land_Import_Format = format;
  std::vector<TLandGridRow> rows = Land_Grid_Table().Read_All();
  ASSERT_EQ(rows.size(), 2u);
  // Listed by meridian, township, range and section as the table holds
  // them, texts: "12N" before "1S" (the writer sorts by its codes itself).
  EXPECT_EQ(rows[0].Township, "12N");
  EXPECT_EQ(rows[0].Section, 12);
  EXPECT_EQ(rows[0].Points, 4);
  EXPECT_DOUBLE_EQ(rows[0].SWLongitude, -104.0);
  ASSERT_TRUE(rows[0].PointStream.has_value());
  // The stream holds one coordinate to a line, longitude first: 8 characters for "-104.0" and 6
  // for "40.0", line ends included. The file gives the longitude as a positive number and the
  // table keeps it negative, as west.
  EXPECT_EQ(rows[0].PointStream->substr(0, 14), "-104.0\r\n40.0\r\n");
  EXPECT_EQ(rows[1].Township, "1S");
  EXPECT_EQ(rows[1].Range, "2.5E");

  // Four different codes, so that a mix-up of rows or of township and range would be seen when
  // they are read back.
  rows[0].Township_num = 101, rows[0].Range_num = 202;
  rows[1].Township_num = 303, rows[1].Range_num = 404;
  Land_Grid_Table().Post_Grid_Codes(rows);
  const std::vector<TLandGridRow> coded = Land_Grid_Table().Read_All();
  ASSERT_EQ(coded.size(), 2u);
  EXPECT_EQ(coded[0].Township_num, 101);
  EXPECT_EQ(coded[1].Range_num, 404);
  // Codes for rows the table did not just give are refused.
  EXPECT_THROW(Land_Grid_Table().Post_Grid_Codes({coded[0]}), EOvError);

  // A new import replaces what the table held.
  ov_test::write_file(marker, "*,T3N,R1W,S5\r\n104.0,40.0\r\n104.0,40.01\r\n103.99,40.01\r\n103.99,40.0\r\n");
  Land_Import_Format = litIHS;
  Import_Land_Grid_Section(marker.string(), false, 6, 0, 0, 0, 0, true);
  Land_Import_Format = format;
  ASSERT_EQ(Land_Grid_Table().Read_All().size(), 1u);

  Free_System_Data_Module();
  EXPECT_THROW(Land_Grid_Table(), EOvError);
}

TEST_F(SystemDatabaseTest, faulty_text_tables_build_nothing_and_say_where) {
  struct TCase {
    std::string colors;
    std::string reason;
  };
  const std::vector<TCase> cases{
      {"ColorSystem\tCaption\tColor\n1\tRed\n", "ColorNames.txt, line 2: 2 values for 3 columns"},
      {"ColorSystem\tCaption\tShade\n1\tRed\t255\n", "has no column Shade"},
      {"ColorSystem\tCaption\tColor\n1\tRed\t#FF00\n", "\"#FF00\" is no value for the column Color"},
      {"# only a comment\n", "names no columns"},
  };
  for (const auto& c : cases) {
    write_tables(c.colors, Dlg_Attributes, well_status(), Land_Grid);
    std::string error;
    EXPECT_FALSE(Build_System_Database(database.string(), tables.string(), error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(database));
    // Looks at the whole folder, so a half-written or temporary file left by the failed build
    // would fail the test too.
    EXPECT_EQ(std::distance(fs::directory_iterator(database.parent_path()), fs::directory_iterator()), 0);
  }
  // Good tables again, so that the file removed next is the one reason for the failure.
  write_tables(color_names(), Dlg_Attributes, well_status(), Land_Grid);
  fs::remove(tables / "WellStatus.txt");
  std::string error;
  EXPECT_FALSE(Build_System_Database(database.string(), tables.string(), error));
  EXPECT_NE(error.find("WellStatus.txt does not exist"), std::string::npos) << error;
}

TEST_F(SystemDatabaseTest, colour_filter_lists_the_colour_systems_and_renames_them) {
  open();
  // The key is the number of the colour system: system 3 takes its caption from here, while 1 and
  // 2 show names this test never sets.
  DNA->Global_INI->WriteString("COLORSYSTEM", "3", "Plain");
  // Starts filled, to show that GetFilter empties the list when no restriction applies.
  TFilterList filter{99};
  {
    TdlgColorFilter dialog;
    std::vector<std::string> items;
    for (int i = 0; i < dialog.clbSystems->count(); ++i)
      items.push_back(dialog.clbSystems->item(i)->text().toStdString());
    EXPECT_EQ(items, std::vector<std::string>({"Vantorel Default Colors (1=3 values)", "Munsell Colors (2=2 values)",
                                               "Plain (3=1 values)"}));
    // GetFilter returns 0 when every system is chosen, -1 when none is, and otherwise the number
    // chosen. In the first two cases the list is empty, so the return value alone tells them
    // apart.
    EXPECT_EQ(dialog.GetFilter(filter), 0);
    EXPECT_TRUE(filter.empty());
    dialog.SetFilter({3, 1});
    EXPECT_EQ(dialog.GetFilter(filter), 2);
    EXPECT_EQ(filter, TFilterList({1, 3}));
    dialog.Clear_All();
    EXPECT_EQ(dialog.GetFilter(filter), -1);
    EXPECT_TRUE(filter.empty());
    dialog.Select_All();
    EXPECT_EQ(dialog.GetFilter(filter), 0);

    // Renaming goes by the selected rows of the list widget, not by the systems chosen for the
    // filter: right after Select_All it still finds none.
    dialog.Rename_Selected();
    ASSERT_EQ(messages.requests.size(), 1u);
    EXPECT_EQ(messages.requests[0].text, "None selected");

    std::vector<std::string> offered;
    // Stands in for the name prompt. The name comes in as the current one, without the count in
    // brackets, and goes out as the new one; returning true accepts it.
    dialog.Ask_Name = [&](const std::string& caption, const std::string& prompt, std::string& name) {
      offered.push_back(caption + "|" + prompt + "|" + name);
      name = name == "Munsell Colors" ? "Munsell" : "Mine";
      return true;
    };
    // The list widget given as parent owns the item. The number 7 stored with it becomes the key
    // under which its new name is saved, and having no count in its text it shows the bare name
    // after renaming.
    auto* unnamed = new QListWidgetItem("Custom", dialog.clbSystems);
    unnamed->setData(Qt::UserRole, 7);
    dialog.clbSystems->item(1)->setSelected(true);
    unnamed->setSelected(true);
    dialog.Rename_Selected();
    EXPECT_EQ(offered, std::vector<std::string>(
                           {"Rename a Color System|System|Munsell Colors", "Rename a Color System|System|Custom"}));
    EXPECT_EQ(dialog.clbSystems->item(1)->text().toStdString(), "Munsell (2=2 values)");
    EXPECT_EQ(unnamed->text().toStdString(), "Mine");
    // The dialog is cancelled and then destroyed at the end of this block, before the settings are
    // read, so the names saved below do not depend on accepting it.
    dialog.reject();
  }
  // Closing writes every known name, Cancel or not.
  EXPECT_EQ(DNA->Global_INI->ReadSectionValues("COLORSYSTEM"),
            std::vector<std::string>({"3=Plain", "1=Vantorel Default Colors", "2=Munsell", "7=Mine"}));
}
