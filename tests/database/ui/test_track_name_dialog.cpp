#include <gtest/gtest.h>

#include <QPushButton>
#include <QTableView>

#include "database/dm.h"
#include "database/ui/db_grid_model.h"
#include "database/ui/track_name_dialog.h"
#include "fk_editor_fixture.h"

namespace ov_test {
namespace {

class TrackNameTest : public EditorProjectTest {
 protected:
  std::unique_ptr<TdlgName> dialog;

  void TearDown() override {
    dialog.reset();
    EditorProjectTest::TearDown();
  }
  TdlgName& Open(TDataTrackType kind, const std::string& name = "") {
    dialog = Create_Track_Name_Dialog(*dm->TrackNames(kind), kind, name);
    dialog->show();
    return *dialog;
  }
  void Add_Interval_Type(const std::string& name, double order) {
    db.Execute("INSERT INTO [IntervalType] ([Name], [SortOrder], [Visible], [Page], [MinValue], [MaxValue]) "
               "VALUES (:n, :o, :v, 1, -7, 7)",
               {{"n", TDbValue::Text(name)}, {"o", TDbValue::Real(order)}, {"v", TDbValue::Boolean(true)}});
  }
  QStringList Titles() {
    QStringList titles;
    for (int i = 0; i < dialog->Model().columnCount(); ++i)
      if (!dialog->dbgNames->isColumnHidden(i)) titles << dialog->Model().headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
    return titles;
  }
};

TEST_P(TrackNameTest, closing_an_empty_kind_leaves_one_visible_undefined_track) {
  db.Execute("DELETE FROM [PText]");
  db.Execute("DELETE FROM [PTextType]");
  Open(dttPText).btnOkClick();
  EXPECT_EQ(Rows("SELECT [Name], [Visible], [SortOrder], [Page] FROM [PTextType]"),
            (std::vector<std::string>{"Undefined|True|1|1"}));
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_P(TrackNameTest, disabling_every_track_and_closing_turns_them_all_back_on) {
  TdlgName& names = Open(dttIData);
  names.btnDisableAllClick();
  EXPECT_EQ(Rows("SELECT [Name], [Visible] FROM [IntervalType] ORDER BY [Name]"),
            (std::vector<std::string>{"Copper|False", "Gold|False"}));
  names.btnOkClick();
  EXPECT_EQ(Rows("SELECT [Name], [Visible] FROM [IntervalType] ORDER BY [Name]"),
            (std::vector<std::string>{"Copper|True", "Gold|True"}));
}

TEST_P(TrackNameTest, renumbering_closes_the_gaps_in_the_previous_order) {
  db.Execute("UPDATE [IntervalType] SET [SortOrder] = 1 WHERE [Name] = 'Gold'");
  db.Execute("UPDATE [IntervalType] SET [SortOrder] = 9 WHERE [Name] = 'Copper'");
  Add_Interval_Type("Zinc", 5);
  Add_Interval_Type("Lead", 5);
  Open(dttIData).cmdRenumberExecute();
  EXPECT_EQ(Rows("SELECT [Name], [SortOrder] FROM [IntervalType] ORDER BY [SortOrder]"),
            (std::vector<std::string>{"Gold|1", "Zinc|2", "Lead|3", "Copper|4"}));
}

TEST_P(TrackNameTest, min_and_max_come_from_the_data_of_each_type_that_has_values) {
  Add_Interval_Type("Zinc", 3);
  Open(dttIData).cmdFindMinMaxExecute();
  EXPECT_EQ(Rows("SELECT [Name], [MinValue], [MaxValue] FROM [IntervalType] ORDER BY [Name]"),
            (std::vector<std::string>{"Copper|0.25|0.25", "Gold|0.6|4", "Zinc|-7|7"}));
}

TEST_P(TrackNameTest, text_kinds_show_no_range_units_or_range_button) {
  Open(dttIText);
  EXPECT_EQ(Titles(), (QStringList{"Visible", "Order", "Column Name", "Description"}));
  EXPECT_TRUE(dialog->btnSetMinMax->isHidden());
  EXPECT_EQ(dialog->windowTitle(), "Text (I-Text)  Columns");
  dialog.reset();
  Open(dttIData);
  EXPECT_EQ(Titles(), (QStringList{"Visible", "Order", "Column Name", "Min Value", "Max Value", "Units",
                                   "Description"}));
  EXPECT_FALSE(dialog->btnSetMinMax->isHidden());
  EXPECT_EQ(dialog->windowTitle(), "Interval (I-Data)  Columns");
}

TEST_P(TrackNameTest, a_picker_returns_the_current_name_and_an_edited_name_is_stored) {
  std::string name = "copper";
  Answer_Modal<TdlgName>([](TdlgName& names) {
    EXPECT_EQ(names.Names()->FieldByName("Name").AsString(), "Copper");
    names.dbgNamesDblClick();
  });
  Pick_Track_Name_Dialog(dttIData, name);
  EXPECT_EQ(name, "Copper");
  EXPECT_FALSE(dm->TrackNames(dttIData)->Active());

  name = "Nickel";
  std::string first;
  Answer_Modal<TdlgName>([&first](TdlgName& names) {
    first = names.Model().index(0, 2).data().toString().toStdString();
    names.btnOk->click();
  });
  Pick_Track_Name_Dialog(dttIData, name);
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(name, first) << "a name that does not exist leaves the first row current";

  TdlgName& names = Open(dttIData);
  TDbGridModel& model = names.Model();
  ASSERT_TRUE(model.setData(model.index(0, 2), "Silver", Qt::EditRole));
  names.btnOkClick();
  EXPECT_EQ(Rows("SELECT [Name] FROM [IntervalType] ORDER BY [Name]"),
            (std::vector<std::string>{first == "Gold" ? "Copper" : "Gold", "Silver"}));
}

OV_DB_PROVIDERS(TrackNameTest);

}  // namespace
}  // namespace ov_test
