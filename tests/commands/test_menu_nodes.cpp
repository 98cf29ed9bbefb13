/*
 * Tests the path of a menu setting from a line of the menu table to a node, on to the settings
 * file and out again as a DEFINE line of a script. Single nodes come first: defaults, edits,
 * refusals, bounds and output forms. Then whole menus are loaded as trees, where check boxes and
 * radio buttons decide which settings are listed and checked. Nodes and tests share the settings
 * files of the fixture, so a test can change a value there and have a node or a newly loaded menu
 * read it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "commands/menu_fields.h"
#include "commands/menu_tree.h"
#include "commands/menu_value_nodes.h"
#include "core/program_variables.h"
#include "settings_fixture.h"

using ov_test::SettingsTest;
using Lines = std::vector<std::string>;

namespace {

// A body line of the menu table as a node.
std::unique_ptr<TMenuNode> node_of(const std::string& line) {
  // Next_Comma_Field takes the first field off its argument, so it works on a copy. The keyword
  // picks the node type, and what remains is read as the fields of that type.
  std::string rest = line;
  const std::string keyword = Next_Comma_Field(rest);
  return Create_Menu_Node(Read_Menu_Node_Line(Menu_Node_Type_Of(keyword), rest));
}

class MenuNodeTest : public SettingsTest {
 protected:
  // Looks in the settings file itself, past the node, to see what was really written. The fallback
  // text tells a key that was never written from one with an empty value.
  std::string stored(const std::string& section, const std::string& key) {
    return Settings_File_Of(section).ReadString(section, key, "<missing>");
  }
};

// Each kind reads its line, takes its default, stores it in its own form and
// writes its DEFINE line; then an edit is accepted and stored.
TEST_F(MenuNodeTest, each_kind_stores_its_default_and_an_accepted_edit) {
  // The same value has up to three forms: the one in the settings file, the one shown to the user
  // and the one in a script.
  struct TCase {
    const char* line;
    const char* stored_default;
    const char* shown;
    const char* edit;
    const char* stored_edit;
    const char* define_value;  // after the edit
  };
  // Thousands separators are dropped ("1,200" becomes 1200), reals are rounded to three decimals
  // (1.23456 becomes 1.235), and "null" in any case becomes -1E27. A date is stored as a day
  // number, 3/5/2016 as 42434.0, but shown and scripted as a date.
  const TCase cases[] = {
      {"STRING, 0, No, Title, GRIDMAP, TITLE, Contour Map", "Contour Map", "Contour Map", "Wells", "Wells", "Wells"},
      {"UINT, 0, No, Count, GRIDMAP, COUNT, 5", "5", "5", "1,200", "1200", "1200"},
      {"INTEGER, 0, No, Shift, GRIDMAP, SHIFT, -3, 0, 0", "-3", "-3", "-7", "-7", "-7"},
      {"UREAL, 0, No, Spacing, GRIDMAP, SPACING, 2.5", "2.5", "2.5", "1.23456", "1.235", "1.235"},
      {"UREAL, 0, No, Blank_Value, GRIDMAP, BLANK_VALUE, 1", "1.0", "1.0", "NuLL", "-1E27", "-1E27"},
      {"UREAL, 0, No, Area, GRIDMAP, AREA, 0", "0.0", "0.0", "12,345.5", "12345.5", "12345.5"},
      {"REAL, 0, No, Z_Scale, GRIDMAP, Z_SCALE, 1.5, 0, 0", "1.5", "1.5", "-4", "-4.0", "-4.0"},
      {"ANGLE, 0, No, Azimuth, GRIDMAP, AZIMUTH, 45", "45.0", "45.0 degrees", "12.34567", "12.346", "12.346"},
      {"COLOR, 0, No, Fill, GRIDMAP, FILL, 255", "255", "255", "16777215", "16777215", "16777215"},
      {"TRANSCOLOR, 0, No, Back, GRIDMAP, BACK, 0", "0", "0", "65280", "65280", "65280"},
      {"DATE, 0, No, Start, GRIDMAP, START, 3/5/2016", "42434.0", "3/5/2016", "12/31/2020", "44196.0", "12/31/2020"},
      {"DELIM, 0, No, Delimiter, GRIDMAP, DELIMITER, 44", "44", "44", "9", "9", "9"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.line);
    auto node = node_of(c.line);
    ASSERT_TRUE(node);
    node->SetToDefault();
    // SetToDefault changes the node alone, so Save is needed before the file can be checked. The
    // Read that follows takes the value back from the file.
    node->Save();
    EXPECT_EQ(stored(node->Section, node->Key), c.stored_default);
    node->Read();
    EXPECT_EQ(node->AsString(), c.shown);
    // An accepted edit writes the file by itself: there is no Save between this line and the check
    // of the stored value.
    EXPECT_TRUE(node->Accept_Edit(c.edit)) << node->ErrMsg;
    EXPECT_EQ(stored(node->Section, node->Key), c.stored_edit);
    EXPECT_TRUE(node->CheckNode());
    EXPECT_EQ(node->OCL_Command(), Define_Line(node->Section, node->Key, c.define_value));
  }
}

TEST_F(MenuNodeTest, texts_and_values_that_do_not_fit_are_refused) {
  auto count = node_of("UINT, 0, No, Count, GRIDMAP, COUNT, 5");
  count->Read();
  EXPECT_FALSE(count->Accept_Edit("-1"));
  EXPECT_FALSE(count->Accept_Edit("many"));
  // No Save is called in this test. After the read and two refused edits the file is still
  // expected to hold the default.
  EXPECT_EQ(stored("GRIDMAP", "COUNT"), "5");
  auto real = node_of("UREAL, 0, No, Spacing, GRIDMAP, SPACING, 2.5");
  real->Read();
  EXPECT_FALSE(real->Accept_Edit("2.5x"));
  // A refused text leaves the value in the node as it was, not only the one in the file.
  EXPECT_EQ(real->AsString(), "2.5");
  auto angle = node_of("ANGLE, 0, No, Azimuth, GRIDMAP, AZIMUTH, 45");
  // One degree more than a full circle is refused at the edit, not left for CheckNode.
  EXPECT_FALSE(angle->Accept_Edit("361"));
  auto colour = node_of("COLOR, 0, No, Fill, GRIDMAP, FILL, 255");
  EXPECT_FALSE(colour->Accept_Edit("12abc"));

  // A stored real that is no number fails the reading.
  Settings_File_Of("GRIDMAP").WriteString("GRIDMAP", "SPACING", "wide");
  // Unlike a bad edit, which returns false, a bad stored value throws, so code that reads nodes
  // has to expect the exception.
  EXPECT_THROW(real->Read(), EConvertError);
}

TEST_F(MenuNodeTest, bounds_are_checked_with_their_messages) {
  struct TCase {
    const char* line;
    const char* value;
    const char* message;  // empty: accepted
  };
  // The last two fields of a line are the lower and upper bound, and 0, 0 means no bounds: -99 and
  // -1e9 pass. "null" fails a lower bound of 1 because it stands for -1E27. Messages are compared
  // letter for letter, with the bounds of reals written with separators and two decimals.
  const TCase cases[] = {
      {"INTEGER, 0, No, Passes, GRIDMAP, PASSES, 5, 1, 10", "0", "The value for 'Passes' must be greater than 1."},
      {"INTEGER, 0, No, Passes, GRIDMAP, PASSES, 5, 1, 10", "11", "The value for 'Passes' must be less than 10."},
      {"INTEGER, 0, No, Passes, GRIDMAP, PASSES, 5, 0, 0", "-99", ""},
      {"REAL, 0, No, Weight, GRIDMAP, WEIGHT, 5, 1, 10", "0", "The value for 'Weight' must be be greater than 1.00."},
      {"REAL, 0, No, Weight, GRIDMAP, WEIGHT, 5, 1, 1000000", "2000000",
       "The value for 'Weight' must be be less than 1,000,000.00."},
      {"REAL, 0, No, Weight, GRIDMAP, WEIGHT, 5, 0, 0", "-1e9", ""},
      {"REAL, 0, No, Weight, GRIDMAP, WEIGHT, 5, 1, 10", "null",
       "The value for 'Weight' must be be greater than 1.00."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " <- " + c.value);
    auto node = node_of(c.line);
    node->Read();
    // The spin edit of an integer refuses out-of-range numbers itself, so
    // the stored value is set as a script would set it.
    Settings_File_Of("GRIDMAP").WriteString("GRIDMAP", node->Key, c.value);
    // An integer takes the value by reading it from the file. A real accepts the out-of-range text
    // as an edit, and only CheckNode refuses it.
    if (node->NodeType == mntInteger)
      node->Read();
    else
      ASSERT_TRUE(node->Accept_Edit(c.value));
    // An empty message in the table means that the node must pass, and then ErrMsg has to be empty
    // as well.
    EXPECT_EQ(node->CheckNode(), std::string(c.message).empty());
    EXPECT_EQ(node->ErrMsg, c.message);
  }
}

TEST_F(MenuNodeTest, define_lines_pad_without_cutting_and_dates_carry_their_time) {
  auto shortish = node_of("STRING, 0, No, Title, GRIDMAP, TITLE, A b");
  shortish->SetToDefault();
  // Section and key are padded to fixed widths, so the values of a listing stand in one column.
  // Padding must not shorten: the longer section name below is kept whole, followed by a single
  // space, and the rest of its line moves to the right.
  EXPECT_EQ(shortish->OCL_Command(), "DEFINE: GRIDMAP          TITLE                      A b");
  auto longer = node_of("STRING, 0, No, Title, A_VERY_LONG_SECTION_NAME, TITLE, x");
  longer->SetToDefault();
  EXPECT_EQ(longer->OCL_Command(), "DEFINE: A_VERY_LONG_SECTION_NAME TITLE                      x");

  auto date = node_of("DATE, 0, No, Start, GRIDMAP, START, 3/5/2016");
  // The time is typed on the 24-hour clock and written back on the 12-hour one. A date typed
  // without a time gets none in its DEFINE line.
  ASSERT_TRUE(date->Accept_Edit("3/5/2016 13:30"));
  EXPECT_EQ(date->OCL_Command(), Define_Line("GRIDMAP", "START", "3/5/2016 1:30:00 PM"));

  // The default may be a colour name. White is 255 in all three parts, 16777215, shown with
  // separators but written to scripts without them. The value cell gets a fixed marker text in
  // place of the number.
  auto colour = node_of("COLOR, 0, No, Fill, GRIDMAP, FILL, White");
  colour->SetToDefault();
  EXPECT_EQ(colour->AsString(), "16,777,215");
  EXPECT_EQ(colour->Value_Cell_Text(), Owner_Drawn_Cell_Text);
  EXPECT_EQ(colour->OCL_Command(), Define_Line("GRIDMAP", "FILL", "16777215"));

  auto delimiter = node_of("DELIM, 0, No, Delimiter, GRIDMAP, DELIMITER, 1059");
  delimiter->SetToDefault();
  EXPECT_EQ(delimiter->Hint(), "1,059 (1059)");
  // The line gives icon 0, so 130 comes from the node itself. The BLANK node below keeps the 7 of
  // its line.
  EXPECT_EQ(delimiter->Icon, 130);

  auto blank = node_of("BLANK, 7, Yes, Heading");
  // A heading holds no setting, so it adds nothing to a script, and its section gets a placeholder
  // name.
  EXPECT_EQ(blank->OCL_Command(), "");
  EXPECT_EQ(blank->Icon, 7);
  EXPECT_EQ(blank->Section, "UNDEFINED");
}

// A datasheet with the titles of grid columns 2 to 4.
class TFakeColumns : public IDatasheetColumns {
 public:
  int Column_Count() const override { return 5; }
  // Column 3 has an empty title on purpose, to show that such a column keeps its place in the pick
  // list.
  std::string Column_Title(int column) const override { return column == 3 ? "" : "Col" + std::to_string(column); }
};

TEST_F(MenuNodeTest, column_nodes_list_and_choose_datasheet_columns) {
  // Declared before the node, which keeps a pointer to it, and so destroyed after it.
  TFakeColumns grid;
  auto node = node_of("COLUMN, 0, No, Z_Column, GRIDMAP, Z_COLUMN, 4");
  // DataGrid and Pick_List are reached through the column class, not through the general node that
  // node_of returns.
  auto* column = dynamic_cast<TColumnMenuNode*>(node.get());
  ASSERT_TRUE(column);
  column->SetToDefault();
  EXPECT_EQ(column->Value_Cell_Text(), "Z Column");  // no datasheet yet
  column->DataGrid = &grid;
  EXPECT_EQ(column->Value_Cell_Text(), "Col4");
  // The list starts at column 2 and keeps the untitled column 3 as an empty entry. Leaving it out
  // would move Col4 to the place of column 3.
  EXPECT_EQ(column->Pick_List(), (Lines{"Col2", "", "Col4"}));
  // The user picks a title, but the column number is what is stored and scripted.
  ASSERT_TRUE(column->Accept_Edit("Col2"));
  EXPECT_EQ(stored("GRIDMAP", "Z_COLUMN"), "2");
  EXPECT_EQ(column->OCL_Command(), Define_Line("GRIDMAP", "Z_COLUMN", "2"));
}

// A menu with a checked BOOL over two INTEGER nodes, an unchecked BOOL over
// one, a CHOICE pair and a BCHOICE pair, a column and a kind whose class is
// not in this build.
const char* const Tree_Menu = R"(
[TREE_MENU] Tree Menu, tree.htm
INCOL, X_Column, TREE, X_COLUMN, 2
INCOL, Heading,
BOOL, 0, Yes, Contours, TREE, CONTOURS, Yes
INTEGER, 0, No, _Interval, TREE, INTERVAL, 10, 1, 100
INTEGER, 0, No, _Labels, TREE, LABELS, 2, 0, 0
BOOL, 0, No, Posts, TREE, POSTS, No
INTEGER, 0, No, _Post_Size, TREE, POST_SIZE, 0, 1, 5
CHOICE, 0, No, Left, TREE, SIDE, 1, 2
CHOICE, 0, No, Right, TREE, SIDE, 2, 2
BCHOICE, 0, No, Logarithmic, TREE, LOG, T, F
BCHOICE, 0, No, Linear, TREE, LOG, F, F
OUTPUT, 0, No, Output, TREE, OUTPUT_FILE, TEXT, Out.txt
END
)";

// Loads Tree_Menu for each test. An underscore before a caption in that table puts the node below
// the one before it that has none, so _Interval and _Labels belong to Contours and _Post_Size to
// Posts.
class MenuTreeTest : public MenuNodeTest {
 protected:
  TMenuTree tree;
  void SetUp() override {
    MenuNodeTest::SetUp();
    // The base class has written the table already. It is written again with the tree menu at its
    // end, before the menu is loaded.
    write_table(std::string(ov_test::Test_Menu_Table) + Tree_Menu);
    // Asked for in lower case, although the table has TREE_MENU: menu names are found whatever
    // their case.
    ASSERT_TRUE(tree.load_menu("tree_menu", false));
  }
  // Finds the first node with this caption, without its leading underscore. It throws when there
  // is none, because a reference cannot stand for a missing node.
  TMenuNode& node(const std::string& caption) {
    for (TMenuNode* n : tree.Nodes())
      if (n->Caption == caption) return *n;
    throw std::runtime_error("no node " + caption);
  }
  // Shortens each DEFINE line to its section and last word, so "DEFINE: TREE X_COLUMN 2" becomes
  // "TREE 2". The 8 is the length of "DEFINE: ". Lines of other kinds are left out.
  Lines defines(bool include_all) {
    Lines lines;
    for (const std::string& line : tree.OCL_Lines("", include_all, {}))
      if (line.starts_with("DEFINE: "))
        lines.push_back(line.substr(8, line.find(' ', 8) - 8) + " " + line.substr(line.rfind(' ') + 1));
    return lines;
  }
};

TEST_F(MenuTreeTest, loading_builds_the_tree_and_reads_stored_values) {
  EXPECT_EQ(tree.menu_title(), "Tree Menu");
  EXPECT_EQ(tree.help_file_name(), "tree.htm");
  // Contours, Posts, the four radio buttons and Output. The two INCOL lines are not nodes of the
  // tree and are counted with the input columns.
  ASSERT_EQ(tree.Top_Nodes().size(), 7u);
  EXPECT_EQ(node("Contours").Children().size(), 2u);
  EXPECT_EQ(node("Interval").Depth(), 1);
  EXPECT_EQ(node("Interval").Parent(), &node("Contours"));
  EXPECT_TRUE(TMenuTree::Initially_Expanded(node("Contours")));
  EXPECT_TRUE(node("Contours").Has_Check_Box());
  // Each button holds its own value and the default of the variable. SIDE has the default 2, which
  // is Right's value, and LOG has F, which is Linear's.
  EXPECT_TRUE(node("Right").Checked());
  EXPECT_FALSE(node("Left").Checked());
  EXPECT_TRUE(node("Linear").Checked());
  ASSERT_EQ(tree.Input_Columns().size(), 2u);
  // Nothing was saved by hand: loading the menu has written the defaults of variables that had no
  // value.
  EXPECT_EQ(stored("TREE", "SIDE"), "2");
  EXPECT_EQ(stored("TREE", "LOG"), "0");
  // An output file is typed or chosen in its file dialog.
  TMenuNode& output = node("Output");
  EXPECT_EQ(output.AsString(), "Out.txt");
  EXPECT_EQ(output.Edit_Kind(), TNodeEditKind::Button_Edit);
}

TEST_F(MenuTreeTest, listings_hold_active_settings_or_all_and_end_with_the_command) {
  // A pair of radio buttons gives one line, that of the checked button. In order these are
  // X_COLUMN, CONTOURS, INTERVAL, LABELS, POSTS, SIDE, LOG and OUTPUT_FILE.
  EXPECT_EQ(defines(false),
            (Lines{"TREE 2", "TREE True", "TREE 10", "TREE 2", "TREE False", "TREE 2", "TREE False", "TREE Out.txt"}));
  EXPECT_EQ(defines(true).size(), 9u);  // the post size below the unchecked BOOL as well

  tree.Set_Checked(node("Logarithmic"), true);
  EXPECT_EQ(stored("TREE", "LOG"), "1");
  // Radio buttons under one parent exclude each other, whatever their variable.
  tree.Set_Checked(node("Left"), true);
  EXPECT_FALSE(node("Right").Checked());
  // All four buttons are top nodes and so form one group: checking Left also clears Logarithmic,
  // which sets another variable.
  EXPECT_FALSE(node("Logarithmic").Checked());
  EXPECT_EQ(stored("TREE", "SIDE"), "1");
  tree.Set_Checked(node("Contours"), false);
  EXPECT_EQ(stored("TREE", "CONTOURS"), "0");

  const std::filesystem::path file = project / "Listing.ocl";
  tree.Create_OCL_File(file.string(), "gridmap", false, {"DEFINE: RULES X 1"});
  const std::string text = ov_test::read_file(file);
  // Input columns come first, with an empty line between them and the settings of the tree.
  EXPECT_TRUE(text.starts_with("DEFINE: TREE             X_COLUMN                   2\r\n\r\nDEFINE: TREE "));
  EXPECT_NE(text.find("DEFINE: TREE             SIDE                       1\r\n"), std::string::npos);
  // INTERVAL is missing because Contours was switched off above, and LOG because neither of its
  // two buttons is checked any more.
  EXPECT_EQ(text.find("INTERVAL"), std::string::npos);
  EXPECT_EQ(text.find(" LOG "), std::string::npos);
  // The extra lines passed in stand after the settings and before the command, so they are in
  // force when it runs.
  EXPECT_TRUE(text.ends_with("DEFINE: RULES X 1\r\n\r\nEXECUTE: gridmap\r\n"));
}

TEST_F(MenuTreeTest, checks_skip_switched_off_groups_and_name_the_first_failure) {
  // Both values break their bounds, 1 to 5 and 1 to 100. They are written to the file, and the
  // menu is loaded again so that its nodes take them up.
  Settings_File_Of("TREE").WriteString("TREE", "POST_SIZE", "9");
  Settings_File_Of("TREE").WriteString("TREE", "INTERVAL", "500");
  ASSERT_TRUE(tree.load_menu("TREE_MENU", false));
  TMenuNode* failed = nullptr;
  EXPECT_FALSE(tree.shut_down(&failed));
  // Posts is off, so its Post Size of 9 is not checked and Interval is the one that fails.
  EXPECT_EQ(failed, &node("Interval"));
  EXPECT_EQ(box_messages().back(), "Error for menu item: Interval ");

  tree.Set_Checked(node("Contours"), false);
  EXPECT_TRUE(tree.shut_down());  // Post Size is out of range but its group is off

  // Puts the defaults back in the file too: the 500 becomes 10 and the unchecked Contours is on
  // again.
  ASSERT_TRUE(tree.load_default_menu_settings());
  EXPECT_EQ(stored("TREE", "INTERVAL"), "10");
  EXPECT_EQ(stored("TREE", "CONTOURS"), "1");
}

TEST_F(MenuTreeTest, loading_a_script_sets_its_defines_and_runs_nothing) {
  const std::filesystem::path file = project / "Settings.ocl";
  // A leading tab, lower-case keywords and runs of spaces must all be accepted. The last DEFINE
  // stands after the EXECUTE, to show that reading goes on past the command.
  ov_test::write_file(file,
                      "\tdefine:   TREE    INTERVAL    25\r\n: comment\r\nEXECUTE: gridmap\r\ndefine: TREE SIDE 1\r\n");
  tree.Load_Menu_Settings(file.string());
  EXPECT_EQ(stored("TREE", "INTERVAL"), "25");
  EXPECT_TRUE(node("Left").Checked());  // the menu was read again
  EXPECT_EQ(node("Interval").AsString(), "25");
  const Lines log = messages();
  EXPECT_NE(std::find(log.begin(), log.end(), "Line#=3: Primary Command = \"EXECUTE:\""), log.end());
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& m) { return m.starts_with("Executing"); }), 0);
  EXPECT_THROW(tree.Load_Menu_Settings((project / "missing.ocl").string()), EOsError);
  // A script that cannot be opened leaves the menu that was loaded before in place.
  EXPECT_TRUE(tree.MenuLoaded());
}

TEST_F(MenuTreeTest, the_include_all_answer_follows_the_settings_or_the_question) {
  // With the prompt off, the stored answer is returned and no question is needed.
  SetVarBool("SYS", "PROMPT_FOR_MENU_NODES", false);
  SetVarBool("SYS", "INCLUDE_ALL_MENU_NODES", true);
  EXPECT_TRUE(Query_Include_All_Menu_Nodes());
  SetVarBool("SYS", "PROMPT_FOR_MENU_NODES", true);
  Set_Include_All_Question([](bool, TIncludeAllAnswer& answer) {
    answer.Include_All = false;
    answer.Ask_Again = false;
    return true;
  });
  EXPECT_FALSE(Query_Include_All_Menu_Nodes());
  // The fallback here is true, so false shows that the "do not ask again" answer was really
  // stored.
  EXPECT_FALSE(GetVarBool("SYS", "PROMPT_FOR_MENU_NODES", true));
  // The question is a global that outlives this test, so it is taken out again.
  Set_Include_All_Question(nullptr);
}

}  // namespace

namespace {
// Read before a fixture points OV_TABLES at its own folder.
const std::string shipped_tables = std::getenv("OV_TABLES") ? std::getenv("OV_TABLES") : "";
}  // namespace

// A block model is either built anew or read from an existing file: in a
// fresh project the defaults build one and need no existing file, and only
// choosing the existing model asks for it.
TEST_F(MenuNodeTest, a_new_block_model_needs_no_existing_model_file) {
  // The test needs the program's own menu table, so OV_TABLES has to be set before the test
  // program starts.
  ASSERT_FALSE(shipped_tables.empty());
  // Replaces the small test table in the fixture's folder, where OV_TABLES now points, with the
  // full one.
  write_table(ov_test::read_file(std::filesystem::path(shipped_tables) / "menus.txt"));
  for (const char* menu : {"LITH_MODEL", "COLOR_SECTION", "CAVE_MODEL", "SOLID_MODEL"}) {
    TMenuTree tree;
    ASSERT_TRUE(tree.load_menu(menu, true)) << menu;
    TMenuNode *use_existing = nullptr, *existing = nullptr;
    for (TMenuNode* n : tree.Nodes()) {
      if (n->Caption == "Use Existing Model") use_existing = n;
      if (n->Caption == "Existing Model") existing = n;
    }
    ASSERT_NE(use_existing, nullptr) << menu;
    ASSERT_NE(existing, nullptr) << menu;
    TMenuNode* failed = nullptr;
    // The failed node is read for the message only when there is one, since a successful shut_down
    // need not set it.
    EXPECT_TRUE(tree.shut_down(&failed)) << menu << ": " << (failed ? failed->Caption + " " + failed->ErrMsg : "");

    tree.Set_Checked(*use_existing, true);
    // This button stands for not building a new model, so checking it stores 0.
    EXPECT_EQ(stored(use_existing->Section, use_existing->Key), "0") << menu;
    EXPECT_FALSE(tree.shut_down(&failed)) << menu;
    // The failure must point at the node for the file name itself, not at the button that made the
    // name necessary.
    EXPECT_EQ(failed, existing) << menu;
  }
}
