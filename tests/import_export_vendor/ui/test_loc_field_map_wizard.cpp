// The vendor imports' field-map wizard window over its state: the pages a
// format shows, the Next button while the file is missing, and the grid's
// ticks and Location fields written back into the state.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>

#include <filesystem>

#include "import_export/vendor/ui/loc_field_map_wizard.h"
#include "support/test_environment.h"

namespace {

class LocFieldMapWindow : public ::testing::Test {
 protected:
  ov_test::ScopedEnvironment environment;
  TfrmLocFieldMap state;
  std::string file;
  void SetUp() override {
    file = (environment.root() / "wells.csv").string();
    ov_test::write_file(file, "x");
    state.ComboItems = {" ", "< new field >", "API Number", "Easting"};
    state.Rows = {{true, "API Number", "API Number", "Header Information"},
                  {true, "Operator", "Comments", "Header Information"},
                  {false, "GDS ID", "Comments", "Header Information"}};
    state.SetUniqueMapping(false);
  }
};

TEST_F(LocFieldMapWindow, next_waits_for_an_existing_file_and_a_format_without_ihs_defaults_has_three_pages) {
  TfrmLocFieldMapForm form(state);
  EXPECT_FALSE(form.btnNext->isEnabled());
  form.Go_To_Page(1);
  EXPECT_EQ(form.Pages->currentIndex(), 0);
  form.edtFileName->setText(QString::fromStdString(file));
  EXPECT_TRUE(form.btnNext->isEnabled());
  EXPECT_EQ(form.Visible_Pages(), (std::vector<int>{0, 1, 3}));
  form.Next();
  EXPECT_EQ(form.Pages->currentIndex(), 1);
  form.Next();
  EXPECT_EQ(form.Pages->currentIndex(), 3);
  EXPECT_EQ(form.btnNext->text(), QStringLiteral("&Finish"));
  // The grid: untick the operator, send GDS ID to Easting through its combo.
  form.grdFields->item(1, 0)->setCheckState(Qt::Unchecked);
  auto* combo = qobject_cast<QComboBox*>(form.grdFields->cellWidget(2, 2));
  ASSERT_NE(combo, nullptr);
  combo->setCurrentIndex(3);
  emit combo->activated(3);
  EXPECT_FALSE(state.Rows[1].Selected);
  EXPECT_EQ(state.Rows[2].DataField, "Easting");
  EXPECT_TRUE(state.Rows[2].Selected);
  // Finish: the name defaults to the API Number row; the choices are taken.
  form.rgOverwrite->button(3)->click();
  form.Next();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(state.OverwriteIndex, 3);
  EXPECT_EQ(state.NameFieldsText(), "API Number");
  EXPECT_EQ(state.FileName, file);
}

TEST_F(LocFieldMapWindow, the_ihs_defaults_page_and_the_kansas_tops_file_are_shown_only_for_their_formats) {
  state.IhsDefaultsShown = true;
  state.StratFileShown = true;
  state.CleanStratShown = false;
  TfrmLocFieldMapForm form(state);
  EXPECT_EQ(form.Visible_Pages(), (std::vector<int>{0, 1, 2, 3}));
  ASSERT_NE(form.edtStratFilename, nullptr);
  EXPECT_TRUE(form.grpCleanStrat->isHidden());
}

}  // namespace
