// The cloud controller lists the applications with the state each has in
// this build and offers no download.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "calculators/ui/cloud_form.h"
#include "commands/command_run.h"
#include "commands/settings_fixture.h"

namespace {

class CloudFormTest : public ov_test::SettingsTest {};

TEST_F(CloudFormTest, an_application_is_installed_exactly_when_its_command_runs_here) {
  // The handler does nothing and is never run here; being registered is what makes Stereonet count
  // as installed. It is registered before the form is built.
  Register_Command(stereo_command, [](TCommandContext&) { return TCommandResult{}; });
  TCloud_Form form;
  ASSERT_EQ(form.Grid->rowCount(), 18);
  EXPECT_EQ(form.Grid->horizontalHeaderItem(1)->text(), QString(25, ' ') + "Application");
  EXPECT_EQ(form.Grid->columnWidth(0), 40);
  // Finds a row by its application name, so the checks do not depend on row order. An unlisted
  // name gives "missing", which matches neither expected status and so fails the comparison.
  auto status = [&form](const QString& application) {
    for (int row = 0; row < form.Grid->rowCount(); ++row)
      if (form.Grid->item(row, 1)->text() == application) return form.Grid->item(row, 2)->text();
    return QString("missing");
  };
  EXPECT_EQ(status("Stereonet"), "Installed - Current");
  // Checks the premise first: if this command were registered, the "Not Installed" below would be
  // the wrong expectation.
  ASSERT_FALSE(Command_Built(lingrid_command));  // nothing registers it in this test
  EXPECT_EQ(status("Lineation Gridding"), "Not Installed");
  EXPECT_EQ(form.Grid->item(0, 1)->text(), "Arrow Map");
  EXPECT_EQ(form.Grid->item(17, 1)->text(), "Univariate Statistics");
  for (int row = 0; row < form.Grid->rowCount(); ++row)
    EXPECT_FALSE(form.Grid->item(row, 2)->text().contains("UPDATE")) << row;
  // The button is disabled but must have a tooltip.
  EXPECT_FALSE(form.Download_Button->isEnabled());
  EXPECT_FALSE(form.Download_Button->toolTip().isEmpty());
  // Typed characters are masked on screen.
  EXPECT_EQ(form.Password->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(form.User_ID->text().isEmpty());
}

}  // namespace
