/*
 * Checks how option texts divided by slashes become line, font, fill and size records, how such
 * values and file names are stored in the settings files, and how grid names and per-user settings
 * files are made. The fixture builds a project folder, opens its settings file and installs two
 * hooks, one naming colours and one giving the project folder, which the code under test calls
 * back. Tests that care about storage write through the SetVar functions, call reload so the
 * values must survive a trip to disk, and then compare both the raw text and the parsed record.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/color_text.h"
#include "core/composite_options.h"
#include "core/program_fixture.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/text_utilities.h"
#include "platform/mem_ini_file.h"

namespace {

namespace fs = std::filesystem;

// The colour table the system database would register.
bool colour_names(const std::string& name, int& colour) {
  // Colour numbers hold red in the lowest byte: Red is 255 (0x0000FF) and Blue is 0xFF0000.
  static const std::vector<std::pair<std::string, int>> names = {
      {"Black", 0}, {"Red", 255}, {"Blue", 0xFF0000}, {"White", 16777215}};
  for (const auto& [known, value] : names)
    if (Texts_Equal(known, name, false)) {
      colour = value;
      return true;
    }
  // An unknown name leaves colour untouched. The parsers then settle on 16777215, as the
  // "Nonesuch" cases below expect.
  return false;
}

// Kept outside the fixture because read_project_folder is a plain function and has no fixture
// object to read from. SetUp must fill it before a test asks for the folder.
std::string project_folder;
std::string read_project_folder() { return project_folder; }

// A program environment with a project folder "Site" and its settings file.
class CompositeOptionsTest : public ov_test::ProgramTest {
 protected:
  fs::path project = environment.root() / "Site";

  void SetUp() override {
    ov_test::ProgramTest::SetUp();
    fs::create_directories(project / "System");
    // The System folder is created first so that a later UpdateFile has a place to write.
    Project_INI = std::make_unique<platform::TMemIniFile>(Project_Settings_File_Name(project.string(), ""));
    project_folder = project.string();
    Set_Project_Folder_Source(&read_project_folder);
    Set_Color_Name_Lookup(&colour_names);
  }
  // Undoes SetUp backwards: the hooks go first, then the project settings, and the base class
  // last.
  void TearDown() override {
    Set_Color_Name_Lookup(nullptr);
    Set_Project_Folder_Source(nullptr);
    Project_INI.reset();
    ov_test::ProgramTest::TearDown();
  }
  // Reads the raw text straight from the settings file that holds the section. Unlike the GetVar
  // functions it stores no default, so "<missing>" proves that the option is absent and not merely
  // empty.
  std::string stored(const std::string& section, const std::string& name) {
    return Settings_File_Of(section).ReadString(section, name, "<missing>");
  }
  // Writes both settings files and reads them from disk again.
  void reload() {
    // Both UpdateFile calls must come before the objects are replaced, or changes held only in
    // memory would be lost. Each new object is fully built from the old one's file name before the
    // assignment destroys the old one.
    Project_INI->UpdateFile();
    DNA->Global_INI->UpdateFile();
    Project_INI = std::make_unique<platform::TMemIniFile>(Project_INI->FileName());
    DNA->Global_INI = std::make_unique<platform::TMemIniFile>(DNA->Global_INI->FileName());
  }
};

TEST_F(CompositeOptionsTest, line_types_parse_by_name_number_and_colour) {
  struct TCase {
    const char* text;
    int style, width, colour;
  };
  // A style is a name in either letter case or a number, so "dashdot" and "3" agree, while 7 and
  // CLEAR fall back to solid. A bare "DASH" also gives solid, but "DASH/2" is read and lacks only
  // its colour, which becomes 0. An unreadable width gives 0, whereas an empty one ends the
  // reading: "DOT//255" keeps width 1 and colour 0 and ignores the 255. The comma in "1,000" is
  // skipped, giving 1000.
  const TCase cases[] = {
      {"DASH/2/Red", psDash, 2, 255},
      {"dashdot/3/0", psDashDot, 3, 0},
      {"3/1/0", psDashDot, 1, 0},
      {"7/1/0", psSolid, 1, 0},
      {"CLEAR/1/0", psSolid, 1, 0},
      {"DASH", psSolid, 1, 0},
      {"DOT/x/0", psDot, 0, 0},
      {"DOT/1/Nonesuch", psDot, 1, 16777215},
      {"DASH/2", psDash, 2, 0},
      {"DOT//255", psDot, 1, 0},
      {"4/1,000/Blue", psDashDotDot, 1000, 0xFF0000},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text);
    const LType line = Parse_Line_Type(c.text);
    EXPECT_EQ(line.style, c.style);
    EXPECT_EQ(line.width, c.width);
    EXPECT_EQ(line.color, c.colour);
  }
}

TEST_F(CompositeOptionsTest, fonts_fills_and_sizes_keep_their_defaults_after_an_empty_field) {
  // These are the parser's own defaults, size 5 and angle -90. They differ from the text stored
  // for a missing option, "Arial/1/Black/90", which the next test checks.
  const font2d plain = Parse_Font2D("");
  EXPECT_EQ(plain.name, "Arial");
  EXPECT_EQ(plain.size, 5.0);
  EXPECT_EQ(plain.angle, -90);
  // A field that is present but unreadable does not keep its default: the angle "x" becomes 0, not
  // -90.
  const font2d font = Parse_Font2D("Courier/12.5/Red/x");
  EXPECT_EQ(font.name, "Courier");
  EXPECT_EQ(font.size, 12.5);
  EXPECT_EQ(font.color, 255);
  EXPECT_EQ(font.angle, 0);

  // The same holds for the size: "x" gives 0, while leaving the field out gives 10.
  const font3d font3 = Parse_Font3D("Times/x/Blue/45/more");
  EXPECT_EQ(font3.name, "Times");
  EXPECT_EQ(font3.size, 0);
  EXPECT_EQ(font3.color, 0xFF0000);
  EXPECT_EQ(Parse_Font3D("Times").size, 10);

  // The fields are number, size, background, foreground and thickness. A negative number is raised
  // to 0.
  const pattern_rec fill = Parse_Fill_Pattern("-4/2.5/Red/Blue/3");
  EXPECT_EQ(fill.Number, 0);
  EXPECT_EQ(fill.Size, 2.5);
  EXPECT_EQ(fill.Background, 255);
  EXPECT_EQ(fill.Foreground, 0xFF0000);
  EXPECT_EQ(fill.Thickness, 3);
  // An unreadable size gives exactly -1.7E308 here, not 0 as in the fonts. The fields after it are
  // absent and keep their defaults.
  const pattern_rec partial = Parse_Fill_Pattern("7/abc");
  EXPECT_EQ(partial.Number, 7);
  EXPECT_EQ(partial.Size, -1.7E308);
  EXPECT_EQ(partial.Background, 16777215);
  EXPECT_EQ(partial.Thickness, 1);

  struct TSizeCase {
    const char* text;
    int size, colour;
  };
  // A size comes out as at least 1, so both "0" and "x" give 1; only the empty text gives 14. A
  // missing colour is 0 and an unknown one 16777215.
  for (const TSizeCase& c : {TSizeCase{"0/Blue", 1, 0xFF0000}, TSizeCase{"12", 12, 0}, TSizeCase{"", 14, 0},
                             TSizeCase{"9/Nonesuch", 9, 16777215}, TSizeCase{"x/Red", 1, 255}}) {
    SCOPED_TRACE(c.text);
    const TSizeColor value = Parse_Size_Color(c.text);
    EXPECT_EQ(value.size, c.size);
    EXPECT_EQ(value.color, c.colour);
  }
}

TEST_F(CompositeOptionsTest, missing_options_store_their_default_texts_and_written_ones_read_back_exactly) {
  // A read of a missing option writes its default text, byte for byte.
  EXPECT_EQ(GetVarLineType("PLOT", "LINE").width, 1);
  EXPECT_EQ(GetVarFont2D("PLOT", "FONT").size, 1.0);
  EXPECT_EQ(GetVarFont3D("PLOT", "FONT3D").size, 10);
  EXPECT_EQ(GetVarFill("PLOT", "FILL").Number, 1);
  EXPECT_EQ(GetVarSizeColor("PLOT", "SYMBOL_SIZE").size, 14);
  // Without this the checks below could pass on values held only in memory.
  reload();
  EXPECT_EQ(stored("PLOT", "LINE"), "0/1/0");
  EXPECT_EQ(stored("PLOT", "FONT"), "Arial/1/Black/90");
  EXPECT_EQ(stored("PLOT", "FONT3D"), "Arial/10/Black/90");
  EXPECT_EQ(stored("PLOT", "FILL"), "1/3/16777215/0/1");
  EXPECT_EQ(stored("PLOT", "SYMBOL_SIZE"), "14/0");

  // Texts written by the program come back as the same values after the
  // files went to disk and were read again.
  const LType line = Make_LType(255, 3, psDashDot);
  SetVarLineType("PLOT", "LINE", line);
  SetVarSymbol("PLOT", "SYMBOL", symbol_rec{14, 255});
  SetVarString("PLOT", "FONT", "Courier New/12.5/255/45");
  // Make_Pattern_Rec takes the size after the two colours, but the text has it second, so the
  // arguments here are not in text order.
  SetVarString("PLOT", "FILL", Pattern_Rec_To_Text(Make_Pattern_Rec(12, 255, 0xFF0000, 2.5, 4)));
  SetVarString("PLOT", "SYMBOL_SIZE", "18/Red");
  reload();
  // A written line type stores the style's name, while the default text above stores its number,
  // "0/1/0". Both forms must stay readable.
  EXPECT_EQ(stored("PLOT", "LINE"), "DASHDOT/3/255");
  EXPECT_EQ(stored("PLOT", "SYMBOL"), "14/255");
  const LType read_line = GetVarLineType("PLOT", "LINE");
  EXPECT_EQ(read_line.style, line.style);
  EXPECT_EQ(read_line.width, line.width);
  EXPECT_EQ(read_line.color, line.color);
  const font2d font = GetVarFont2D("PLOT", "FONT");
  EXPECT_EQ(font.name, "Courier New");
  EXPECT_EQ(font.size, 12.5);
  EXPECT_EQ(font.angle, 45);
  const pattern_rec fill = GetVarFill("PLOT", "FILL");
  EXPECT_EQ(fill.Number, 12);
  EXPECT_EQ(fill.Size, 2.5);
  EXPECT_EQ(fill.Background, 255);
  EXPECT_EQ(fill.Foreground, 0xFF0000);
  EXPECT_EQ(fill.Thickness, 4);
  EXPECT_EQ(GetVarSizeColor("PLOT", "SYMBOL_SIZE").color, 255);

  // The same values from a loaded section, which writes nothing back.
  std::vector<std::string> section;
  GetVarSection("PLOT", section);
  EXPECT_EQ(ListVarLineType(section, "LINE").style, psDashDot);
  // Absent names give the same fallbacks as the GetVar calls at the top, width 1 and size 10, but
  // leave no trace in the file.
  EXPECT_EQ(ListVarLineType(section, "ABSENT").width, 1);
  EXPECT_EQ(ListVarFont3D(section, "ABSENT").size, 10);
  EXPECT_EQ(stored("PLOT", "ABSENT"), "<missing>");
}

TEST_F(CompositeOptionsTest, file_names_inside_the_project_are_stored_short_outside_sys) {
  const std::string inside = (project / "Depth.OvGrd").string();
  // A sibling of the project under the same root, so sharing a parent folder is not enough to be
  // shortened.
  const std::string outside = (environment.root() / "Other" / "Depth.OvGrd").string();
  SetVarFileName("GRID", "OUTPUT", inside);
  SetVarFileName("GRID", "INPUT", outside);
  SetVarFileName("SYS", "TEMPLATE", inside);
  reload();
  EXPECT_EQ(stored("GRID", "OUTPUT"), "Depth.OvGrd");
  EXPECT_EQ(stored("GRID", "INPUT"), outside);
  EXPECT_EQ(stored("SYS", "TEMPLATE"), inside);
  EXPECT_EQ(GetVarFileName("GRID", "OUTPUT", ""), inside);
  EXPECT_EQ(GetVarFileName("GRID", "INPUT", ""), outside);
  // The SYS section is exempt in both directions: a full name is stored whole, and a bare one
  // comes back without the project folder in front.
  SetVarString("SYS", "BARE", "Depth.OvGrd");
  EXPECT_EQ(GetVarFileName("SYS", "BARE", ""), "Depth.OvGrd");

  std::vector<std::string> section;
  GetVarSection("GRID", section);
  EXPECT_EQ(ListVarFileName(section, "OUTPUT", ""), inside);
  // The caller's default is completed with the project folder too, just like a stored short name.
  EXPECT_EQ(ListVarFileName(section, "ABSENT", "Default.OvGrd"), (project / "Default.OvGrd").string());
}

TEST_F(CompositeOptionsTest, grid_names_and_subfolders_are_made_inside_the_project) {
  EXPECT_EQ(Project_Grid_File_Name("Depth", "2"), (project / "Depth_2.OvGrd").string());
  // The asterisk and colon are dropped but the question mark stays, and a suffix of blanks adds no
  // underscore.
  EXPECT_EQ(Project_Grid_File_Name("A*b:c?", "  "), (project / "Abc?.OvGrd").string());
  SetVarString("SYS", "USER_PREFIX", "Bob");
  EXPECT_EQ(Project_Grid_File_Name("Depth", ""), (project / "Bob_Depth.OvGrd").string());

  // A relative folder is joined to the project and an absolute one is kept; both lose the trailing
  // slash.
  std::string folder = "Grids/";
  Resolve_Project_Subfolder(folder);
  EXPECT_EQ(folder, (project / "Grids").string());
  folder = "/data/grids/";
  Resolve_Project_Subfolder(folder);
  EXPECT_EQ(folder, "/data/grids");
}

TEST_F(CompositeOptionsTest, a_new_user_prefix_starts_from_a_copy_of_the_settings_file) {
  // Set before the switch so that it is in the file being copied.
  SetVarString("GRID", "METHOD", "Kriging");
  SetVarString("SYS", "USER_PREFIX", "Bob");
  Apply_User_Prefix();
  const fs::path bob = project / "System" / "Bob_Menus.Ini";
  EXPECT_EQ(Project_INI->FileName(), bob);
  EXPECT_EQ(GetVarString("GRID", "METHOD", ""), "Kriging");
  EXPECT_EQ(DNA->UserPrefix(), "Bob");

  // Each prefix keeps its own file from then on.
  SetVarString("GRID", "METHOD", "Triangulation");
  SetVarString("SYS", "USER_PREFIX", "");
  Apply_User_Prefix();
  EXPECT_EQ(Project_INI->FileName(), project / "System" / "Menus.Ini");
  // Bob's later change must not have reached the unprefixed file.
  EXPECT_EQ(GetVarString("GRID", "METHOD", ""), "Kriging");
  // Reads the disk directly. The test itself never calls UpdateFile, so the change has to be
  // written out by the time the prefix has been switched away.
  EXPECT_NE(ov_test::read_file(bob).find("METHOD=Triangulation"), std::string::npos);
}

}  // namespace
