/*
 * Runs the sheet editor and the raster log's file cell against a project database. A small frame
 * opens one table's rows for the current borehole, the editor copies them into a sheet, and the
 * tests change cells, save, and read the tables back with SQL. Questions the program asks are
 * answered from a prepared list, and modal dialogs by handlers that must be set up before the call
 * that opens them. The current borehole must be set before a frame is built, since the frame
 * queries for it at once.
 */
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

#include "database/dm.h"
#include "database/edit_fields.h"
#include "database/edit_grid_cells.h"
#include "database_tools/ui/abstract_db_bob.h"
#include "database_tools/ui/db_grid_model.h"
#include "database_tools/ui/edit_grid.h"
#include "database_tools/ui/log_calibrator.h"
#include "datasheet/super_grid.h"
#include "datasheet_tools/ui/super_grid_frame.h"
#include "fk_editor_fixture.h"

namespace ov_test {
namespace {

// A frame over one borehole table of the current borehole, as the
// Borehole Manager makes one per tab.
class TTableFrame : public TAbstractDbBob {
 public:
  // Owns the dataset that fDataSet and the model point to, so it has to live as long as the frame
  // is used.
  std::unique_ptr<TDictDataSet> query;

  // The fields are created while the dataset is still closed, then the grid columns, and only then
  // are the rows fetched.
  explicit TTableFrame(const std::string& table) {
    fTableName = table;
    query = dmDict->CreateDataSet(table, dm->ADOConnection1, [](TDbQuery& d) { dm->DataSetAfterInsert(d); });
    dmDict->CreatePersistentFields(table, *query);
    fDataSet = query.get();
    CreateGridColumns(true);
    RefreshDataset();
  }
  // The borehole is bound while the query is closed, so each refresh follows whatever borehole is
  // current at that moment.
  void RefreshDataset() override {
    query->Close();
    query->ParamByName("BhId").Value = TDbValue::Integer(dm->current_log());
    query->Open();
    fModel->SetDataSet(query.get());
    Reload_Grid();
  }
  void ShowNameDlg() override {}
};

class EditGridTest : public EditorProjectTest {
 protected:
  std::unique_ptr<TTableFrame> frame;
  std::unique_ptr<TfrmEditGrid> editor;

  // A skip in the base SetUp only leaves the base function, so it is checked here before the
  // sample is touched. The Sand layer in A2 is the control that shows a save for B1 leaves other
  // boreholes alone.
  void SetUp() override {
    EditorProjectTest::SetUp();
    if (IsSkipped()) return;
    Add_Layer(sample.A2, sand, 0, 3);
    dm->qLocNames.Open();
    ASSERT_TRUE(dm->qLocNames.Locate("BhId", {TDbValue::Integer(sample.B1)}));
    frame = std::make_unique<TTableFrame>("Lithology");
    editor = std::make_unique<TfrmEditGrid>();
    editor->Load(*frame, "Lithology for Borehole B-1");
  }
  // The editor goes before the frame it was loaded from, and both go before the base class takes
  // the project down.
  void TearDown() override {
    editor.reset();
    frame.reset();
    EditorProjectTest::TearDown();
  }
  TSuperGrid& sheet() { return editor->SGF->SuperGrid(); }
  // The sheet column of the frame column of that field.
  std::int32_t Col(const std::string& field) {
    for (const TDbGridColumn& column : frame->Model().Columns())
      if (column.FieldName == field)
        for (std::int32_t c = 2; c < sheet().ColCount(); ++c)
          if (sheet().Cells(c, 0) == column.Title) return c;
    ADD_FAILURE() << "no sheet column for " << field;
    return 0;
  }
  // Gives one text per layer, such as "Clay|0|1.5", sorted by top depth so that lists can be
  // compared directly.
  std::vector<std::string> Layers(int bhid) {
    return Rows(
        "SELECT [t].[Name], [l].[Depth1], [l].[Depth2] FROM [Lithology] [l] INNER JOIN [LithType] [t] ON "
        "[t].[LithTypeId] = [l].[LithTypeId] WHERE [l].[BhId] = :b ORDER BY [l].[Depth1]",
        {{"b", TDbValue::Integer(bhid)}});
  }
  // Compares the cell's text and not its number, so the depth must be written as the sheet shows
  // it: "2", not "2.0".
  std::int32_t Row_Of_Depth(const std::string& depth) {
    for (std::int32_t row = 1; row < sheet().RowCount(); ++row)
      if (sheet().Cells(Col("Depth1"), row) == depth) return row;
    ADD_FAILURE() << "no row at " << depth;
    return 1;
  }
};

TEST_P(EditGridTest, the_sheet_is_written_back_as_the_boreholes_rows_in_one_transaction) {
  ASSERT_EQ(editor->windowTitle(), "Lithology for Borehole B-1");
  // One title row and the four layers that start at 0, 2, 4 and 6.
  ASSERT_EQ(sheet().RowCount(), 5);
  sheet().Set_Row(Row_Of_Depth("2"), false);  // switched off: deleted
  sheet().Set_Cells(Col("Depth2"), Row_Of_Depth("0"), "1.5");
  // The type column is found by being a lookup field. The sheet takes the type's name, and saving
  // turns it back into the key.
  for (const TDbGridColumn& column : frame->Model().Columns())
    if (column.Field && column.Field->FieldKind == TEditFieldKind::fkLookup)
      sheet().Set_Cells(Col(column.FieldName), Row_Of_Depth("6"), "Gravel");
  messages.answers = {TMessageAnswer::Yes};
  EXPECT_TRUE(editor->cmdSaveExecute());
  EXPECT_EQ(editor->result(), TfrmEditGrid::Yes);
  EXPECT_EQ(messages.seen.back().title, "Committing changes") << messages.seen.back().text;
  // The layer at 2 is gone, the one at 0 now ends at 1.5, and the one at 6 has changed its type.
  EXPECT_EQ(Layers(sample.B1), (std::vector<std::string>{"Clay|0|1.5", "Clay|4|6", "Gravel|6|8"}));
  EXPECT_EQ(Layers(sample.A2), (std::vector<std::string>{"Sand|0|3"})) << "other boreholes are untouched";
  // The frame has reloaded itself after the save: four layers less the deleted one.
  EXPECT_EQ(frame->Model().rowCount(), 3);
}

TEST_P(EditGridTest, a_failed_row_or_a_no_to_the_last_question_rolls_everything_back) {
  const std::vector<std::string> before = Layers(sample.B1);
  sheet().Set_Cells(Col("Depth2"), Row_Of_Depth("0"), "1.5");
  messages.answers = {TMessageAnswer::No};
  EXPECT_FALSE(editor->cmdSaveExecute());
  EXPECT_EQ(Layers(sample.B1), before);

  bool lookup = false;
  for (const TDbGridColumn& column : frame->Model().Columns())
    if (column.Field && column.Field->FieldKind == TEditFieldKind::fkLookup) {
      // No lithology type has this name, so the lookup fails while rows are being written. The 1.5
      // from the refused save is still in the sheet too, and must not reach the table either.
      sheet().Set_Cells(Col(column.FieldName), Row_Of_Depth("4"), "Basalt");
      lookup = true;
    }
  ASSERT_TRUE(lookup);
  messages.seen.clear();
  EXPECT_FALSE(editor->cmdSaveExecute());
  // A failed row is reported by itself; the commit question is not asked after it.
  ASSERT_EQ(messages.seen.size(), 1u);
  EXPECT_EQ(messages.seen[0].title, "Error occured");
  // Finding the text at position 0 makes this a test of the beginning only.
  EXPECT_EQ(messages.seen[0].text.rfind("Could not complete writing changes.\rCould not find \"Basalt\" in ", 0), 0u)
      << messages.seen[0].text;
  EXPECT_EQ(Layers(sample.B1), before);
  EXPECT_NE(editor->result(), TfrmEditGrid::Yes);
}

TEST_P(EditGridTest, composite_and_float_cells_are_split_and_read_in_the_users_format) {
  auto types = dmDict->CreateDataSet("LithType", dm->ADOConnection1, nullptr);
  dmDict->CreatePersistentFields("LithType", *types);
  types->Open();
  ASSERT_TRUE(types->Locate("Name", {TDbValue::Text("Clay")}));
  types->Edit();
  // One cell text fills several columns: pattern 12, size 2.5, background 255, foreground 0 and
  // thickness 3.
  CellTextToField(*types->FindEditField("PatternTypeId"), "12/2.5/255/0/3");
  CellTextToField(*types->FindEditField("GValue"), "1,234.5");
  types->Post();
  EXPECT_EQ(FieldToCellText(*types->FindEditField("PatternTypeId")), "12/2.5/255/0/3");
  types->Edit();
  // A text with the pattern alone empties the other parts, which is why size and background read
  // back as blanks in "3|||1234.5".
  CellTextToField(*types->FindEditField("PatternTypeId"), "3");
  types->Post();
  EXPECT_EQ(Rows("SELECT [PatternTypeId], [PatternSize], [Background], [GValue] FROM [LithType] WHERE [Name] = 'Clay'"),
            (std::vector<std::string>{"3|||1234.5"}));
}

OV_DB_PROVIDERS(EditGridTest);

// The raster log table's file cell: the image is picked, copied into the
// project and calibrated to the row's depths.
class RasterLogCellTest : public EditorProjectTest {
 protected:
  std::string scan;
  void SetUp() override {
    EditorProjectTest::SetUp();
    if (IsSkipped()) return;
    db.Execute("INSERT INTO [BitmapType] ([Name], [ShowInLegend]) VALUES ('Gamma', :t)",
               {{"t", TDbValue::Boolean(true)}});
    const TDbValue type = Scalar("SELECT [BitmapTypeId] FROM [BitmapType]");
    // The row starts without a file name and with DataOk false, so a true value later can only
    // come from the calibration.
    db.Execute("INSERT INTO [Bitmap] ([BhId], [Depth1], [Depth2], [BitmapTypeId], [DataOk]) VALUES (:b, 0, 30, :t, :f)",
               {{"b", TDbValue::Integer(sample.B1)}, {"t", type}, {"f", TDbValue::Boolean(false)}});
    std::filesystem::create_directories(environment->root() / "scans");
    scan = (environment->root() / "scans" / "gamma.png").string();
    // 1000 pixels high, which leaves room for the clicks at 100 and 900.
    QImage picture(80, 1000, QImage::Format_RGB32);
    picture.fill(Qt::white);
    ASSERT_TRUE(picture.save(QString::fromStdString(scan)));
    dm->qLocNames.Open();
    ASSERT_TRUE(dm->qLocNames.Locate("BhId", {TDbValue::Integer(sample.B1)}));
  }
  // Picks the scan in the file dialog. A handler for the calibration form must already be waiting,
  // because that form opens during the same button click.
  void Edit_File_Cell(TTableFrame& frame) {
    int column = -1;
    for (size_t c = 0; c < frame.Model().Columns().size(); ++c)
      if (frame.Model().Columns()[c].FieldName == "Filename") column = static_cast<int>(c);
    ASSERT_GE(column, 0);
    frame.Grid->setCurrentIndex(frame.Model().index(0, column));
    const std::string file = scan;
    Answer_Modal<QFileDialog>([file](QFileDialog& dialog) {
      dialog.selectFile(QString::fromStdString(file));
      // QFileDialog makes accept() protected, while it is public in QDialog, hence the cast.
      static_cast<QDialog&>(dialog).accept();
    });
    frame.GridEditButtonClick();
  }
  std::string Row() { return Rows("SELECT [Filename], [Depth1], [Depth2], [Header], [Footer] FROM [Bitmap]")[0]; }
};

void Answer_Stub(double depth) {
  Answer_Modal<TGetStubForm>([depth](TGetStubForm& stub) {
    stub.DepthEd->setText(QString::number(depth));
    stub.OkButton->click();
  });
}

TEST_P(RasterLogCellTest, a_picked_image_is_copied_into_the_project_and_calibrated) {
  TTableFrame frame("Bitmap");
  // Two clicks calibrate the image: pixel 100 is depth 5 and pixel 900 is depth 25, which become
  // Header, Depth1, Footer and Depth2 of the row. Each click opens a depth form, and the second
  // also the clip dialog, so their answers are queued just before the click.
  Answer_Modal<TLogCalForm>([](TLogCalForm& form) {
    EXPECT_DOUBLE_EQ(form.lower_depth, 30) << "the row's depths are the starting values";
    form.Size->setValue(100);
    Answer_Stub(5);
    form.ImgMouseDown(100);
    Answer_Stub(25);
    Answer_Modal<TLogClipFrm>([](TLogClipFrm& dialog) { dialog.btnCurrPts->click(); });
    form.ImgMouseDown(900);
  });
  Edit_File_Cell(frame);
  EXPECT_TRUE(std::filesystem::exists(project / "gamma.png"));
  EXPECT_EQ(Row(), "gamma.png|5|25|100|900");
  EXPECT_EQ(Count("Bitmap", "[DataOk] = :t", {{"t", TDbValue::Boolean(true)}}), 1);
  EXPECT_TRUE(messages.seen.empty());

  // Calibrating again and giving up marks the image as not usable.
  Answer_Modal<TLogCalForm>([](TLogCalForm& form) { form.reject(); });
  Edit_File_Cell(frame);
  EXPECT_EQ(Row(), "gamma.png|5|25|100|900");
  EXPECT_EQ(Count("Bitmap", "[DataOk] = :f", {{"f", TDbValue::Boolean(false)}}), 1);
}

OV_DB_PROVIDERS(RasterLogCellTest);

}  // namespace
}  // namespace ov_test
