/*
 * Drives the Borehole Manager's Location page with clicks and key strokes and compares the
 * controls, the record being edited and the database row. An edit goes first into dm->qLocData,
 * where Pending reads it. It reaches the table, where Stored reads it, when Post_Pending runs or
 * another borehole is shown, and Escape drops it before that. Set works the other way round: it
 * writes the table directly, refreshes the frame and shows B-1 again. Questions are answered by a
 * fake message face and modal dialogs by timers, and a second fixture adds optional fields to the
 * dictionary and repeats the refresh so that the page lays out their editors.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <QImage>

#include <cmath>
#include <filesystem>
#include <functional>

#include "borehole_manager/manager_fixture.h"
#include "borehole_manager/ui/bm_frame.h"
#include "borehole_manager/ui/bore_names_model.h"
#include "borehole_manager/ui/coordinate_projections.h"
#include "borehole_manager/ui/location_page.h"
#include "borehole_manager/ui/pick_list_editor.h"
#include "coords/coordinate_converter.h"
#include "coords/ui/coordinate_dialogs.h"
#include "coords/ui/projection_tools.h"
#include "core/date_time.h"
#include "core/html_message.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "database/client_dataset.h"

namespace ov_test {
namespace {

// Stands in for the HTML message box: it keeps each text for later checks and returns a preset
// answer at once. The default is Yes, so a test that wants a refusal sets answer first.
class TAnsweringHtmlFace : public IHtmlMessageFace {
 public:
  int answer = mrYes;
  std::vector<std::string> shown;
  int Show(TMsgDlgType, const std::string& view_html) override {
    shown.push_back(view_html);
    return answer;
  }
};

// The Borehole Manager on the sample project, on the Location page's
// "Other Coords" page of borehole B-1.
class LocationProjections : public ManagerProjectTest {
 protected:
  std::unique_ptr<TBM> frame;
  // Points into the page owned by frame, so it is valid only between SetUp and the reset of frame
  // in TearDown.
  TCoordProjections* coords = nullptr;
  TAnsweringHtmlFace html;

  void SetUp() override {
    ManagerProjectTest::SetUp();
    if (IsSkipped()) return;
    // Installed before the frame exists, so that a question asked while the frame is built or the
    // database is opened lands in the fake too.
    Set_Html_Message_Face(&html);
    frame = std::make_unique<TBM>();
    frame->resize(900, 700);
    frame->show();
    // Qt gives keyboard focus only to widgets of the active window. The hasFocus checks and the
    // typed keys depend on this.
    QApplication::setActiveWindow(frame.get());
    frame->UpdateOnOpenDatabase();
    coords = frame->Location_Page->Projections;
    // Index 2 is "Other Coords". An editor on a hidden page would not take the focus that the
    // tests give it.
    frame->Location_Page->Field_Pages->setCurrentIndex(2);
    Show("B-1");
  }
  void TearDown() override {
    // The frame goes first, while the message face and the project data that it uses still exist.
    frame.reset();
    Set_Html_Message_Face(nullptr);
    ManagerProjectTest::TearDown();
  }
  // Writes Location fields of B-1 in the database and shows B-1 again.
  void Set(std::initializer_list<std::pair<const char*, TDbValue>> values) {
    // Field names are joined into the SQL because a parameter can only carry a value; the value
    // itself is bound.
    for (const auto& [field, value] : values)
      db.Execute(std::string("UPDATE [Location] SET [") + field + "] = :v WHERE [BhId] = :b",
                 {{"v", value}, {"b", TDbValue::Integer(sample.B1)}});
    // The updates bypass the page's dataset, so without a refresh the controls would go on showing
    // the old record.
    frame->RefreshDatabaseExecute();
    Show("B-1");
  }
  // Selecting another row posts what is pending on the row left, so Show("C-3") serves the tests
  // as the save step. A name that is not listed selects nothing.
  void Show(const std::string& name) {
    for (size_t i = 0; i < frame->Names->Rows().size(); ++i)
      if (frame->Names->Rows()[i].Name == name) {
        ASSERT_TRUE(frame->Select_Row(static_cast<int>(i)));
      }
  }
  double Stored(const char* field) {
    const std::vector<std::string> rows =
        Rows(std::string("SELECT [") + field + "] FROM [Location] WHERE [BhId] = " + std::to_string(sample.B1));
    // A NULL field reads as empty text and becomes NaN. NaN equals no number, so a comparison with
    // an expected value fails instead of taking NULL for 0.
    return rows.at(0).empty() ? std::nan("") : std::stod(rows.at(0));
  }
  bool Stored_Flag(const char* field) {
    const std::string value =
        Rows(std::string("SELECT [") + field + "] FROM [Location] WHERE [BhId] = " + std::to_string(sample.B1)).at(0);
    // The text of a true Boolean depends on the database in use, so four spellings are accepted.
    // Other text, including the empty text of NULL, counts as false.
    return value == "1" || value == "-1" || value == "True" || value == "true";
  }
  // Reads the dataset's current value, which includes changes not yet posted, whereas Stored asks
  // the database.
  double Pending(const char* field) { return dm->qLocData.FieldByName(field).AsFloat(); }
  bool Editing() const { return dm->qLocData.State() == TDataSetState::dsEdit; }
  // Selecting the text first makes the keys replace it instead of adding to it. Return ends the
  // editing, which is when the page takes over the value.
  static void Type(QLineEdit* edit, const char* text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromUtf8(text));
    QTest::keyClick(edit, Qt::Key_Return);
  }
  // Calling back() on an empty vector is undefined, so having no message is returned as empty
  // text.
  std::string Last_Message() const { return messages.seen.empty() ? std::string() : messages.seen.back().text; }
};

TEST_P(LocationProjections, ControlsShowTheRecordWithoutEditingIt) {
  Set({{"pls_range", TDbValue::Integer(-12)},
       {"pls_township", TDbValue::Integer(5)},
       {"pls_offset_based", TDbValue::Boolean(true)},
       {"pls_fwl", TDbValue::Boolean(false)},
       {"pls_fsl", TDbValue::Boolean(true)},
       {"spc_unit", TDbValue::Integer(0)},
       {"utm_unit", TDbValue::Integer(7)},
       {"spc_zone", TDbValue::Integer(4203)},
       {"SPC_X", TDbValue::Real(1234.5)}});
  // The sign of the range is shown by the radio buttons and not by the number: -12 appears as 12
  // with West ticked, and township 5 as 5 with North.
  EXPECT_EQ(coords->edtRange->text(), QStringLiteral("12"));
  EXPECT_TRUE(coords->rbWest->isChecked());
  EXPECT_EQ(coords->edtTownship->text(), QStringLiteral("5"));
  EXPECT_TRUE(coords->rbNorth->isChecked());
  EXPECT_TRUE(coords->rbOffsetBased->isChecked());
  EXPECT_EQ(coords->DescriptionPages->currentIndex(), 0);
  EXPECT_TRUE(coords->rbFEL->isChecked());
  EXPECT_TRUE(coords->rbFSL->isChecked());
  EXPECT_EQ(coords->cbxSPC_Unit->currentText(), QStringLiteral("Feet"));
  EXPECT_EQ(coords->cbxUTM_Unit->currentText(), QStringLiteral("Meters"));  // any value but 0
  EXPECT_EQ(coords->btnSPC_Zone->Zone(), 4203);
  EXPECT_EQ(coords->edtSPC_X->text(), QStringLiteral("1234.5"));
  // Setting a control from code can emit the same change signals as a user's action, so filling
  // the page must be kept from starting an edit.
  EXPECT_FALSE(Editing()) << "filling the controls wrote into the record";
  // The 7 is shown as "Meters" but must not be turned into another number just by being displayed.
  EXPECT_EQ(Stored("utm_unit"), 7);
}

TEST_P(LocationProjections, ChangesAreWrittenPendingAndEscapeCancelsThem) {
  Set({{"pls_range", TDbValue::Integer(3)}, {"pls_township", TDbValue::Integer(4)}});
  // Typing a negative range ticks West, shows the absolute value, stores the sign.
  Type(coords->edtRange, "-12");
  EXPECT_TRUE(coords->rbWest->isChecked());
  EXPECT_EQ(coords->edtRange->text(), QStringLiteral("12"));
  EXPECT_EQ(Pending("pls_range"), -12);
  // Typing 0 changes neither radio button.
  Type(coords->edtTownship, "0");
  EXPECT_TRUE(coords->rbNorth->isChecked());
  EXPECT_EQ(Pending("pls_township"), 0);
  // Changing the side only flips the sign of the pending value, here from -12 to 12, with nothing
  // typed.
  coords->rbEast->click();
  EXPECT_EQ(Pending("pls_range"), 12);
  coords->rbQuarterBased->click();
  EXPECT_EQ(coords->DescriptionPages->currentIndex(), 1);
  coords->cbxLCS_Unit->setCurrentIndex(0);
  coords->btnUTM_Zone->Set_Zone(14);
  EXPECT_TRUE(Editing());
  EXPECT_EQ(Stored("pls_range"), 3) << "nothing is posted yet";

  // Escape in an editor cancels every pending change and shows the record again.
  QTest::keyClick(coords->edtSPC_X, Qt::Key_Escape);
  EXPECT_FALSE(Editing());
  EXPECT_EQ(coords->edtRange->text(), QStringLiteral("3"));
  EXPECT_TRUE(coords->rbEast->isChecked());
  EXPECT_EQ(coords->btnUTM_Zone->Zone(), 13);

  // The same changes, posted when another borehole is shown.
  coords->rbWest->click();
  coords->rbFWL->click();
  coords->cbxLCS_Unit->setCurrentIndex(0);
  Type(coords->edtSection, "17");
  Show("C-3");
  EXPECT_EQ(Stored("pls_range"), -3);
  EXPECT_TRUE(Stored_Flag("pls_fwl"));
  EXPECT_EQ(Stored("lcs_unit"), 0);
  EXPECT_EQ(Stored("pls_section"), 17);

  // Escape in a collar editor drops the typed text as well.
  Show("B-1");
  QLineEdit* easting = frame->Location_Page->Editor("Easting");
  // The Easting editor sits on the first page, which has to be the visible one before the editor
  // can take the focus.
  frame->Location_Page->Field_Pages->setCurrentIndex(0);
  easting->setFocus();
  easting->selectAll();
  // No Return follows, so "999" exists only as text in the editor. Cancelling the record alone
  // would leave it standing there.
  QTest::keyClicks(easting, "999");
  QTest::keyClick(easting, Qt::Key_Escape);
  EXPECT_EQ(easting->text(), QStringLiteral("100.0"));
  EXPECT_EQ(Stored("Easting"), 100);
}

TEST_P(LocationProjections, DegreeEditorsSplitAndJoinTheDecimalDegrees) {
  // -45.5125 splits into 45 degrees and 0.5125 * 60 = 30.75 minutes, and the 0.75 minute into 45
  // seconds. The minus is shown with the degrees only.
  Set({{"DD_lon", TDbValue::Real(-45.5125)}, {"DD_lat", TDbValue::Real(-0.5)}});
  coords->rbDegreesMinutes->click();
  EXPECT_EQ(coords->LonLatPages->currentIndex(), 1);
  EXPECT_EQ(coords->edtDM_LonDeg->text(), QStringLiteral("-45"));
  EXPECT_EQ(coords->edtDM_LonMin->text(), QStringLiteral("30.75"));
  // Under one degree the sign stays with the degrees.
  EXPECT_EQ(coords->edtDM_LatDeg->text(), QStringLiteral("-0"));
  coords->rbDegreesMinutesSeconds->click();
  EXPECT_EQ(coords->edtDMS_LonDeg->text(), QStringLiteral("-45"));
  EXPECT_EQ(coords->edtDMS_LonMin->text(), QStringLiteral("30"));
  EXPECT_EQ(coords->edtDMS_LonSec->text(), QStringLiteral("45.0"));
  EXPECT_FALSE(Editing());

  // The flag seconds selects the degrees, minutes and seconds editors. Rows for degrees and
  // minutes leave secs null.
  struct TCase {
    bool seconds;
    const char *degrees, *minutes, *secs;
    double latitude;
  };
  // The sign is taken from the degrees text and applies to the whole value: -105, 30 and 36 give
  // -(105 + 30/60 + 36/3600) = -105.51. It has to come from the text, since "-0" and "0" are the
  // same number but give -0.25 and 0.5 here.
  const TCase cases[] = {
      {false, "-45", "30", nullptr, -45.5}, {false, "0", "30", nullptr, 0.5},  // zero degrees count as positive
      {false, "-0", "15", nullptr, -0.25},  {true, "-105", "30", "36", -105.51}, {true, "12", "0", "36", 12.01},
  };
  // The cases share one record without a reset, so each one starts from the latitude left by the
  // case before. That is why "0" has to shed the minus of the earlier -45.5.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.degrees);
    (c.seconds ? coords->rbDegreesMinutesSeconds : coords->rbDegreesMinutes)->click();
    Type(c.seconds ? coords->edtDMS_LatDeg : coords->edtDM_LatDeg, c.degrees);
    Type(c.seconds ? coords->edtDMS_LatMin : coords->edtDM_LatMin, c.minutes);
    if (c.secs) Type(coords->edtDMS_LatSec, c.secs);
    EXPECT_NEAR(Pending("DD_lat"), c.latitude, 1E-12);
  }
  frame->Post_Pending();
  // Only the last case survives in the record: 12 + 0/60 + 36/3600 = 12.01.
  EXPECT_NEAR(Stored("DD_lat"), 12.01, 1E-12);
  // Switching between the degree formats refilled the longitude editors several times, and this
  // must not have changed the stored longitude by rounding.
  EXPECT_NEAR(Stored("DD_lon"), -45.5125, 1E-12);
}

// Reference positions on WGS84/GRS80 (PROJ): (-105, 40) is UTM 13
// 500000.0000 4427757.2187 and State Plane 502 957101.0628 545448.3348;
// (-105.1, 39.1) is UTM 13 491353.0257 4327878.5451 and State Plane 502
// 949001.2336 445485.9117.
TEST_P(LocationProjections, ConversionsWriteKnownCoordinatePairs) {
  // The collar coordinates are read in the project's own system, so these settings decide the
  // result of each case below and have to be in place first.
  dm->SetCoordType(XY_UTM_Meters);
  dm->SetUTMDatum(22);
  dm->SetUTMZone(13);
  dm->SetSPCZone(502);
  // The origin is the first reference position, so local 0, 0 must come out as the same collar as
  // longitude -105, latitude 40.
  dm->SetLCSOrigin({-105, 40});
  struct TCase {
    const char* name;
    std::vector<std::pair<const char*, TDbValue>> fields;
    // A pointer to member lets one loop run the different conversions. It is called on coords as
    // (coords->*c.button)().
    void (TCoordProjections::*button)();
    const char *x_field, *y_field;
    double x, y, tolerance;
  };
  // A coordinate of 0 counts as not entered. One zero in the target pair is enough to avoid the
  // overwrite question, as the State Plane case shows with a Northing of 5.
  const TDbValue zero = TDbValue::Real(0);
  // Order matters, because a case lists only the fields it changes and takes the rest from the
  // cases before. The local case, for example, zeroes only Easting and keeps the Northing written
  // by the State Plane case. Results for the collar are expected rounded to two decimals, as
  // 4427757.2187 becomes 4427757.22.
  const TCase cases[] = {
      {"lon/lat to collar",
       {{"Easting", zero}, {"Northing", zero}, {"DD_lon", TDbValue::Real(-105)}, {"DD_lat", TDbValue::Real(40)}},
       &TCoordProjections::DD_To_Collar,
       "Easting",
       "Northing",
       500000.0,
       4427757.22,
       1E-6},
      {"State Plane to collar",
       {{"Easting", zero},
        {"Northing", TDbValue::Real(5)},
        {"SPC_X", TDbValue::Real(949001.2336)},
        {"SPC_Y", TDbValue::Real(445485.9117)},
        {"spc_zone", TDbValue::Integer(502)},
        {"spc_unit", TDbValue::Integer(1)}},
       &TCoordProjections::SPC_To_Collar,
       "Easting",
       "Northing",
       491353.03,
       4327878.55,
       1E-6},
      {"local to collar",
       {{"Easting", zero}, {"LCS_X", zero}, {"LCS_Y", zero}, {"lcs_unit", TDbValue::Integer(1)}},
       &TCoordProjections::LCS_To_Collar,
       "Easting",
       "Northing",
       500000.0,
       4427757.22,
       1E-6},
      {"collar to lon/lat",
       {{"Easting", TDbValue::Real(491353.0257)},
        {"Northing", TDbValue::Real(4327878.5451)},
        {"DD_lon", zero},
        {"DD_lat", zero}},
       &TCoordProjections::Collar_To_DD,
       "DD_lon",
       "DD_lat",
       -105.1,
       39.1,
       1E-7},
      {"collar to State Plane",
       {{"Easting", TDbValue::Real(500000)},
        {"Northing", TDbValue::Real(4427757.2187)},
        {"spc_zone", TDbValue::Integer(502)},
        {"spc_unit", TDbValue::Integer(1)},
        {"SPC_X", zero}},
       &TCoordProjections::Collar_To_SPC,
       "SPC_X",
       "SPC_Y",
       957101.06,
       545448.33,
       1E-6},
      {"collar to UTM feet",
       {{"Easting", TDbValue::Real(491353.0257)},
        {"Northing", TDbValue::Real(4327878.5451)},
        {"utm_zone", TDbValue::Integer(13)},
        {"utm_datum", TDbValue::Integer(22)},
        {"utm_unit", TDbValue::Integer(0)},
        {"UTM_X", zero}},
       &TCoordProjections::Collar_To_UTM,
       "UTM_X",
       "UTM_Y",
       1612050.61,
       14199076.61,
       0.011},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Repeats the body of Set, because Set takes an initializer_list and the fields of a case are
    // held in a vector.
    for (const auto& [field, value] : c.fields)
      db.Execute(std::string("UPDATE [Location] SET [") + field + "] = :v WHERE [BhId] = :b",
                 {{"v", value}, {"b", TDbValue::Integer(sample.B1)}});
    frame->RefreshDatabaseExecute();
    Show("B-1");
    // Emptied before each conversion, so that the check after it speaks for this case only.
    html.shown.clear();
    (coords->*c.button)();
    EXPECT_TRUE(html.shown.empty()) << "one coordinate of each pair was 0: nothing to ask";
    // The results are still pending in the dataset at this point, and Stored would read the old
    // row.
    frame->Post_Pending();
    EXPECT_NEAR(Stored(c.x_field), c.x, c.tolerance);
    EXPECT_NEAR(Stored(c.y_field), c.y, c.tolerance);
  }
  // The page shows the new collar.
  EXPECT_EQ(frame->Location_Page->Editor("Easting")->text(), QStringLiteral("491353.0257"));
}

TEST_P(LocationProjections, ChecksAndQuestionsComeBeforeAConversion) {
  // PLSS: meridian set, range missing.
  Set({{"pls_meridian", TDbValue::Integer(6)}, {"pls_range", TDbValue::Integer(0)}});
  // ToButtons convert to the collar and FromButtons away from it. Both are indexed like the pages:
  // 0 longitude and latitude, 2 PLSS, 3 State Plane, 4 UTM.
  coords->ToButtons.at(2)->click();
  EXPECT_EQ(Last_Message(), "Please select a Range");
  EXPECT_EQ(coords->Pages->currentIndex(), 2);
  // A failed check also leads the user to the control to fill in, so both the page shown and the
  // focus are compared.
  EXPECT_TRUE(coords->edtRange->hasFocus());

  // Latitude 0 counts as missing although it is a real latitude. The focus goes to the longitude,
  // the first editor of the pair.
  Set({{"DD_lon", TDbValue::Real(-105)}, {"DD_lat", TDbValue::Real(0)}});
  coords->ToButtons.at(0)->click();
  EXPECT_EQ(Last_Message(), "Please enter your Longitude/Latitude");
  EXPECT_TRUE(coords->edtDD_Lon->hasFocus());

  Set({{"utm_zone", TDbValue::Null()}});
  coords->FromButtons.at(4)->click();
  EXPECT_EQ(Last_Message(), "Please select a Zone");
  Set({{"utm_zone", TDbValue::Integer(13)}, {"utm_datum", TDbValue::Null()}});
  coords->ToButtons.at(4)->click();
  EXPECT_EQ(Last_Message(), "Please select a Datum");
  // The four refusals above came as plain messages. The overwrite question must wait until the
  // input is complete.
  EXPECT_TRUE(html.shown.empty());

  // Both collar coordinates set: the question, and No changes nothing.
  dm->SetCoordType(XY_UTM_Meters);
  // The longitude of -105 is still stored from the earlier Set, so the input is now complete and
  // only the two nonzero collar values call for a question.
  Set({{"DD_lat", TDbValue::Real(40)}, {"Easting", TDbValue::Real(7)}, {"Northing", TDbValue::Real(8)}});
  html.answer = mrNo;
  coords->ToButtons.at(0)->click();
  // An ASSERT, because the checks below index this element.
  ASSERT_EQ(html.shown.size(), 1u);
  EXPECT_NE(html.shown[0].find("overwriting the current Easting and Northing fields."), std::string::npos);
  EXPECT_NE(html.shown[0].find("<font color=\"red\">WARNING: This will replace current Easting and Northing values. "
                               "This is not undo-able.</font><hr>"),
            std::string::npos);
  EXPECT_NE(html.shown[0].find("<i>Do you wish to continue?</i>"), std::string::npos);
  EXPECT_EQ(Stored("Easting"), 7);

  // A projection with both coordinates set: the question names it.
  Set({{"SPC_X", TDbValue::Real(1)}, {"SPC_Y", TDbValue::Real(2)}, {"spc_zone", TDbValue::Integer(502)}});
  coords->FromButtons.at(3)->click();
  ASSERT_EQ(html.shown.size(), 2u);
  EXPECT_NE(html.shown[1].find("overwrite these State Plane coordinates."), std::string::npos);
  EXPECT_NE(html.shown[1].find("WARNING: This will replace current State Plane values."), std::string::npos);
  EXPECT_EQ(Stored("SPC_X"), 1);
  html.answer = mrYes;
  coords->FromButtons.at(3)->click();
  // No Post_Pending stands between the click and this read, so a confirmed conversion must already
  // be in the table.
  EXPECT_GT(Stored("SPC_X"), 1000);
}

TEST_P(LocationProjections, SymbolButtonsShowAndSetTheSymbols) {
  TLocationPage& page = *frame->Location_Page;
  Set({{"SymbolTypeId", TDbValue::Null()}, {"Color", TDbValue::Null()}, {"GEIcon", TDbValue::Integer(1)}});
  // With no symbol and no colour stored, the page shows symbol 14 in colour 0 as its defaults.
  EXPECT_EQ(page.Shown_Symbol, 14);
  EXPECT_EQ(page.Shown_Color, 0);
  EXPECT_FALSE(page.lblXYZNotCalculated->isVisible());

  // A cancelled picker leaves a borehole without symbol as it was.
  int offered = -1;
  // Replaces the symbol dialog. The arguments come in holding the current choice and carry the new
  // one out, and false means cancelled.
  page.Pick_Symbol = [&](std::string&, int& number, std::int32_t&) {
    offered = number;
    return false;
  };
  page.btnSymbol->click();
  EXPECT_EQ(offered, 14);
  // Opening the picker offers the default 14, but a cancel must not write that default into a
  // record whose symbol is NULL.
  EXPECT_FALSE(Editing());
  page.Pick_Symbol = [](std::string& file, int& number, std::int32_t& colour) {
    file = "/symbols/site.sym";
    number = 7;
    colour = 255;
    return true;
  };
  page.btnSymbol->click();
  // The symbol file is kept in a program variable, while the number and the colour belong to the
  // borehole's record.
  EXPECT_EQ(GetVarString("SYS", "SYMBOL_TABLE", ""), "/symbols/site.sym");
  EXPECT_EQ(page.Shown_Symbol, 7);
  EXPECT_EQ(Pending("SymbolTypeId"), 7);
  EXPECT_EQ(Pending("Color"), 255);
  frame->Post_Pending();
  EXPECT_EQ(Stored("SymbolTypeId"), 7);

  // Raster symbols are numbered bitmap files of the raster-symbol folder.
  const std::filesystem::path folder = environment->root() / "raster";
  std::filesystem::create_directories(folder);
  // A real bitmap is written because the page reports a raster file only when the file exists, as
  // the last check of this test shows with 0005.bmp.
  QImage bitmap(8, 8, QImage::Format_RGB32);
  bitmap.fill(Qt::red);
  ASSERT_TRUE(bitmap.save(QString::fromStdString((folder / "0003.bmp").string()), "BMP"));
  DNA->Raster_Symbols_Folder = folder.string();
  struct TCase {
    const char* file;
    int index;
    double stored;
    bool error;
  };
  // The cases run on one record in this order. The two refused names expect 5 because that is what
  // "star.bmp" stored just before them. For "0003.bmp" the index 2 differs from the number 3,
  // which shows which of the two was used.
  const TCase cases[] = {{"0003.bmp", 2, 3, false},  // the number of the name
                         {"star.bmp", 5, 5, false},  // else the picker's index
                         {"0009", 8, 5, true},       // no extension: refused
                         {"-2.bmp", 4, 5, true}};    // negative: refused
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.file);
    // Without this the error of one case would still be the last message when the next case is
    // checked.
    messages.seen.clear();
    page.Pick_Raster_Symbol = [&](const std::string& in_folder, int& index, std::string& file) {
      EXPECT_EQ(in_folder, folder.string());
      index = c.index;
      file = (folder / c.file).string();
      return true;
    };
    page.btnRasterSymbol->click();
    EXPECT_EQ(Pending("GEIcon"), c.stored);
    // Compares two truth values, so the test fails when an expected error is missing and also when
    // an unexpected one appears.
    EXPECT_EQ(!messages.seen.empty() &&
                  messages.seen.back().text == "Invalid filename for icon.  Expecting a name like '0001.bmp'",
              c.error);
    if (c.stored == 3) {
      EXPECT_EQ(page.Shown_Raster_File, (folder / "0003.bmp").string());
    }
  }
  EXPECT_TRUE(page.Shown_Raster_File.empty()) << "0005.bmp does not exist";
}

TEST_P(LocationProjections, SetLocalOriginStoresTheProjectOriginAndShowsItInTheHint) {
  // Static, so that the object behind the installed pointer outlives the test body. Its lambdas
  // capture nothing and reach the project through dm.
  static const TProject_Origin_Access access{[] { return dm->LCSOrigin(); },
                                             [](const xy_type& origin) { dm->SetLCSOrigin(origin); }};
  Set_Project_Origin_Access(&access);
  bool shown = false;
  // The click below blocks in the modal form, so the answer is queued before it and runs in the
  // form's event loop.
  QTimer::singleShot(0, [&] {
    auto* form = qobject_cast<TfrmLCSOrigin*>(QApplication::activeModalWidget());
    if (!form) return;
    shown = true;
    form->edtOrigin_Longitude->setText(QStringLiteral("-105.5"));
    form->edtOrigin_Latitude->setText(QStringLiteral("40.25"));
    form->accept();
  });
  coords->btnSetLocalOrigin->click();
  // Removed before the first ASSERT, which would leave the test early and keep the access
  // installed for later tests.
  Set_Project_Origin_Access(nullptr);
  ASSERT_TRUE(shown);
  EXPECT_EQ(dm->LCSOrigin().x, -105.5);
  EXPECT_EQ(dm->LCSOrigin().y, 40.25);
  // The hint shows two decimals, so -105.5 reads as -105.50.
  EXPECT_EQ(coords->btnSetLocalOrigin->toolTip(), QStringLiteral("Local Coordinate System Origin (-105.50, 40.25)"));
}

OV_DB_PROVIDERS(LocationProjections);

}  // namespace
}  // namespace ov_test

namespace ov_test {
namespace {

// Optional Location fields added to the dictionary and the database, laid
// out on the Location page's optional pages.
class LocationOptionalFields : public LocationProjections {
 protected:
  // The base set-up has already shown the page without these fields. They go into the dictionary
  // first, then CheckDb carries them to the database, and only then can the refresh build editors
  // for them.
  void SetUp() override {
    LocationProjections::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(dmDict->AddAField("Location", "Driller", "Driller", "", "String", true, 40, false));
    ASSERT_TRUE(dmDict->AddAField("Location", "Cased", "Cased Hole", "", "Boolean", true, 0, false));
    ASSERT_TRUE(dmDict->AddAField("Location", "Drilled", "Drilled On", "", "Datetime", true, 0, false));
    ASSERT_TRUE(dmDict->AddAField("Location", "Contractor", "Contractor", "", "List", true, 200, false));
    dmDict->CheckDb(dm->ADOConnection1, nullptr);
    Set_Default("spc_zone", "4203");
    // Deliberately not a number, to test the fallback to the built-in zone, while the State Plane
    // default above is a usable one.
    Set_Default("utm_zone", "north");
    frame->RefreshDatabaseExecute();
    Show("B-1");
  }
  void Set_Default(const char* field, const char* value) {
    dmDict->PositionCdTable("Location");
    // Edit works on the current row, so a field that is not found must end the helper before
    // another field's default is overwritten.
    ASSERT_TRUE(dmDict->cdField.Locate("FieldName", {TDbValue::Text(field)}, {true, false}));
    dmDict->cdField.Edit();
    dmDict->cdField.FieldByName("DefaultValue").SetAsString(value);
    dmDict->cdField.Post();
  }
  void Set_Caption(const char* field, const char* caption) {
    dmDict->PositionCdTabSheet("Location");
    // The tab's id is read before the scan, and columns are matched on tab and field name
    // together, because cdTabColumn can hold columns of other tabs as well.
    const auto tab = dmDict->cdTabSheet.FieldByName("TabId").Value();
    TClientDataSet& columns = dmDict->cdTabColumn;
    for (columns.First(); !columns.Eof(); columns.Next())
      if (columns.FieldByName("TabId").Value().AsInteger() == tab.AsInteger() &&
          columns.FieldByName("FieldName").AsString() == field) {
        columns.Edit();
        columns.FieldByName("Caption").SetAsString(caption);
        columns.Post();
      }
  }
  std::vector<std::string> Page_Captions() {
    std::vector<std::string> captions;
    QTabWidget* pages = frame->Location_Page->Field_Pages;
    for (int i = 0; i < pages->count(); ++i) captions.push_back(pages->tabText(i).toStdString());
    return captions;
  }
  // Returns null for a field without an optional editor. qobject_cast passes null through, so one
  // ASSERT_NE in a test catches both a missing editor and one of the wrong kind.
  QWidget* Control(const char* field) {
    const auto* control = frame->Location_Page->Optional_Control(field);
    return control ? control->Control : nullptr;
  }
};

TEST_P(LocationOptionalFields, OptionalFieldsGetPagesByCaptionAndTheirKindOfEditor) {
  EXPECT_EQ(Page_Captions(), (std::vector<std::string>{"Collar Coordinates", "Comments", "Other Coords", "Optional"}));
  // The fixed fields and the projection fields are not optional.
  EXPECT_EQ(frame->Location_Page->Optional_Controls().size(), 4u);
  EXPECT_EQ(Default_SPC_Zone, 4203);
  EXPECT_EQ(Default_UTM_Zone, 13) << "a default that is no number gives the built-in one";

  auto* cased = qobject_cast<QCheckBox*>(Control("Cased"));
  ASSERT_NE(cased, nullptr);
  EXPECT_EQ(cased->text(), QStringLiteral("Cased Hole"));
  // Rows start at 16 and are 24 apart. Cased is the second field, and a check box sits 2 lower
  // than its row, which gives 16 + 24 + 2 = 42.
  EXPECT_EQ(cased->geometry().topLeft(), QPoint(126, 16 + 24 + 2));
  // The check box carries its own caption, so four fields need only three labels.
  EXPECT_TRUE(cased->parentWidget()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly).size() == 3u)
      << "labels for the three other fields only";
  EXPECT_EQ(Control("Driller")->geometry(), QRect(143, 16, 121, 22));
  ASSERT_NE(qobject_cast<QDateEdit*>(Control("Drilled")), nullptr);
  auto* contractor = qobject_cast<QComboBox*>(Control("Contractor"));
  ASSERT_NE(contractor, nullptr);
  // QRect::right() is left + width - 1, hence the + 1 before the left edge of 143 is taken off to
  // get the width.
  EXPECT_LE(contractor->geometry().right() + 1 - 143, frame->Location_Page->Field_Pages->width() - 243);

  // Captions that differ only in case share a page; another caption has its own.
  Set_Caption("Driller", "Drilling");
  Set_Caption("Drilled", "DRILLING");
  Set_Caption("Contractor", "Owner");
  frame->RefreshDatabaseExecute();
  // Driller and Drilled now share one page under the first spelling, "Drilling". Cased was not
  // given a caption and keeps "Optional" alive.
  EXPECT_EQ(Page_Captions(), (std::vector<std::string>{"Collar Coordinates", "Comments", "Other Coords", "Drilling",
                                                       "Optional", "Owner"}));
  EXPECT_EQ(frame->Location_Page->Field_Pages->currentIndex(), 0);
  frame->Location_Page->Field_Pages->setCurrentIndex(4);
  // The shown page is saved first, so that the refresh, which builds the pages anew, can return to
  // it.
  frame->SaveAllTabSettings();
  frame->RefreshDatabaseExecute();
  EXPECT_EQ(frame->Location_Page->Field_Pages->currentIndex(), 4) << "the page shown before stays";
  // Drilled is now the second field of the shared page and so stands on the second row, at 16 + 24
  // = 40.
  EXPECT_EQ(Control("Drilled")->geometry().top(), 16 + 24);

  // The editors write into the record; Escape cancels, leaving the page posts.
  Show("B-1");
  // Looked up only after the last refresh, because a refresh replaces the editors. Showing another
  // borehole keeps them, so this pointer stays usable to the end of the test.
  auto* driller = qobject_cast<QLineEdit*>(Control("Driller"));
  Type(driller, "Smith & Sons");
  qobject_cast<QCheckBox*>(Control("Cased"))->setChecked(true);
  EXPECT_TRUE(Editing());
  // Pressed in one optional editor, it also has to undo the tick just set in another.
  QTest::keyClick(driller, Qt::Key_Escape);
  EXPECT_FALSE(Editing());
  EXPECT_EQ(driller->text(), QString());
  Type(driller, "Smith & Sons");
  Show("C-3");
  EXPECT_EQ(Rows("SELECT [Driller] FROM [Location] WHERE [BhId] = " + std::to_string(sample.B1)).at(0), "Smith & Sons");
  Show("B-1");
  EXPECT_EQ(driller->text(), QStringLiteral("Smith & Sons"));
}

// The "..." of a list field edits its pick list; the drop-down offers the
// stored values afterwards and the typed value stays.
TEST_P(LocationOptionalFields, TheListButtonEditsThePickListOfTheField) {
  const auto* control = frame->Location_Page->Optional_Control("Contractor");
  ASSERT_NE(control, nullptr);
  ASSERT_NE(control->ListButton, nullptr);
  auto* combo = qobject_cast<QComboBox*>(control->Control);
  // The text is in neither the old nor the new list, so it can only survive if refilling the
  // drop-down keeps the typed value.
  combo->setCurrentText("Typed");
  QTimer::singleShot(50, [] {
    auto* dialog = qobject_cast<TdlgEditList*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    // The blank line is dropped and "acme" counts as a repeat of "Acme", so four lines leave two
    // entries, with the first spelling kept.
    dialog->Memo->setPlainText("Acme\n\nBeta Drilling\nacme\n");
    dialog->accept();
  });
  static_cast<QToolButton*>(control->ListButton)->click();
  ASSERT_EQ(combo->count(), 2);
  EXPECT_EQ(combo->itemText(0), QStringLiteral("Acme"));
  EXPECT_EQ(combo->itemText(1), QStringLiteral("Beta Drilling"));
  EXPECT_EQ(combo->currentText(), QStringLiteral("Typed"));
  std::vector<std::string> stored;
  // Reads the list back through the data module, to show that the entries were stored and not only
  // put into the drop-down.
  dm->FillComboList("Location", "Contractor", stored, true);
  EXPECT_EQ(stored, (std::vector<std::string>{"Acme", "Beta Drilling"}));
}

// A date typed into an empty date field, with or without its separators, is
// the date stored; leaving the field untouched keeps it empty.
TEST_P(LocationOptionalFields, ADateTypedIntoAnEmptyDateFieldIsStored) {
  const std::string b1 = "SELECT [Drilled] FROM [Location] WHERE [BhId] = " + std::to_string(sample.B1);
  // The page builds its editors anew when the database is refreshed.
  auto empty_field = [this] {
    // Clears the date of each borehole, then refreshes. The refresh builds new editors, so the
    // loop must use the pointer returned here and not one from an earlier round.
    db.Execute("UPDATE [Location] SET [Drilled] = NULL");
    frame->RefreshDatabaseExecute();
    Show("B-1");
    auto* drilled = qobject_cast<QDateEdit*>(Control("Drilled"));
    EXPECT_NE(drilled, nullptr);
    // A QDateEdit cannot be blank, so the minimum date stands for an empty field.
    if (drilled) EXPECT_EQ(drilled->date(), drilled->minimumDate()) << "the field starts empty";
    return drilled;
  };
  // Covers full dates with separators, the same without them, and a short form without leading
  // zeros whose year 99 has to become 1999.
  const struct {
    const char* keys;
    int year, month, day;
  } cases[] = {{"03/15/2021", 2021, 3, 15}, {"11282019", 2019, 11, 28}, {"7/4/99", 1999, 7, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    QDateEdit* drilled = empty_field();
    ASSERT_NE(drilled, nullptr);
    drilled->setFocus();
    QTest::keyClicks(drilled, QString::fromLatin1(c.keys));
    // Taken before Tab leaves the field, so that a failure message can tell what the editor made
    // of the keys.
    const std::string shown = drilled->text().toStdString();
    QTest::keyClick(drilled, Qt::Key_Tab);
    // Tab ends the typing, and showing another borehole posts the record before the query reads
    // it.
    Show("C-3");
    TDbQuery stored(db);
    stored.SetSQL(b1);
    stored.Open();
    // Decoding needs a value, so a NULL ends the test here together with the text that the editor
    // showed.
    ASSERT_FALSE(stored.Fields(0).IsNull()) << "the picker showed " << shown;
    const TDateTimeParts parts = Decode_Date_Time(stored.Fields(0).AsDateTime());
    EXPECT_EQ(std::vector<int>({parts.Year, parts.Month, parts.Day}), std::vector<int>({c.year, c.month, c.day}));
  }
  QDateEdit* drilled = empty_field();
  ASSERT_NE(drilled, nullptr);
  // Focus in and Tab out with no key between them. The minimum date standing for an empty field
  // must not be taken for an entry.
  drilled->setFocus();
  QTest::keyClick(drilled, Qt::Key_Tab);
  Show("C-3");
  EXPECT_EQ(Rows(b1).at(0), "") << "passing through the field writes no date";
}

// A new borehole shows each optional field as it will be stored: a Boolean
// field's default is ticked on the page, and what the box shows is what goes in.
TEST_P(LocationOptionalFields, ANewBoreholeShowsAndStoresTheDefaultsOfItsOptionalFields) {
  for (const bool untick : {false, true}) {
    SCOPED_TRACE(untick ? "unticked" : "as shown");
    // Both rounds leave their borehole in the same database, so each needs its own name for the
    // query at the end to find one row.
    const std::string name = untick ? "N-2" : "N-1";
    frame->btnNewLogClick(true);
    auto* cased = qobject_cast<QCheckBox*>(Control("Cased"));
    ASSERT_NE(cased, nullptr);
    EXPECT_TRUE(cased->isChecked()) << "the dictionary default of a Boolean field is true";
    // The unticked round shows that a false chosen by the user is stored as such and not replaced
    // by the default of true.
    if (untick) cased->setChecked(false);
    const std::pair<const char*, const char*> values[] = {{"Name", name.c_str()}, {"Easting", "5"}, {"Northing", "6"},
                                                          {"Elevation", "7"},    {"TotalDepth", "8"}};
    // The five fixed fields are filled through the page's own editors, so the new record is
    // completed the way a user would do it.
    for (const auto& [field, value] : values) Type(frame->Location_Page->Editor(field), value);
    Show("B-1");
    // Comparing with a list of one element also checks that exactly one borehole of this name was
    // stored.
    EXPECT_EQ(Rows("SELECT [Cased] FROM [Location] WHERE [Name] = '" + name + "'"),
              std::vector<std::string>{untick ? "False" : "True"});
  }
}

OV_DB_PROVIDERS(LocationOptionalFields);

}  // namespace
}  // namespace ov_test
