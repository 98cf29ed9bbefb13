// The set-up of a block import as the wizard and a script's run make it:
// blocks mapped to tables, Location columns to fields, the include flags,
// the script's field map and the penetrometer header.
#include <cmath>
#include <string>
#include <vector>

#include "borehole_manager/manager_fixture.h"
#include "core/message_boxes.h"
#include "core/run_messages.h"
#include "core/zardoz.h"
#include "core/location_fields.h"
#include "database/dm.h"
#include "import_export/dispatch/import_controller.h"
#include "import_export/dispatch/import_dispatch.h"
#include "import_export/dispatch/penetrometer_format.h"
#include "import_export/exchange/blocks/location_writers.h"
#include "import_export/exchange/error_obj.h"
#include "import_export/loader/load_dm.h"

namespace {

using ov_test::ManagerProjectTest;

// The dictionary's further Location fields, as the data modules give them.
class TOwnerField : public ILocationFieldSource {
 public:
  std::vector<TDictFieldRow> Location_Field_Rows() override {
    TDictFieldRow owner;
    owner.FieldName = "Owner";
    owner.ShortDescription = "Owner";
    owner.ColumnType = "String";
    return {owner};
  }
};

class BlockImportSetup : public ManagerProjectTest {
 protected:
  void SetUp() override {
    ManagerProjectTest::SetUp();
    if (IsSkipped()) return;
    Open_Load_Module(true);
    ErrorObj = std::make_unique<TErrorObj>((project / "ImportError.log").string());
  }
  void TearDown() override {
    ErrorObj.reset();
    dmLoad.reset();
    ManagerProjectTest::TearDown();
  }
  std::string write(const std::string& name, const std::string& text) {
    ov_test::write_file(project / name, text);
    return (project / name).string();
  }
  std::string log_text() {
    ErrorObj->SetMode(elmScreen);
    const auto file = project / "ImportError.log";
    return std::filesystem::exists(file) ? ov_test::read_file(file) : std::string();
  }
  int input_column(const TOVLocation& location, const std::string& field) {
    return location.LocationLst[static_cast<std::size_t>(location.FindLocField(field))].InputFieldNo;
  }
};

// Blocks named as the list expects them, or after their key, are mapped at
// once; a second block for a table takes the mapping from the first; the
// Location columns are matched to fields by their titles.
TEST_P(BlockImportSetup, the_wizard_maps_blocks_and_location_columns_by_their_names) {
  TOwnerField owner;
  Set_Location_Field_Source(&owner);
  struct TRemove {
    ~TRemove() { Set_Location_Field_Source(nullptr); }
  } remove;
  TdlgOverwriteOpt dup;
  TOVLocation fields({}, dup);
  fields.AddOptionLocFields();
  TdlgAsciiImport wizard;
  wizard.LocationRec = &fields;
  for (const TLocField& field : fields.LocationLst) wizard.FieldItems.push_back(field.Caption);
  wizard.FileName = write("blocks.txt",
                          "<Locations>\nBore\tTD\tEasting\tNorthing\tCollarOffset\tElevation\n"
                          "B-9\t12\t1\t2\t0.5\t30\n</Locations>\n"
                          "<Interval>\nBore\tType\tDepth1\tDepth2\tValue\n</Interval>\n"
                          "<Lith Type>\nName\n</Lith Type>\n<Extra>\nx\n</Extra>\n");
  wizard.Rebuild();
  ASSERT_NE(wizard.Reader, nullptr);
  ASSERT_EQ(wizard.BlockRows.size(), 4u);
  EXPECT_EQ(wizard.Table_Key(wizard.BlockRows[0].Table), "Location");
  EXPECT_EQ(wizard.Table_Key(wizard.BlockRows[1].Table), "Interval");
  EXPECT_EQ(wizard.Table_Key(wizard.BlockRows[2].Table), "LithType");
  EXPECT_EQ(wizard.BlockRows[3].Table, "");
  ASSERT_EQ(wizard.FieldRows.size(), 6u);
  EXPECT_EQ(wizard.FieldRows[1].Caption, "Total Depth");
  EXPECT_EQ(wizard.FieldRows[4].Caption, "Collar Elevation");

  wizard.ApplyMappings();
  EXPECT_EQ(input_column(fields, "Name"), 0);
  EXPECT_EQ(input_column(fields, "TotalDepth"), 1);
  EXPECT_EQ(input_column(fields, "Enabled"), -1);
  // A collar elevation read from a CollarOffset column is added to the elevation.
  const TLocField& collar = fields.LocationLst[static_cast<std::size_t>(fields.FindLocField("CollarElevation"))];
  EXPECT_EQ(collar.OffsetFieldNo, fields.FindLocField("Elevation"));
  std::vector<std::string> expected = wizard.Reader->ExpectedBlocks;
  EXPECT_EQ(expected, (std::vector<std::string>{"LithType=Lith Type", "Location=Locations", "Interval=Interval"}));

  // The lookup and type tables go, the borehole tables stay.
  wizard.ClearProjectTables();
  EXPECT_EQ(wizard.BlockRows[2].Table, "");
  EXPECT_EQ(wizard.Table_Key(wizard.BlockRows[1].Table), "Interval");
  // The Extra block mapped to Location takes it from the Locations block,
  // whose columns give way to the new block's.
  wizard.SetBlockMapping(3, wizard.Display_Name("Location"));
  EXPECT_EQ(wizard.BlockRows[0].Table, "");
  ASSERT_EQ(wizard.FieldRows.size(), 1u);
  EXPECT_EQ(wizard.FieldRows[0].Title, "x");
  wizard.SetBlockMapping(3, "");
  EXPECT_TRUE(wizard.FieldRows.empty());
}

// A script's field map names the fields by input column; an empty entry
// leaves its column out and an unknown name is reported.
TEST_P(BlockImportSetup, a_script_field_map_and_the_replace_mode_are_checked) {
  TAsciiImportCtrl controller;
  controller.LocRec = std::make_unique<TOVLocation>(std::vector<int>{0, 1, 2}, controller.DupDlg());
  controller.ApplyLocFieldsMap("Name, ,Easting,Depth");
  EXPECT_EQ(input_column(*controller.LocRec, "Name"), 0);
  EXPECT_EQ(input_column(*controller.LocRec, "Easting"), 2);
  EXPECT_EQ(input_column(*controller.LocRec, "Enabled"), -1);
  EXPECT_EQ(input_column(*controller.LocRec, "SymbolTypeId"), -1);
  EXPECT_NE(log_text().find("Field Map fieldname \"Depth\" was not found."), std::string::npos);

  TBlockImportSettings settings;
  settings.ReplaceMode = 4;
  TAsciiImportCtrl other;
  try {
    other.Loader(irtAscii, settings);
    ADD_FAILURE() << "a replace mode of 4 was taken";
  } catch (const EOvError& error) {
    EXPECT_STREQ(error.what(), "Invalid Replace Mode option.");
  }
  EXPECT_FALSE(settings.Confirmed);
}

// The import's question whether to view its error log comes once the
// import has returned to its command, not from the middle of the run, and
// the log is shown only on Yes.
TEST_P(BlockImportSetup, the_error_log_is_offered_once_the_command_has_returned) {
  struct TAnswering : IMessageFace {
    TMessageAnswer answer = TMessageAnswer::No;
    std::vector<TMessageRequest> asked;
    TMessageAnswer Show(const TMessageRequest& request) override {
      asked.push_back(request);
      return request.yes_no ? answer : request.default_answer;
    }
  };
  struct TBoxes : IZardozFace {
    std::vector<TZardozBox> boxes;
    void Show_Line(const std::string&) override {}
    void Progress(int, const std::string&) override {}
    void Clear() override {}
    void Close() override {}
    int Show_Box(const TZardozBox& box) override {
      boxes.push_back(box);
      return mrOk;
    }
    int Confirm_Halt(const std::string&) override { return mrCancel; }
  };
  const std::string log = (project / "ImportError.log").string();
  for (const TMessageAnswer answer : {TMessageAnswer::No, TMessageAnswer::Yes}) {
    SCOPED_TRACE(answer == TMessageAnswer::Yes ? "Yes" : "No");
    TAnswering messages;
    messages.answer = answer;
    TBoxes boxes;
    Set_Message_Face(&messages);
    Set_Zardoz_Face(&boxes);
    {
      const TZardozCommandScope command;
      {
        TAsciiImportCtrl controller;
        ErrorObj->ReportError(esError, "Text Import", "Row 3: bad depth", -1);
        ErrorObj->ReportError(esError, "Text Import", "Row 7: bad depth", -1);
      }
      EXPECT_TRUE(messages.asked.empty()) << "asked while the import ran";
      ErrorObj = std::make_unique<TErrorObj>(log);  // the run's reporter ends with the import
      Show_Run_Messages();
    }
    Set_Message_Face(nullptr);
    Set_Zardoz_Face(nullptr);
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].title, "Information");
    EXPECT_EQ(messages.asked[0].text, "There were 2 import errors. Would you like to view the error log: \r" + log);
    EXPECT_EQ(messages.asked[0].default_answer, TMessageAnswer::No);
    if (answer == TMessageAnswer::No) {
      EXPECT_TRUE(boxes.boxes.empty());
    } else {
      ASSERT_EQ(boxes.boxes.size(), 1u);
      std::string shown;
      for (const std::string& line : boxes.boxes[0].lines) shown += line + "\n";
      EXPECT_NE(shown.find("Row 3: bad depth"), std::string::npos) << shown;
      EXPECT_NE(shown.find("Row 7: bad depth"), std::string::npos) << shown;
    }
  }
}

TEST_P(BlockImportSetup, include_flags_and_missing_blocks_leave_the_expected_list) {
  std::vector<std::string> expected = {"Location=Locations", "Comments=Comments", "Interval=I-Data",
                                       "LithType=Lith Type", "tContour=Contour"};
  std::vector<std::string> excluded = Include_Flag_Keys("INCLUDE_COMMENTS");
  for (const std::string& key : Include_Flag_Keys("INCLUDE_MISC_TABLES")) excluded.push_back(key);
  FilterExpectedBlocks(expected, {"Locations", "Comments", "I-Data", "Contour"}, excluded);
  EXPECT_EQ(expected, (std::vector<std::string>{"Location=Locations", "Interval=I-Data"}));
}

// The header a penetrometer file's row reads: the last "Soil" line names
// the pressure, the first "Longitude" line the step and its unit, whose
// factor takes depths into the project's Z units; another unit has none.
TEST_P(BlockImportSetup, the_penetrometer_header_gives_the_pressure_name_step_and_depth_factor) {
  struct TCase {
    TOV_Units project_z;
    const char* unit;
    double factor;
  } cases[] = {{Linear_Meters, "cm", 0.01}, {Linear_Meters, "CM", 0.01}, {Linear_Feet, "CM", 0.0328084},
               {Linear_Feet, "in", 1.0 / 12.0}, {Linear_Meters, "inch", 0.0254}};
  for (const TCase& c : cases) {
    const std::string file = write("cone.txt", std::string("Soil A\nSoil Pressure kPa\nSite,Longitude,Latitude,x,y,") +
                                                   "2.5," + c.unit + "\nLongitude,1,2,3,4,9,cm\n3/15/2020,10:00,N=4,5\n");
    const TRawFile raw = Read_Penetrometer_File(file, {});
    ASSERT_EQ(raw.Groups.size(), 2u);
    ASSERT_EQ(raw.Groups[0].Name, Penetrometer_Header_Group);
    ASSERT_EQ(raw.Groups[0].Rows.size(), 1u);
    const TRawRow& header = raw.Groups[0].Rows[0];
    EXPECT_EQ(header.Text(Pen_Pressure_Cell), "Soil Pressure kPa");
    EXPECT_EQ(header.Text(Pen_Increment_Cell), "2.5");
    EXPECT_EQ(header.Text(Pen_Unit_Cell), c.unit);
    double factor = 0;
    EXPECT_TRUE(Penetrometer_Depth_Factor(header.Text(Pen_Unit_Cell), c.project_z, factor)) << c.unit;
    EXPECT_NEAR(factor, c.factor, 1e-6) << c.unit;
  }
  double factor = 7;
  EXPECT_FALSE(Penetrometer_Depth_Factor("furlong", Linear_Meters, factor));
  EXPECT_EQ(factor, 7);
  TBlockImportSettings settings;
  EXPECT_FALSE(ImportSTF(undefined_command, settings));
}

OV_DB_PROVIDERS(BlockImportSetup);

}  // namespace
