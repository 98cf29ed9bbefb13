/*
 * Checks how dm keeps the borehole list (qLocNames) and the full record of the current borehole
 * (qLocData) in step, and what it does to rows on their way into the database. Edits go in through
 * the datasets or dm's own calls, and the results are mostly read back with separate queries, so
 * stored data is told apart from what a dataset merely holds. The fixture's messages.seen records
 * the message boxes, and many checks pair its size with a row count. EZardozAbort marks a stopped
 * operation, which is not always a refusal: some handlers do the work themselves and then abort
 * the dataset's own step. Most tests begin with Open_Sample, while those that need an empty
 * project call OpenDatabase and add their own rows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

#include "core/message_boxes.h"
#include "database/project_db_fixture.h"
#include "core/db/db_error.h"

namespace {

using ov_test::ProjectDbTest;

class Locations : public ProjectDbTest {
 protected:
  // Reads the name from the table and not from a dataset, so a pending edit in qLocNames or
  // qLocData does not show here.
  std::string Name_At(int bhid) {
    return Scalar("SELECT [Name] FROM [Location] WHERE [BhId] = :b", {{"b", TDbValue::Integer(bhid)}}).AsString();
  }
  // Walks the real list, so it leaves the cursor at the end. A caller that needs a certain current
  // borehole afterwards has to move there again.
  std::vector<std::string> List_Names() {
    std::vector<std::string> names;
    for (dm->qLocNames.First(); !dm->qLocNames.Eof(); dm->qLocNames.Next())
      names.push_back(dm->qLocNames.FieldByName("Name").AsString());
    return names;
  }
};

const char* const kTotalDepthRequired =
    "Borehole Total Depth must have a value.\r\n(Press \"Esc\" in the data field to Cancel)";

TEST_P(Locations, a_borehole_is_created_through_list_and_record_with_defaults_and_checks) {
  dm->OpenDatabase();
  dm->qLocNames.Open();

  // Without project units the question comes first; declining it inserts nothing.
  int asked = 0;
  // The pre-increment makes the first call return false (1 > 1), which stands for a user who
  // declines the units. The handler is replaced below by one that accepts, and both count in the
  // same variable.
  dm->OnAskProjectUnits = [&](Tdm&) { return ++asked > 1; };
  EXPECT_THROW(dm->qLocNames.Append(), EZardozAbort);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(dm->qLocNames.State(), TDataSetState::dsBrowse);
  // Accepting means setting both the coordinate type and the Z units before returning true. Later
  // appends then find the units known, which is why the count stays at 2 to the end of the test.
  dm->OnAskProjectUnits = [&](Tdm& m) {
    ++asked;
    m.SetCoordType(XY_LCS_Meters);
    m.SetZUnits(Linear_Meters);
    return true;
  };

  // One Append on the list opens an insert in both datasets. The name is typed into the list and
  // the other values into the record, and a single Post on the list has to bring the two together.
  dm->qLocNames.Append();
  EXPECT_FALSE(dm->InsertingANameRecord);
  ASSERT_EQ(dm->qLocData.State(), TDataSetState::dsInsert);
  TDbQuery& rec = dm->qLocData;
  EXPECT_TRUE(dm->qLocNames.FieldByName("Enabled").AsBoolean());
  for (const auto& [field, value] : std::vector<std::pair<const char*, std::int64_t>>{{"SymbolTypeId", 14},
                                                                                      {"Color", 0},
                                                                                      {"GEIcon", 1},
                                                                                      {"Orientation", 1},
                                                                                      {"spc_zone", 502},
                                                                                      {"utm_datum", 22},
                                                                                      {"utm_zone", 13},
                                                                                      {"pls_meridian", 6},
                                                                                      {"pls_range", 0},
                                                                                      {"utm_unit", 1}})
    EXPECT_EQ(rec.FieldByName(field).AsInteger(), value) << field;
  EXPECT_TRUE(rec.FieldByName("NeedXYZCalc").AsBoolean());

  dm->qLocNames.FieldByName("Name").SetAsString("B-1");
  rec.FieldByName("Easting").SetAsFloat(10);
  rec.FieldByName("Northing").SetAsFloat(20);
  rec.FieldByName("Elevation").SetAsFloat(5);
  EXPECT_THROW(dm->qLocNames.Post(), EZardozAbort);  // no total depth: both rows stay open
  ASSERT_FALSE(messages.seen.empty());
  EXPECT_EQ(messages.seen.back().title, "Value required");
  EXPECT_EQ(messages.seen.back().text, kTotalDepthRequired);
  EXPECT_EQ(dm->qLocNames.State(), TDataSetState::dsInsert);
  EXPECT_EQ(rec.State(), TDataSetState::dsInsert);
  EXPECT_EQ(Count("Location"), 0);

  // The refused post left both inserts open with their values, so only the missing depth has to be
  // filled in before posting again.
  rec.FieldByName("TotalDepth").SetAsFloat(30);
  // The same exception as for the refusal above, but this time the row is stored. Success shows
  // only in the message count staying at 1 and the table holding one row, so both are checked
  // right after.
  EXPECT_THROW(dm->qLocNames.Post(), EZardozAbort);  // stored through the record, silently
  EXPECT_EQ(messages.seen.size(), 1u);
  ASSERT_EQ(Count("Location"), 1);
  const int b1 = dm->current_log();
  EXPECT_EQ(Name_At(b1), "B-1");
  EXPECT_EQ(dm->qLocNames.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(rec.FieldByName("BhId").AsInteger(), b1);
  EXPECT_EQ(rec.FieldByName("CollarElevation").AsFloat(), 5);  // taken from the ground elevation
  EXPECT_EQ(Scalar("SELECT [GEIcon] FROM [Location]").AsInteger(), 1);
  EXPECT_EQ(rec.FieldByName("Easting").DisplayFormat, "#,##0.0######");
  EXPECT_EQ(rec.FieldByName("Easting").EditFormat, "##0.0########");

  // A second borehole sorts before the first and becomes current.
  dm->qLocNames.Append();
  dm->qLocNames.FieldByName("Name").SetAsString("A-0");
  for (const char* field : {"Easting", "Northing", "Elevation", "TotalDepth"}) rec.FieldByName(field).SetAsFloat(1);
  EXPECT_THROW(dm->qLocNames.Post(), EZardozAbort);
  EXPECT_EQ(dm->GetBhName(dm->current_log()), "A-0");
  // A-0 sorts ahead of B-1, so the new borehole is record 1 although it was added last. The list
  // must be placed on it by identity and not by its insert position.
  EXPECT_EQ(dm->qLocNames.RecNo(), 1);
  EXPECT_EQ(dm->qLocData.FieldByName("Name").AsString(), "A-0");
  EXPECT_EQ(asked, 2);  // asked no more once the units are known

  // A list row without a name is refused, inserting or renaming.
  dm->qLocNames.Append();
  EXPECT_THROW(dm->qLocNames.Post(), EZardozAbort);
  EXPECT_EQ(messages.seen.back().text,
            "Borehole Name must have a value.\r\n(Press \"Esc\" in the Borehole Name field to Cancel)");
  // Append opened an insert in the list and in the record, so both are cancelled before the list
  // is edited again.
  dm->qLocNames.Cancel();
  dm->qLocData.Cancel();
  dm->qLocNames.Edit();
  dm->qLocNames.FieldByName("Name").SetAsString("");
  EXPECT_THROW(dm->qLocNames.Post(), EZardozAbort);
  dm->qLocNames.FieldByName("Name").SetAsString("A-9");
  // Unlike an insert, a rename through the list posts without an abort. The refused empty name
  // left the edit open, so the corrected name goes into the same edit and the row count stays at
  // 2.
  dm->qLocNames.Post();
  EXPECT_EQ(Count("Location"), 2);
  EXPECT_EQ(Count("Location", "[Name] = 'A-9'"), 1);
}

TEST_P(Locations, the_list_follows_the_sort_setting_and_rebuilds_its_sql_only_when_it_changes) {
  Open_Sample();
  // The order of these rows matters: the last one expects the SQL left behind by the row before
  // it, so it must directly follow the plain Northing setting. The empty setting falls back to
  // sorting by name.
  const struct {
    const char* setting;
    const char* clause;
    std::vector<std::string> names;
  } cases[] = {
      {"", "ORDER BY [Name]", {"A-2", "B-1", "C-3"}},
      // Enabled boreholes first: Booleans are stored as 1 and 0.
      {"Enabled,Name", "ORDER BY [Enabled] DESC,[Name]", {"B-1", "C-3", "A-2"}},
      {"Northing", "ORDER BY [Northing]", {"C-3", "A-2", "B-1"}},
      // " DESC" is left out of the comparison: the text stays as it was.
      {"Northing DESC", "ORDER BY [Northing]", {"C-3", "A-2", "B-1"}},
  };
  for (const auto& c : cases) {
    dm->SetString("General", "Location_Sort_Fields", c.setting);
    // The sort setting is taken up when the list opens, so the list is closed and opened after
    // each change.
    dm->qLocNames.Close();
    dm->qLocNames.Open();
    const std::string sql = dm->qLocNames.SQL();
    // The text is compared from ORDER BY to its end, so this also requires that nothing follows
    // the sort clause in the list's SQL.
    EXPECT_EQ(sql.substr(sql.find("ORDER BY")), c.clause) << c.setting;
    EXPECT_EQ(List_Names(), c.names) << c.setting;
    // Opening again with the setting unchanged must give exactly the same SQL text.
    dm->qLocNames.Close();
    dm->qLocNames.Open();
    EXPECT_EQ(dm->qLocNames.SQL(), sql) << c.setting;
  }
}

TEST_P(Locations, moving_saves_pending_edits_and_lookups_answer_by_id_and_name) {
  const ov_test::TSampleProject p = Open_Sample();
  dm->qLocNames.Open();
  EXPECT_EQ(dm->current_log(), p.A2);
  EXPECT_EQ(dm->qLocData.FieldByName("Name").AsString(), "A-2");
  dm->qLocData.Edit();
  dm->qLocData.FieldByName("Easting").SetAsFloat(301);
  // Moving the list is what saves the record: no Post is called on qLocData, yet the new Easting
  // is already in the table when the next line queries it.
  dm->qLocNames.Next();
  EXPECT_EQ(Scalar("SELECT [Easting] FROM [Location] WHERE [Name] = 'A-2'").AsFloat(), 301);
  EXPECT_EQ(dm->qLocData.FieldByName("Name").AsString(), "B-1");

  // A cancelled record edit cancels the list's edit too.
  dm->qLocNames.Edit();
  dm->qLocNames.FieldByName("Name").SetAsString("X");
  dm->qLocData.Edit();
  dm->qLocData.Cancel();
  EXPECT_EQ(dm->qLocNames.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(dm->qLocNames.FieldByName("Name").AsString(), "B-1");

  EXPECT_EQ(dm->GetBhName(p.C3), "C-3");
  // Unknown boreholes are answered without an exception: an id gives an empty name, and a name
  // gives the id -1.
  EXPECT_EQ(dm->GetBhName(9999), "");
  EXPECT_EQ(dm->GetBoreholeByName("C-3"), p.C3);
  EXPECT_EQ(dm->GetBoreholeByName("Z-9"), -1);
  EXPECT_EQ(dm->GetBhStickup(p.B1), 1);
  EXPECT_EQ(dm->GetBhStickup(p.A2), 0);  // no collar elevation
  EXPECT_EQ(dm->GetBoreholeTitle(p.B1, ""), "B-1");
  // The second argument is a comma-separated list of field names whose values are joined by a
  // space. An empty list gives just the name.
  EXPECT_EQ(dm->GetBoreholeTitle(p.B1, "Name,Elevation"), "B-1 50");
  EXPECT_EQ(dm->GetBoreholeTitle(p.A2, "Name,dd_lon"), "A-2");  // an empty value adds nothing
  EXPECT_EQ(dm->GetBoreholeTitle(9999, "Name"), "");
  // A closing bracket inside a field name would end the bracketed SQL identifier early, so such a
  // title is refused with an error instead of being read as two fields.
  EXPECT_THROW(dm->GetBoreholeTitle(p.B1, "Name],[Easting"), EOvError);
  dm->SetLocCollar(p.C3);
  EXPECT_EQ(dm->qLocCollar.FieldByName("Orientation").AsInteger(), 2);

  dm->GoToBorehole(p.C3);
  EXPECT_EQ(dm->current_log(), p.C3);
  EXPECT_EQ(dm->qLocData.FieldByName("BhId").AsInteger(), p.C3);
  dm->GoToBorehole(9999);
  EXPECT_EQ(dm->current_log(), p.A2);  // the first borehole
}

// A 24-bit bottom-up BMP of width x height pixels.
void Write_Bmp(const std::filesystem::path& file, int width, int height) {
  // Each BMP pixel row is padded to a multiple of 4 bytes. A width of 4 gives 12 bytes and needs
  // no padding; a width of 5 gives 15, which the integer division rounds up to 16.
  const int row = (width * 3 + 3) / 4 * 4;
  const int size = 54 + row * height;
  std::string bytes(static_cast<size_t>(size), '\0');
  // Writes the low bytes first, as BMP headers require. A height of 500 is 0x1F4 and is stored as
  // F4 01 00 00.
  auto put = [&](size_t at, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  bytes[0] = 'B', bytes[1] = 'M';
  put(2, static_cast<std::uint32_t>(size), 4);
  // The pixels start at byte 54: 14 bytes of file header plus the 40 bytes of info header whose
  // size is written next. The total size above counts on the same 54.
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, static_cast<std::uint32_t>(width), 4);
  put(22, static_cast<std::uint32_t>(height), 4);
  put(26, 1, 2);
  put(28, 24, 2);
  ov_test::write_file(file, bytes);
}

TEST_P(Locations, bitmap_rows_are_checked_and_completed_before_they_are_stored) {
  const ov_test::TSampleProject p = Open_Sample();
  Write_Bmp(project / "log.bmp", 4, 500);
  db.Execute("INSERT INTO [BitmapType] ([Name]) VALUES ('Scan')");
  TDbQuery bitmap(dm->ADOConnection1);
  bitmap.SetSQL("SELECT * FROM [Bitmap]");
  bitmap.Open();
  // The adjusted depths stretch the interval to cover the whole image. In the first case pixels
  // 100 to 500 span depths 10 to 20, which is 0.025 per pixel, so the 100 header pixels reach up
  // to 10 - 2.5 = 7.5. In the second, 5 units over 400 pixels give 5 - 1.25 = 3.75. The bottom
  // equals the lower depth because the footer ends up at the image's last row.
  const struct {
    double depth1, depth2;
    int header, footer;
    const char* file;
    std::string message;
    bool ok;
    double adj1, adj2;
    int height;
  } cases[] = {
      {10, 20, 100, 0, "log.bmp", "", true, 7.5, 20, 500},
      {10, 5, 100, -1, "log.bmp", "Bitmap depths are reversed, depths were switched.\r\n", true, 5 - 100 * 5.0 / 400,
       10, 500},
      {10, 10, 100, 0, "log.bmp  ", "Bitmap interval has no thickness.\r\n", false, 10, 10, 500},
      {10, 20, 0, 0, "missing.bmp", "Bitmap \"File Name\" is bad. (" + (project / "missing.bmp").string() + ")\r\n",
       false, -1, -1, -1},
  };
  for (const auto& c : cases) {
    messages.seen.clear();
    bitmap.Append();
    bitmap.FieldByName("BhId").SetAsInteger(p.B1);
    bitmap.FieldByName("BitmapTypeId").SetAsInteger(1);
    bitmap.FieldByName("Depth1").SetAsFloat(c.depth1);
    bitmap.FieldByName("Depth2").SetAsFloat(c.depth2);
    bitmap.FieldByName("Header").SetAsInteger(c.header);
    bitmap.FieldByName("Footer").SetAsInteger(c.footer);
    bitmap.FieldByName("Filename").SetAsString(c.file);
    // The -1 marks fields that the check has not written. For the missing file all three must
    // still hold it, while the interval without thickness gets its plain depths and the height.
    for (const char* field : {"Depth1Adj", "Depth2Adj", "BitmapHeight"}) bitmap.FieldByName(field).SetAsFloat(-1);
    dm->CheckBitmap(bitmap);
    EXPECT_EQ(bitmap.FieldByName("DataOk").AsBoolean(), c.ok) << c.file;
    EXPECT_EQ(messages.seen.empty() ? "" : messages.seen[0].text, c.message);
    EXPECT_DOUBLE_EQ(bitmap.FieldByName("Depth1Adj").AsFloat(), c.adj1) << c.depth2;
    EXPECT_DOUBLE_EQ(bitmap.FieldByName("Depth2Adj").AsFloat(), c.adj2) << c.depth2;
    EXPECT_EQ(bitmap.FieldByName("BitmapHeight").AsInteger(), c.height);
    // Reversed depths are switched in the row itself as well as reported, so the upper depth never
    // exceeds the lower one after the check.
    EXPECT_LE(bitmap.FieldByName("Depth1").AsFloat(), bitmap.FieldByName("Depth2").AsFloat());
    if (c.height > 0) {
      // A footer of 0 or -1 is replaced by the image height, here 500. Without a readable image
      // there is no height to use, so the missing file is left out.
      EXPECT_EQ(bitmap.FieldByName("Footer").AsInteger(), c.footer > 0 ? c.footer : 500);
    }
    // The row was only checked, never posted. Cancelling drops it so that the next case appends a
    // fresh one.
    bitmap.Cancel();
  }
}

TEST_P(Locations, untouched_rows_are_discarded_and_stratigraphy_rows_go_by_their_id) {
  const ov_test::TSampleProject p = Open_Sample();
  db.Execute("INSERT INTO [LithType] ([Name]) VALUES ('Sand')");
  TDbQuery lith(dm->ADOConnection1);
  lith.SetSQL("SELECT * FROM [Lithology]");
  // The handler captures nothing, so it can use dm only because dm is reachable without the test
  // object. A local variable used here would need a capture.
  lith.BeforePost = [](TDbQuery& q) { dm->qFkBeforePost(q); };
  lith.Open();
  // Sets which fields count when a row is judged empty, and the default a type value is compared
  // with. A field that still holds its default counts as not filled in.
  auto require = [&](bool with_required) {
    for (const char* field : {"LithTypeId", "Depth1", "Depth2"}) lith.FieldByName(field).Required = with_required;
    lith.FieldByName("LithTypeId").DefaultExpression = "1";
  };
  require(true);
  lith.Append();
  lith.FieldByName("BhId").SetAsInteger(p.B1);
  lith.FieldByName("LithTypeId").SetAsInteger(1);  // its default: the row is still empty
  // The abort here discards the row: the query is back in browse, nothing is stored and no message
  // is shown.
  EXPECT_THROW(lith.Post(), EZardozAbort);
  EXPECT_EQ(lith.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(Count("Lithology"), 0);
  EXPECT_TRUE(messages.seen.empty());
  lith.Append();
  lith.FieldByName("BhId").SetAsInteger(p.B1);
  lith.FieldByName("LithTypeId").SetAsInteger(1);
  lith.FieldByName("Depth1").SetAsFloat(0);
  lith.FieldByName("Depth2").SetAsFloat(1);
  lith.Post();
  EXPECT_EQ(Count("Lithology"), 1);
  // On a borehole table's page a row with typed depths is kept (and refused
  // by the database if its type is missing), never dropped unasked.
  for (const char* field : {"Depth1", "Depth2"}) lith.FieldByName(field).Required = false;
  lith.Append();
  lith.FieldByName("BhId").SetAsInteger(p.B1);
  lith.FieldByName("Depth1").SetAsFloat(2);
  lith.FieldByName("Depth2").SetAsFloat(3);
  lith.FieldByName("LithTypeId").SetAsInteger(1);
  // The depths are typed but no longer required, and the type equals its default. With true the
  // typed depths count, so the row stays in its insert; the next call without it sees only the
  // default type and cancels that same row.
  EXPECT_FALSE(dm->CancelEmptyRecord(lith, true));
  EXPECT_TRUE(dm->CancelEmptyRecord(lith));  // the type tables' rule counts the required fields only
  lith.Append();
  lith.FieldByName("BhId").SetAsInteger(p.B1);
  lith.FieldByName("LithTypeId").SetAsInteger(1);
  // The borehole id alone does not make a row filled in, even under the stricter rule.
  EXPECT_TRUE(dm->CancelEmptyRecord(lith, true));
  // Without counted fields a row is never empty.
  lith.Close();
  lith.Open();
  require(false);
  lith.Append();
  EXPECT_FALSE(dm->CancelEmptyRecord(lith));
  lith.Cancel();

  db.Execute("INSERT INTO [StratType] ([Name]) VALUES ('Upper')");
  db.Execute("INSERT INTO [Stratigraphy] ([BhId], [StratTypeId], [Depth1], [Depth2]) VALUES (:b, 1, 0, 5)",
             {{"b", TDbValue::Integer(p.B1)}});
  TDbQuery strat(dm->ADOConnection1);
  strat.SetSQL("SELECT * FROM [Stratigraphy]");
  strat.BeforeDelete = [](TDbQuery& q) { dm->StratigraphyBeforeDelete(q); };
  strat.Open();
  // The row is gone although Delete throws: the handler removes it itself and then aborts, so the
  // query's own delete never runs.
  EXPECT_THROW(strat.Delete(), EZardozAbort);
  EXPECT_EQ(Count("Stratigraphy"), 0);

  // Editing the current borehole's survey marks the borehole in the
  // database at once; the list row is not left in an edit of the flag, whose
  // post would be refused as a change made by someone else.
  TDbQuery survey(dm->ADOConnection1);
  survey.SetSQL("SELECT * FROM [Orientation]");
  survey.BeforePost = [](TDbQuery& q) { dm->OrientationBeforePost(q); };
  survey.Open();
  dm->qLocNames.Open();
  dm->GoToBorehole(p.B1);
  survey.Append();
  survey.FieldByName("BhId").SetAsInteger(p.B1);
  survey.FieldByName("Depth").SetAsFloat(0);
  survey.FieldByName("Azimuth").SetAsFloat(0);
  survey.FieldByName("Inclination").SetAsFloat(-90);
  survey.Post();
  EXPECT_EQ(dm->qLocNames.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(Count("Location", "[NeedXYZCalc] = :t", {{"t", TDbValue::Boolean(true)}}), 1);
  // Posting whatever is pending must neither clear the flag nor mark another borehole, so the
  // count stays at 1.
  dm->PostConnection();
  EXPECT_EQ(Count("Location", "[NeedXYZCalc] = :t", {{"t", TDbValue::Boolean(true)}}), 1);
}

TEST_P(Locations, posted_rows_get_coordinates_unless_their_borehole_waits_for_a_computation) {
  const ov_test::TSampleProject p = Open_Sample();
  db.Execute("INSERT INTO [LithType] ([Name]) VALUES ('Sand')");
  TDbQuery lith(dm->ADOConnection1);
  lith.SetSQL("SELECT * FROM [Lithology]");
  lith.BeforePost = [](TDbQuery& q) { dm->qBeforePost(q); };
  lith.Open();
  dm->qLocNames.Open();
  const std::string stored = "SELECT [X1], [Y1], [Z1], [X2], [Z2] FROM [Lithology] WHERE [BhId] = :b";
  for (const int bhid : {p.B1, p.C3}) {
    dm->GoToBorehole(bhid);
    lith.Append();
    lith.FieldByName("BhId").SetAsInteger(bhid);
    lith.FieldByName("LithTypeId").SetAsInteger(1);
    lith.FieldByName("Depth1").SetAsFloat(2);
    lith.FieldByName("Depth2").SetAsFloat(4);
    lith.Post();
  }
  // The coordinates are offsets along the hole and not elevations: B-1 has its ground at 50, yet
  // depth 2 gives Z1 = -2.
  EXPECT_EQ(Rows(stored, {{"b", TDbValue::Integer(p.B1)}}), (std::vector<std::string>{"0|0|-2|0|-4"}));
  // C-3 has its one station and no path: along the station, 30 degrees down.
  TDbQuery c3(db);
  c3.SetSQL(stored);
  c3.ParamByName("b").Value = TDbValue::Integer(p.C3);
  c3.Open();
  // Thirty degrees down gives cos 30 = sqrt(3)/2 across and sin 30 = 1/2 down for each unit of
  // depth. Depth 2 gives X1 = 1.732 and Z1 = -1, depth 4 gives X2 = 3.464 and Z2 = -2. The order
  // follows the columns in stored, which leaves out Y2.
  const double expected[] = {2 * std::sqrt(3.0) / 2, 0, -1, 4 * std::sqrt(3.0) / 2, -2};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(c3.Fields(i).AsFloat(), expected[i], 1E-9) << i;

  // A stale borehole gets nothing now; its computation comes later.
  db.Execute("UPDATE [Location] SET [NeedXYZCalc] = :t WHERE [BhId] = :b",
             {{"t", TDbValue::Boolean(true)}, {"b", TDbValue::Integer(p.B1)}});
  // The flag was written with direct SQL behind the open list, so the list is opened again to read
  // it before the borehole becomes current.
  dm->qLocNames.Close();
  dm->qLocNames.Open();
  dm->GoToBorehole(p.B1);
  lith.Append();
  lith.FieldByName("BhId").SetAsInteger(p.B1);
  lith.FieldByName("LithTypeId").SetAsInteger(1);
  lith.FieldByName("Depth1").SetAsFloat(5);
  lith.FieldByName("Depth2").SetAsFloat(6);
  lith.Post();
  EXPECT_EQ(Count("Lithology", "[Depth1] = 5 AND [Z1] IS NULL"), 1);

  // A survey station of another borehole than the current one marks it at once.
  TDbQuery survey(dm->ADOConnection1);
  survey.SetSQL("SELECT * FROM [Orientation]");
  survey.BeforePost = [](TDbQuery& q) { dm->OrientationBeforePost(q); };
  survey.Open();
  survey.Append();
  // B-1 is still the current borehole here, so the mark has to follow the BhId of the posted row
  // and not the list's position.
  survey.FieldByName("BhId").SetAsInteger(p.A2);
  survey.FieldByName("Depth").SetAsFloat(0);
  survey.FieldByName("Azimuth").SetAsFloat(0);
  survey.FieldByName("Inclination").SetAsFloat(-90);
  survey.Post();
  EXPECT_TRUE(
      Scalar("SELECT [NeedXYZCalc] FROM [Location] WHERE [BhId] = :b", {{"b", TDbValue::Integer(p.A2)}}).AsBoolean());
  EXPECT_EQ(dm->qLocNames.State(), TDataSetState::dsBrowse);
}

// The marks of stale positions are made at a project's first opening; a
// later opening that finds all of them leaves them as they are, and one that
// misses any (a table rebuilt without its triggers) makes the missing ones.
TEST_P(Locations, position_marks_are_made_again_when_one_is_missing) {
  if (Server()) GTEST_SKIP() << "the server keeps its marks as functions replaced at every opening";
  // Name and SQL text are compared together, so a trigger made again under its old name but with
  // another body would also be noticed.
  const auto marks = [&] {
    std::vector<std::string> names;
    TDbQuery query(db);
    query.SetSQL("SELECT [name], [sql] FROM [sqlite_schema] WHERE [type] = 'trigger' ORDER BY [name]");
    for (query.Open(); !query.Eof(); query.Next())
      names.push_back(query.Fields(0).AsString() + " " + query.Fields(1).AsString());
    return names;
  };
  dm->OpenDatabase();
  const std::vector<std::string> made = marks();
  EXPECT_GE(made.size(), 30u);
  dm->CloseDatabase();
  dm->OpenDatabase();
  EXPECT_EQ(marks(), made);
  dm->CloseDatabase();
  for (const char* name : {"ov_positions_lithology_update", "ov_positions_location_delete"})
    db.Execute(std::string("DROP TRIGGER [") + name + "]");
  // Confirms that exactly the two named triggers are missing before the project is opened again.
  EXPECT_EQ(marks().size(), made.size() - 2);
  dm->OpenDatabase();
  EXPECT_EQ(marks(), made);
}

TEST_P(Locations, pick_lists_join_stored_and_used_values_and_store_edits_trimmed) {
  const ov_test::TSampleProject p = Open_Sample();
  for (const char* value : {"B", "A"})
    db.Execute("INSERT INTO [LookupLists] ([TableName], [FieldName], [ListValue]) VALUES ('PText', 'Value', :v)",
               {{"v", TDbValue::Text(value)}});
  // These add used values to the track: one matches the stored A after trimming and ignoring case,
  // one is new, and the empty one must not be listed.
  for (const char* value : {" a ", "C", ""}) dm->InsertPTValue(p.Tag, p.B1, 9, value);

  std::vector<std::string> list;
  dm->FillComboList("PText", "Value", list, true);
  EXPECT_EQ(list, (std::vector<std::string>{"A", "B"}));
  // With false the values found in the table follow the stored ones. Only the stored part has a
  // fixed order, so the rest is sorted before it is compared.
  dm->FillComboList("PText", "Value", list, false);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(list.begin(), list.begin() + 2), (std::vector<std::string>{"A", "B"}));
  std::vector<std::string> used(list.begin() + 2, list.end());
  std::sort(used.begin(), used.end());
  EXPECT_EQ(used, (std::vector<std::string>{"C", "top"}));  // " a " is the stored A
  EXPECT_THROW(dm->FillComboList("PText", "Value]", list, false), EOvError);

  // The edited list replaces the stored one: A is missing and gets removed, B stays, C and D are
  // added, and D loses its spaces.
  const std::vector<std::string> edited = {"B", "C", " D "};
  dm->UpdateComboList("PText", "Value", &edited);
  const std::string stored = "SELECT [ListValue] FROM [LookupLists] ORDER BY [ListValue]";
  EXPECT_EQ(Rows(stored), (std::vector<std::string>{"B", "C", "D"}));
  const auto ids = Rows("SELECT [LookupListsId] FROM [LookupLists] ORDER BY [LookupListsId]");
  const std::vector<std::string> again = {"B", "C", "D"};
  dm->UpdateComboList("PText", "Value", &again);
  // Saving an unchanged list must keep the same ids, so rows are not deleted and inserted again. A
  // null list, passed next, changes nothing either.
  EXPECT_EQ(Rows("SELECT [LookupListsId] FROM [LookupLists] ORDER BY [LookupListsId]"), ids);
  dm->UpdateComboList("PText", "Value", nullptr);
  EXPECT_EQ(Rows(stored), (std::vector<std::string>{"B", "C", "D"}));
}

// A second borehole of a name, whatever its case, is refused when it is
// added and when another is renamed to it; the name index answers the
// check, so that an import of many boreholes does not read them all each
// time, and the answer is the one the case-blind comparison gives.
TEST_P(Locations, a_name_in_use_in_any_case_is_refused_for_a_new_or_renamed_borehole) {
  dm->OpenDatabase();
  dm->SetCoordType(XY_LCS_Meters);
  dm->SetZUnits(Linear_Meters);
  dm->qLocNames.Open();
  TDbQuery& rec = dm->qLocData;
  // Returns true when the borehole was stored. Post throws in both outcomes, so a new message is
  // the sign of a refusal. A refused row leaves the list and the record in insert, and both must
  // be cancelled before the next call can append.
  auto add = [&](const std::string& name) {
    const std::size_t seen = messages.seen.size();
    dm->qLocNames.Append();
    dm->qLocNames.FieldByName("Name").SetAsString(name);
    for (const char* field : {"Easting", "Northing", "Elevation", "TotalDepth"}) rec.FieldByName(field).SetAsFloat(1);
    EXPECT_THROW(dm->qLocNames.Post(), EZardozAbort);
    const bool refused = messages.seen.size() > seen;
    if (refused) {
      EXPECT_EQ(messages.seen.back().text,
                "A borehole named \"" + name + "\" already exists.\r\nBorehole names must differ.");
      dm->qLocNames.Cancel();
      dm->qLocData.Cancel();
    }
    return !refused;
  };
  ASSERT_TRUE(add("Well-A"));
  const struct {
    const char* name;
    bool taken;
  } cases[] = {{"Well-A", false}, {"WELL-a", false}, {"well-a", false}, {"Well-A ", true}, {"Well-B", true}};
  // The field taken is compared with the result of add, so true means the borehole was accepted.
  // Case is ignored but a trailing space is not: "Well-A " is a name of its own. With the first
  // Well-A that makes the 3 rows counted below.
  for (const auto& c : cases) EXPECT_EQ(add(c.name), c.taken) << c.name;
  EXPECT_EQ(Count("Location"), 3);

  // A rename onto another's name in other case is refused; keeping the
  // own name, or changing only its case, is not.
  dm->SetLocData(static_cast<int>(
      Scalar("SELECT [BhId] FROM [Location] WHERE [Name] = 'Well-B'").AsInteger()));
  rec.Edit();
  rec.FieldByName("Name").SetAsString("WELL-A");
  EXPECT_THROW(rec.Post(), EZardozAbort);
  EXPECT_EQ(messages.seen.back().text, "A borehole named \"WELL-A\" already exists.\r\nBorehole names must differ.");
  // The refused rename left the record in edit, so another name can be tried at once. WELL-B
  // differs from the stored name only in case, and the borehole's own row must not count as a
  // duplicate.
  rec.FieldByName("Name").SetAsString("WELL-B");
  rec.Post();
  EXPECT_EQ(Name_At(static_cast<int>(rec.FieldByName("BhId").AsInteger())), "WELL-B");
}

// The collars read once answer each point as GetClosestPoint does: the
// nearest enabled collar, the first of equally near ones, none without any.
TEST_P(Locations, collars_read_once_give_the_nearest_borehole_as_a_query_per_point_does) {
  dm->OpenDatabase();
  dm->SetCoordType(XY_LCS_Meters);
  dm->SetZUnits(Linear_Meters);
  dm->SetOutXYUnits(XY_LCS_Meters);
  std::string name;
  // With no boreholes the id is -1 and the name is empty.
  EXPECT_EQ(Tdm::Closest_Collar(dm->Collar_Points(dm->OutXYUnits(), true), 0, 0, name), -1);
  EXPECT_EQ(name, "");
  for (const auto& [well, x, y, enabled] : std::vector<std::tuple<const char*, double, double, int>>{
           {"W-1", 0, 0, 1}, {"W-2", 10, 0, 1}, {"W-3", 5, 5, 0}, {"W-4", 0, 10, 1}, {"W-5", 10, 0, 1}})
    db.Execute("INSERT INTO [Location] ([Name], [Enabled], [Easting], [Northing], [Elevation], [TotalDepth]) "
               "VALUES (:n, :e, :x, :y, 0, 10)",
               {{"n", TDbValue::Text(well)},
                {"e", TDbValue::Boolean(enabled != 0)},
                {"x", TDbValue::Real(x)},
                {"y", TDbValue::Real(y)}});
  const std::vector<Tdm::TCollarPoint> enabled = dm->Collar_Points(dm->OutXYUnits(), true);
  const std::vector<Tdm::TCollarPoint> every = dm->Collar_Points(dm->OutXYUnits(), false);
  EXPECT_EQ(enabled.size(), 4u);
  EXPECT_EQ(every.size(), 5u);
  // W-1, W-2 and W-4 are all sqrt(50) from (5, 5), so the first of them wins once the disabled
  // W-3, which lies on the point, is left out. At (10, 0) W-2 and W-5 share one place and W-2
  // comes first. At (-100, 50) the squared distances are 11600 to W-4 and 12500 to W-1.
  const struct {
    double x, y;
    const char* nearest_enabled;
    const char* nearest;
  } cases[] = {{5, 5, "W-1", "W-3"},   {9, 1, "W-2", "W-2"},   {10, 0, "W-2", "W-2"},
               {1, 9, "W-4", "W-4"},   {5, 0, "W-1", "W-1"},   {-100, 50, "W-4", "W-4"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    std::string once, per_point;
    const int id = Tdm::Closest_Collar(enabled, c.x, c.y, once);
    // The query per point serves as the reference: both ways must agree on the id as well as the
    // name, also where collars are equally near.
    EXPECT_EQ(id, dm->GetClosestPoint(c.x, c.y, dm->OutXYUnits(), true, per_point));
    EXPECT_EQ(once, c.nearest_enabled);
    EXPECT_EQ(per_point, c.nearest_enabled);
    EXPECT_EQ(Name_At(id), c.nearest_enabled);
    Tdm::Closest_Collar(every, c.x, c.y, once);
    EXPECT_EQ(once, c.nearest);
  }
}

OV_DB_PROVIDERS(Locations);

}  // namespace
