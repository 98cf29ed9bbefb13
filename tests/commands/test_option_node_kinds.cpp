/*
 * Builds menu nodes from single lines of menu text and drives them as a form would: read, edit,
 * check, take a dialog's choice, write a script line. Node results land in settings files, which
 * the tests read back directly, so a value counts as stored only once it has left the node.
 * Dialogs and option forms are replaced by lambdas and a fake form placed in program-wide
 * registries. Those registries outlive a test, so the dialogs are reset in the fixture's TearDown
 * and the forms are unregistered at the end of the tests that add them. The last two tests also
 * append blocks to the menu table, to cover lines that depend on other menu blocks or on their
 * neighbours.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "commands/file_menu_nodes.h"
#include "commands/layer_menu_nodes.h"
#include "commands/menu_fields.h"
#include "commands/menu_tree.h"
#include "commands/option_node_dialogs.h"
#include "commands/projection_menu_nodes.h"
#include "commands/special_menu_node.h"
#include "commands/style_menu_nodes.h"
#include "commands/table_menu_node.h"
#include "core/program_variables.h"
#include "settings_fixture.h"

using ov_test::SettingsTest;
namespace fs = std::filesystem;

namespace {

// Taking the keyword must come first: Next_Comma_Field removes it from rest, so that
// Read_Menu_Node_Line sees just the fields after it. The keyword alone picks the node type. For
// "FPICK, 0, No, Place, ..." the type comes from FPICK and the line reader starts at the 0.
std::unique_ptr<TMenuNode> node_of_option_node_kinds(const std::string& line) {
  std::string rest = line;
  const std::string keyword = Next_Comma_Field(rest);
  return Create_Menu_Node(Read_Menu_Node_Line(Menu_Node_Type_Of(keyword), rest));
}

// Gives null when the factory built another class, which is why callers assert the result before
// using it. The unique_ptr keeps ownership, so the returned pointer is good only as long as the
// node passed in lives.
template <typename T>
T* as(const std::unique_ptr<TMenuNode>& node) {
  return dynamic_cast<T*>(node.get());
}

// Adds two things to the settings fixture: the datum table that projection nodes need, and a clean
// set of dialog hooks after each test. A test may therefore install hooks without removing them
// itself.
class OptionNodeKindsTest : public SettingsTest {
 protected:
  // The datum catalogue the projection nodes name their datums from.
  void SetUp() override {
    // The base set-up goes first because the copy below writes into the tables folder that the
    // fixture works with.
    SettingsTest::SetUp();
    const char* data = std::getenv("OV_TEST_DATA");
    // A fatal failure here ends SetUp, and the test body is then not run. It also keeps a null
    // pointer from reaching fs::path below.
    ASSERT_TRUE(data);
    // The catalogue is looked up two levels above the test data folder. copy_file throws if the
    // source is absent or the target already exists, so a wrong OV_TEST_DATA shows up here and not
    // later as an odd datum caption.
    fs::copy_file(fs::path(data) / ".." / ".." / "tables" / "Datums.xml", tables / "Datums.xml");
  }
  void TearDown() override {
    // The hooks are shared by the whole program, and some tests install lambdas that capture their
    // own locals by reference. Assigning a fresh object drops those lambdas before another test
    // could call them.
    Option_Node_Dialogs() = TOptionNodeDialogs();
    SettingsTest::TearDown();
  }
  // Goes to the settings file and not through a node, so it shows what was really written. The
  // "<missing>" fallback tells a key that was not written from one stored as empty text.
  std::string stored(const std::string& section, const std::string& key) {
    return Settings_File_Of(section).ReadString(section, key, "<missing>");
  }
  // The project folder as text, for comparing with error messages that spell out the full path of
  // a file.
  std::string site() const { return project.string(); }
};

// Every kind of these lines reads its menu line, takes its default, stores
// it in its own form, shows it and writes it as its DEFINE value.
TEST_F(OptionNodeKindsTest, each_kind_reads_its_line_stores_its_default_and_writes_its_define_line) {
  // The FONTNAME line below has no default, so the node must choose one from this list.
  // "@Vertical" stands first to show that it is passed over: the expected default is "Arial".
  Option_Node_Dialogs().Screen_Font_Names = [] { return std::vector<std::string>{"@Vertical", "Arial", "Courier"}; };
  struct TCase {
    const char* line;
    const char* stored;  // after the default was saved
    const char* shown;   // the value cell, or the cell button's caption when the cell has one
    const char* define;  // the DEFINE value
    int icon;
  };
  // Several rows pin a conversion and not a plain copy. A contour table given as
  // "Tables\Levels.txt" is stored as "Levels", without folder and extension, while a ColorNames
  // table keeps "colours.txt". A default of -1 becomes datum 22 or state plane zone 502. Blank
  // line, pattern and symbol defaults turn into full texts such as "Solid/1/Black".
  const TCase cases[] = {
      {"INPUT, 0, No, Grid_File, GRIDMAP, GRID, GRID, Wells.OvGrd", "Wells.OvGrd", "Wells.OvGrd", "Wells.OvGrd", 270},
      {"INPICT, 0, No, Photo, GRIDMAP, PHOTO, photo.png", "photo.png", "photo.png", "photo.png", 270},
      {"OUTPUT, 0, No, Report, GRIDMAP, REPORT, TEXT, report.txt", "report.txt", "report.txt", "report.txt", 271},
      {"OUTPICT, 0, No, Picture, GRIDMAP, PICTURE, map.png", "map.png", "map.png", "map.png", 271},
      {"FPICK, 0, No, Place, GRIDMAP, PLACE, Denver", "Denver", "Denver", "Denver", 0},
      {"FONTNAME, 0, No, Font, GRIDMAP, FONT", "Arial", "Arial", "Arial", 0},
      {"FONT2D, 0, No, Label_Font, GRIDMAP, LABEL_FONT, Arial/12/255/90", "Arial/12/255/90",
       "Size=12.00, Color=255", "Arial/12/255/90", 266},
      {"FONT3D, 0, No, Title_Font, GRIDMAP, TITLE_FONT, Courier/10/0", "Courier/10/0",
       "Name=Courier, Size=10, Color=0", "Courier/10/0", 266},
      {"PROVIDER, 0, No, Provider, GRIDMAP, PROVIDER, MS SQL Server", "MS SQL Server", "MS SQL Server",
       "MS SQL Server", 366},
      {"LTYPE, 0, No, Line, GRIDMAP, LINE_TYPE, ,", "Solid/1/Black", Owner_Drawn_Cell_Text, "Solid/1/Black", 331},
      {"PATTERN, 0, No, Fill, GRIDMAP, FILL, ,", "20/1.5/Blue/Black", Owner_Drawn_Cell_Text, "20/1.5/Blue/Black", 460},
      {"SYMBOL, 0, No, Symbol, GRIDMAP, SYMBOL, ,", "14/Black", Owner_Drawn_Cell_Text, "14/Black", 404},
      {"RAS_SYM, 0, No, Icon, GRIDMAP, ICON, 7", "7", Owner_Drawn_Cell_Text, "7", 404},
      {"TABLE, 0, No, Contours, GRIDMAP, CONTOURS, Tables\\Levels.txt, contour", "Levels", "Levels", "Levels", 141},
      {"TABLE, 0, No, Colours, GRIDMAP, COLOURS, colours.txt, ColorNames", "colours.txt", "colours.txt",
       "colours.txt", 141},
      {"UTMZONE, 0, No, Zone, PROJ, ZONE, -13", "-13", "Zone: 13 South", "-13", 47},
      {"UTMDATUM, 0, No, Datum, PROJ, DATUM, -1", "22", "Datum = WGS-84 1984 (NAD-83)", "22", 47},
      {"SPCZONE, 0, No, State_Plane, PROJ, SPC, -1", "502", "Colorado Central (502)", "502", 47},
      {"MERIDIAN, 0, No, Meridian, PROJ, MERIDIAN, 6", "6", "Meridian = 6th Principal", "6", 0},
      {"U_LENGTH, 0, No, Length_Units, PROJ, LENGTH, Feet", "Feet", "Feet", "Feet", 0},
      {"LOCFIELDS, 0, No, Name_Fields, PROJ, NAME_FIELDS, Name", "Name", "Name", "Name", 605},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.line);
    auto node = node_of_option_node_kinds(c.line);
    ASSERT_TRUE(node);
    // The order makes a round trip: the default goes into the node, Save writes it out, and the
    // Read further down loads it again. The caption and the DEFINE line are then judged on the
    // value that came back from the settings file.
    node->SetToDefault();
    node->Save();
    EXPECT_EQ(stored(node->Section, node->Key), c.stored);
    node->Read();
    const std::string button = node->Cell_Button_Caption();
    // Nodes that show their value on a button leave the cell text to it, so the button caption is
    // compared when there is one and the cell text otherwise.
    EXPECT_EQ(button.empty() ? node->Value_Cell_Text() : button, c.shown);
    EXPECT_EQ(node->OCL_Command(), Define_Line(node->Section, node->Key, c.define));
    EXPECT_EQ(node->Icon, c.icon);
  }
}

// Follows the split between taking a value and checking it: Accept_Edit and Take_Dialog_File store
// a name, and CheckNode later decides whether that name can be used, leaving the reason in ErrMsg.
TEST_F(OptionNodeKindsTest, file_nodes_check_their_files_and_take_dialog_choices_by_bare_name) {
  ov_test::write_file(project / "Wells.OvGrd", "grid");
  auto input = node_of_option_node_kinds("INPUT, 0, No, Grid_File, GRIDMAP, GRID, GRID, Wells.OvGrd");
  auto* in = as<TInputMenuNode>(input);
  ASSERT_TRUE(in);
  in->Read();
  EXPECT_TRUE(in->CheckNode()) << in->ErrMsg;
  // The dialog starts in the project folder with the bare name.
  const TNodeFileRequest request = in->File_Request();
  EXPECT_EQ(request.Title, "Open Vantorel Grid File...");
  EXPECT_EQ(request.Filter, "Grid Models (*.OvGrd)|*.OvGrd|Orvane 15 Grid (*.grd)|*.grd|All Files (*.*)|*.*");
  EXPECT_EQ(request.Default_Ext, "OvGrd");
  EXPECT_EQ(request.Folder, site());
  EXPECT_EQ(request.File_Name, "Wells.OvGrd");
  EXPECT_FALSE(request.Save);
  ov_test::write_file(project / "Deep.OvGrd", "grid");
  // The dialog hands over a full path. Since the file lies in the project folder, just
  // "Deep.OvGrd" is stored, which keeps the setting free of the folder's location.
  EXPECT_TRUE(in->Take_Dialog_File((project / "Deep.OvGrd").string()));
  EXPECT_EQ(stored("GRIDMAP", "GRID"), "Deep.OvGrd");
  // A cancelled dialog makes the next typed text be refused.
  in->Dialog_Cancelled();
  EXPECT_FALSE(in->Accept_Edit("Other.OvGrd"));
  EXPECT_EQ(stored("GRIDMAP", "GRID"), "Deep.OvGrd");
  // Begin_Edit ends the refusal left behind by the cancelled dialog. Without it the next
  // Accept_Edit would be turned down like the one above.
  in->Begin_Edit();
  // A file that does not exist is still accepted and stored as typed text; its absence is reported
  // by CheckNode, which resolves the bare name against the project folder.
  EXPECT_TRUE(in->Accept_Edit("Missing.OvGrd"));
  EXPECT_FALSE(in->CheckNode());
  EXPECT_EQ(in->ErrMsg, "The file " + site() + "/Missing.OvGrd does not exist.");
  // Empty text is accepted too, but the check gives it a message of its own instead of calling the
  // project folder a missing file.
  EXPECT_TRUE(in->Accept_Edit(""));
  EXPECT_FALSE(in->CheckNode());
  EXPECT_EQ(in->ErrMsg, "No file was specified.");

  auto picture = node_of_option_node_kinds("INPICT, 0, No, Photo, GRIDMAP, PHOTO, photo.png");
  auto* pict = as<TInPictMenuNode>(picture);
  ASSERT_TRUE(pict);
  pict->Read();
  EXPECT_EQ(pict->File_Request().Default_Ext, "");
  EXPECT_EQ(pict->File_Request().Filter, Picture_File_Filter);
  // A picture node tests the extension as it takes the file. The .gif is refused with a message
  // box and the stored "photo.png" stays as it was.
  EXPECT_FALSE(pict->Take_Dialog_File((project / "photo.gif").string()));
  EXPECT_EQ(box_messages().back(), site() + "/photo.gif does not have a valid graphics extension.");
  EXPECT_EQ(stored("GRIDMAP", "PHOTO"), "photo.png");
  // The extension is compared without regard to case, so ".JPG" passes. No core.JPG was written to
  // the folder, which shows that taking a picture does not depend on the file being there.
  EXPECT_TRUE(pict->Take_Dialog_File((project / "core.JPG").string()));
  EXPECT_EQ(stored("GRIDMAP", "PHOTO"), "core.JPG");

  auto output = node_of_option_node_kinds("OUTPUT, 0, No, Report, GRIDMAP, REPORT, TEXT, report.txt");
  auto* out = as<TOutputMenuNode>(output);
  ASSERT_TRUE(out);
  out->Read();
  // A name typed without an extension gets the one of the node's file kind: TEXT turns "summary"
  // into "summary.txt".
  EXPECT_TRUE(out->Accept_Edit("summary"));
  EXPECT_EQ(stored("GRIDMAP", "REPORT"), "summary.txt");
  EXPECT_TRUE(out->File_Request().Save);
  EXPECT_EQ(out->File_Request().Title, "Save Text File...");
  // A missing folder one level down is made by the check.
  const fs::path outside = environment.root() / "Out";
  fs::create_directories(outside);
  EXPECT_TRUE(out->Accept_Edit((outside / "New" / "map.Ov2D").string()));
  EXPECT_TRUE(out->CheckNode()) << out->ErrMsg;
  EXPECT_TRUE(fs::is_directory(outside / "New"));
  // Here two levels are missing, "A" and "B" inside it. The check creates one level at most, so it
  // fails and names the folder, adding the node's caption so that the user can find the item.
  EXPECT_TRUE(out->Accept_Edit((outside / "A" / "B" / "map.Ov2D").string()));
  EXPECT_FALSE(out->CheckNode());
  EXPECT_EQ(out->ErrMsg, "The directory " + (outside / "A" / "B").string() + " does not exist. (see \"Report\" item)");
  EXPECT_TRUE(out->Accept_Edit("out*.Ov2D"));
  EXPECT_FALSE(out->CheckNode());
  EXPECT_EQ(out->ErrMsg, "The Report cannot use the wildcard '*'.");
  // After a cancelled dialog the check passes whatever the value.
  out->Dialog_Cancelled();
  // The value is still "out*.Ov2D", which the check refused just before the cancel.
  EXPECT_TRUE(out->CheckNode());
}

// The kind word at the end of a TABLE line decides the behaviour. CONTOUR gives a table picked by
// name from a combo box with an edit button, while ColorNames, XY or no kind at all gives a file
// chosen through a dialog.
TEST_F(OptionNodeKindsTest, table_nodes_are_lookup_tables_of_a_project_kind_or_table_files) {
  auto contour = node_of_option_node_kinds("TABLE, 0, No, Contours, GRIDMAP, CONTOURS, Levels, CONTOUR");
  auto* lookup = as<TTableMenuNode>(contour);
  ASSERT_TRUE(lookup);
  EXPECT_EQ(lookup->TableType, mttContour);
  EXPECT_EQ(lookup->Edit_Kind(), TNodeEditKind::Combo_Box);
  EXPECT_EQ(lookup->Second_Button_Hint(), "Edit table");
  lookup->Read();
  // As with files, the text is accepted first and judged by CheckNode afterwards.
  EXPECT_TRUE(lookup->Accept_Edit("*"));
  EXPECT_FALSE(lookup->CheckNode());
  EXPECT_EQ(lookup->ErrMsg, "The table \"*\" is undefined.");
  // Without the table editor the second button says so.
  EXPECT_FALSE(lookup->Second_Button_Click());
  EXPECT_NE(box_messages().back().find("not available yet"), std::string::npos);

  // The title and filter expected below are the same for the three kinds, so they follow the .sym
  // extension of the default and not the kind word.
  for (const char* kind : {"ColorNames", "XY", ""}) {
    SCOPED_TRACE(kind);
    auto file = node_of_option_node_kinds(std::string("TABLE, 0, No, Colours, GRIDMAP, COLOURS, colours.sym, ") + kind);
    auto* table = as<TTableMenuNode>(file);
    ASSERT_TRUE(table);
    EXPECT_FALSE(table->Is_Lookup_Table());
    EXPECT_EQ(table->Edit_Kind(), TNodeEditKind::Button_Edit);
    table->Read();
    EXPECT_FALSE(table->CheckNode());
    EXPECT_EQ(table->ErrMsg, "The table \"" + site() + "/colours.sym\" does not exist.");
    const TNodeFileRequest request = table->File_Request();
    EXPECT_EQ(request.Title, "Open Symbol File...");
    EXPECT_EQ(request.Filter, "Symbol Files (*.sym)|*.sym|All Files (*.*)|*.*");
    // The file is created in the middle of the pass and removed at its end. Each pass can thus see
    // the check fail first and succeed after the dialog's choice; without the removal the second
    // kind would find the file already there.
    ov_test::write_file(project / "colours.sym", "x");
    table->Take_Dialog_File((project / "colours.sym").string());
    EXPECT_TRUE(table->CheckNode()) << table->ErrMsg;
    fs::remove(project / "colours.sym");
  }
}

// Walks each list node through an accepted entry, a refused one and a bad value already in the
// settings. The stored form is the point of many rows: "courier" is saved in the list's spelling
// "Courier", the datum "Bessel 1841" as the number 2, and "Alabama West (102)" as 102.
TEST_F(OptionNodeKindsTest, list_kinds_accept_only_listed_entries_and_store_them_in_their_own_form) {
  Option_Node_Dialogs().Screen_Font_Names = [] { return std::vector<std::string>{"@Vertical", "Arial", "Courier"}; };
  struct TCase {
    const char* line;
    std::vector<std::string> list;  // what the drop-down offers (its first entries)
    const char* edit;
    const char* stored;
    // Null when the row has no refusal to test; refusal is then null as well.
    const char* refused;
    const char* refusal;
  };
  // The expected lists may be shorter than the real ones, as only their first entries are
  // compared. The font row also shows that "@Vertical" is not offered.
  const TCase cases[] = {
      {"FONTNAME, 0, No, Font, GRIDMAP, FONT", {"Arial", "Courier"}, "courier", "Courier", "Helvetica",
       "'Helvetica' was not found for Font."},
      {"PROVIDER, 0, No, Provider, GRIDMAP, PROVIDER, MS SQL Server",
       {"MS Access (Jet)", "MS SQL Server", "Other Provider"}, "Other Provider", "Other Provider", nullptr, nullptr},
      {"UTMDATUM, 0, No, Datum, PROJ, DATUM, -1", {"Airy 1830 (OSGB-36)", "Australian National 1966"}, "Bessel 1841", "2", "Mars", "'Mars' is not a choice of 'Datum'."},
      {"SPCZONE, 0, No, State_Plane, PROJ, SPC, -1", {"Alabama East (101)"}, "Alabama West (102)", "102", nullptr, nullptr},
      {"U_AREA, 0, No, Area_Units, PROJ, AREA, Acres",
       {"Acres", "Hectares", "Square Feet", "Square Kilometers", "Square Meters", "Square Miles", "Square Yards"},
       "hectares", "Hectares", "Furlongs", "'Furlongs' was not found for Area Units."},
      {"U_DENSITY, 0, No, Density, PROJ, DENSITY, Undefined", {"Undefined", "Grams Per Cubic Centimeter"},
       "Tonnes Per Cubic Meter", "Tonnes Per Cubic Meter", nullptr, nullptr},
      {"U_LENGTH, 0, No, Length_Units, PROJ, LENGTH, Feet",
       {"Centimeters", "Degrees", "Feet", "Inches", "Kilometers", "Meters", "Miles", "Yards"}, "Meters", "Meters",
       "Furlongs", "'Furlongs' was not found for Length Units."},
      {"U_MASS, 0, No, Mass, PROJ, MASS, Tonnes", {"Kilograms", "Long Tons", "Pounds", "Short Tons", "Tonnes"},
       "Pounds", "Pounds", nullptr, nullptr},
      {"U_VOLUME, 0, No, Volume, PROJ, VOLUME, Liters", {"Acre Feet", "Cubic Feet"}, "Gallons", "Gallons", nullptr,
       nullptr},
      {"U_XY, 0, No, XY_Units, PROJ, XY, UTM Meters",
       {"Decimal Degrees", "Local Feet", "Local Meters", "State Plane Feet", "State Plane Meters", "UTM Feet",
        "UTM Meters"},
       "Local Feet", "Local Feet", nullptr, nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.line);
    auto node = node_of_option_node_kinds(c.line);
    ASSERT_TRUE(node);
    node->Read();
    EXPECT_EQ(node->Edit_Kind(), TNodeEditKind::Combo_Box);
    const std::vector<std::string> list = node->Pick_List();
    // Must be fatal: the next line forms an iterator c.list.size() steps into the list, which
    // would run past the end of a shorter one.
    ASSERT_GE(list.size(), c.list.size());
    EXPECT_EQ(std::vector<std::string>(list.begin(), list.begin() + static_cast<long>(c.list.size())), c.list);
    EXPECT_EQ(node->Pick_List(), list);  // read once, offered the same way again
    EXPECT_TRUE(node->Accept_Edit(c.edit)) << node->ErrMsg;
    EXPECT_EQ(stored(node->Section, node->Key), c.stored);
    EXPECT_TRUE(node->CheckNode()) << node->ErrMsg;
    // The rest of the pass needs the refused text, and a null pointer must not be turned into a
    // string.
    if (!c.refused) continue;
    EXPECT_FALSE(node->Accept_Edit(c.refused));
    EXPECT_EQ(node->ErrMsg, c.refusal);
    // A refused entry leaves the earlier accepted value in the settings.
    EXPECT_EQ(stored(node->Section, node->Key), c.stored);
    // A stored value that the list does not hold fails the check.
    Settings_File_Of(node->Section).WriteString(node->Section, node->Key, c.refused);
    node->Read();
    if (node->NodeType == mntUtmDatum) continue;  // an index out of the list is the caption's business
    EXPECT_FALSE(node->CheckNode());
    EXPECT_EQ(node->ErrMsg, c.refusal);
  }
}

// These nodes hold one slash-separated text in the settings and its parts as fields in memory.
// Read splits the text into the fields, and the Take_ methods set the fields and write the joined
// text at once, with no separate Save.
TEST_F(OptionNodeKindsTest, style_nodes_parse_their_text_and_store_picked_records) {
  // The field before the default is left empty, and the style text comes after it: "Dash/3/255" is
  // read as style dash, width 3, colour 255.
  auto line_node = node_of_option_node_kinds("LTYPE, 0, No, Line, GRIDMAP, LINE_STYLE, , Dash/3/255");
  auto* line = as<TLTypeMenuNode>(line_node);
  ASSERT_TRUE(line);
  line->Read();
  EXPECT_EQ(line->line.style, psDash);
  EXPECT_EQ(line->line.width, 3);
  EXPECT_EQ(line->line.color, 255);
  EXPECT_FALSE(line->Accept_Edit("Solid/1/0"));  // only the picker edits it
  EXPECT_EQ(line->Edit_Kind(), TNodeEditKind::Picker);
  // A picked record is written with the style in capitals and the colour as a number, "SOLID/1/0",
  // whereas an untouched default keeps a form such as "Solid/1/Black". Code that compares stored
  // texts has to allow for both.
  line->Take_Line(LType{psSolid, 1, 0});
  EXPECT_EQ(stored("GRIDMAP", "LINE_STYLE"), "SOLID/1/0");
  EXPECT_EQ(line->OCL_Command(), Define_Line("GRIDMAP", "LINE_STYLE", "SOLID/1/0"));

  auto pattern_node = node_of_option_node_kinds("PATTERN, 0, No, Fill, GRIDMAP, FILL, ,");
  auto* pattern = as<TPatternMenuNode>(pattern_node);
  ASSERT_TRUE(pattern);
  pattern->Read();
  // The line gives no pattern, so the numbers come from the built-in text "20/1.5/Blue/Black":
  // pattern 20, size 1.5.
  EXPECT_EQ(pattern->pattern.Number, 20);
  EXPECT_DOUBLE_EQ(pattern->pattern.Size, 1.5);
  pattern_rec chosen;
  chosen.Number = 12;
  chosen.Size = 3;
  chosen.Background = 16777215;
  chosen.Foreground = 0;
  chosen.Thickness = 1;
  pattern->Take_Pattern(chosen);
  // The expected text comes from the program's own converter, so this checks that the record is
  // stored whole and does not fix the text format.
  EXPECT_EQ(stored("GRIDMAP", "FILL"), Pattern_Rec_To_Text(chosen));

  auto symbol_node = node_of_option_node_kinds("SYMBOL, 0, No, Symbol, GRIDMAP, SYMBOL, , 9/255");
  auto* symbol = as<TSymbolMenuNode>(symbol_node);
  ASSERT_TRUE(symbol);
  symbol->Read();
  EXPECT_EQ(symbol->symbol, 9);
  EXPECT_EQ(symbol->color, 255);
  // The setting receives just the symbol number and colour, "31/65280". The file name is kept
  // apart, in a place that belongs to the class and not to this node, as the static call below
  // shows.
  symbol->Take_Symbol("/symbols/wells.sym", 31, 65280);
  EXPECT_EQ(stored("GRIDMAP", "SYMBOL"), "31/65280");
  EXPECT_EQ(TSymbolMenuNode::Symbol_File(), "/symbols/wells.sym");

  auto raster_node = node_of_option_node_kinds("RAS_SYM, 0, No, Icon, GRIDMAP, ICON, 7");
  auto* raster = as<TRasterSymbolMenuNode>(raster_node);
  ASSERT_TRUE(raster);
  raster->Read();
  // The bitmap name is the symbol number padded to four digits: 7 gives "0007.bmp". The setting
  // itself keeps the number without padding.
  EXPECT_EQ(fs::path(raster->Symbol_File_Name()).filename(), "0007.bmp");
  raster->Take_Raster_Symbol(12);
  EXPECT_EQ(stored("GRIDMAP", "ICON"), "12");
}

// Projection settings hold plain numbers that mean little to a user, so the nodes translate them
// for display. For a UTM zone the sign carries the hemisphere: -13 is shown as 13 South and 32 as
// 32 North.
TEST_F(OptionNodeKindsTest, projection_nodes_keep_their_numbers_and_show_captions) {
  auto zone_node = node_of_option_node_kinds("UTMZONE, 0, No, Zone, PROJ, ZONE, -13");
  auto* zone = as<TUtmZone>(zone_node);
  ASSERT_TRUE(zone);
  zone->Read();
  EXPECT_EQ(zone->Hint(), "Zone = 13 Southern Hemisphere");
  // Returns false because -13 is already the zone; true in the next line reports a real change,
  // which is also written to the settings.
  EXPECT_FALSE(zone->Take_Zone(-13));
  EXPECT_TRUE(zone->Take_Zone(32));
  EXPECT_EQ(zone->Cell_Button_Caption(), "Zone: 32 North");
  EXPECT_EQ(stored("PROJ", "ZONE"), "32");

  // The datum list is built once however often the editor opens.
  auto datum_node = node_of_option_node_kinds("UTMDATUM, 0, No, Datum, PROJ, DATUM, 3");
  datum_node->Read();
  EXPECT_EQ(datum_node->Pick_List().size(), 23u);
  // The repeated call guards against filling the list again on top of itself, which would give 46
  // entries.
  EXPECT_EQ(datum_node->Pick_List().size(), 23u);
  auto spc_node = node_of_option_node_kinds("SPCZONE, 0, No, State_Plane, PROJ, SPC, 101");
  spc_node->Read();
  EXPECT_EQ(spc_node->Pick_List().size(), 124u);
  EXPECT_EQ(spc_node->Edit_Text(), "Alabama East (101)");
  // No state plane zone has the number -4. The node must still read it and show "Undefined"
  // instead of failing.
  Settings_File_Of("PROJ").WriteString("PROJ", "SPC", "-4");
  spc_node->Read();
  EXPECT_EQ(spc_node->AsString(), "Undefined");

  auto meridian_node = node_of_option_node_kinds("MERIDIAN, 0, No, Meridian, PROJ, MERIDIAN, 6");
  auto* meridian = as<TMeridianMenuNode>(meridian_node);
  ASSERT_TRUE(meridian);
  // Taking a meridian both stores it and updates the node, so the DEFINE line shows 8 without a
  // Read in between.
  meridian->Take_Meridian(8);
  EXPECT_EQ(stored("PROJ", "MERIDIAN"), "8");
  EXPECT_EQ(meridian->OCL_Command(), Define_Line("PROJ", "MERIDIAN", "8"));
}

// The nodes whose dialogs belong to other parts of the program say so
// plainly until those dialogs are there, and take what they give back.
TEST_F(OptionNodeKindsTest, nodes_with_dialogs_of_other_modules_use_them_or_say_they_are_not_available) {
  auto place = node_of_option_node_kinds("FPICK, 0, No, Place, GRIDMAP, PLACE, Denver");
  auto font2d = node_of_option_node_kinds("FONT2D, 0, No, Label_Font, GRIDMAP, LABEL_FONT, Arial/12/255/45");
  auto font3d = node_of_option_node_kinds("FONT3D, 0, No, Title_Font, GRIDMAP, TITLE_FONT, Courier/10/0");
  auto fields = node_of_option_node_kinds("LOCFIELDS, 0, No, Name_Fields, PROJ, NAME_FIELDS, Name");
  // No hooks are set yet, so each of the four nodes must refuse the edit and raise one message
  // box, which gives the count of four below.
  for (auto* node : {place.get(), font2d.get(), font3d.get(), fields.get()}) {
    node->Read();
    EXPECT_FALSE(node->EditValue());
  }
  EXPECT_EQ(face.boxes.size(), 4u);
  for (const std::string& text : box_messages()) EXPECT_NE(text.find("not available yet"), std::string::npos) << text;
  // The angle appears for 45 but is left out for 90, as the caption after the later edit shows.
  // The button caption rounds the size to two decimals, while the hint prints six.
  EXPECT_EQ(font2d->Cell_Button_Caption(), "Size=12.00, Color=255, Angle=45");
  EXPECT_EQ(font2d->Hint(), "Size=12.000000, Color=255, Angle=45");

  std::string list_file;
  // The hooks receive the current value by reference and change it in place. This one and the
  // borehole fields hook return true to say that a choice was made; the 2D font hook returns
  // nothing. The file name is kept so that it can be checked after the call.
  Option_Node_Dialogs().Pick_From_List_File_Dialog = [&](const std::string& file, const std::string& caption,
                                                          std::string& value) {
    list_file = file;
    EXPECT_EQ(caption, "Place");
    value = "Golden";
    return true;
  };
  Option_Node_Dialogs().Edit_Font_2D = [](std::string& text) { text = "Arial/8/0/90"; };
  Option_Node_Dialogs().Get_Borehole_Name_Fields = [](const std::string&, std::string& chosen) {
    chosen = "Name,County";
    return true;
  };
  EXPECT_TRUE(place->EditValue());
  // The menu line for the place names no list file, so the node itself supplies "locations.txt".
  EXPECT_EQ(fs::path(list_file).filename(), "locations.txt");
  EXPECT_EQ(stored("GRIDMAP", "PLACE"), "Golden");
  EXPECT_EQ(place->Cell_Button_Caption(), "Golden");
  // The font hook has no result to report, yet the edit counts as done, and the changed text is
  // stored straight away.
  EXPECT_TRUE(font2d->EditValue());
  EXPECT_EQ(stored("GRIDMAP", "LABEL_FONT"), "Arial/8/0/90");
  EXPECT_EQ(font2d->Cell_Button_Caption(), "Size=8.00, Color=0");
  EXPECT_TRUE(fields->EditValue());
  EXPECT_EQ(stored("PROJ", "NAME_FIELDS"), "Name,County");
}

// A fake options form: records how it was made and lists one line.
struct TFormLog {
  std::vector<TSpecialFormRequest> made;
  int shown = 0;
};

// Notes its request on construction and its showing separately, so a test can tell a form that was
// only asked for script lines from one that was opened. It keeps a reference to the log, which
// therefore has to outlive the form.
class TFakeForm : public ISpecialOptionsForm {
 public:
  TFakeForm(TFormLog& log, const TSpecialFormRequest& request) : m_log(log) { log.made.push_back(request); }
  void Show_Modal() override { ++m_log.shown; }
  // Writes one recognisable line whose last word repeats the include_all flag, so the flag can be
  // followed from the node to the form.
  void save_ocl_commands(std::vector<std::string>& list, bool include_all) override {
    list.push_back(std::string("DEFINE: FORM LINES ") + (include_all ? "ALL" : "ACTIVE"));
  }

 private:
  TFormLog& m_log;
};

TEST_F(OptionNodeKindsTest, special_nodes_open_their_forms_reset_their_blocks_and_list_the_forms_lines) {
  // The new blocks are added to the standard test menu. PASSES appears under two sections, MAP and
  // OTHER, so that a reset by section can be told from a reset of the whole block, and the filter
  // name sits in a second block reached through IMBED.
  write_table(std::string(ov_test::Test_Menu_Table) + R"(
[FILTERED] Filtered, filtered.htm
SPECIAL, 255, No, Filter_Options, G_FILTER_OPTIONS(MAP)
SPECIAL, 8, No, Lithology_Model, SOLID_MODELING_OPTIONS(lithology)
SPECIAL, 824, No, Graph, GRAPHOPS(Depth Plot)
END
<G_FILTER_OPTIONS>
UINT, 0, No, Passes, MAP, PASSES, 3
UINT, 0, No, Other_Passes, OTHER, PASSES, 4
IMBED, __SHARED_FILTER
END
<SHARED_FILTER>
STRING, 0, No, Filter_Name, MAP, FILTER_NAME, Low pass
END
)");
  TFormLog log;
  // GRAPHOPS is left out on purpose of this loop's list: the graph node below covers a known name
  // with no form registered. Both makers write to the same local log, so they must be gone before
  // it is.
  for (const char* name : {"G_FILTER_OPTIONS", "SOLID_MODELING_OPTIONS"})
    Register_Special_Options_Form(name, [&log](const TSpecialFormRequest& request) {
      return std::make_unique<TFakeForm>(log, request);
    });

  auto filter_node = node_of_option_node_kinds("SPECIAL, 255, No, Filter_Options, G_FILTER_OPTIONS(MAP)");
  auto* filter = as<TSpecialMenuNode>(filter_node);
  ASSERT_TRUE(filter);
  // "G_FILTER_OPTIONS(MAP)" is split at the bracket: the name goes into Section and the argument
  // into Key. For this node Key is itself the name of a settings section, the one that the reset
  // below is limited to.
  EXPECT_EQ(filter->Section, "G_FILTER_OPTIONS");
  EXPECT_EQ(filter->Key, "MAP");
  EXPECT_TRUE(filter->CheckKey);
  EXPECT_EQ(filter->Cell_Button_Caption(), "Options ...");

  // The reset touches only the nodes of section MAP, the imbedded block's too.
  SetVarInt("MAP", "PASSES", 9);
  SetVarInt("OTHER", "PASSES", 9);
  SetVarString("MAP", "FILTER_NAME", "High pass");
  filter->SetToDefault();
  EXPECT_EQ(stored("MAP", "PASSES"), "3");
  EXPECT_EQ(stored("OTHER", "PASSES"), "9");
  EXPECT_EQ(stored("MAP", "FILTER_NAME"), "Low pass");

  EXPECT_TRUE(filter->EditValue());
  auto solid_node = node_of_option_node_kinds("SPECIAL, 8, No, Lithology_Model, SOLID_MODELING_OPTIONS(lithology)");
  EXPECT_TRUE(solid_node->EditValue());
  ASSERT_EQ(log.made.size(), 2u);
  EXPECT_EQ(log.shown, 2);
  EXPECT_EQ(log.made[0].Key, "MAP");
  EXPECT_EQ(log.made[0].Caption, "G-Filter Options");
  // The argument "lithology" reaches the form as the number 2, so one form name can serve several
  // variants.
  EXPECT_EQ(log.made[1].Flavour, 2);
  EXPECT_EQ(log.made[1].Caption, "Solid Modeling Options");

  filter->IncludeAll = true;
  // The node writes a blank line and its caption as a comment, then the form's lines, each closed
  // with \r\n. IncludeAll was set just above, hence ALL and not ACTIVE.
  EXPECT_EQ(filter->OCL_Command(), " \r\n: Filter Options\r\nDEFINE: FORM LINES ALL\r\n");

  // A form without a writer adds nothing to a script, not even its caption.
  auto graph_node = node_of_option_node_kinds("SPECIAL, 824, No, Graph, GRAPHOPS(Depth Plot)");
  EXPECT_EQ(graph_node->OCL_Command(), "");
  // A form that is not built yet says so when opened.
  EXPECT_FALSE(graph_node->EditValue());
  EXPECT_NE(box_messages().back().find("not available yet"), std::string::npos);

  // The message comes while the node is being created, not when it is opened. A node is still
  // returned, with its icon taken from the line, so one bad menu line does not stop a menu from
  // loading.
  auto unknown = node_of_option_node_kinds("SPECIAL, 5, No, Odd, NO_SUCH_FORM");
  EXPECT_EQ(box_messages().back(), "Unknown special node name: \"NO_SUCH_FORM\"");
  EXPECT_EQ(unknown->Icon, 5);
  EXPECT_EQ(unknown->OCL_Command(), "");

  // Registering null takes the makers out again; they hold a reference to log, which ends with
  // this test.
  for (const char* name : {"G_FILTER_OPTIONS", "SOLID_MODELING_OPTIONS"}) Register_Special_Options_Form(name, nullptr);
}

// A SPECIAL line one level below a BOOLEAN line without one becomes that
// node's options; any other SPECIAL line is an item of its own.
TEST_F(OptionNodeKindsTest, special_lines_attach_only_to_the_boolean_line_right_above) {
  // The leading underscores give the depth. "_Border_Options" is one level below Border and is
  // taken as its options. "_Symbols" has the same depth, but Border already has options by then.
  // "__Label_Options" is two levels below Labels, so it does not attach either.
  write_table(std::string(ov_test::Test_Menu_Table) + R"(
[SPECIALS] Specials, specials.htm
BOOLEAN, 0, No, Border, MAPS, BORDER, Yes
SPECIAL, 323, No, _Border_Options, MAP_BORDER
SPECIAL, 209, No, _Symbols, SYMBOL_OPTIONS
BOOLEAN, 0, No, Labels, MAPS, LABELS, Yes
SPECIAL, 181, No, __Label_Options, CALLOUT_OPTIONS
END
)");
  TMenuTree tree;
  ASSERT_TRUE(tree.load_menu("specials", false));
  // Children are indented by two spaces, so one flat list shows both order and nesting. "Border
  // Options" must be absent from it, since an attached node is reached through Special() and not
  // through Children().
  std::vector<std::string> captions;
  for (const TMenuNode* node : tree.Top_Nodes()) {
    captions.push_back(node->Caption);
    for (const TMenuNode* child : node->Children()) captions.push_back("  " + child->Caption);
  }
  EXPECT_EQ(captions, (std::vector<std::string>{"Border", "  Symbols", "Labels", "  Label Options"}));
  auto* border = dynamic_cast<TBooleanMenuNode*>(tree.Top_Nodes().front());
  // The cast gives null for a node of another class, so that is tested before Special() is called.
  ASSERT_TRUE(border && border->Special());
  EXPECT_EQ(border->Special()->Section, "MAP_BORDER");
  EXPECT_EQ(border->Cell_Button_Caption(), "Options ...");

  // The listing puts the group's lines after the switch's DEFINE line and
  // hands the form the include-all choice.
  TFormLog log;
  Register_Special_Options_Form("MAP_BORDER", [&log](const TSpecialFormRequest& request) {
    return std::make_unique<TFakeForm>(log, request);
  });
  std::string listing;
  for (const std::string& line : tree.OCL_Lines("", true, {})) listing += line + "\n";
  const std::size_t define = listing.find("DEFINE: MAPS             BORDER");
  const std::size_t options = listing.find(": Border Options\r\nDEFINE: FORM LINES ALL");
  // Both finds are checked before the order is compared. npos is the largest value of its type, so
  // a missing options block would otherwise pass as coming after the DEFINE line.
  EXPECT_NE(define, std::string::npos) << listing;
  EXPECT_NE(options, std::string::npos) << listing;
  EXPECT_LT(define, options);
  // The maker refers to the local log, so it is removed before the test returns.
  Register_Special_Options_Form("MAP_BORDER", nullptr);
}

}  // namespace
