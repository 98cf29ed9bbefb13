/*
 * Exercises four small editors: the 2D and 3D font dialogs, the character table and the field name
 * chooser. The font editors take a slash-separated text, show it in a modal dialog and write it
 * back in a normal form, with colour names turned into numbers through a lookup that the fixture
 * installs. The character table is tried directly and through a delimiter node, which reaches it
 * by a function pointer and stores the code picked. The field chooser moves names between a source
 * and a destination list whose order is the result.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "commands/menu_table.h"
#include "commands/menu_value_nodes.h"
#include "commands/option_node_dialogs.h"
#include "core/color_text.h"
#include "core/composite_options.h"
#include "options/ascii_codes.h"
#include "options/ui/ascii_table_form.h"
#include "options/ui/bh_name_fields_dialog.h"
#include "options/ui/font_dialogs.h"
#include "options/ui/option_settings_fixture.h"

namespace {

// A colour named in a font text, as the system colour table names it.
bool colour_names(const std::string& name, int& colour) {
  // An unknown name returns false and leaves colour untouched, so the caller must look at the
  // result before using it.
  if (name != "Red") return false;
  colour = 255;
  return true;
}

// Installs the colour lookup for the length of one test. It is a global pointer, so it is cleared
// before the base fixture is taken down and cannot reach other tests.
class SmallEditorsTest : public ov_test::OptionSettingsTest {
 protected:
  void SetUp() override {
    ov_test::OptionSettingsTest::SetUp();
    Set_Color_Name_Lookup(&colour_names);
  }
  void TearDown() override {
    Set_Color_Name_Lookup(nullptr);
    ov_test::OptionSettingsTest::TearDown();
  }
};

// The fields are family, size, colour and angle. The text is parsed and written again whatever the
// dialog returns, so size 5 becomes 5.0 and Red becomes 255, while 2.25 keeps its digits.
TEST_F(SmallEditorsTest, the_2d_font_text_is_rewritten_even_when_cancelled) {
  struct TCase {
    const char* text;
    const char* expected;
  };
  for (const TCase& c : {TCase{"Arial/5/0/90", "Arial/5.0/0/90"}, TCase{"Courier/0.5/255/0", "Courier/0.5/255/0"},
                         TCase{"Times/2.25/Red/45", "Times/2.25/255/45"}}) {
    std::string text = c.text;
    // Set again in each pass, because a handler serves just the next modal dialog.
    ov_test::On_Next_Modal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    Edit_Font_2D(text);
    EXPECT_EQ(text, c.expected) << c.text;
  }
}

TEST_F(SmallEditorsTest, the_2d_font_buttons_set_size_and_angle) {
  std::string text = "Arial/1/0/90";
  ov_test::On_Next_Modal([](QWidget* modal) {
    auto* dialog = qobject_cast<TFont2DDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    // The edit shows two decimals, while the text written back keeps at least one: 2.00 in the
    // edit is 2.0 in the result.
    EXPECT_EQ(dialog->Size2d->text(), "1.00");
    dialog->Large->click();
    dialog->Diagonal->click();
    EXPECT_EQ(dialog->Size2d->text(), "2.00");
    dialog->OkButton->click();
  });
  Edit_Font_2D(text);
  EXPECT_EQ(text, "Arial/2.0/0/45");
  // Vertical is 0, horizontal 90; a size that is no number is kept as the
  // failure value.
  TFont2DDialog dialog(nullptr, Parse_Font2D("Arial/1/0/45"));
  // Font reads the controls at the time of the call, so it can be checked after each click without
  // closing the dialog.
  dialog.Vertical->click();
  EXPECT_EQ(dialog.Font().angle, 0);
  dialog.Horizontal->click();
  EXPECT_EQ(dialog.Font().angle, 90);
  dialog.Size2d->setText(QStringLiteral("big"));
  dialog.FontAngle->setText(QStringLiteral("steep"));
  EXPECT_EQ(dialog.Font().size, -1.7E308);
  // An angle that is no number reads as 0, which is the same as vertical; the 90 set before is not
  // kept.
  EXPECT_EQ(dialog.Font().angle, 0);
}

// The 3D text has no angle, just family, size and colour. Cancelling still rewrites it, and the
// second edit starts from the number 255 and not from the name.
TEST_F(SmallEditorsTest, the_3d_font_writes_colours_as_numbers) {
  std::string text = "Arial/12/Red";
  ov_test::On_Next_Modal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
  Edit_Font_3D(text);
  EXPECT_EQ(text, "Arial/12/255");

  ov_test::On_Next_Modal([](QWidget* modal) {
    auto* dialog = qobject_cast<TFont3dDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Size->currentText(), "12");
    EXPECT_EQ(dialog->Size->count(), 33);
    // The size list can be typed into, so the value need not be picked from its 33 entries.
    dialog->Size->setEditText(QStringLiteral("18"));
    dialog->OkButton->click();
  });
  Edit_Font_3D(text);
  // Compared from the first slash on, so that the result does not depend on which family the font
  // list offers on the machine.
  EXPECT_EQ(text.substr(text.find('/')), "/18/255");
}

TEST_F(SmallEditorsTest, the_character_table_lists_codes_and_their_names) {
  EXPECT_EQ(Ascii_Code_Description(9), "Horizontal Tab");
  EXPECT_EQ(Ascii_Code_Description(166), "Pipe / Broken Vertical Bar");
  EXPECT_EQ(Ascii_Code_Description(192), "Latin Capital Letter A With Grave");
  EXPECT_EQ(Ascii_Code_Description(255), "Latin Small Letter y With Diaeresis");
  EXPECT_EQ(Ascii_Code_Description(141), "undefined");
  // Display is a text and not a single character: code 128 takes three bytes.
  EXPECT_EQ(std::string(Ascii_Code(128).Display), "\xe2\x82\xac");

  // The second argument is the code to start on. In the full list the row number equals the code,
  // 0 to 255, so row 59 is code 59, shown with three digits as 059.
  TAsciiTableForm form(nullptr, 59);
  EXPECT_EQ(form.Grid->rowCount(), 256);
  EXPECT_EQ(form.Grid->currentRow(), 59);
  EXPECT_EQ(form.Grid->item(59, 1)->text(), "        059");
  EXPECT_EQ(form.Grid->item(59, 0)->text(), "     ;");
  // The short list has 8 rows and row numbers no longer equal codes. The selection must follow the
  // character, so the semicolon stays current on its new row.
  form.Common_Only->click();
  EXPECT_EQ(form.Grid->rowCount(), 8);
  EXPECT_EQ(form.Grid->item(form.Grid->currentRow(), 2)->text(), "Semicolon");
  EXPECT_EQ(form.result(), 0);  // selecting the current row is no choice

  form.show();
  // The click needs the row's position in the viewport, so the form has to be shown first. Row 0
  // of the short list is code 9, and a single click both picks it and accepts.
  const QRect row = form.Grid->visualItemRect(form.Grid->item(0, 0));
  QTest::mouseClick(form.Grid->viewport(), Qt::LeftButton, {}, row.center());
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.Code(), 9);
}

TEST_F(SmallEditorsTest, the_delimiter_node_opens_the_table_and_saves_the_code) {
  // The node opens whatever picker is plugged in here, so this must be set before EditValue and is
  // cleared at the end.
  Option_Node_Dialogs().Pick_Ascii_Character = &Pick_Ascii_Character;
  TDelimiterMenuNode node(Read_Menu_Node_Line(mntDelimiter, "0, No, Delimiter, TEST_SECTION, DELIMITER, 44"));
  // Loads the node's value before the edit; the table then opens on 44, the value at the end of
  // the node line.
  node.Read();
  ov_test::On_Next_Modal([](QWidget* modal) {
    auto* form = qobject_cast<TAsciiTableForm*>(modal);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Grid->currentRow(), 44);
    // Moving the current cell does not close the table; the space key makes the choice.
    form->Grid->setCurrentCell(59, 0);
    QTest::keyClick(form->Grid, Qt::Key_Space);
  });
  EXPECT_TRUE(node.EditValue());
  EXPECT_EQ(GetVarInt("TEST_SECTION", "DELIMITER", 0), 59);
  // Escape makes EditValue return false, and the 59 stored by the first edit must survive.
  ov_test::On_Next_Modal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
  EXPECT_FALSE(node.EditValue());
  EXPECT_EQ(GetVarInt("TEST_SECTION", "DELIMITER", 0), 59);
  Option_Node_Dialogs().Pick_Ascii_Character = nullptr;
}

// Returns the entries from top to bottom, so that tests can compare both content and order.
std::vector<std::string> list_texts(const QListWidget* list) {
  std::vector<std::string> texts;
  for (int i = 0; i < list->count(); ++i) texts.push_back(list->item(i)->text().toStdString());
  return texts;
}

// The first list holds the fields on offer and the second those already chosen. Chosen names keep
// their own order, a name not on offer such as Missing is dropped, and the rest stays in the
// source. The flag decides whether the delimiter control is shown.
TEST_F(SmallEditorsTest, the_field_chooser_moves_fields_in_order) {
  TdlgGetBhFieldNames dialog(nullptr);
  dialog.SetBhNameFields("Name,Easting,Northing", "Northing,Name,Missing", false, ',');
  EXPECT_EQ(list_texts(dialog.lstSrc), std::vector<std::string>{"Easting"});
  EXPECT_EQ(list_texts(dialog.lstDst), (std::vector<std::string>{"Northing", "Name"}));
  EXPECT_EQ(dialog.GetBhNameFields(), "Northing,Name");
  EXPECT_TRUE(dialog.Delimiter->isHidden());

  // Several selected entries arrive in reverse order.
  dialog.Move_All(dialog.lstDst, dialog.lstSrc);
  EXPECT_FALSE(dialog.Remove_One->isEnabled());
  EXPECT_EQ(list_texts(dialog.lstSrc), (std::vector<std::string>{"Easting", "Northing", "Name"}));
  // Clears what the move may have left selected, so that exactly entries 0 and 2, Easting and
  // Name, are moved next.
  dialog.lstSrc->clearSelection();
  dialog.lstSrc->item(0)->setSelected(true);
  dialog.lstSrc->item(2)->setSelected(true);
  dialog.Add_One->click();
  EXPECT_EQ(list_texts(dialog.lstDst), (std::vector<std::string>{"Name", "Easting"}));
  EXPECT_EQ(list_texts(dialog.lstSrc), std::vector<std::string>{"Northing"});
  // Dropped on an entry of the destination: inserted before it.
  dialog.Drop_Entries(dialog.lstSrc, dialog.lstDst, {dialog.lstSrc->item(0)}, 0);
  EXPECT_EQ(list_texts(dialog.lstDst), (std::vector<std::string>{"Northing", "Name", "Easting"}));
  EXPECT_FALSE(dialog.Add_All->isEnabled());
  // Within the destination: reordered.
  dialog.Drop_Entries(dialog.lstDst, dialog.lstDst, {dialog.lstDst->item(2)}, 0);
  EXPECT_EQ(dialog.GetBhNameFields(), "Easting,Northing,Name");

  // A trailing delimiter gives an empty last field.
  dialog.SetBhNameFields("A;B;", "B", true, ';');
  EXPECT_EQ(list_texts(dialog.lstSrc), (std::vector<std::string>{"A", ""}));
  EXPECT_FALSE(dialog.Delimiter->isHidden());
  EXPECT_EQ(dialog.GetBhNameFields(), "B");
}

}  // namespace
