#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "../land_grid_fixture.h"
#include "coords/land_grid_table.h"
#include "coords/ui/generate_land_grid_dialog.h"
#include "core/program_variables.h"
#include "core/variable_table.h"
#include "platform/mem_ini_file.h"

namespace {

class TOneSectionTable : public ILandGridTable {
 public:
  void Delete_All() override {}
  void Insert(const TLandGridRow&) override {}
  // The section is a rectangle from -104 to -103.5 and from 40 to 40.5 degrees, so it is easy to
  // choose a point that surely lies inside.
  std::vector<TLandGridRow> Read_All() override {
    TLandGridRow row;
    row.Meridian = 6;
    row.Township = "1N";
    row.Range = "2W";
    row.Section = 11;
    row.SWLongitude = -104, row.SWLatitude = 40, row.NWLongitude = -104, row.NWLatitude = 40.5;
    row.NELongitude = -103.5, row.NELatitude = 40.5, row.SELongitude = -103.5, row.SELatitude = 40;
    return {row};
  }
  void Post_Grid_Codes(const std::vector<TLandGridRow>&) override {}
};

// A variable table that declares nothing: every variable takes the caller's default.
class TNoVariables : public IVariableTable {
 public:
  void Scan(const std::function<void(TVariableItem&)>&) override {}
  std::unique_ptr<TVariableItem> Find(const std::string&, const std::string&) override { return nullptr; }
};

class GenerateLandGrid : public ov_test::LandGridTest {
 protected:
  TOneSectionTable table;
  TNoVariables variables;
  void SetUp() override {
    LandGridTest::SetUp();
    Set_Variable_Table(&variables);
    DNA->Global_INI = std::make_unique<platform::TMemIniFile>(environment.root() / "global.ini");
    Set_Land_Grid_Table(&table);
  }
  void TearDown() override {
    // The hooks hold the addresses of fixture members, so they are cleared before those members
    // are destroyed.
    Set_Land_Grid_Table(nullptr);
    Set_Variable_Table(nullptr);
    LandGridTest::TearDown();
  }
};

}  // namespace

TEST_F(GenerateLandGrid, generates_custom_files_and_switches_to_them) {
  TdlgGenLandGrid dialog;
  dialog.FormShow();
  EXPECT_EQ(dialog.lblovLandGrid->text().toStdString(), landgrid.string());
  EXPECT_TRUE(dialog.rbtnUseOVLandGrid->isChecked());
  EXPECT_EQ(dialog.edtLandGridFolder->text().toStdString(), (landgrid / "Custom").string());
  EXPECT_FALSE(dialog.pnlLandGridFiles->isEnabled());

  // click() also fires the button's signals, which setChecked alone would not do for clicked; the
  // two panels swap their enabled state.
  dialog.rbtnUseImported->click();
  EXPECT_TRUE(dialog.pnlLandGridFiles->isEnabled());
  EXPECT_FALSE(dialog.pnlOvLandGrid->isEnabled());

  // The installed folder itself is refused.
  dialog.edtLandGridFolder->setText(QString::fromStdString(landgrid.string()));
  dialog.btnGenerateClick();
  ASSERT_EQ(face.boxes.size(), 1u);
  EXPECT_EQ(face.boxes[0].lines[0], "You must choose a folder different from Vantorel's Land Grid files");

  const auto custom = environment.root() / "custom";
  dialog.edtLandGridFolder->setText(QString::fromStdString(custom.string()));
  // The answer must be waiting before the click, because the question to overwrite is asked while
  // the handler runs.
  face.answers.push_back(mrYes);
  dialog.btnGenerateClick();
  EXPECT_EQ(face.boxes.back().lines[0].substr(0, 20), "This will overwrite ");
  EXPECT_EQ(DNA->Landgrid_Folder(), custom.string());  // the settings were saved

  TVornObj engine;
  ASSERT_TRUE(engine.Init(DNA->Landgrid_Folder()));
  // Range and township are signed numbers here: 2W of the table row becomes -2 and 1N becomes 1.
  ASSERT_TRUE(engine.Load_Section(6, -2, 1, 11));
  // The point lies 0.2 degrees east and 0.1 degrees north of the section's south-west corner.
  engine._X = -103.8;
  engine._Y = 40.1;
  EXPECT_TRUE(engine.LonLat_To_PLS());
  EXPECT_EQ(engine._Section, 11);

  // Earlier output is dropped so that the heading of the statistics is the first line.
  face.lines.clear();
  dialog.btnStatsClick();
  ASSERT_FALSE(face.lines.empty());
  EXPECT_EQ(face.lines[0], "Plattora Statistics (" + custom.string() + ")");
}
