// The type names of a data-track kind as option dialogs read them, and the
// list dropped at the mouse through which the user picks one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "database/dm.h"
#include "database/project_db_fixture.h"
#include "options/track_type.h"
#include "options/ui/track_picker_form.h"
#include "core/db/db_query.h"

namespace {

// Each test starts with three visible types and no intervals, whatever the sample project held.
class TrackPickerTest : public ov_test::ProjectDbTest {
 protected:
  void SetUp() override {
    ProjectDbTest::SetUp();
    // A skip in the base SetUp returns only from that function, so this one has to stop by itself.
    if (IsSkipped()) return;
    Open_Sample();
    // Intervals go before their types, so none is left pointing at a deleted type.
    db.Execute("DELETE FROM [Interval]");
    db.Execute("DELETE FROM [IntervalType]");
    // The sort order is the same for all three, so the tests look types up by name and not by
    // position.
    for (const char* name : {"Gold", "Copper", "Zinc"})
      db.Execute("INSERT INTO [IntervalType] ([Name], [SortOrder], [Visible]) VALUES (:n, 1, :v)",
                 {{"n", TDbValue::Text(name)}, {"v", TDbValue::Boolean(true)}});
    // Closing the data set keeps rows read before these changes from being used again.
    dm->TrackNames(dttIData)->Close();
  }
  // The -100 for a missing or repeated name differs from the reader's -1, so a failed lookup here
  // cannot pass as a match.
  std::int32_t Id_Of(const std::string& name) {
    const std::vector<std::string> rows =
        Rows("SELECT [IntervalTypeId] FROM [IntervalType] WHERE [Name] = :n", {{"n", TDbValue::Text(name)}});
    return rows.size() == 1 ? std::stoi(rows.front()) : -100;
  }
  // The timer fires once the picker's modal loop runs, so this is called before Pick_Track_Type.
  // The action must end the dialog, or that call never returns.
  static void When_Picker_Shows(std::function<void(TI_TrackForm&)> act) {
    QTimer::singleShot(0, [act] {
      auto* form = qobject_cast<TI_TrackForm*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      act(*form);
    });
  }
};

}  // namespace

TEST_P(TrackPickerTest, the_reader_finds_types_by_name_without_case_and_writes_without_posting) {
  TTrackType types(dttIData);
  std::vector<std::string> names;
  for (types.First(); !types.Eof(); types.Next()) names.push_back(types.TrackName());
  EXPECT_EQ(names.size(), 3u);
  // A name that is found also becomes the current row, which TrackName then reads.
  const std::int32_t gold = types.GetNumber("gOLD");
  EXPECT_EQ(gold, Id_Of("Gold"));
  EXPECT_EQ(types.TrackName(), "Gold");
  EXPECT_EQ(types.GetNumber("Silver"), -1);
  EXPECT_EQ(types.TrackName(), "Gold") << "a name not found leaves the row";
  EXPECT_EQ(types.GetName(Id_Of("Zinc")), "Zinc");
  EXPECT_EQ(types.GetName(-3), "");

  types.GetNumber("Copper");
  types.Set_TrackName("Copper ore");
  // The new name sits only in the edit buffer, so Cancel brings "Copper" back.
  EXPECT_EQ(types.DataSet().State(), TDataSetState::dsEdit);
  EXPECT_EQ(types.TrackName(), "Copper ore");
  types.DataSet().Cancel();
  EXPECT_EQ(types.TrackName(), "Copper");
  types.ReadOnly = true;
  EXPECT_THROW(types.Set_TrackName("Brass"), EOvError);
  // Braces are needed: with parentheses the statement would declare a variable named dttUnknown
  // instead of constructing a reader.
  EXPECT_THROW(TTrackType{dttUnknown}, EOvError);
}

TEST_P(TrackPickerTest, the_picker_gives_the_clicked_type_and_cancels_when_left_to_the_left) {
  // The id goes in as the type to select and comes out as the one picked. The three calls below
  // share it and the name, so their order matters.
  std::int32_t id = Id_Of("Zinc");
  std::string name;
  // Captioned as asked, the caller's type selected, the list focused; a
  // click on an entry takes it.
  When_Picker_Shows([](TI_TrackForm& form) {
    EXPECT_EQ(form.windowTitle(), "Pick a T-Data Type");
    ASSERT_EQ(form.ListBox->count(), 3);
    ASSERT_NE(form.ListBox->currentItem(), nullptr);
    EXPECT_EQ(form.ListBox->currentItem()->text(), "Zinc");
    EXPECT_EQ(form.focusWidget(), form.ListBox);
    QListWidgetItem* gold = form.ListBox->findItems("Gold", Qt::MatchExactly).front();
    // The click goes to the viewport, whose coordinates visualItemRect uses. The right button
    // picks an entry too.
    QTest::mouseClick(form.ListBox->viewport(), Qt::RightButton, {}, form.ListBox->visualItemRect(gold).center());
  });
  EXPECT_EQ(Pick_Track_Type("Pick a T-Data Type", dttIData, id, name), QDialog::Accepted);
  EXPECT_EQ(id, Id_Of("Gold"));
  EXPECT_EQ(name, "Gold");

  // Leaving to the right keeps the list open; leaving to the left cancels
  // and leaves the caller's type as it was.
  When_Picker_Shows([](TI_TrackForm& form) {
    // A leave event carries no position, so the cursor is moved before each send to tell the form
    // which side was left.
    QEvent leave(QEvent::Leave);
    for (const QPoint& outside : {QPoint(form.width() + 5, 10), QPoint(10, form.height() + 5)}) {
      QCursor::setPos(form.mapToGlobal(outside));
      QApplication::sendEvent(&form, &leave);
      EXPECT_TRUE(form.isVisible());
    }
    // An x of -5 lies left of the form; the two points above have x at or beyond 0.
    QCursor::setPos(form.mapToGlobal(QPoint(-5, 10)));
    QApplication::sendEvent(&form, &leave);
  });
  EXPECT_EQ(Pick_Track_Type("Pick", dttIData, id, name), QDialog::Rejected);
  EXPECT_EQ(id, Id_Of("Gold"));
  EXPECT_EQ(name, "Gold");

  // Enter with nothing selected gives no type.
  id = -7;
  When_Picker_Shows([](TI_TrackForm& form) {
    EXPECT_TRUE(form.ListBox->selectedItems().isEmpty());
    QTest::keyClick(form.ListBox, Qt::Key_Return);
  });
  // Accepted alone does not mean a type was picked; the caller has to look at the id as well.
  EXPECT_EQ(Pick_Track_Type("Pick", dttIData, id, name), QDialog::Accepted);
  EXPECT_EQ(id, -1);
  EXPECT_EQ(name, "");
}

// A parameterized suite runs only when instantiated; this does it for the database providers.
OV_DB_PROVIDERS(TrackPickerTest);
