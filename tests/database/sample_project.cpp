/*
 * Makes an empty project database from the shipped dictionary and fills it with a small, fixed set
 * of boreholes, types and readings. Reading the dictionary is done once per process, and its
 * result is kept in memory as a SQLite file's bytes and as a list of server statements. Each new
 * database is then made from one of these, depending on the provider. The sample data needs those
 * tables, so they must be created first; it is written in one transaction, and the ids of its
 * boreholes and types are handed back for tests to use.
 */
#include "database/sample_project.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "database/dict_data.h"
#include "core/db/db_connection.h"
#include "core/db/db_query.h"
#include "core/db/sql_tokens.h"
#include "platform_db/db_fixture.h"
#include "support/test_environment.h"

namespace ov_test {

namespace {

namespace fs = std::filesystem;

// Two forms of the same empty project, both with the version row. They hold contents and not
// paths, so they do not depend on the temporary folder they were made in.
struct TBuilt {
  std::string sqlite_bytes;
  std::vector<std::string> server_statements;
};

// The dictionary is read and both databases' forms are made once.
const TBuilt& Built() {
  // The lambda runs on the first call, and later calls return the same object. If it throws,
  // nothing is stored and the next call tries again.
  static const TBuilt built = [] {
    TBuilt b;
    TempFolder folder;
    // Read only when the forms are built, so a later change of OV_TABLES has no effect. Without it
    // the path is relative and depends on the process's current folder at that moment.
    const char* tables = std::getenv("OV_TABLES");
    const fs::path shipped = fs::path(tables ? tables : "tables") / "Dictionary";
    const fs::path master = folder / "master", system = folder.path() / "Project" / "System";
    for (const fs::path& to : {master, system}) {
      fs::create_directories(to);
      for (const auto& entry : fs::directory_iterator(shipped))
        if (entry.path().extension() == ".xml") fs::copy_file(entry.path(), to / entry.path().filename());
    }
    auto dict = TdmDict::CreateMstr();
    dict->Config_Folder = master.string();
    // The dictionary is opened from the project's System copy, while Config_Folder points to the
    // master copy, which is why both folders were filled with the same files.
    dict->OpenDictionary(system.string());
    // A project the program makes carries its data version, as a new
    // project's opening writes it: without one it would be taken for a
    // project of a previous version.
    const std::string version = "INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('General', "
                                "'Version', '" + std::to_string(dict->Version()) + "')";
    const fs::path file = folder / "template.sqlite";
    const std::string sqlite = "Provider=SQLite;Data Source=" + file.string();
    // The connection string names the SQLite provider, and the block below opens the file made
    // here with the same string.
    dict->CreateNewJetDatabase(sqlite);
    {
      TDbConnection db;
      db.Open(sqlite);
      db.Execute(version);
      // Closed before the file is read, because an open connection may still keep changes outside
      // the main file and the bytes could then lack the version row.
      db.Close();
    }
    b.sqlite_bytes = read_file(file);
    std::string script;
    dict->CreateNewSQLDatabase("Project", ptSqlServer, script);
    for (const std::string& line : TdmDict::Script_Lines(script)) {
      // Lower-cased for the prefix tests below, so that USE and use are treated alike. GO is
      // compared with the line as it stands.
      const std::string upper = Sql_Lower(line);
      // GO separates batches for client tools and is no statement a server can run. Lines that
      // create or switch databases are dropped because the statements are replayed on the database
      // already connected. rfind with position 0 is true only for a prefix.
      if (line == "GO" || upper.rfind("use ", 0) == 0 || upper.rfind("create database", 0) == 0) continue;
      b.server_statements.push_back(line);
    }
    // Goes last, since ProjectInfo must exist before the row can be inserted.
    b.server_statements.push_back(version);
    return b;
  }();
  return built;
}

// Takes the highest key as the id of the row just inserted. This holds as long as keys count
// upwards and no other row is added to the table in between.
std::int64_t Last_Id(TDbConnection& db, const std::string& table, const std::string& key) {
  TDbQuery query(db);
  query.SetSQL("SELECT Max([" + key + "]) FROM [" + table + "]");
  query.Open();
  return query.Fields(0).AsInteger();
}

// Also takes whole numbers, such as a sort order, and binds them as reals to suit DOUBLE columns.
TDbValue Real(double value) { return TDbValue::Real(value); }
TDbValue Int(std::int64_t value) { return TDbValue::Integer(value); }
TDbValue Text(const std::string& value) { return TDbValue::Text(value); }

}  // namespace

// Expects an open connection and leaves it open with either provider.
void Create_Master_Project_Tables(TDbConnection& db, const std::string& connection_string) {
  const TBuilt& built = Built();
  if (db.Provider() == TDbProvider::SQLite) {
    // The file is replaced as a whole, so the connection must let go of it first. Whatever the
    // database held before is lost.
    db.Close();
    write_file(Sqlite_File_Of(connection_string), built.sqlite_bytes);
    db.Open(connection_string);
    return;
  }
  db.BeginTrans();
  for (const std::string& statement : built.server_statements) db.Execute(statement);
  db.CommitTrans();
}

// Needs the project tables in place. Apart from the units, rows are added to what is there and
// nothing is cleared, so it is meant for an empty project.
TSampleProject Build_Sample_Project(TDbConnection& db) {
  TSampleProject p;
  db.BeginTrans();
  // Units written by an earlier opening of the empty project give way.
  db.Execute(
      "DELETE FROM [ProjectInfo] WHERE [Category] = 'DBUnits' OR ([Category] = 'Units' AND [Item] = "
      "'Output Units')");
  // DBUnits was cleared as a whole, but of Units just this one item, so other settings in that
  // category survive.
  for (const auto& [category, item, value] : std::initializer_list<std::tuple<const char*, const char*, const char*>>{
           {"DBUnits", "Coordinate Type", "XY_LCS_Meters"},
           {"DBUnits", "Z Units", "Linear_Meters"},
           {"Units", "Output Units", "XY_LCS_Meters"}})
    db.Execute("INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES (:c, :i, :v)",
               {{"c", Text(category)}, {"i", Text(item)}, {"v", Text(value)}});

  const std::string borehole =
      "INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], "
      "[CollarElevation], [TotalDepth], [Orientation]) VALUES (:n, :e, :x, :east, :north, :elev, :collar, :td, :o)";
  // The collar is passed as a database value and not as a double so that it can be null, as it is
  // for A-2.
  auto add_borehole = [&](const char* name, bool enabled, double east, double north, double elevation, TDbValue collar,
                          double total_depth, int orientation) {
    db.Execute(borehole, {{"n", Text(name)},
                          {"e", TDbValue::Boolean(enabled)},
                          {"x", TDbValue::Boolean(false)},
                          {"east", Real(east)},
                          {"north", Real(north)},
                          {"elev", Real(elevation)},
                          {"collar", collar},
                          {"td", Real(total_depth)},
                          {"o", Int(orientation)}});
    return static_cast<int>(Last_Id(db, "Location", "BhId"));
  };
  // The three differ on purpose-relevant points: A-2 is disabled and has no collar, and C-3 alone
  // has orientation 2. By id the order is B-1, A-2, C-3, but by name A-2 comes first, so the two
  // sort orders can be told apart.
  p.B1 = add_borehole("B-1", true, 100, 200, 50, Real(51), 30, 1);
  p.A2 = add_borehole("A-2", false, 300, 100, 40, TDbValue(), 20, 1);
  p.C3 = add_borehole("C-3", true, 0, 0, 10, Real(10), 10, 2);
  // C-3's single station: due east and 30 degrees below the horizontal. The offsets computed
  // further down repeat these angles, so change both together.
  db.Execute("INSERT INTO [Orientation] ([BhId], [Depth], [Azimuth], [Inclination]) VALUES (:b, 0, 90, -30)",
             {{"b", Int(p.C3)}});

  auto add_type = [&](const std::string& table, const std::string& name, const std::string& units, int order) {
    // Decides both the columns of the statement and the parameters bound to it; the two must
    // agree, or :u would be left over or missing.
    const bool numeric = table != "ITextType" && table != "PTextType";
    TDbParams params = {{"n", Text(name)}, {"s", Real(order)}, {"v", TDbValue::Boolean(true)}};
    if (numeric) params.push_back({"u", Text(units)});
    db.Execute("INSERT INTO [" + table + "] ([Name], [SortOrder], [Page], [Visible]" +
                   (numeric ? ", [Units]) VALUES (:n, :s, 1, :v, :u)" : ") VALUES (:n, :s, 1, :v)"),
               params);
    // Relies on the key being the table's name plus Id, as in PointTypeId. That holds for the five
    // type tables used here, but not for every type table of a project.
    return static_cast<int>(Last_Id(db, table, table + "Id"));
  };
  p.Gold = add_type("IntervalType", "Gold", "ppm", 1);
  p.Copper = add_type("IntervalType", "Copper", "", 2);
  p.Level = add_type("TmIntervalType", "Level", "m", 1);
  p.Temperature = add_type("PointType", "Temperature", "C", 1);
  p.Note = add_type("ITextType", "Note", "", 1);
  p.Tag = add_type("PTextType", "Tag", "", 1);

  // The samples' offsets from the ground point: straight down, or along
  // C-3's one station.
  auto offsets = [&](int bhid, double depth, const std::string& suffix) {
    const double pi = std::acos(-1.0);
    // East is azimuth 90 and downward inclinations are negative. At depth 2 in C-3 this gives x =
    // 2 * cos(-30) = 1.732 and z = 2 * sin(-30) = -1.
    const double inclination = (bhid == p.C3 ? -30 : -90) * pi / 180, azimuth = 90 * pi / 180;
    const double x = depth * std::cos(inclination) * std::sin(azimuth);
    // For the vertical boreholes x is written as a plain 0, because the computed cosine of 90
    // degrees is a tiny number and not exactly zero. The suffix makes the names fit the statement:
    // x1 and x2 for an interval's ends, x for a point.
    return TDbParams{{"x" + suffix, Real(bhid == p.C3 ? x : 0)},
                     {"y" + suffix, Real(0)},
                     {"z" + suffix, Real(depth * std::sin(inclination))}};
  };
  auto interval = [&](int type, int bhid, double d1, double d2, double value) {
    TDbParams params = {{"t", Int(type)}, {"b", Int(bhid)}, {"d1", Real(d1)}, {"d2", Real(d2)}, {"v", Real(value)}};
    // Adds three coordinates for each end to the five parameters above, which makes the eleven
    // that the statement names.
    for (const auto& [depth, suffix] : {std::pair{d1, std::string("1")}, std::pair{d2, std::string("2")}})
      for (const TDbParam& param : offsets(bhid, depth, suffix)) params.push_back(param);
    db.Execute(
        "INSERT INTO [Interval] ([IntervalTypeId], [BhId], [Depth1], [Depth2], [Value], [X1], [Y1], [Z1], "
        "[X2], [Y2], [Z2]) VALUES (:t, :b, :d1, :d2, :v, :x1, :y1, :z1, :x2, :y2, :z2)",
        params);
  };
  interval(p.Gold, p.B1, 0, 5, 1.5);
  interval(p.Gold, p.B1, 5, 10, 2.5);
  interval(p.Gold, p.A2, 0, 10, 4);
  interval(p.Gold, p.C3, 2, 4, 0.6);
  interval(p.Copper, p.B1, 0, 5, 0.25);
  // Both rows share type, borehole and depths, so only the sample date tells them apart. No
  // coordinates are given for them.
  for (const auto& [date, value] : {std::pair{43831.0, 3.0}, std::pair{43862.0, 5.0}})
    db.Execute(
        "INSERT INTO [TmInterval] ([TmIntervalTypeId], [BhId], [Depth1], [Depth2], [SampleDate], [Value]) "
        "VALUES (:t, :b, 0, 1, :d, :v)",
        {{"t", Int(p.Level)}, {"b", Int(p.B1)}, {"d", TDbValue::DateTime(date)}, {"v", Real(value)}});
  // A point has one depth, so its offsets are asked for with no suffix and bind to :x, :y and :z.
  // At depth 2 in B-1 they are 0, 0 and -2.
  auto point = [&](int bhid, double depth, double value) {
    TDbParams params = {{"t", Int(p.Temperature)}, {"b", Int(bhid)}, {"d", Real(depth)}, {"v", Real(value)}};
    for (const TDbParam& param : offsets(bhid, depth, "")) params.push_back(param);
    db.Execute(
        "INSERT INTO [Point] ([PointTypeId], [BhId], [Depth], [Value], [X], [Y], [Z]) VALUES (:t, :b, :d, "
        ":v, :x, :y, :z)",
        params);
  };
  point(p.B1, 1, 10);
  point(p.B1, 2, 12);
  point(p.A2, 3, -1);
  db.Execute("INSERT INTO [IText] ([ITextTypeId], [BhId], [Depth1], [Depth2], [Value]) VALUES (:t, :b, 0, 5, :v)",
             {{"t", Int(p.Note)}, {"b", Int(p.B1)}, {"v", Text("sand")}});
  db.Execute("INSERT INTO [PText] ([PTextTypeId], [BhId], [Depth], [Value]) VALUES (:t, :b, 4, :v)",
             {{"t", Int(p.Tag)}, {"b", Int(p.B1)}, {"v", Text("top")}});
  // Until this commit the rows belong to this connection's transaction. Callers open the module dm
  // on the database afterwards, when the rows are there for it to read.
  db.CommitTrans();
  return p;
}

}  // namespace ov_test
