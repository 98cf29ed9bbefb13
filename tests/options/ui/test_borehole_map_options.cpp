/*
 * Checks that the borehole map options dialog and the settings under BOREHOLE_MAP agree in both
 * directions. A test stores settings, builds the dialog, which takes its state from them, works
 * its controls, then accepts or rejects it and reads back the settings or the script lines.
 * Settings must therefore be in place before the dialog is built. The last group works on a
 * project database whose table supplies the unit names.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "commands/menu_table.h"
#include "commands/special_menu_node.h"
#include "core/message_boxes.h"
#include "graphics_tables/ui/color_button.h"
#include "options/ui/borehole_map_form.h"
#include "options/ui/option_controls.h"
#include "options/ui/option_settings_fixture.h"
#include "plot2d/ui/plot_item_form.h"

namespace {

// Takes the place of message boxes: it keeps the text and gives the request's default answer at
// once, so nothing waits for a user and a test can count the warnings.
class TMessages : public IMessageFace {
 public:
  std::vector<std::string> texts;
  TMessageAnswer Show(const TMessageRequest& request) override {
    texts.push_back(request.text);
    return request.default_answer;
  }
};

const char* const switches[] = {"INCLUDE_SYMBOLS", "INCLUDE_TRACES",     "INCLUDE_ID",         "INCLUDE_XY",
                                "INCLUDE_Z",       "INCLUDE_CE",         "INCLUDE_TD",         "INCLUDE_STRAT_DATA",
                                "INCLUDE_H2O_DATA", "INCLUDE_TDATA",     "INCLUDE_OPTIONAL_FIELDS",
                                "INCLUDE_BUBBLE_MAP"};

class BoreholeMapOptionsTest : public ov_test::OptionSettingsTest {
 protected:
  TMessages messages;
  void SetUp() override {
    ov_test::OptionSettingsTest::SetUp();
    Set_Message_Face(&messages);
    for (const char* key : switches) SetVarBool("BOREHOLE_MAP", key, false);
  }
  void TearDown() override {
    // The global message face points at a member of this fixture, so it has to be reset before the
    // fixture object goes away.
    Set_Message_Face(nullptr);
    ov_test::OptionSettingsTest::TearDown();
  }
};

TEST_F(BoreholeMapOptionsTest, script_lines_with_nothing_included_and_with_everything) {
  TBoreholeMapForm dialog(nullptr);
  std::vector<std::string> lines;
  // With false, the details of layers that are off are left out. What remains is 20 lines, ten
  // INCLUDE switches and ten label settings, in a fixed order. The switches for optional fields
  // and the bubble map are off too, yet have no line here.
  dialog.save_ocl_commands(lines, false);
  std::vector<std::string> expected;
  for (const char* key : {"INCLUDE_SYMBOLS", "INCLUDE_TRACES", "INCLUDE_ID", "INCLUDE_XY", "INCLUDE_Z", "INCLUDE_CE",
                          "INCLUDE_TD", "INCLUDE_STRAT_DATA", "INCLUDE_H2O_DATA", "INCLUDE_TDATA", "DECIMALS",
                          "FONT_COLOR", "FONT_SIZE", "TITLE_OFFSET", "AUTO_OFFSET", "PLOT_LEADERS",
                          "INCLUDE_PERIMETER", "OPAQUE_PERIMETER", "SHOW_MISSING_DATA", "COMBINE_LAYERS"})
    expected.push_back(std::string("BOREHOLE_MAP ") + key);
  EXPECT_EQ(ov_test::Define_Keys(lines), expected);
  // The section is padded to 17 characters and the key to 27, and a boolean is written as 0 or 1.
  // BOREHOLE_MAP has 12 characters, so five blanks follow it.
  EXPECT_EQ(lines[0], "DEFINE: BOREHOLE_MAP     INCLUDE_SYMBOLS            0");

  lines.clear();
  dialog.save_ocl_commands(lines, true);
  EXPECT_EQ(lines.size(), 113u);
  std::vector<std::string> keys = ov_test::Define_Keys(lines);
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
  EXPECT_FALSE(std::binary_search(keys.begin(), keys.end(), std::string("BOREHOLE_MAP AQ_TRACK")));
}

TEST_F(BoreholeMapOptionsTest, an_aquifer_quantity_writes_only_its_own_prefix_and_suffix) {
  SetVarBool("BOREHOLE_MAP", "INCLUDE_H2O_DATA", true);
  for (const char* q : {"TOP_DEPTH", "TOP_ELEVATION", "BASE_DEPTH", "BASE_ELEVATION", "THICKNESS"})
    SetVarBool("BOREHOLE_MAP", std::string("INCLUDE_H2O_") + q, false);
  SetVarBool("BOREHOLE_MAP", "INCLUDE_H2O_BASE_DEPTH", true);
  TBoreholeMapForm dialog(nullptr);
  std::vector<std::string> lines;
  dialog.save_ocl_commands(lines, false);
  std::vector<std::string> affixes;
  for (const std::string& key : ov_test::Define_Keys(lines))
    if (key.find("H2O_") != std::string::npos && (key.find("_PREFIX") != std::string::npos ||
                                                  key.find("_SUFFIX") != std::string::npos))
      affixes.push_back(key);
  EXPECT_EQ(affixes, (std::vector<std::string>{"BOREHOLE_MAP H2O_BASE_DEPTH_PREFIX", "BOREHOLE_MAP H2O_BASE_DEPTH_SUFFIX"}));
  // The second index follows the order of the quantities listed above: 2 is BASE_DEPTH, which is
  // on, and 0 is TOP_DEPTH, which is off.
  EXPECT_TRUE(dialog.Quantities[1][2].Prefix->isEnabled());
  EXPECT_FALSE(dialog.Quantities[1][0].Prefix->isEnabled());
}

TEST_F(BoreholeMapOptionsTest, tabs_switch_on_their_images_and_ok_stores_them) {
  TBoreholeMapForm dialog(nullptr);
  dialog.resize(800, 600);
  dialog.show();
  // The last argument is the distance of the press along the tab: 8 lands on the image and flips
  // the switch, while 80 lands beyond it and only brings up the page, so INCLUDE_Z stays off.
  ov_test::Press_Tab(dialog.PC, dialog.Sheets[TBoreholeMapForm::Include_Traces], 8);
  ov_test::Press_Tab(dialog.PC, dialog.Sheets[TBoreholeMapForm::Include_TD], 8);
  ov_test::Press_Tab(dialog.PC, dialog.Sheets[TBoreholeMapForm::Include_Z], 80);
  dialog.Affixes[0].first->setText(QStringLiteral("BH "));
  dialog.accept();
  EXPECT_TRUE(GetVarBool("BOREHOLE_MAP", "INCLUDE_TRACES", false));
  EXPECT_TRUE(GetVarBool("BOREHOLE_MAP", "INCLUDE_TD", false));
  EXPECT_FALSE(GetVarBool("BOREHOLE_MAP", "INCLUDE_Z", true));
  EXPECT_EQ(GetVarString("BOREHOLE_MAP", "ID_PREFIX", ""), "BH ");
}

TEST_F(BoreholeMapOptionsTest, label_option_rules) {
  SetVarBool("BOREHOLE_MAP", "INCLUDE_PERIMETER", true);
  SetVarBool("BOREHOLE_MAP", "OPAQUE_PERIMETER", true);
  SetVarBool("BOREHOLE_MAP", "PLOT_LEADERS", false);
  SetVarBool("BOREHOLE_MAP", "DISPLAY_ALL_TDATA", true);
  TBoreholeMapForm dialog(nullptr);
  // isHidden tells whether a widget was hidden itself. isVisible would be false for everything
  // here, because the dialog is never shown.
  EXPECT_FALSE(dialog.Perimeter_Fill_Color->isHidden());
  EXPECT_TRUE(dialog.Leader_Image->isHidden());
  EXPECT_FALSE(dialog.Tdata_Type->isEnabled());
  dialog.Opaque_Background->click();
  EXPECT_TRUE(dialog.Perimeter_Fill_Color->isHidden());
  dialog.Enclosing_Rectangle->click();
  EXPECT_FALSE(dialog.Opaque_Background->isEnabled());
  EXPECT_TRUE(dialog.Perimeter_Image->isHidden());
  dialog.Single_Tdata->click();
  EXPECT_TRUE(dialog.Tdata_Type->isEnabled());
  dialog.Filters[1]->click();
  EXPECT_TRUE(dialog.Filter_Limits[1].first->isEnabled());
  EXPECT_FALSE(dialog.Filter_Limits[0].first->isEnabled());
  dialog.accept();
  EXPECT_FALSE(GetVarBool("BOREHOLE_MAP", "DISPLAY_ALL_TDATA", true));
  EXPECT_TRUE(GetVarBool("BOREHOLE_MAP", "TDATA_ELEVATION_FILTER", false));
  EXPECT_FALSE(GetVarBool("BOREHOLE_MAP", "OPAQUE_PERIMETER", true));
}

TEST_F(BoreholeMapOptionsTest, optional_fields_and_the_bubble_field) {
  SetVarString("BOREHOLE_MAP", "OPTIONAL_FIELDS", "Owner,Yield");
  SetVarString("BOREHOLE_MAP", "BUBBLE_FIELD", "Yield");
  SetVarBool("BOREHOLE_MAP", "INCLUDE_BUBBLE_MAP", true);
  TBoreholeMapForm dialog(nullptr);
  // The check list follows the order of the names and leaves out Enabled. The bubble list follows
  // the order of the types and takes the numeric ones, accepting integer in lower case too: Yield,
  // Permit, Depth_To_Water. Owner is a string, and Elevation has a type but is not among the
  // names, so neither is offered as a bubble field.
  dialog.Load_Optional_Fields({"Owner", "Enabled", "Yield", "Depth_To_Water", "Permit"},
                              {{"Owner", "String"}, {"Yield", "Float"}, {"Permit", "integer"},
                               {"Depth_To_Water", "Float"}, {"Elevation", "Float"}});
  std::vector<std::string> listed;
  for (int i = 0; i < dialog.OptionalFieldsclb->count(); ++i)
    listed.push_back(dialog.OptionalFieldsclb->item(i)->text().toStdString() +
                     (dialog.OptionalFieldsclb->item(i)->checkState() == Qt::Checked ? "+" : ""));
  EXPECT_EQ(listed, (std::vector<std::string>{"Owner+", "Yield+", "Depth_To_Water", "Permit"}));
  std::vector<std::string> bubbles;
  for (int i = 0; i < dialog.Bubble_Field->count(); ++i) bubbles.push_back(dialog.Bubble_Field->itemText(i).toStdString());
  EXPECT_EQ(bubbles, (std::vector<std::string>{"Yield", "Permit", "Depth_To_Water"}));
  EXPECT_EQ(dialog.Bubble_Field->currentText(), "Yield");
  // Item 0 is Owner and item 3 is Permit. The stored text is built from the checked items in list
  // order, which gives Yield,Permit.
  dialog.OptionalFieldsclb->item(0)->setCheckState(Qt::Unchecked);
  dialog.OptionalFieldsclb->item(3)->setCheckState(Qt::Checked);
  dialog.accept();
  EXPECT_EQ(GetVarString("BOREHOLE_MAP", "OPTIONAL_FIELDS", ""), "Yield,Permit");
  EXPECT_TRUE(GetVarBool("BOREHOLE_MAP", "INCLUDE_BUBBLE_MAP", false));
  EXPECT_TRUE(messages.texts.empty());
}

TEST_F(BoreholeMapOptionsTest, a_bubble_map_without_a_field_is_stored_off_with_a_warning) {
  SetVarBool("BOREHOLE_MAP", "INCLUDE_BUBBLE_MAP", true);
  SetVarString("BOREHOLE_MAP", "BUBBLE_FIELD", "Gone");
  TBoreholeMapForm dialog(nullptr);
  // No fields were loaded, so the stored name finds no item and the box has no selection.
  // Accepting then stores the switch as off and shows one warning.
  EXPECT_EQ(dialog.Bubble_Field->currentIndex(), -1);
  dialog.accept();
  EXPECT_FALSE(GetVarBool("BOREHOLE_MAP", "INCLUDE_BUBBLE_MAP", true));
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts[0], "To plot a Bubble Map you must select an Optional numeric field to plot.");
}

TEST_F(BoreholeMapOptionsTest, cancel_stores_nothing_and_the_node_opens_the_dialog) {
  // Registers the dialog under the name that ends the menu line below, which is how the node finds
  // it. The registration is global, so the test finishes by setting it to nullptr.
  Install_Borehole_Map_Options_Dialog();
  TSpecialMenuNode node(Read_Menu_Node_Line(
      mntSpecial, "209, No, Borehole_Symbol_And_Label_Options, BOREHOLE_MAP_OPTIONS"));
  // The handler has to be set before EditValue, which runs the modal dialog and returns only after
  // a button has closed it.
  ov_test::On_Next_Modal([](QWidget* modal) {
    auto* dialog = qobject_cast<TBoreholeMapForm*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Borehole Symbol & Label Options");
    dialog->Combine_Layers->click();
    dialog->CancelButton->click();
  });
  SetVarBool("BOREHOLE_MAP", "COMBINE_LAYERS", false);
  EXPECT_TRUE(node.EditValue());
  EXPECT_FALSE(GetVarBool("BOREHOLE_MAP", "COMBINE_LAYERS", true));
  ov_test::On_Next_Modal([](QWidget* modal) {
    auto* dialog = qobject_cast<TBoreholeMapForm*>(modal);
    ASSERT_NE(dialog, nullptr);
    dialog->Combine_Layers->click();
    dialog->OkButton->click();
  });
  EXPECT_TRUE(node.EditValue());
  EXPECT_TRUE(GetVarBool("BOREHOLE_MAP", "COMBINE_LAYERS", false));
  const std::string script = node.OCL_Command();
  EXPECT_NE(script.find("DEFINE: BOREHOLE_MAP     COMBINE_LAYERS             1\r\n"), std::string::npos) << script;
  Register_Special_Options_Form("BOREHOLE_MAP_OPTIONS", nullptr);
}

}  // namespace

// Unit names against the project's stratigraphy table.
#include "database/project_db_fixture.h"

namespace {

class BoreholeMapUnitsTest : public ov_test::ProjectDbTest {
 protected:
  void SetUp() override {
    ProjectDbTest::SetUp();
    // A skip in the base SetUp does not stop this one, so it must return here before it touches
    // the database.
    if (IsSkipped()) return;
    Open_Sample();
    // Upper Sand comes first by insertion and by GValue, though not by name; the test relies on it
    // as the unit shown when the stored one is missing.
    for (const char* row : {"('Upper Sand', 1, 12, 2.5, 2, 65535, 128, 1)", "('Lower Clay', 2, 5, 1.5, 1, 8421504, 0, 1)"})
      db.Execute(std::string("INSERT INTO [StratType] ([Name], [GValue], [PatternTypeId], [PatternSize], "
                             "[PatternThick], [Background], [Foreground], [ShowInLegend]) VALUES ") + row);
  }
};

TEST_P(BoreholeMapUnitsTest, a_unit_the_table_no_longer_has_shows_the_first_and_is_stored_only_on_ok) {
  // The name is matched without regard to case, and the dialog shows the stored spelling, lower
  // clay, not the table's Lower Clay.
  SetVarString("BOREHOLE_MAP", "STRAT_UNIT", "lower clay");
  {
    TBoreholeMapForm dialog(nullptr);
    EXPECT_EQ(dialog.Strat_Unit->text(), "lower clay");
  }
  SetVarString("BOREHOLE_MAP", "STRAT_UNIT", "Gone");
  {
    TBoreholeMapForm dialog(nullptr);
    EXPECT_EQ(dialog.Strat_Unit->text(), "Upper Sand");
    dialog.reject();
  }
  EXPECT_EQ(GetVarString("BOREHOLE_MAP", "STRAT_UNIT", ""), "Gone");
  TBoreholeMapForm dialog(nullptr);
  dialog.accept();
  EXPECT_EQ(GetVarString("BOREHOLE_MAP", "STRAT_UNIT", ""), "Upper Sand");
}

OV_DB_PROVIDERS(BoreholeMapUnitsTest);

}  // namespace
