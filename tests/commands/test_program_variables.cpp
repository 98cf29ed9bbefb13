/*
 * Checks how typed settings are stored as INI text and read back. A read that finds no value takes
 * the menu table's default, or a fallback where the table declares none, and writes it to the
 * file, so the tests follow a typed read with a look at the stored text. The section name picks
 * the file: SYS is kept in the global INI, the other sections used here in the project's. The
 * fixture supplies both files, the menu table and the message face, and a test that needs other
 * declarations replaces the table before it reads.
 */
#include <gtest/gtest.h>

#include "core/date_time.h"
#include "core/message_boxes.h"
#include "core/text_conversions.h"
#include "settings_fixture.h"

using ov_test::SettingsTest;
using Lines = std::vector<std::string>;

namespace {

// Keeps the requests it is shown and answers with the request's own default, so a message box
// cannot block the test. It is installed by address and must be uninstalled before it goes out of
// scope.
class TRecordingMessageFace : public IMessageFace {
 public:
  std::vector<TMessageRequest> requests;
  TMessageAnswer Show(const TMessageRequest& request) override {
    requests.push_back(request);
    return request.default_answer;
  }
};

// Gives the day number of a calendar date. The result of Try_Encode_Date is dropped, so pass real
// dates; a time of day is added as a fraction, as date_of(1999, 12, 31) + 0.5 does below.
double date_of(int year, int month, int day) {
  double date = 0;
  Try_Encode_Date(year, month, day, date);
  return date;
}

}  // namespace

TEST_F(SettingsTest, a_missing_variable_gets_its_table_default_in_its_kinds_stored_form) {
  struct TCase {
    std::string section, name, stored;
  };
  const std::vector<TCase> cases{
      {"GRIDDING", "METHOD", "5"},     // a named constant; the first declaration wins
      {"GRIDDING", "SPACING", "1.5"},  // reals as "." text with SYS DECIMALS decimals
      {"GRIDMAP", "PLOT_CONTOURS", "1"},
      {"GRIDMAP", "LOG_SCALE", "0"},  // the radio pair's default, from the first button's line
      {"GRIDMAP", "SIDE", "2"},
      {"GRIDMAP", "LINE_COLOR", "255"},
      {"GRIDMAP", "TITLE", "Contour Map"},
      {"GRIDMAP", "LINE_TYPE", "Solid/1/Black"},
      {"GRIDMAP", "GRID", "Wells.OvGrd"},
      {"GRIDMAP", "TRACK", "1"},     // no project track list yet: the first track
      {"GRIDMAP", "X_COLUMN", "2"},  // a datasheet column
      {"SYS", "START_DATE", Real_To_US_Text(6, date_of(2016, 3, 5))},
  };
  for (const auto& c : cases) {
    // The two fallback texts tell failures apart: "caller" means the table's default was not used,
    // "absent" that the read did not write it to the file. The second check must follow the first,
    // which does the writing.
    EXPECT_EQ(GetVarString(c.section, c.name, "caller"), c.stored) << c.name;
    EXPECT_EQ(Settings_File_Of(c.section).ReadString(c.section, c.name, "absent"), c.stored) << c.name;
  }
  EXPECT_EQ(global().ReadString("SYS", "DECIMALS", ""), "3");  // read for the real's decimals
  EXPECT_FALSE(project_file().ValueExists("SYS", "START_DATE"));

  EXPECT_EQ(GetVarInt("GRIDDING", "METHOD", 1), 5);
  EXPECT_DOUBLE_EQ(GetVarFloat("GRIDDING", "SPACING", 0), 1.5);
  EXPECT_TRUE(GetVarBool("GRIDMAP", "PLOT_CONTOURS", false));
  EXPECT_DOUBLE_EQ(GetVarDate("SYS", "START_DATE", 1), date_of(2016, 3, 5));
  // The line-type node reads its default into a line record; without the
  // system colour table of a started program the colour name is refused.
  EXPECT_EQ(box_messages(), std::vector<std::string>{"The colour name \"Black\" cannot be read: the system colour "
                                                     "table is not available yet."});
}

TEST_F(SettingsTest, a_variable_the_table_does_not_declare_keeps_the_first_callers_default) {
  // The first read stores 4, so the second finds 4 and its own default of 8 goes unused.
  EXPECT_EQ(GetVarInt("GRIDDING", "UNKNOWN", 4), 4);
  EXPECT_EQ(GetVarInt("GRIDDING", "UNKNOWN", 8), 4);
  EXPECT_EQ(project_file().ReadString("GRIDDING", "UNKNOWN", ""), "4");
  // The table line spells the section "Gridding": the one-variable look-up
  // matches lines by case-sensitive substrings, so it is not found.
  EXPECT_EQ(GetVarInt("GRIDDING", "SMOOTHING", 9), 9);
  // Only "SYS" in capitals is the Global INI.
  EXPECT_EQ(GetVarInt("sys", "DECIMALS", 11), 11);
  EXPECT_EQ(project_file().ReadString("sys", "DECIMALS", ""), "11");
  EXPECT_FALSE(global().ValueExists("SYS", "DECIMALS"));
  // A date the table does not know: today, written as a day number.
  EXPECT_DOUBLE_EQ(GetVarDate("GRIDMAP", "WHEN", 0), Date_Today());
  EXPECT_EQ(project_file().ReadString("GRIDMAP", "WHEN", ""), Real_To_Str_Text(Date_Today()));
}

TEST_F(SettingsTest, stored_texts_convert_by_kind_and_bad_text_gives_the_callers_default) {
  auto stored = [&](const std::string& text) { project_file().WriteString("S", "V", text); };
  // Asking with both defaults shows that this word is not read as a boolean: each default comes
  // back. With "-1" stored, true comes back against a default of false.
  stored("True");
  EXPECT_FALSE(GetVarBool("S", "V", false));
  EXPECT_TRUE(GetVarBool("S", "V", true));
  stored("-1");
  EXPECT_TRUE(GetVarBool("S", "V", false));
  stored("0x10");
  EXPECT_EQ(GetVarInt("S", "V", 0), 16);
  stored("1.5");
  EXPECT_DOUBLE_EQ(GetVarFloat("S", "V", 7), 1.5);
  stored("1.50000000000000E+0000");
  EXPECT_DOUBLE_EQ(GetVarFloat("S", "V", 7), 1.5);
  {
    // Stored reals use a point whatever the local separator is, so "1,5" is bad text even under
    // comma settings and gives the caller's 7.
    ov_test::ScopedFormatSettings comma(ov_test::comma_settings());
    stored("1,5");
    EXPECT_DOUBLE_EQ(GetVarFloat("S", "V", 7), 7);
  }
  stored("3/5/2016");
  EXPECT_DOUBLE_EQ(GetVarDate("S", "V", 1), date_of(2016, 3, 5));
  stored("someday");
  EXPECT_DOUBLE_EQ(GetVarDate("S", "V", 1), 1);

  SetVarFloat("S", "R", 1.5);
  EXPECT_EQ(project_file().ReadString("S", "R", ""), "1.50000000000000E+0000");
  SetVarFloat("S", "R", -2.25e-10);
  EXPECT_EQ(project_file().ReadString("S", "R", ""), "-2.25000000000000E-0010");
  EXPECT_DOUBLE_EQ(GetVarFloat("S", "R", 0), -2.25e-10);
  SetVarFloat("S", "D", date_of(1999, 12, 31) + 0.5);
  EXPECT_DOUBLE_EQ(GetVarDate("S", "D", 1), date_of(1999, 12, 31) + 0.5);
  SetVarBool("S", "B", true);
  EXPECT_EQ(project_file().ReadString("S", "B", ""), "1");
}

TEST_F(SettingsTest, variants_are_stored_by_their_type) {
  TRecordingMessageFace messages;
  Set_Message_Face(&messages);
  SetVarVariant("S", "I", TVariant(3));
  SetVarVariant("S", "F", TVariant(1.5));
  SetVarVariant("S", "D", TVariant(TVarDate{date_of(2016, 3, 5)}));
  SetVarVariant("S", "T", TVariant(std::string("text")));
  SetVarVariant("S", "X", TVariant(TVarOther{"varDispatch"}));
  // Uninstalled before the checks, one of which can leave the test early, because the recorder is
  // a local object.
  Set_Message_Face(nullptr);
  EXPECT_EQ(project_file().ReadSectionValues("S"), (Lines{"I=3", "F=1.50000000000000E+0000", "D=03/05/16", "T=text"}));
  ASSERT_EQ(messages.requests.size(), 1u);
  EXPECT_EQ(messages.requests[0].text, "Error: Unrecognized variant type (varDispatch): S X");
}

TEST_F(SettingsTest, loaded_lists_read_without_writing_back) {
  project_file().WriteString("L", "A", "1");
  project_file().WriteString("L", "b", "x");
  project_file().WriteString("L", "C", "");
  project_file().WriteString("L", "D", "2.5");
  Lines list;
  GetVarSection("L", list);
  EXPECT_EQ(list, (Lines{"A=1", "b=x", "C=", "D=2.5"}));
  // Names match in any case, "x" is no number and gives the caller's 7, and an empty value counts
  // as missing, so C gives "empty".
  EXPECT_TRUE(ListVarBool(list, "a", false));
  EXPECT_EQ(ListVarInt(list, "B", 7), 7);
  EXPECT_EQ(ListVarString(list, "c", "empty"), "empty");
  EXPECT_DOUBLE_EQ(ListVarFloat(list, "d", 0), 2.5);
  EXPECT_EQ(ListVarString(list, "absent", "none"), "none");
  EXPECT_FALSE(project_file().ValueExists("L", "absent"));
}

TEST_F(SettingsTest, variable_defaults_are_written_per_file_and_flushed) {
  Write_Variable_Defaults(true);
  EXPECT_EQ(global().ReadSectionValues("SYS"),
            (Lines{"DECIMALS=3", "START_DATE=" + Real_To_US_Text(6, date_of(2016, 3, 5))}));
  EXPECT_FALSE(project_file().SectionExists("GRIDDING"));
  EXPECT_NE(ov_test::read_file(DNA->Global_INI_Path).find("DECIMALS=3\r\n"), std::string::npos);

  // Drops the gauge positions of the first scan so that the checks below see the second one alone.
  face.progress.clear();
  Write_Variable_Defaults(false);
  // The full scan writes Smoothing, although the look-up of a single variable misses it for its
  // section's spelling.
  EXPECT_EQ(project_file().ReadSectionValues("GRIDDING"), (Lines{"METHOD=5", "SPACING=1.5", "Smoothing=5"}));
  EXPECT_EQ(project_file().ReadString("GRIDMAP", "LOG_SCALE", ""), "0");
  const platform::TMemIniFile on_disk(project / "System" / "Menus.Ini");
  EXPECT_EQ(on_disk.GetStrings(), project_file().GetStrings());
  // The scan moved the gauge in steps of ten to the full count.
  ASSERT_FALSE(face.progress.empty());
  EXPECT_EQ(face.progress.front().first, 0);
  EXPECT_EQ(face.progress.back().first, 100);
  EXPECT_TRUE(std::is_sorted(face.progress.begin(), face.progress.end()));
}

TEST_F(SettingsTest, unrecognised_table_lines_are_reported_and_skipped) {
  write_table("FOO, 0, No, Caption, S, K, 1\nUINT, 0, No, Width, S, W, 4\nDOWNLOAD, Get, S, K\n");
  Write_Variable_Defaults(false);
  EXPECT_EQ(project_file().ReadString("S", "W", ""), "4");
  // K stays undeclared, because neither the FOO nor the DOWNLOAD line counts as its declaration,
  // so the caller's 6 is returned and not the 1 of the FOO line.
  EXPECT_EQ(GetVarInt("S", "K", 6), 6);
  EXPECT_EQ(box_messages(), (Lines{"Unrecognized command (FOO)", "Unrecognized command (FOO)0, No, Caption, S, K, 1"}));
}

TEST_F(SettingsTest, settings_file_names_user_prefix_and_land_grid_folder) {
  EXPECT_EQ(Project_Settings_File_Name("/p/Site", ""), "/p/Site/System/Menus.Ini");
  EXPECT_EQ(Project_Settings_File_Name("/p/Site/", "ab"), "/p/Site/System/ab_Menus.Ini");
  // A prefix of "_" stands for the current user prefix: none yet here, Kim further down.
  EXPECT_EQ(Project_Settings_File_Name("/p/Site", "_"), "/p/Site/System/Menus.Ini");
  EXPECT_EQ(DNA->UserPrefix(), "");
  DNA->Set_UserPrefix("Kim");
  DNA->Set_UserPrefix("KIM");  // equal ignoring case: nothing changes
  EXPECT_EQ(global().ReadString("SYS", "USER_PREFIX", ""), "Kim");
  EXPECT_EQ(Project_Settings_File_Name("/p/Site", "_"), "/p/Site/System/Kim_Menus.Ini");

  EXPECT_EQ(DNA->Landgrid_Folder(), DNA->OvLandgrid);
  // The imported folder needs both this switch and a folder name; the switch alone leaves the
  // default folder in use.
  SetVarBool("SYS", "USE_IMPORTED_LANDGRID", true);
  EXPECT_EQ(DNA->Landgrid_Folder(), DNA->OvLandgrid);  // no folder named
  SetVarString("SYS", "IMPORTED_LANDGRID_FOLDER", "/srv/landgrid");
  EXPECT_EQ(DNA->Landgrid_Folder(), "/srv/landgrid");
}

TEST_F(SettingsTest, reads_need_the_file_of_their_section) {
  Project_INI.reset();
  // A caller's default does not help when the section's file is not open. SYS still reads, since
  // it is in the global file.
  EXPECT_THROW(GetVarInt("GRIDDING", "METHOD", 0), EOvError);
  EXPECT_EQ(GetVarInt("SYS", "DECIMALS", 0), 3);
}
