/*
 * Drives pattern, symbol and colour legends from their source to what can be seen of them: parsed
 * entries, painted pixels, saved page bytes and the options dialog. A test writes a small table
 * into a temporary folder or a SQLite database, puts a legend on the fixture's page and lets it
 * load, then reads FObjList. The page owns the legends, so the raw pointers the tests hold are
 * good only while the page keeps its objects. Messages are caught by an AnsweringFace, which has
 * to be in place before the step that raises them.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <array>
#include <filesystem>
#include <fstream>

#include "page_editor/page_legend.h"
#include "page_editor/render/page_painter.h"
#include "page_editor/ui/page_file_edit.h"
#include "page_editor/ui/page_legend_dialog.h"
#include "page_fixtures.h"
#include "core/db/db_connection.h"

using namespace page_editor;
using page_test::AnsweringFace;
using page_test::PageFixture;
namespace fs = std::filesystem;

namespace {

// The layer with id 0 is there from the start because add() puts its legends on layer 0. The
// folder belongs to the derived part, so it is removed before the page in the base is destroyed.
struct LegendFixture : PageFixture {
  QTemporaryDir dir;
  LegendFixture() { add_layer("L", 0); }
  // Binary mode keeps "\r\n" and "\n" as the test wrote them on any platform. The stream is a
  // temporary, so the file is flushed and closed before its path is returned.
  std::string table(const char* name, const std::string& text) {
    const std::string file = dir.filePath(QString::fromLatin1(name)).toStdString();
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }
  template <class Kind>
  Kind* add(TOVGType type, const TRect& r) {
    auto legend = std::make_unique<Kind>(&page, type, 0);
    legend->SetRect(r);
    // Ownership moves to the page here. The cast only restores the type that was just built, since
    // the page hands back its general object type.
    return static_cast<Kind*>(page.AddObject(std::move(legend)));
  }
  // A legend of a table file as its dialog makes it.
  template <class Kind>
  Kind* add_from_file(TOVGType type, const std::string& file) {
    Kind* legend = add<Kind>(type, {0, 0, 400, 400});
    // The source type has to be set before SetFilename, which loads the table at once. A pattern
    // legend left on its default type would take its rows from the stratigraphy and not from the
    // file.
    legend->FLegendType = ltFile;
    legend->FChanged = true;
    legend->SetFilename(file);
    legend->FEmbedded = true;
    return legend;
  }
};

// Turns a rectangle into a value that gtest can compare and print, in the order left, top, right,
// bottom.
std::array<int, 4> Sides(const TRect& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }

// The line must have an entry, so check for null first where a row may not have been understood.
// An entry of another kind throws std::bad_cast, which fails the test.
const TPatEntry& Pattern_Of(const TLegendLine& line) { return dynamic_cast<const TPatEntry&>(*line.Entry); }

}  // namespace

TEST(PageLegend, PatternTablesOfEitherLayoutAndKeyWordFilesBecomeEntries) {
  LegendFixture f;
  auto* legend = f.add_from_file<TOVPatternLegend>(
      gtPatternLegend, f.table("key.key", "<KEY99>\r\n12/2.5/16777215/255/8/9/3\tSandstone\r\n9/abc/1/2/3\tShale\r\n"));
  // The "<KEY99>" line marks the key layout, with seven values before the text. In
  // 12/2.5/16777215/255/8/9/3 the fourth value is the foreground and the seventh the thickness.
  EXPECT_TRUE(legend->TLKey);
  ASSERT_EQ(legend->FObjList.size(), 2u);
  EXPECT_EQ(legend->FObjList[0].Text, "Sandstone");
  const pattern_rec& sand = Pattern_Of(legend->FObjList[0]).pat;
  EXPECT_EQ(sand.Number, 12);
  EXPECT_DOUBLE_EQ(sand.Size, 2.5);
  EXPECT_EQ(sand.Foreground, 255);
  EXPECT_EQ(sand.Thickness, 3);
  // Reading stops at the first value that is no number; the rest keep
  // their defaults.
  const pattern_rec& shale = Pattern_Of(legend->FObjList[1]).pat;
  // The row is 9/abc/1/2/3: 9 is taken, "abc" ends the reading, and so the background stays white
  // and does not become 1.
  EXPECT_EQ(shale.Number, 9);
  EXPECT_DOUBLE_EQ(shale.Size, 3.0);
  EXPECT_EQ(shale.Background, clWhite);
  EXPECT_EQ(shale.Thickness, 0);

  auto* described = f.add_from_file<TOVPatternLegend>(gtPatternLegend,
                                                      f.table("d.tab", "Clay\t7/1.5/0/65280/2\nSilt\t8/1/0/0/1\n"));
  EXPECT_FALSE(described->TLKey);
  ASSERT_EQ(described->FObjList.size(), 2u);
  EXPECT_EQ(described->FObjList[0].Text, "Clay");
  // Without the key line a row has five values, so the thickness is the fifth, here 2.
  EXPECT_EQ(Pattern_Of(described->FObjList[0]).pat.Thickness, 2);
  // Entries are written values first and text last, whichever way round the source had them, and
  // the size gets six decimals.
  EXPECT_EQ(described->FormatEntries().front(), "7/1.500000/0/65280/2\tClay");

  AnsweringFace ok(TMessageAnswer::Ok);
  auto* unknown = f.add_from_file<TOVPatternLegend>(gtPatternLegend, f.table("u.tab", "just\ttext\n"));
  EXPECT_EQ(ok.last_text, "Unknown file type.");
  // A row of unknown layout still takes a place in the list, but with a null entry, so code that
  // walks the list has to test for it.
  ASSERT_EQ(unknown->FObjList.size(), 1u);
  EXPECT_EQ(unknown->FObjList[0].Entry, nullptr);
  // Only the path is made here and no file is written, which leads to the second message.
  f.add_from_file<TOVPatternLegend>(gtPatternLegend, f.dir.filePath("none.tab").toStdString());
  EXPECT_EQ(ok.last_text, "Unable to find [" + f.dir.filePath("none.tab").toStdString() + "]. Select another file.");
}

TEST(PageLegend, SymbolSizesScaleTheirBoxesWithinTheRange) {
  LegendFixture f;
  auto* legend = f.add_from_file<TOVSymbolLegend>(
      gtSymbolLegend, f.table("s.tab", "0\t10\t3/255\t1.0\n10\t20\t\t2.0\n20\t30\t5/0\tbad\n30\t40\t6/0\t3.0\n"));
  // Four rows give three entries: the one whose size is "bad" is dropped, so index 2 is the row
  // from 30 to 40.
  ASSERT_EQ(legend->FObjList.size(), 3u);
  EXPECT_EQ(legend->FObjList[0].Text, "0 to 10");
  const auto& empty = dynamic_cast<const TSymEntry&>(*legend->FObjList[1].Entry);
  // A row with an empty symbol field is kept and gets symbol 14.
  EXPECT_EQ(empty.Index, 14);
  EXPECT_EQ(legend->FObjList[2].Text, "30 to 40");
  // The range is the largest size less the smallest: 3.0 - 1.0 = 2.0.
  EXPECT_DOUBLE_EQ(legend->size_range, 2.0);
  const TRect swatch{0, 0, 40, 40};
  const auto box_of = [&](std::size_t i) {
    return legend->Symbol_Box(dynamic_cast<const TSymEntry&>(*legend->FObjList[i].Entry), swatch);
  };
  EXPECT_EQ(Sides(box_of(2)), Sides(swatch));
  // The smallest size still gets half the swatch, centred: 40 / 2 = 20 wide, which leaves 10 on
  // each side. The largest fills all 40.
  EXPECT_EQ(Sides(box_of(0)), (std::array<int, 4>{10, 10, 30, 30}));

  auto* same = f.add_from_file<TOVSymbolLegend>(gtSymbolLegend, f.table("t.tab", "3/0\tWell\n4/0\tSpring\n"));
  ASSERT_EQ(same->FObjList.size(), 2u);
  // Rows without a size count as 1.0, so the range is 0. Scaling has to allow for that, and the
  // symbol then gets the whole swatch.
  EXPECT_DOUBLE_EQ(same->size_range, 0);
  EXPECT_EQ(Sides(same->Symbol_Box(dynamic_cast<const TSymEntry&>(*same->FObjList[0].Entry), swatch)), Sides(swatch));
  EXPECT_EQ(same->FormatEntries()[1], "4/0/1.0000\tSpring");
}

TEST(PageLegend, ColourTablesAndTheirGridOnThePage) {
  LegendFixture f;
  auto* ranges = f.add_from_file<TOVColorLegend>(gtColorLegend, f.table("r.tab", "0\t10\t255\n10\t20\t65280\textra\n"));
  // The fourth field of the second row does no harm: the row is kept with its colour.
  ASSERT_EQ(ranges->FObjList.size(), 2u);
  EXPECT_EQ(ranges->FObjList[0].Text, "0 - 10");
  EXPECT_EQ(dynamic_cast<const TColorEntry&>(*ranges->FObjList[1].Entry).Color, 65280);
  // Both legends cover the same rectangle, so the first has to go before painting. The pointer
  // ranges must not be used after this.
  f.page.GObjects.Clear();

  // The low byte of a table colour is red: 255 paints as red and 16711680, which is 255 * 65536,
  // as blue.
  auto* legend = f.add_from_file<TOVColorLegend>(gtColorLegend, f.table("c.tab", "255\tRed\n16711680\tBlue\n"));
  legend->FPen.Style = psClear;
  legend->FCols = 1;
  QImage image(400, 400, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    // The inner block ends the painter before the pixels are read. The canvas uses the painter and
    // so is declared after it.
    QPainter painter(&image);
    TQPainterPageCanvas canvas(painter, 100, 100);
    TExportDraw scaler(&canvas, 100, 100, 100);
    f.page.Paint(scaler);
  }
  // One column: the swatches stack, 40 high with 12 between.
  EXPECT_EQ(image.pixel(30, 30), qRgb(255, 0, 0));
  // One row down is 40 + 12 = 52 pixels, so the point at y 30 in the first swatch becomes y 82 in
  // the second.
  EXPECT_EQ(image.pixel(30, 82), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(300, 82), qRgb(255, 255, 255));
  // Two columns put the second entry beside the first, past the widest text.
  legend->FCols = 2;
  // Wipes the first painting, whose blue at y 82 would otherwise still be there.
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    TQPainterPageCanvas canvas(painter, 100, 100);
    TExportDraw scaler(&canvas, 100, 100, 100);
    f.page.Paint(scaler);
  }
  EXPECT_EQ(image.pixel(30, 82), qRgb(255, 255, 255));
  bool blue_beside = false;
  // The second column starts where the widest text ends, which depends on the font, so the row is
  // searched from x 70, past the first swatch, and not probed at one point.
  for (int x = 70; x < 400; ++x) blue_beside |= image.pixel(x, 30) == qRgb(0, 0, 255);
  EXPECT_TRUE(blue_beside);

  AnsweringFace ok(TMessageAnswer::Ok);
  f.add_from_file<TOVColorLegend>(gtColorLegend, f.table("x.tab", "a\tb\tc\n"));
  EXPECT_EQ(ok.last_text, "Invalid format.");
}

TEST(PageLegend, ALegendKeepsItsTableInThePageWhenTheSourceIsGone) {
  LegendFixture f;
  const std::string file = f.table("keep.tab", "Clay\t7/1.5/0/65280/2\n");
  auto* legend = f.add_from_file<TOVPatternLegend>(gtPatternLegend, file);
  legend->FPatDensity = 2.5;
  auto* colours = f.add_from_file<TOVColorLegend>(gtColorLegend, f.table("c.tab", "255\tRed\n"));
  colours->FCols = 1;
  // The lower half of the page keeps this legend clear of the pattern legend, so each can be
  // probed by itself.
  colours->SetRect({0, 200, 400, 400});
  const std::string bytes = f.page.SaveToBytes();
  EXPECT_NE(bytes.find("7/1.500000/0/65280/2\tClay"), std::string::npos);
  // With the source deleted, the entries found after loading can only come from the saved bytes.
  fs::remove(file);

  PageFixture g;
  ASSERT_TRUE(g.page.LoadFromBytes(bytes, "page", false));
  ASSERT_EQ(g.page.GObjects.Count(), 2);
  auto* again = dynamic_cast<TOVPatternLegend*>(g.page.GObjects[0]);
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->FEmbedded);
  EXPECT_DOUBLE_EQ(again->FPatDensity, 2.5);
  ASSERT_EQ(again->FObjList.size(), 1u);
  EXPECT_EQ(again->FObjList[0].Text, "Clay");
  EXPECT_EQ(Pattern_Of(again->FObjList[0]).pat.Number, 7);
  // Saving the loaded page again must give the same bytes, which also covers fields not checked
  // one by one above.
  EXPECT_EQ(g.page.SaveToBytes(), bytes);
  // Without the program's pattern table (no settings here) the swatch stays
  // empty with the reason kept, and the description and the rest of the
  // page are drawn all the same.
  g.add_layer("L", 0);
  QImage image(400, 400, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    TQPainterPageCanvas canvas(painter, 100, 100);
    TExportDraw scaler(&canvas, 100, 100, 100);
    g.page.Paint(scaler);
  }
  EXPECT_FALSE(again->FDrawError.empty());
  // The area starts at x 64, to the right of the swatch, so ink in it is the description.
  EXPECT_FALSE(page_test::Inked(image.copy(64, 12, 100, 40)).isEmpty());
  EXPECT_EQ(image.pixel(30, 30), qRgb(255, 255, 255));
  // The colour legend after it drew its swatch.
  EXPECT_EQ(image.pixel(30, 230), qRgb(255, 0, 0));
}

TEST(PageLegend, ALegendWhoseSourceGaveNoTableComesBackAsItWasSaved) {
  // A pattern legend of the stratigraphy with no project to read it from,
  // and a colour legend whose file held nothing, both applied in their
  // dialogs (embedded): each is saved with its empty table and comes back.
  LegendFixture f;
  AnsweringFace ok(TMessageAnswer::Ok);
  // Made with add() and not add_from_file(), so the type stays stratigraphy and the valid table in
  // old.tab is not read.
  auto* strata = f.add<TOVPatternLegend>(gtPatternLegend, {0, 0, 400, 200});
  strata->FChanged = true;
  strata->SetFilename(f.table("old.tab", "Clay\t7/1.5/0/65280/2\n"));
  EXPECT_TRUE(strata->FObjList.empty());
  strata->FEmbedded = true;
  auto* colours = f.add<TOVColorLegend>(gtColorLegend, {0, 200, 400, 400});
  colours->FChanged = true;
  colours->SetFilename(f.table("empty.tab", ""));
  colours->FEmbedded = true;
  const std::string bytes = f.page.SaveToBytes();

  PageFixture g;
  ASSERT_TRUE(g.page.LoadFromBytes(bytes, "page", false));
  ASSERT_EQ(g.page.GObjects.Count(), 2);
  EXPECT_TRUE(static_cast<TOVLegend*>(g.page.GObjects[0])->FObjList.empty());
  EXPECT_EQ(g.page.SaveToBytes(), bytes);
}

TEST(PageLegend, DatabaseTablesFeedPatternAndColourLegends) {
  LegendFixture f;
  const std::string database = f.dir.filePath("p.sqlite").toStdString();
  const std::string connection = "Provider=SQLite;Data Source=" + database;
  TDbConnection::Create_Database(connection);
  {
    // The block ends this connection before the legends open the database for themselves through
    // the connection string.
    TDbConnection db;
    db.Open(connection);
    // The statements run in order, tables before their rows. Doubled quotes in SQL stand for one,
    // so the second project table is stored as x' OR '1'='1.
    for (const char* sql :
         {"CREATE TABLE [StratType] ([Name] TEXT, [PatternTypeId] INTEGER, [PatternSize] REAL, [Background] INTEGER, "
          "[Foreground] INTEGER, [ShowInLegend] INTEGER, [GValue] REAL)",
          "INSERT INTO [StratType] VALUES ('Upper', 4, 2.5, 65535, 255, 1, 2)",
          "INSERT INTO [StratType] VALUES ('Lower', 5, 1, 0, 0, 1, 1)",
          "INSERT INTO [StratType] VALUES ('Hidden', 6, 1, 0, 0, 0, 3)",
          "CREATE TABLE [ProjectTables] ([ProjectTablesID] INTEGER, [TableName] TEXT, [TableType] TEXT)",
          "INSERT INTO [ProjectTables] VALUES (1, 'Heads', 'MinMaxColor')",
          "INSERT INTO [ProjectTables] VALUES (2, 'x'' OR ''1''=''1', 'MinMaxColor')",
          "CREATE TABLE [tMinMaxColor] ([ProjectTablesID] INTEGER, [MinValue] REAL, [MaxValue] REAL, [Color] INTEGER)",
          "INSERT INTO [tMinMaxColor] VALUES (1, 0, 5, 255)", "INSERT INTO [tMinMaxColor] VALUES (1, 5, 10, 65280)"})
      db.Execute(sql);
  }
  f.page.ProjectConnection = connection;
  auto* strat = f.add<TOVPatternLegend>(gtPatternLegend, {0, 0, 400, 400});
  EXPECT_EQ(strat->FLegendType, ltStratigraphy);
  ASSERT_TRUE(strat->LoadTable(""));
  // Hidden is left out because its ShowInLegend is 0. Lower, with GValue 1, comes before Upper,
  // with GValue 2, although it was inserted later.
  ASSERT_EQ(strat->FObjList.size(), 2u);
  EXPECT_EQ(strat->FObjList[0].Text, "Lower");
  EXPECT_EQ(strat->FObjList[1].Text, "Upper");
  EXPECT_EQ(Pattern_Of(strat->FObjList[1]).pat.Number, 4);
  EXPECT_DOUBLE_EQ(Pattern_Of(strat->FObjList[1]).pat.Size, 2.5);

  EXPECT_EQ(Project_Color_Tables(connection), (std::vector<std::string>{"Heads", "x' OR '1'='1"}));
  auto* heads = f.add<TOVColorLegend>(gtColorLegend, {0, 0, 400, 400});
  heads->FLegendType = ltColor;
  // The name leads to a ProjectTablesID, here 1, and that id selects the colour rows. The other
  // project table has no rows under its id 2.
  ASSERT_TRUE(heads->LoadTable("Heads"));
  ASSERT_EQ(heads->FObjList.size(), 2u);
  EXPECT_EQ(heads->FObjList[1].Text, "5 - 10");
  // A table name is a value, never part of the statement.
  EXPECT_FALSE(heads->LoadTable("x' OR '1'='1"));
}

TEST(PageLegend, TheDialogAppliesAChosenFileAtOnceAndChecksItsValues) {
  LegendFixture f;
  // Set before the dialog is built, as the dialog shows lengths in the page's units.
  f.page.FUnits = uCM;
  auto* legend = f.add<TOVPatternLegend>(gtPatternLegend, {0, 0, 400, 400});
  {
    TLegendDlg dialog(nullptr, "Pattern", *legend);
    EXPECT_EQ(dialog.windowTitle(), "Pattern Legend Options");
    // A width of 40 hundredths of an inch is 0.4 * 2.54 = 1.016 cm, shown with two decimals.
    EXPECT_DOUBLE_EQ(dialog.WidthEd->value(), 1.02);
    EXPECT_EQ(dialog.SourceCmb->count(), 5);
    // Index 2 is the stratigraphy, a pattern legend's default source, which needs no file; index 0
    // is the file.
    EXPECT_EQ(dialog.SourceCmb->currentIndex(), 2);
    EXPECT_FALSE(dialog.FileEd->isEnabled());
    // No table and no file: closing does not succeed.
    dialog.CancelBtn->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    // Closing a QDialog only hides it and sets its result, so the same object can be used further.
    dialog.SourceCmb->setCurrentIndex(0);
    EXPECT_TRUE(dialog.FileEd->isEnabled());
    dialog.FileEd->SetFileName(f.table("p.tab", "1/1/0/0/1\tOne\n2/1/0/0/1\tTwo\n"));
    emit dialog.FileEd->Changed();
    // The signal alone loads the table and marks it embedded; OK has not been pressed yet.
    EXPECT_EQ(legend->FLegendType, ltFile);
    EXPECT_EQ(legend->FObjList.size(), 2u);
    EXPECT_TRUE(legend->FEmbedded);

    AnsweringFace ok(TMessageAnswer::Ok);
    // The box has to let 0 through, and the margin box -1, for the dialog's own check on OK to be
    // reached.
    dialog.ColumnsEd->setValue(0);
    dialog.OKBtn->click();
    EXPECT_EQ(ok.last_text, "The Column Count must be greater than 0.");
    dialog.ColumnsEd->setValue(2);
    dialog.VertMarginEd->setValue(-1);
    dialog.OKBtn->click();
    EXPECT_EQ(ok.last_text, "The Vertical Margin cannot be less than 0.");
    dialog.VertMarginEd->setValue(0.254);
    dialog.OKBtn->click();
    EXPECT_EQ(legend->FCols, 2);
    // Margins are kept in hundredths of an inch: 0.254 / 2.54 = 0.1 inch, which is 10.
    EXPECT_EQ(legend->FVertMrgn, 10);
    dialog.CancelBtn->click();
    // The same button gave Rejected earlier. The result depends on whether the legend has a table,
    // not on which button closes the dialog.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
  {
    // Escape or the window's close box close as "Close" does: the legend
    // with its table succeeds, and a value that fails is said and refused.
    TLegendDlg dialog(nullptr, "Pattern", *legend);
    dialog.reject();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    AnsweringFace ok(TMessageAnswer::Ok);
    dialog.ColumnsEd->setValue(0);
    dialog.reject();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(ok.last_text, "The Column Count must be greater than 0.");
  }
  // A colour legend without a project offers only the file source.
  auto* colours = f.add<TOVColorLegend>(gtColorLegend, {0, 0, 400, 400});
  TLegendDlg dialog(nullptr, "Color", *colours);
  EXPECT_EQ(dialog.windowTitle(), "Color Legend Options");
  EXPECT_EQ(dialog.SourceCmb->count(), 1);
  // The dialog is never shown, so isVisible() would be false for any of its widgets. isVisibleTo()
  // tells whether this one was hidden on purpose.
  EXPECT_FALSE(dialog.DensityEd->isVisibleTo(&dialog));
}
