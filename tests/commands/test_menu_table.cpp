/*
 * Checks how the menu table's text becomes menus, variable declarations and help pages, starting
 * from single comma fields and ending with the whole shipped table. Small tables written inside
 * the tests pin down the reading rules, while the tests on the shipped menus.txt find it through
 * the OV_TABLES environment variable and fail when that is unset. Reading problems surface as
 * message boxes recorded by the fixture, so many tests compare the recorded texts as well as the
 * results. The tests on rewritten files cover the lines that a variable table keeps between
 * lookups.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "commands/menu_col.h"
#include "commands/menu_fields.h"
#include "commands/menu_node.h"
#include "commands/menu_reference.h"
#include "commands/menu_table.h"
#include "commands/menu_variables.h"
#include "core/date_time.h"
#include "core/zardoz_fixture.h"

using ov_test::ZardozTest;
using Lines = std::vector<std::string>;

namespace {

class MenuTableTest : public ZardozTest {
 protected:
  // Gives the first line of each recorded box. A box without lines yields empty text instead of
  // being left out, so the number and order of entries still match the boxes.
  std::vector<std::string> box_messages() const {
    std::vector<std::string> texts;
    for (const auto& box : face.boxes) texts.push_back(box.lines.empty() ? std::string() : box.lines.front());
    return texts;
  }
};

// Splits at line feeds and keeps empty lines in the middle, which matter to the tables below. A
// final line feed adds no extra line: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

}  // namespace

TEST(menu_fields, comma_fields_are_trimmed_and_run_out_as_empty_text) {
  std::string line = "  BOOL ,0,\tYes , Plot_Contours,,last  ";
  EXPECT_EQ(Next_Comma_Field(line), "BOOL");
  // The call removes the field it returns from its argument, together with the blanks around what
  // remains. The tab before Yes is now inside the remainder and goes only when that field's turn
  // comes.
  EXPECT_EQ(line, "0,\tYes , Plot_Contours,,last");
  Lines fields;
  // Six reads meet five remaining fields. The gap between two commas and the read past the end
  // both give empty text, so a caller cannot tell an empty field from a missing one.
  for (int i = 0; i < 6; ++i) fields.push_back(Next_Comma_Field(line));
  EXPECT_EQ(fields, (Lines{"0", "Yes", "Plot_Contours", "", "last", ""}));

  // Starting from -1 shows that the level is really written, also when it is 0.
  int level = -1;
  // Leading underscores are counted as the level and dropped, while inner ones become spaces: two
  // in front give level 2 and "Grid Options".
  EXPECT_EQ(Menu_Caption("__Grid_Options", level), "Grid Options");
  EXPECT_EQ(level, 2);
  EXPECT_EQ(Menu_Caption("Contour_Interval", level), "Contour Interval");
  EXPECT_EQ(level, 0);
  EXPECT_EQ(Menu_Caption("", level), "UNDEFINED");

  for (const std::string yes : {"1", "On", "True", "yes", "T"}) EXPECT_TRUE(Menu_Text_To_Flag(yes)) << yes;
  // Text that is no known yes-word counts as false without any error, including empty text and
  // "x".
  for (const std::string no : {"", "0", "No", "false", "x"}) EXPECT_FALSE(Menu_Text_To_Flag(no)) << no;
  EXPECT_DOUBLE_EQ(Menu_Text_To_Real("1.5"), 1.5);
  EXPECT_DOUBLE_EQ(Menu_Text_To_Real("-2E3"), -2000);
  // A number followed by other text is refused as a whole and gives 0, not the 1.5 at its start.
  EXPECT_DOUBLE_EQ(Menu_Text_To_Real("1.5x"), 0);
}

TEST_F(MenuTableTest, integer_fields_read_numbers_words_and_named_constants) {
  // Plain numbers, yes and no words and named constants are all accepted, and case does not
  // matter. The last entry is the only one that matches nothing; it gives 0 as well.
  const std::vector<std::pair<std::string, int>> cases{{"", 0},
                                                       {"42", 42},
                                                       {"-3", -3},
                                                       {"yes", 1},
                                                       {"OFF", 0},
                                                       {"t", 1},
                                                       {"kriging_method", 5},
                                                       {"Kriging_Method", 5},
                                                       {"surfer_7_format", 25},
                                                       {"right", 2},
                                                       {"replace_negatives", 2},
                                                       {"Kriging", 0}};
  for (const auto& [text, expected] : cases) EXPECT_EQ(Menu_Text_To_Int(text), expected) << text;
  // Exactly one box means that empty text gives 0 silently, and only an unknown word is reported,
  // in lower case.
  EXPECT_EQ(box_messages(), Lines{"\"kriging\" is an unrecognized constant."});
}

TEST_F(MenuTableTest, date_fields_need_all_three_parts) {
  double expected = 0;
  // The expected date is March 5: the text is read month first, as the refusal of 13/1/2016 below
  // confirms.
  Try_Encode_Date(2016, 3, 5, expected);
  EXPECT_DOUBLE_EQ(Menu_Text_To_Date("3/5/2016"), expected);
  EXPECT_DOUBLE_EQ(Menu_Text_To_Date("3/5"), Date_Today());
  // Three zeros count as no date and fall back to today, the same as a date with a missing part.
  EXPECT_DOUBLE_EQ(Menu_Text_To_Date("0/0/0"), Date_Today());
  EXPECT_DOUBLE_EQ(Menu_Text_To_Date(""), Date_Today());
  const int this_year = Decode_Date_Time(Date_Today()).Year;
  // A short year must land in the current century: in 2031 the text would be 1/2/31 and has to
  // read back as 2031. Deriving it from today keeps the test from expiring.
  EXPECT_EQ(Decode_Date_Time(Menu_Text_To_Date("1/2/" + std::to_string(this_year % 100))).Year, this_year);
  // Falling back to today is only for absent parts. A complete date with an impossible month or
  // day raises an exception.
  EXPECT_THROW(Menu_Text_To_Date("13/1/2016"), EConvertError);
  EXPECT_THROW(Menu_Text_To_Date("2/32/2016"), EConvertError);
}

TEST_F(MenuTableTest, node_lines_give_common_fields_then_the_kinds_own) {
  // The common fields come in a fixed order: icon, whether children show, caption, section and
  // key. Whatever follows belongs to the kind and is kept unread in Fields.
  const TMenuNodeLine contours = Read_Menu_Node_Line(mntBool, "0, yes, Plot_Contours, GRIDMAP, PLOT_CONTOURS, T");
  EXPECT_EQ(contours.Caption, "Plot Contours");
  EXPECT_EQ(contours.Level, 0);
  EXPECT_TRUE(contours.ShowChildren);
  EXPECT_EQ(contours.Section, "GRIDMAP");
  EXPECT_EQ(contours.Key, "PLOT_CONTOURS");
  EXPECT_EQ(contours.Fields, Lines{"T"});

  // Shows the fallbacks: the icon may be a named constant, here 5, an empty flag means false, and
  // empty section and key become UNDEFINED.
  const TMenuNodeLine method = Read_Menu_Node_Line(mntInteger, "kriging_method, , _Method, , , 3, 0, 0");
  EXPECT_EQ(method.Icon, 5);
  EXPECT_FALSE(method.ShowChildren);
  EXPECT_EQ(method.Level, 1);
  EXPECT_EQ(method.Section, "UNDEFINED");
  EXPECT_EQ(method.Key, "UNDEFINED");
  EXPECT_EQ(method.Fields, (Lines{"3", "0", "0"}));
  // Asking beyond the three stored fields gives empty text, so readers of optional fields need no
  // count check.
  EXPECT_EQ(method.Field(7), "");

  // This kind has no section or key, so its fourth field goes straight to Fields. Section stays
  // empty here and does not become UNDEFINED as it does for a missing name.
  const TMenuNodeLine special = Read_Menu_Node_Line(mntSpecial, "0, No, Filter, G_FILTER_OPTIONS(MAP)");
  EXPECT_EQ(special.Section, "");
  EXPECT_EQ(special.Fields, Lines{"G_FILTER_OPTIONS(MAP)"});

  TMenuCol column("X_Column, GRIDMAP, X_COLUMN, 3");
  // A column keeps the underscore in its caption, unlike a menu node, whose caption is turned into
  // display text.
  EXPECT_EQ(column.Caption, "X_Column");
  EXPECT_EQ(column.Default, 3);
  // The command shows the current value, not the default, so the default has to be taken over
  // before the command is compared.
  column.SetToDefault();
  EXPECT_EQ(column.OCL_Command(), "DEFINE: GRIDMAP          X_COLUMN                   3");
  // Without a section there is no variable to define, and the command is empty text.
  EXPECT_EQ(TMenuCol("Y, , Y_COLUMN, 2").OCL_Command(), "");
  EXPECT_TRUE(TInputMenuCol("a, b, c, 1").isInput);
  EXPECT_FALSE(TOutputMenuCol("a, b, c, 1").isInput);
}

TEST_F(MenuTableTest, menus_join_their_sections_and_nest_inserted_blocks) {
  // The menu is spread over two places: the first line matches because the bracketed name may
  // stand anywhere in it, even behind a comment sign, and the later [MAP] line adds its items.
  // Lines starting with a colon or a bar and empty lines give no items, and "end" closes a section
  // in either case. The underscore in "_GRID" lowers the inserted block by one level, so Spacing
  // goes from 0 to 1 and _Rows from 1 to 2.
  const TMenuTable table(split(R"(: [MAP] quoted in a comment line starts the menu
BOOL, 0, Yes, Plot_Contours, GRIDMAP, PLOT_CONTOURS, T
IMBED, _GRID
BOOL, 0, No, Plot_Posts, GRIDMAP, PLOT_POSTS, F
INCOL, X_Column, GRIDMAP, X_COLUMN, 2
| a comment

DOWNLOAD, Get_Tutorials, SYS,
WIBBLE, 0, No, Odd, S, K
end
<GRID>
UREAL, 0, No, Spacing, GRID, SPACING, 10
UINT, 0, No, _Rows, GRID, ROWS, 50
END
[MAP] Map Options, undefined.htm
STRING, 0, No, Title, GRIDMAP, TITLE, x
END)"));
  TMenuDefinition menu;
  // The name is looked up without regard to case, and the unknown WIBBLE line does not make the
  // reading fail.
  ASSERT_TRUE(table.Read_Menu("map", menu));
  EXPECT_EQ(menu.Caption, "Map Options");
  // The page name undefined.htm in the table is replaced by the general welcome page.
  EXPECT_EQ(menu.Help_Page, "welcome.htm");
  // A parent is the index of an earlier item in the same list, with -1 at the top, and depth is
  // the distance from the top. Spacing at index 1 has parent 0, and Rows has parent 1.
  struct TExpected {
    TMenuItem::TKind kind;
    std::string caption;
    int level, parent, depth;
  };
  const std::vector<TExpected> expected{
      {TMenuItem::TKind::Node, "Plot Contours", 0, -1, 0}, {TMenuItem::TKind::Node, "Spacing", 1, 0, 1},
      {TMenuItem::TKind::Node, "Rows", 2, 1, 2},           {TMenuItem::TKind::Node, "Plot Posts", 0, -1, 0},
      {TMenuItem::TKind::Input_Column, "", 0, -1, 0},      {TMenuItem::TKind::Download, "Get_Tutorials", 0, -1, 0},
      {TMenuItem::TKind::Node, "Title", 0, -1, 0}};
  ASSERT_EQ(menu.Items.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const TMenuItem& item = menu.Items[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(item.Kind, expected[i].kind);
    // Nodes carry their caption in the node line they were read into; the other kinds use the
    // item's own caption, which stays empty for a column.
    EXPECT_EQ(item.Kind == TMenuItem::TKind::Node ? item.Node.Caption : item.Caption, expected[i].caption);
    EXPECT_EQ(item.Level, expected[i].level);
    EXPECT_EQ(item.Parent, expected[i].parent);
    EXPECT_EQ(item.Depth, expected[i].depth);
  }
  // A column line is kept as text after its keyword, so the column can be made from it later.
  EXPECT_EQ(menu.Items[4].Rest, "X_Column, GRIDMAP, X_COLUMN, 2");
  // The download line ends in an empty field, for which the key "tutorial" is filled in.
  EXPECT_EQ(menu.Items[5].Key, "tutorial");
  EXPECT_EQ(box_messages(), Lines{"(1) Undefined data type (WIBBLE)"});
}

// A menu without a help page of its own is described from the table: the
// comment lines right above it, the script line, and each option with its
// kind, variable and default (choices by the value they set, numbers with
// their range); texts are escaped for the page.
TEST_F(MenuTableTest, a_menu_is_described_by_its_comments_options_and_variables) {
  // The first comment is cut off from the menu by an END line and an empty line, so it must not
  // count as its description. The two comment lines directly above the header are joined into one
  // paragraph.
  const TMenuTable table(split(R"(: not about the menu
END

: Fills the sinks of a surface
: up to their spill level.
[FILL_SINKS] Fill <Sinks> & Flats, fill.htm
INCOL, Z_Column, FILL, Z_COLUMN, 4
BLANK, 0, Yes, Output
STRING, 0, No, _Grid_Name, FILL, GRID_NAME, out.OvGrd
INTEGER, 0, No, _Passes, FILL, PASSES, 3, 1, 10
CHOICE, 0, No, Method_A, FILL, METHOD, 0, 1
END)"));
  const std::string page = Menu_Reference_Page(table, "fill_sinks", true);
  // Each piece is searched for separately, so the test fixes the content of a row but not the
  // order of the rows. The level 1 of _Grid_Name shows as four hard spaces, and the fields 3, 1,
  // 10 of _Passes as a default of 3 with its range.
  for (const std::string& part :
       {std::string("<title>Fill &lt;Sinks&gt; &amp; Flats</title>"),
        std::string("<p>Fills the sinks of a surface up to their spill level.</p>"),
        std::string("<code>EXECUTE: fill_sinks</code>"),
        std::string("<td>Z Column</td><td>datasheet column read</td><td><code>FILL Z_COLUMN</code></td><td>4</td>"),
        std::string("<b>Output</b>"),
        std::string("&nbsp;&nbsp;&nbsp;&nbsp;Grid Name</td><td>STRING</td><td><code>FILL GRID_NAME</code></td>"
                    "<td>out.OvGrd</td>"),
        std::string("<td>3 (from 1 to 10)</td>"), std::string("<td>sets the variable to 0; default 1</td>")})
    EXPECT_NE(page.find(part), std::string::npos) << part << "\n" << page;
  EXPECT_EQ(page.find("not about the menu"), std::string::npos);
  // A menu that does not exist gives an empty page and no box, whereas reading the same menu
  // directly would report it.
  EXPECT_EQ(Menu_Reference_Page(table, "no_such_menu", true), "");
  EXPECT_TRUE(face.boxes.empty());
}

TEST_F(MenuTableTest, levels_step_one_tree_level_and_close_one_at_a_time) {
  const TMenuTable table(
      split("[T] T\nUINT,0,No,A,S,A,1\nUINT,0,No,___B,S,B,1\nUINT,0,No,_C,S,C,1\n"
            "UINT,0,No,__D,S,D,1\nUINT,0,No,E,S,E,1\nEND"));
  TMenuDefinition menu;
  ASSERT_TRUE(table.Read_Menu("T", menu));
  std::vector<int> parents, depths;
  for (const auto& item : menu.Items) {
    parents.push_back(item.Parent);
    depths.push_back(item.Depth);
  }
  // B (level 3) opens one tree level below A; C (level 1) closes B (current
  // level 2) and A (current level 1) and so stands at the top; D opens below
  // C; E (level 0) closes D and C.
  EXPECT_EQ(depths, (std::vector<int>{0, 1, 0, 1, 0}));
  // Parents are indices into the item list: B's 0 is A and D's 2 is C. The three underscores of B
  // do not leave gaps, since its depth is only 1.
  EXPECT_EQ(parents, (std::vector<int>{-1, 0, -1, 2, -1}));
}

TEST_F(MenuTableTest, missing_menus_blocks_and_end_lines_fail_the_reading) {
  // Each menu breaks one rule. A has no caption, B inserts a block that inserts itself, C names a
  // block that does not exist, and D runs to the end of the table without END. Only A's problem is
  // mild enough to let the reading succeed.
  const TMenuTable table(
      split("[A] , a.htm\nUINT,0,No,X,S,X,1\nEND\n[B] B\nIMBED, LOOP\nEND\n<LOOP>\nIMBED, LOOP\nEND\n"
            "[C] C\nIMBED, NONE\nEND\n[D] D\nUINT,0,No,X,S,X,1\n"));
  TMenuDefinition menu;
  EXPECT_TRUE(table.Read_Menu("A", menu));
  EXPECT_FALSE(table.Read_Menu("B", menu));
  EXPECT_FALSE(table.Read_Menu("C", menu));
  EXPECT_FALSE(table.Read_Menu("D", menu));
  // The same menu object was filled by the reading of A before. A count of 1, not 2, shows that
  // each reading starts from an empty list.
  EXPECT_EQ(menu.Items.size(), 1u);  // what was read before the failure stays
  EXPECT_FALSE(table.Read_Menu("E", menu));
  // One box belongs to each call, in call order. The self-inserting block is reported once, so the
  // reading stops at the repeat and does not go on nesting.
  EXPECT_EQ(
      box_messages(),
      (Lines{"Missing menu caption", "Unable to insert the block \"<LOOP>\": blocks insert each other without end.",
             "Unable to locate \"<NONE>\" menu.", "Unable to locate \"[D]\" menu termination flag.",
             "Unable to locate \"[E]\" menu."}));
}

TEST_F(MenuTableTest, shipped_table_reads_whole_and_declares_each_variable_once) {
  const char* tables = std::getenv("OV_TABLES");
  // An unset or empty variable fails the test instead of skipping it, so a wrongly configured run
  // cannot pass unnoticed.
  ASSERT_TRUE(tables && *tables);
  const std::string file = std::string(tables) + "/menus.txt";
  const TMenuTable table = TMenuTable::Load(file);

  int menus = 0;
  for (const auto& line : table.Lines()) {
    if (line.empty() || line.front() != '[') continue;
    // The length is the position of the closing bracket minus one, because the opening bracket is
    // left out: in "[MAP] Map" the bracket is at 4 and three characters are taken.
    const std::string name = line.substr(1, line.find(']') - 1);
    TMenuDefinition menu;
    EXPECT_TRUE(table.Read_Menu(name, menu)) << name;
    EXPECT_FALSE(menu.Items.empty()) << name;
    ++menus;
  }
  // Guards against a table that loads almost nothing, for which the loop above would pass without
  // checking much.
  EXPECT_GE(menus, 4);

  // Keyed by section and key, this keeps the type and default of the first line that declares a
  // variable; later lines are measured against it.
  std::map<std::string, std::pair<TMenuNodeType, std::string>> declared;
  TMenuVariableTable variables([&] { return file; });
  variables.Scan([&](TVariableItem& item) {
    // The commands and column values read below show the current value, so each item must hold its
    // default first.
    item.SetToDefault();
    std::string default_text;
    if (auto* node = dynamic_cast<TMenuNodeDefault*>(&item)) default_text = node->Default_Text();
    if (auto* node = dynamic_cast<TMenuNode*>(&item)) default_text = node->OCL_Command();
    if (auto* column = dynamic_cast<TMenuCol*>(&item)) default_text = std::to_string(column->Value);
    const std::string pair = item.Item_Section() + " " + item.Item_Key();
    // An existing entry is left as it is, so the first line compares with itself and a later one
    // with the first. The same variable may be declared again, but only with the same type and the
    // same default.
    const auto [at, first] = declared.try_emplace(pair, item.Item_Node_Type(), default_text);
    EXPECT_EQ(at->second.first, item.Item_Node_Type()) << pair;
    EXPECT_EQ(at->second.second, default_text) << pair;
    EXPECT_NE(item.Item_Section(), "UNDEFINED") << pair;
    // A comma inside a caption shifts every later field of its line: the
    // caption's tail becomes the section and the real section the key.
    const auto is_name = [](const std::string& text) {
      // Taking the character as unsigned keeps bytes above 127 from reaching isalnum as negative
      // numbers, for which its behavior is undefined.
      return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_';
      });
    };
    EXPECT_TRUE(is_name(item.Item_Section()) && is_name(item.Item_Key())) << pair;
  });
  for (const std::string sys : {"USER_PREFIX", "PROJECT_FOLDER", "PATTERN_TABLE", "SYMBOL_TABLE", "NUMBER_PROCESSORS",
                                "USE_IMPORTED_LANDGRID", "IMPORTED_LANDGRID_FOLDER", "DECIMALS"})
    EXPECT_TRUE(declared.count("SYS " + sys)) << sys;
  for (const std::string pair :
       {"SYS PROMPT_FOR_MENU_NODES", "SYS INCLUDE_ALL_MENU_NODES", "OCL FILE_NAME", "OCL IGNORE_PROMPTS",
        "OCL SHOW_ERRORS", "OCL SHOW_ERROR_SUMMARY", "GENERAL 2D_OUTPUT", "GENERAL 2D_DISPLAY", "GENERAL 3D_OUTPUT",
        "GENERAL 3D_DISPLAY", "GENERAL REPORT_OUTPUT", "GENERAL REPORT_DISPLAY", "GENERAL DATASHEET_OUTPUT",
        // Where scripts' GENERAL CUE_CARDS and GENERAL SHOW_HELP lines are sent.
        "SYS SHOW_HELP"})
    EXPECT_TRUE(declared.count(pair)) << pair;
  // Covers the menu readings and the scan together: no unknown kind, unknown constant or missing
  // block may have been reported by either.
  EXPECT_TRUE(box_messages().empty());
}


// Options that engines read and their own dialogs edit, and the general
// settings that the settings dialog writes as a script: a script's DEFINE of
// any of them needs the table to declare it, with the default its readers use.
TEST_F(MenuTableTest, shipped_table_declares_dialog_options_with_their_readers_defaults) {
  const char* tables = std::getenv("OV_TABLES");
  ASSERT_TRUE(tables && *tables);
  std::map<std::string, std::string> defaults;
  TMenuVariableTable variables([&] { return std::string(tables) + "/menus.txt"; });
  variables.Scan([&](TVariableItem& item) {
    item.SetToDefault();
    std::string value;
    if (auto* node = dynamic_cast<TMenuNodeDefault*>(&item)) value = node->Default_Text();
    if (auto* node = dynamic_cast<TMenuNode*>(&item)) {
      // "DEFINE: SECTION NAME value": the value is what follows the name.
      std::istringstream words(node->OCL_Command());
      std::string word;
      // Skips "DEFINE:", the section and the name by reading words, which works whatever the
      // padding between the columns. The loop body is empty because the reading happens in the
      // condition.
      for (int i = 0; i < 3 && words >> word; ++i) {
      }
      // Takes the rest of the line, so a default with spaces such as "MS Access (Jet)" stays
      // whole. When nothing follows the name the read fails and the value keeps what it had, which
      // is how empty defaults are found.
      std::getline(words >> std::ws, value);
    }
    if (auto* column = dynamic_cast<TMenuCol*>(&item)) value = std::to_string(column->Value);
    // Keeps the first declaration of a variable if several lines declare it.
    defaults.try_emplace(item.Item_Section() + " " + item.Item_Key(), value);
  });
  // Defaults are compared as text, so the spelling counts: a real number has to read "0.0" where a
  // whole number reads "0", and flags read "True" or "False". Changing the form of a default in
  // the table fails here even if its value is equal.
  const std::vector<std::pair<std::string, std::string>> expected{
      // The point map's symbol dialog.
      {"SYMAP PLOT_COLMSYM", "False"}, {"SYMAP COLMSYM_SYMBOL_COLUMN", "0"}, {"SYMAP COLMSYM_FIXED", "False"},
      {"SYMAP COLMSYM_FIXED_SIZE", "0.0"}, {"SYMAP COLMSYM_Z_COLUMN", "0"}, {"SYMAP COLMSYM_LINEAR", "False"},
      {"SYMAP COLMSYM_SCALER", "0.0"}, {"SYMAP COLMSYM_MIN", "0.0"}, {"SYMAP COLMSYM_MAX", "0.0"},
      {"SYMAP PLOT_CIRCSYM", "False"}, {"SYMAP CIRCSYM_PERIMETER_THICKNESS", "0"}, {"SYMAP FILL_CIRCSYM", "False"},
      {"SYMAP MONOCHROME_CIRCSYM", "False"}, {"SYMAP MONOCHROME_CIRCSYM_COLOR", "0"},
      {"SYMAP CIRCSYM_COLOR_COLUMN", "0"}, {"SYMAP CIRCSYM_FIXED", "False"}, {"SYMAP CIRCSYM_FIXED_SIZE", "0.0"},
      {"SYMAP CIRCSYM_Z_COLUMN", "0"}, {"SYMAP CIRCSYM_LINEAR", "False"}, {"SYMAP CIRCSYM_SCALER", "0.0"},
      {"SYMAP CIRCSYM_MIN", "0.0"}, {"SYMAP CIRCSYM_MAX", "0.0"}, {"SYMAP PLOT_TABSYM", "False"},
      {"SYMAP TABSYM_Z_COLUMN", "0"}, {"TABLES SYMBOL_RANGE_TABLE", ""}, {"SYMAP INCLUDE_IMAGES", "False"},
      {"SYMAP IMAGE_NAME_COLUMN", "0"}, {"SYMAP IMAGE_SCALE_TYPE", "0"}, {"SYMAP IMAGE_MAP_UNITS_WIDTH", "0.0"},
      {"SYMAP IMAGE_MAP_UNITS_HEIGHT", "0.0"}, {"SYMAP IMAGE_MAP_PERCENT_WIDTH", "0.0"},
      {"SYMAP IMAGE_MAP_PERCENT_HEIGHT", "0.0"}, {"SYMAP INCLUDE_HYPERLINKS", "False"}, {"SYMAP HYPERLINK_COLUMN", "0"},
      {"TABLES HYPERLINK_TABLE", ""},
      // Profile and section annotation, and faults drawn on them.
      // A section is drawn with its elevation axes unless they are turned off.
      {"PROFILE_OPTIONS PLOT_VERTICAL_AXES", "True"}, {"PROFILE_OPTIONS VERTICAL_AXIS_TICK_SIZE", "1.0"},
      {"PROFILE_OPTIONS VERTICAL_AXIS_LABEL_SIZE", "1.5"}, {"PROFILE_OPTIONS MANUAL_Y_INTERVALS", "False"},
      {"PROFILE_OPTIONS Y_TICK_INTERVAL", "0.0"}, {"PROFILE_OPTIONS Y_LABEL_INTERVAL", "0.0"},
      {"PROFILE_OPTIONS MANUAL_VERTICAL_DECIMALS", "False"}, {"PROFILE_OPTIONS VERTICAL_DECIMALS", "0"},
      {"PROFILE_OPTIONS VERTICAL_AXIS_PARALLEL_LABELS", "False"}, {"PROFILE_OPTIONS VERTICAL_AXES_CAPTION", ""},
      {"PROFILE_OPTIONS CAPTION_PARALLEL", "False"}, {"PROFILE_OPTIONS VERTICAL_AXES_CAPTION_SIZE", "0.0"},
      {"PROFILE_OPTIONS PLOT_HORIZONTAL_AXIS", "False"}, {"PROFILE_OPTIONS HORIZONTAL_AXIS_TICK_SIZE", "0.0"},
      {"PROFILE_OPTIONS HORIZONTAL_AXIS_LABEL_SIZE", "0.0"}, {"PROFILE_OPTIONS MANUAL_X_INTERVALS", "False"},
      {"PROFILE_OPTIONS X_TICK_INTERVAL", "0.0"}, {"PROFILE_OPTIONS X_LABEL_INTERVAL", "0.0"},
      {"PROFILE_OPTIONS MANUAL_HORIZONTAL_DECIMALS", "False"}, {"PROFILE_OPTIONS HORIZONTAL_DECIMALS", "0"},
      {"PROFILE_OPTIONS HORIZONTAL_AXIS_PARALLEL_LABELS", "False"}, {"PROFILE_OPTIONS HORIZONTAL_AXIS_CAPTION", ""},
      {"PROFILE_OPTIONS HORIZONTAL_AXIS_CAPTION_SIZE", "0.0"}, {"PROFILE_OPTIONS SHOW_FAULT_AS_LINE", "False"},
      {"PROFILE_OPTIONS SHOW_UPPER_FAULT_MARK", "False"}, {"PROFILE_OPTIONS SHOW_LOWER_FAULT_MARK", "False"},
      {"PROFILE_OPTIONS FAULT_DIMENSION_METHOD", "0"}, {"PROFILE_OPTIONS FAULT_Z_MIN", "0.0"},
      {"PROFILE_OPTIONS FAULT_Z_MAX", "0.0"},
      // The ground-surface profile, strip-log surface filters, datasheet extraction, land-grid import.
      {"SURFACE_PROFILE SMOOTHING", "0"}, {"SURFACE_PROFILE ADD_LABELS", "False"}, {"SURFACE_PROFILE LABEL_CAPTION", ""},
      {"SURFACE_PROFILE LABEL_COLOR", "0"}, {"SURFACE_PROFILE LABEL_SIZE", "0.0"}, {"SURFACE_PROFILE LABEL_SPACING", "0.0"},
      {"SURFACE_PROFILE LABEL_OPAQUE", "False"}, {"SURFACE_PROFILE LABEL_BACKGROUND", "0"},
      {"SURFACE_PROFILE ADD_SYMBOLS", "False"}, {"SURFACE_PROFILE SYMBOL_TYPE", "0"}, {"SURFACE_PROFILE SYM", "14/0"},
      {"SURFACE_PROFILE SYMBOL_SIZE", "0.0"}, {"SURFACE_PROFILE SYMBOL_SPACING", "0.0"},
      {"LOG_SECTION UPPER_SURFACE_FILTER", "False"}, {"LOG_SECTION UPPER_SURFACE_NAME", ""},
      {"LOG_SECTION LOWER_SURFACE_FILTER", "False"}, {"LOG_SECTION LOWER_SURFACE_NAME", ""},
      {"DIPS FIXED_RADII", "False"}, {"DIPS RADIUS_VALUE", "0.0"}, {"DIPS RADIUS_COLUMN", "0"},
      {"DIPS RADIUS_MULTIPLIER", "0.0"}, {"DIPS FIXED_APERTURE", "False"}, {"DIPS APERTURE_VALUE", "0.0"},
      {"DIPS APERTURE_COLUMN", "0"}, {"DIPS APERTURE_MULTIPLIER", "0.0"}, {"BH_INCLINATION CONVENTION", "0"},
      {"LITH_REPORT SHOW_REPORT", "False"}, {"COLOR_REPORT SHOW_REPORT", "False"}, {"LAND_IMPORT SOURCE_FILE", ""},
      {"LAND_IMPORT FILTER", "False"}, {"LAND_IMPORT NEWFILE", "False"}, {"SPOT MERIDIAN", "0"}, {"SPOT MIN_RANGE", ""},
      {"SPOT MAX_RANGE", ""}, {"SPOT MIN_TOWNSHIP", ""}, {"SPOT MAX_TOWNSHIP", ""},
      // The general settings; where readers disagreed they now share these.
      {"SYS PROJECT_PROMPT", "False"}, {"SYS PROMPT_FOR_ROOT_FOLDER", "False"}, {"SYS MAIN_MENU_FULLSCREEN", "False"},
      {"SYS DISPLAY_PRODUCT_ICONS", "False"}, {"SYS DISPLAY_MENUBAR_ICONS", "False"}, {"SYS DEFAULT_IMAGE_TYPE", "0"},
      {"SYS SHOW_TREEMENU_ICONS", "False"}, {"SYS SHOW_INSTRUCTIONS", "False"}, {"SYS INSTRUCTION_STATUS", "0"},
      {"SYS FULLSCREEN", "False"}, {"SYS LOGIN_PROMPT", "False"}, {"SYS PROMPT_SOURCE", "False"},
      {"SYS DEFAULT_PROVIDERTYPE", "MS Access (Jet)"}, {"SYS DEFAULT_SOURCE", ""},
      {"SYS DISPLAY_PROJECT_MANAGER_PREVIEWS", "False"}, {"SYS CREATE_PREVIEW", "False"}, {"SYS PREVIEW_SIZE", "0"},
      {"SYS MONITOR_PROJECT_DIRECTORY", "True"}, {"SYS TEST_SPACE_SAVINGS", "False"},
      {"SYS LOAD_LAST_USED_ATD_FILE_ON_STARTUP", "False"}, {"SYS DATASHEET_FONT", ""}, {"SYS ANTI_ALIAS", "True"},
      {"PROJECT 2D_FONT_NAME", "Arial"}, {"SYS ZERO_POINT_WARNING", "False"},
      {"SYS NO_POINTS_IN_PROJECT_WINDOW_WARNING", "False"}, {"SYS WARN_ON_LOW_MEMORY", "False"},
      {"SYS MEMORY_WARNING_CUTOFF_LEVEL", "0"}, {"SYS CHECK_VERSION", "False"}, {"SYS USE_PROXY", "1"},
      {"SYS PROXY_ADDRESSES", ""}, {"SYS PROXY_IGNORELIST", ""}, {"SYS PROXY_USERNAME", ""}, {"SYS COLOR_THEME", "0"}};
  for (const auto& [pair, value] : expected) {
    const auto found = defaults.find(pair);
    // A missing variable is recorded and passed over, so one run lists all of them and the end
    // iterator is never read.
    if (found == defaults.end()) {
      ADD_FAILURE() << pair << " is not declared";
      continue;
    }
    EXPECT_EQ(found->second, value) << pair;
  }
  // No script may carry the proxy password, so the table never offers it.
  EXPECT_FALSE(defaults.count("SYS PROXY_PASSWORD"));
}

// The table keeps the file's lines between lookups; a table file written
// anew (a tables folder updated while the program runs) is read again.
TEST_F(MenuTableTest, a_rewritten_table_file_is_read_again) {
  // The process number in the name keeps test programs running at the same time from writing to
  // each other's file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("ov_menu_cache_" + std::to_string(::getpid()) + ".txt");
  const auto write = [&](const std::string& value) {
    // The stream is a temporary that closes at the end of the statement, so the complete text is
    // in the file before the next lookup.
    std::ofstream(file) << "[M] Menu, m.htm\nSTRING, 0, No, Name, SEC, KEY, " << value << "\nEND\n";
  };
  TMenuVariableTable variables([&] { return file.string(); });
  // Looks the variable up anew on each call. The item is owned here and may be null, and its
  // command is returned as a copy, so nothing refers to the item once it is gone.
  const auto default_of = [&] {
    const std::unique_ptr<TVariableItem> item = variables.Find("SEC", "KEY");
    if (item) item->SetToDefault();
    const auto* node = dynamic_cast<const TMenuNode*>(item.get());
    return node ? node->OCL_Command() : std::string("(none)");
  };
  write("first");
  EXPECT_NE(default_of().find("first"), std::string::npos) << default_of();
  // The new text is longer than the first, so the file's size changes along with its content, even
  // if both writes fall within one step of the file clock.
  write("the second value");
  EXPECT_NE(default_of().find("the second value"), std::string::npos) << default_of();
  std::filesystem::remove(file);
}


namespace {

// What each line declares, as a scan of fresh items reads it, whatever the
// visits of an earlier scan did to their items; a rewritten file is read
// again, and a line that cannot be read is reported at every reading.
TEST_F(MenuTableTest, declarations_are_those_of_the_lines_as_read) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("ov_menu_declarations_" + std::to_string(::getpid()) + ".txt");
  // Each set of lines has to end in a line feed, or the END added here would become part of its
  // last field.
  const auto write = [&](const std::string& lines) { std::ofstream(file) << "[M] Menu, m.htm\n" << lines << "END\n"; };
  TMenuVariableTable variables([&] { return file.string(); });
  // The two limits count only when limited is true; the zeros given for the other variables are
  // not compared.
  struct TExpected {
    std::string section, key;
    TMenuNodeType type;
    bool limited;
    double minimum, maximum;
  };
  const auto check = [&](const std::vector<TExpected>& expected) {
    const auto declarations = variables.Declarations();
    // Stops the lambda before the loop can index past the shorter list.
    ASSERT_EQ(declarations->size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const TVariableDeclaration& got = (*declarations)[i];
      const TExpected& want = expected[i];
      EXPECT_EQ(got.Section + " " + got.Key, want.section + " " + want.key) << i;
      EXPECT_EQ(got.Type, want.type) << want.key;
      EXPECT_EQ(got.Limited, want.limited) << want.key;
      if (want.limited) EXPECT_EQ(std::make_pair(got.Minimum, got.Maximum), std::make_pair(want.minimum, want.maximum));
    }
  };
  // Six lines give four declarations: IMBED and SPECIAL name no variable. The block <GRID> is not
  // in the file either, and since no box is expected below, the insertion is not followed here as
  // it is when a menu is read.
  write("INCOL, X_Column, FILL, X_COLUMN, 2\n"
        "IMBED, _GRID\n"
        "INTEGER, 0, No, _Passes, FILL, PASSES, 3, 1, 10\n"
        "SPECIAL, 0, No, Blocks, FILL, BLOCKS\n"
        "REAL, 0, No, Ratio, FILL, RATIO, 0.5, 0.25, 2.5\n"
        "STRING, 0, No, Title, FILL, TITLE, x\n");
  // A column counts as an unsigned whole number. For PASSES the fields 3, 1, 10 mean default 3 and
  // range 1 to 10, so only the last two show up here.
  const std::vector<TExpected> first{{"FILL", "X_COLUMN", mntUInt, false, 0, 0},
                                     {"FILL", "PASSES", mntInteger, true, 1, 10},
                                     {"FILL", "RATIO", mntReal, true, 0.25, 2.5},
                                     {"FILL", "TITLE", mntString, false, 0, 0}};
  int visited = 0;
  // Changes every visited item before the declarations are compared, so a value leaking from
  // visited items into the kept declarations would show.
  variables.Scan([&](TVariableItem& item) {
    item.SetToDefault();
    ++visited;
  });
  EXPECT_EQ(visited, 4);
  check(first);
  // The second call must give the same list, whether it is read again or kept from the first.
  check(first);

  write("INTEGER, 0, No, _Passes, FILL, PASSES, 3, 2, 20\nUREAL, 0, No, Spacing, GRID, SPACING, 10\n");
  // The new range 2 to 20 shows that the old declarations were dropped with the old file. UREAL
  // has a default but no limits after it, so it is unlimited.
  check({{"FILL", "PASSES", mntInteger, true, 2, 20}, {"GRID", "SPACING", mntUReal, false, 0, 0}});
  EXPECT_TRUE(box_messages().empty());

  write("WIBBLE, 0, No, Odd, S, K\nSTRING, 0, No, Title, FILL, TITLE, x\n");
  // The unreadable line is left out and the line after it is still declared.
  check({{"FILL", "TITLE", mntString, false, 0, 0}});
  check({{"FILL", "TITLE", mntString, false, 0, 0}});
  const std::vector<std::string> errors = box_messages();
  // Two calls give two boxes: keeping the lines between calls must not silence the error after its
  // first report.
  EXPECT_EQ(errors.size(), 2u);
  for (const std::string& error : errors) EXPECT_NE(error.find("WIBBLE"), std::string::npos) << error;
  std::filesystem::remove(file);
}

// The look-up table of a script's DEFINE lines reads each line's fields
// without making its item; it must declare what the item would, for every
// kind and for every line of the shipped table.
TEST_F(MenuTableTest, declarations_read_from_the_fields_equal_those_of_the_items) {
  // Takes one line by both routes and compares the results. They must first agree on whether the
  // line declares anything; if neither does, there is nothing more to compare.
  const auto same = [](const std::string& keyword, const std::string& rest) {
    TVariableDeclaration read;
    const bool declared = Declare_Variable_Line(keyword, rest, read);
    const std::unique_ptr<TVariableItem> item = Create_Variable_Item(keyword, rest);
    ASSERT_EQ(declared, item != nullptr) << keyword << "," << rest;
    if (!item) return;
    const TVariableDeclaration made = Declaration_Of(*item);
    EXPECT_EQ(read.Section + " " + read.Key, made.Section + " " + made.Key) << keyword << "," << rest;
    EXPECT_EQ(read.Type, made.Type) << keyword << "," << rest;
    EXPECT_EQ(read.Limited, made.Limited) << keyword << "," << rest;
    // Without a range the limits carry no meaning, so differences in them are not held against
    // either route.
    if (made.Limited) {
      EXPECT_EQ(std::make_pair(read.Minimum, read.Maximum), std::make_pair(made.Minimum, made.Maximum)) << keyword;
    }
  };
  // Every kind, with a range, an empty range, empty names and missing fields.
  std::vector<std::string> keywords{"INCOL", "OUTCOL", "incol", "WIBBLE"};
  // Walks the kinds by number up to their count, so a kind added within that range is tested
  // without a change here.
  for (int type = 0; type < Menu_Node_Type_Count; ++type)
    keywords.push_back(Menu_Node_Keyword(static_cast<TMenuNodeType>(type)));
  // The texts cover a range from -2.5 to 7.25, equal limits 4 and 4 with empty names, no own
  // fields at all, limits that are words, and an entirely empty line. What matters is not which
  // result is right but that both routes agree on it.
  for (const std::string& keyword : keywords)
    for (const std::string rest : {"0, No, _Caption, SEC, KEY, 1, -2.5, 7.25", "0, Yes, Caption, , , 3, 4, 4",
                                   "0, No, Caption, SEC, KEY", "0,No,Caption,SEC,KEY,1,true,ten", ""})
      same(keyword, rest);

  const char* tables = std::getenv("OV_TABLES");
  ASSERT_TRUE(tables && *tables);
  int lines = 0;
  const TMenuTable table = TMenuTable::Load(std::string(tables) + "/menus.txt");
  for (const std::string& raw : table.Lines()) {
    std::string line = raw;
    // Taking the keyword off leaves the rest of the line in the form that both routes expect.
    const std::string keyword = Next_Comma_Field(line);
    // Passes over headers, comments and END lines, whose first field is no node kind. Columns are
    // not node kinds either and would be lost without being named here.
    if (Menu_Node_Type_Of(keyword) == mntUndefined && keyword != "INCOL" && keyword != "OUTCOL") continue;
    if (keyword == "BLANK" || keyword == "SPECIAL") continue;
    same(keyword, line);
    ++lines;
  }
  // A table that loads empty or is split wrongly would leave the loop with nothing to compare; the
  // lower bound turns that into a failure.
  EXPECT_GT(lines, 1000);
}

}  // namespace
