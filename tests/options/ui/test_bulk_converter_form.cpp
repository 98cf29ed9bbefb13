/*
 * Tests the bulk converter form, whose Input and Output halves each hold a kind of coordinates,
 * the columns to use and the parameters that some kinds need. Settings under BULKCONVERTER are
 * stored first, and the form, built afterwards, fills its controls from them. The chosen kind
 * decides which column boxes and which parameter group are shown. OK writes both halves back and
 * Cancel writes nothing.
 */
#include <QComboBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cstdlib>
#include <string>
#include <vector>

#include "coords/ui/projection_tools.h"
#include "core/program_environment.h"
#include "options/ui/bulk_converter_form.h"
#include "options/ui/option_controls.h"
#include "options/ui/datasheet_columns_fixture.h"
#include "options/ui/option_settings_fixture.h"

namespace {

using ov_test::TKind;
using ov_test::TStored;

class BulkConverterFormTest : public ov_test::OptionSettingsTest {
 protected:
  void SetUp() override {
    // The kinds' help texts come from the program's own memo file (the
    // settings fixture points the tables folder at a copy of its own).
    const std::string shipped = std::getenv("OV_TABLES");
    OptionSettingsTest::SetUp();
    // Has to follow the base SetUp, which would otherwise replace the folder again.
    DNA->Orvane_Tables_Folder = shipped;
  }
  // Column numbers in the settings start at 2 for the first name here, so the list index is the
  // number less 2: 7 gives index 5, Range, and 9 gives index 7, Section.
  ov_test::TUtilitiesColumns columns{{"Name", "Lon", "Lat", "X", "Y", "Range", "Township", "Section"}};
};

// Kind 7 shows no parameter group and kind 8 only the zone group, yet settings for all the groups
// are listed, because OK has to store the hidden controls too.
const std::vector<TStored> converter_settings = {
    {"BULKCONVERTER", "INPUT_TYPE", TKind::Int, "7"},
    {"BULKCONVERTER", "INPUT_COLUMN_01", TKind::Int, "2"},
    {"BULKCONVERTER", "INPUT_COLUMN_02", TKind::Int, "7"},
    {"BULKCONVERTER", "INPUT_COLUMN_03", TKind::Int, "8"},
    {"BULKCONVERTER", "INPUT_COLUMN_04", TKind::Int, "9"},
    {"BULKCONVERTER", "INPUT_COLUMN_05", TKind::Int, "3"},
    {"BULKCONVERTER", "INPUT_COLUMN_06", TKind::Int, "4"},
    {"BULKCONVERTER", "INPUT_LCS_ORIGIN_LON", TKind::Real, "-105.25"},
    {"BULKCONVERTER", "INPUT_LCS_ORIGIN_LAT", TKind::Real, "39.5"},
    {"BULKCONVERTER", "INPUT_SPC_ZONE", TKind::Int, "501"},
    {"BULKCONVERTER", "INPUT_UTM_DATUM", TKind::Int, "20"},
    {"BULKCONVERTER", "INPUT_UTM_ZONE", TKind::Int, "-12"},
    {"BULKCONVERTER", "OUTPUT_TYPE", TKind::Int, "8"},
    {"BULKCONVERTER", "OUTPUT_COLUMN_01", TKind::Int, "5"},
    {"BULKCONVERTER", "OUTPUT_COLUMN_02", TKind::Int, "6"},
    {"BULKCONVERTER", "OUTPUT_COLUMN_03", TKind::Int, "4"},
    {"BULKCONVERTER", "OUTPUT_COLUMN_04", TKind::Int, "5"},
    {"BULKCONVERTER", "OUTPUT_COLUMN_05", TKind::Int, "6"},
    {"BULKCONVERTER", "OUTPUT_COLUMN_06", TKind::Int, "7"},
    {"BULKCONVERTER", "OUTPUT_LCS_ORIGIN_LON", TKind::Real, "12.125"},
    {"BULKCONVERTER", "OUTPUT_LCS_ORIGIN_LAT", TKind::Real, "-33.75"},
    {"BULKCONVERTER", "OUTPUT_SPC_ZONE", TKind::Int, "3101"},
    {"BULKCONVERTER", "OUTPUT_UTM_DATUM", TKind::Int, "5"},
    {"BULKCONVERTER", "OUTPUT_UTM_ZONE", TKind::Int, "33"},
};

// The captions of the shown column boxes, top to bottom, and the shown
// parameter group's caption.
std::vector<std::string> shown(const TBulkConverterForm::THalf& half) {
  // Brackets keep a parameter group's caption apart from a column's. The form is not shown in
  // these tests, so isHidden, not isVisible, tells which boxes it has put away.
  std::vector<std::string> captions;
  for (QGroupBox* box : half.Groups)
    if (!box->isHidden()) captions.push_back(box->title().toStdString());
  for (QGroupBox* box : {half.LCS_Group, half.SPC_Group, half.UTM_Group})
    if (!box->isHidden()) captions.push_back("[" + box->title().toStdString() + "]");
  return captions;
}

TEST_F(BulkConverterFormTest, ok_stores_every_setting_as_shown_and_cancel_none) {
  for (const TStored& setting : converter_settings) ov_test::Store(setting);
  {
    TBulkConverterForm form(nullptr);
    EXPECT_EQ(form.Input.Combo->currentText().toStdString(), "Public Land Survey");
    EXPECT_EQ(form.Input.Columns[0]->currentIndex(), 0);  // column 2 is the first item
    EXPECT_EQ(form.Input.Columns[1]->currentText().toStdString(), "Range");
    EXPECT_EQ(form.Output.LCS_Lon->Value(), 12.125);
    EXPECT_EQ(form.Output.SPC_Zone->Zone(), 3101);
    EXPECT_EQ(form.Input.UTM_Zone->Zone(), -12);
    EXPECT_EQ(form.Input.UTM_Datum->Datum(), 20);
    // The stored values are blanked while the form is open, so the later comparison passes only if
    // OK writes every value from the controls.
    for (const TStored& setting : converter_settings) SetVarString(setting.section, setting.key, "");
    form.OkButton->click();
  }
  for (const TStored& setting : converter_settings)
    EXPECT_EQ(ov_test::Read_Back(setting), ov_test::Expected(setting)) << setting.key;

  const std::vector<std::string> before = ov_test::Stored_Texts(converter_settings);
  TBulkConverterForm form(nullptr);
  form.Input.Combo->setCurrentIndex(0);
  // Index 6 stands for column 8 where 4 was stored, so a Cancel that saved would change the texts
  // compared below.
  form.Output.Columns[2]->setCurrentIndex(6);
  form.Output.LCS_Lat->Set_Value(1);
  form.CancelButton->click();
  EXPECT_EQ(ov_test::Stored_Texts(converter_settings), before);
}

TEST_F(BulkConverterFormTest, each_kind_shows_its_column_boxes_then_its_parameter_group_and_help) {
  SetVarInt("BULKCONVERTER", "INPUT_TYPE", 7);
  SetVarInt("BULKCONVERTER", "OUTPUT_TYPE", 8);
  TBulkConverterForm form(nullptr);
  EXPECT_EQ(shown(form.Input),
            (std::vector<std::string>{"Meridian", "Range", "Township", "Section", "Description"}));
  EXPECT_EQ(shown(form.Output), (std::vector<std::string>{"SPC Easting (Decimal Feet)", "SPC Northing (Decimal Feet)",
                                                          "[State Plane Coordinate Zone]"}));
  EXPECT_EQ(form.Input.Memo->toPlainText().left(31).toStdString(), "Locations of the Public Land Su");

  // The numbers are positions in the kind list. Their order takes the half from six column boxes
  // to two, with a parameter group coming, changing and, for kind 0, going again, so that
  // leftovers from the kind before would show.
  const std::vector<std::pair<int, std::vector<std::string>>> kinds = {
      {4,
       {"Longitude (Integer Degrees)", "Longitude (Integer Minutes)", "Longitude (Decimal Seconds)",
        "Latitude (Integer Degrees)", "Latitude (Integer Minutes)", "Latitude (Decimal Seconds)"}},
      {6, {"LCS Easting (Decimal Meters)", "LCS Northing (Decimal Meters)", "[Local Coordinate System Origin]"}},
      {11,
       {"UTM Easting (Decimal Meters)", "UTM Northing (Decimal Meters)",
        "[Universal Transverse Mercator Projection]"}},
      {0, {"Longitude (Decimal Degrees)", "Latitude (Decimal Degrees)"}},
  };
  for (const auto& [kind, captions] : kinds) {
    form.Input.Combo->setCurrentIndex(kind);
    EXPECT_EQ(shown(form.Input), captions) << kind;
    EXPECT_FALSE(form.Input.Memo->toPlainText().isEmpty()) << kind;
  }
  // The output half did not change with the input.
  EXPECT_EQ(shown(form.Output).size(), 3u);
}

TEST_F(BulkConverterFormTest, a_stored_column_before_the_list_selects_nothing_and_keeps_its_place) {
  // Columns 1 and 0 lie before the first listed column, 2, and kind 42 has no entry, so the
  // controls select nothing and no boxes are shown. OK then has to write back the stored numbers
  // and not the index -1.
  SetVarInt("BULKCONVERTER", "INPUT_COLUMN_01", 1);
  SetVarInt("BULKCONVERTER", "INPUT_COLUMN_02", 0);
  SetVarInt("BULKCONVERTER", "INPUT_TYPE", 42);
  TBulkConverterForm form(nullptr);
  EXPECT_EQ(form.Input.Columns[0]->currentIndex(), -1);
  EXPECT_EQ(form.Input.Columns[1]->currentIndex(), -1);
  EXPECT_EQ(form.Input.Combo->currentIndex(), -1);
  EXPECT_TRUE(shown(form.Input).empty());
  form.accept();
  // The default of -5 is neither the stored value nor -1, so it cannot be taken for a kept
  // setting.
  EXPECT_EQ(GetVarInt("BULKCONVERTER", "INPUT_COLUMN_01", -5), 1);
  EXPECT_EQ(GetVarInt("BULKCONVERTER", "INPUT_TYPE", -5), 42);
}

}  // namespace
