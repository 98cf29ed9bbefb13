// The units of a layer kind's type table as the option dialogs read them, and
// the picker through which the user chooses one by name and pattern.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include "database/project_db_fixture.h"
#include "options/layer_type.h"
#include "options/ui/layer_picker_form.h"
#include "core/db/db_query.h"

namespace {

class LayerPickerTest : public ov_test::ProjectDbTest {
 protected:
  void SetUp() override {
    ProjectDbTest::SetUp();
    if (IsSkipped()) return;
    Open_Sample();
    // Listed by GValue, not by name or by the order they were added in.
    db.Execute(
        "INSERT INTO [LithType] ([Name], [GValue], [PatternTypeId], [PatternSize], [PatternThick], [Background], "
        "[Foreground], [ShowInLegend]) VALUES ('Sand', 2, 12, 2.5, 2, 65535, 128, 1)");
    db.Execute(
        "INSERT INTO [LithType] ([Name], [GValue], [PatternTypeId], [PatternSize], [PatternThick], [Background], "
        "[Foreground], [ShowInLegend]) VALUES ('Clay', 1, 5, 1.5, 1, 8421504, 0, 1)");
  }
  // Runs `act` on the picker the next step shows, as soon as it shows.
  static void When_Picker_Shows(std::function<void(TLayerPickerForm&)> act) {
    QTimer::singleShot(0, [act] {
      auto* form = qobject_cast<TLayerPickerForm*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      act(*form);
    });
  }
};

}  // namespace

TEST_P(LayerPickerTest, the_reader_finds_units_by_name_without_case_and_by_id) {
  TLayerType units(lttLith);
  std::vector<std::string> names;
  for (units.First(); !units.Eof(); units.Next()) names.push_back(units.LayerName());
  EXPECT_EQ(names, (std::vector<std::string>{"Clay", "Sand"}));
  const std::int32_t sand = units.GetNumber("sand");
  ASSERT_GE(sand, 0);
  EXPECT_EQ(units.LayerName(), "Sand");
  const pattern_rec pattern = units.Pattern();
  EXPECT_EQ(pattern.Number, 12);
  EXPECT_DOUBLE_EQ(pattern.Size, 2.5);
  EXPECT_EQ(pattern.Thickness, 2);
  EXPECT_EQ(pattern.Background, 65535);
  EXPECT_EQ(pattern.Foreground, 128);
  EXPECT_EQ(units.GetNumber("Gravel"), -1);
  EXPECT_EQ(units.GetName(sand), "Sand");
  EXPECT_EQ(units.GetName(-5), "");
  EXPECT_THROW(TLayerType{lttUnknown}, EOvError);
}

TEST_P(LayerPickerTest, the_reader_writes_the_current_row_and_leaves_posting_to_the_caller) {
  TLayerType units(lttLith);
  ASSERT_GE(units.GetNumber("Clay"), 0);
  units.Set_LayerName("Silty clay");
  EXPECT_EQ(units.DataSet().State(), TDataSetState::dsEdit);
  units.Set_FillPercent(60);
  units.Set_Density(2.1);
  units.Set_GValue(7);
  units.Set_ShowInLegend(false);
  pattern_rec pattern;
  pattern.Number = 9;
  pattern.Size = 4;
  pattern.Thickness = 3;
  pattern.Background = 255;
  pattern.Foreground = 65280;
  units.Set_Pattern(pattern);
  EXPECT_EQ(units.LayerName(), "Silty clay");
  EXPECT_EQ(units.FillPercent(), 60);
  EXPECT_DOUBLE_EQ(units.Density(), 2.1);
  EXPECT_DOUBLE_EQ(units.GValue(), 7);
  EXPECT_FALSE(units.ShowInLegend());
  EXPECT_EQ(units.Pattern().Number, 9);
  EXPECT_EQ(units.Pattern().Foreground, 65280);
  // Nothing is stored until the caller posts.
  EXPECT_EQ(Rows("SELECT [Name] FROM [LithType] WHERE [GValue] = 1"), (std::vector<std::string>{"Clay"}));
  units.DataSet().Post();
  EXPECT_EQ(Rows("SELECT [Name], [FillPercent], [PatternTypeId] FROM [LithType] WHERE [GValue] = 7"),
            (std::vector<std::string>{"Silty clay|60|9"}));
  units.ReadOnly = true;
  EXPECT_THROW(units.Set_GValue(1), EOvError);
}

TEST_P(LayerPickerTest, the_picker_returns_the_chosen_unit_and_its_pattern) {
  // The caller's name preselects its unit, case ignored.
  std::string name = "SAND";
  pattern_rec pattern;
  When_Picker_Shows([](TLayerPickerForm& form) {
    EXPECT_EQ(form.windowTitle(), "Select a Unit ...");
    EXPECT_EQ(form.gbLayer->title(), "Lithology Units");
    EXPECT_EQ(form.btnTable->text(), "Lithology Table");
    ASSERT_EQ(form.lbLayers->count(), 2);
    ASSERT_NE(form.lbLayers->currentItem(), nullptr);
    EXPECT_EQ(form.lbLayers->currentItem()->text(), "Sand");
    form.lbLayers->setCurrentRow(0);
    form.OkBtn->click();
  });
  ASSERT_TRUE(Pick_Lithology_Unit(name, pattern));
  EXPECT_EQ(name, "Clay");
  EXPECT_EQ(pattern.Number, 5);
  EXPECT_EQ(pattern.Background, 8421504);

  // Cancel leaves the name as it was.
  When_Picker_Shows([](TLayerPickerForm& form) { form.CancelBtn->click(); });
  EXPECT_FALSE(Pick_Lithology_Unit(name, pattern));
  EXPECT_EQ(name, "Clay");

  // Opened without a name nothing is selected; OK gives an empty name.
  std::string none;
  When_Picker_Shows([](TLayerPickerForm& form) {
    EXPECT_EQ(form.lbLayers->currentItem(), nullptr);
    form.OkBtn->click();
  });
  EXPECT_TRUE(Pick_Layer_Unit(none, lttLith, nullptr, pattern));
  EXPECT_EQ(none, "");

  // The name alone, without the pattern.
  std::string unit = "clay";
  When_Picker_Shows([](TLayerPickerForm& form) {
    form.lbLayers->setCurrentRow(1);
    form.OkBtn->click();
  });
  EXPECT_TRUE(Pick_Unit_Name(unit, lttLith, nullptr));
  EXPECT_EQ(unit, "Sand");

  // The unknown kind is refused with the message.
  EXPECT_FALSE(Pick_Layer_Unit(none, lttUnknown, nullptr, pattern));
  ASSERT_FALSE(messages.seen.empty());
  EXPECT_EQ(messages.seen.back().text, "Unknown Units requested.");
}

OV_DB_PROVIDERS(LayerPickerTest);
