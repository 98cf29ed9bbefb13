#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/program_variables.h"
#include "database/dict_data.h"
#include "dict_fixture.h"
#include "dm_fixture.h"

namespace ov_test {

// A project database built from the shipped dictionary on one provider (the
// embedded file through its catalogue, the server through the DDL script in
// the test's schema), connected through dm in metres on a local system, with
// borehole paths spaced 1 unit apart and helpers that add boreholes,
// stations and samples through the test's own connection.
class XyzTest : public DmTest {
 protected:
  void Create_Tables() override {
    const std::filesystem::path master = environment->root() / "master";
    const std::filesystem::path system = environment->root() / "dictionary" / "System";
    Copy_Dictionary(Shipped_Dictionary(), master);
    Copy_Dictionary(master, system);
    auto dict = TdmDict::CreateMstr();
    dict->Config_Folder = master.string();
    dict->OpenDictionary(system.string());
    if (Server()) {
      std::string script;
      dict->CreateNewSQLDatabase("ov_xyz", ptSqlServer, script);
      // The schema of this test stands in for the database the script makes.
      std::string tables;
      size_t p = 0;
      while (p < script.size()) {
        size_t end = script.find('|', p);
        if (end == std::string::npos) end = script.size();
        const std::string statement = script.substr(p, end - p);
        if (statement.rfind("USE ", 0) != 0 && statement.rfind("CREATE DATABASE", 0) != 0) tables += statement + "|";
        p = end + 1;
      }
      ASSERT_TRUE(dict->ExecuteDDLScript(db, tables));
    } else {
      db.Close();
      std::filesystem::remove(Sqlite_File_Of(ConnectionString()));
      dict->CreateNewJetDatabase(ConnectionString());
      db.Open(ConnectionString());
    }
  }

  // Connects dm, sets the units and the path spacing.
  void Open_Project(TOV_Units coordinates = XY_LCS_Meters, TOV_Units z = Linear_Meters,
                    TOV_Units output = XY_LCS_Meters, double spacing = 1) {
    dm->OpenDatabase();
    dm->SetCoordType(coordinates);
    dm->SetZUnits(z);
    dm->SetOutXYUnits(output);
    SetVarBool("WORM", "AUTOMATIC", false);
    SetVarFloat("WORM", "MANUAL_SPACING", spacing);
    db.Execute("INSERT INTO [PointType] ([Name]) VALUES ('Gamma')");
    db.Execute("INSERT INTO [LithType] ([Name]) VALUES ('Sand')");
    point_type = static_cast<int>(Scalar("SELECT Max([PointTypeId]) FROM [PointType]").AsInteger());
    lith_type = static_cast<int>(Scalar("SELECT Max([LithTypeId]) FROM [LithType]").AsInteger());
  }

  int Add_Borehole(const std::string& name, double total_depth, double elevation = 0, double collar_elevation = 0,
                   double easting = 0, double northing = 0, bool stale = true) {
    db.Execute(
        "INSERT INTO [Location] ([Name], [Easting], [Northing], [Elevation], [CollarElevation], [TotalDepth], "
        "[NeedXYZCalc]) VALUES (:n, :e, :no, :el, :ce, :td, :need)",
        {{"n", TDbValue::Text(name)},
         {"e", TDbValue::Real(easting)},
         {"no", TDbValue::Real(northing)},
         {"el", TDbValue::Real(elevation)},
         {"ce", TDbValue::Real(collar_elevation)},
         {"td", TDbValue::Real(total_depth)},
         {"need", TDbValue::Boolean(stale)}});
    return static_cast<int>(
        Scalar("SELECT [BhId] FROM [Location] WHERE [Name] = :n", {{"n", TDbValue::Text(name)}}).AsInteger());
  }

  void Add_Station(int bhid, double depth, double azimuth, double inclination) {
    db.Execute("INSERT INTO [Orientation] ([BhId], [Depth], [Azimuth], [Inclination]) VALUES (:b, :d, :a, :i)",
               {{"b", TDbValue::Integer(bhid)},
                {"d", TDbValue::Real(depth)},
                {"a", TDbValue::Real(azimuth)},
                {"i", TDbValue::Real(inclination)}});
  }

  int Add_Point(int bhid, double depth) {
    db.Execute("INSERT INTO [Point] ([BhId], [PointTypeId], [Depth], [Value]) VALUES (:b, :t, :d, 1)",
               {{"b", TDbValue::Integer(bhid)}, {"t", TDbValue::Integer(point_type)}, {"d", TDbValue::Real(depth)}});
    return static_cast<int>(Scalar("SELECT Max([PointId]) FROM [Point]").AsInteger());
  }

  int Add_Lith(int bhid, double depth1, const TDbValue& depth2) {
    // The schema requires both depths; a null end is made after the insert.
    db.Execute("INSERT INTO [Lithology] ([BhId], [LithTypeId], [Depth1], [Depth2]) VALUES (:b, :t, :d1, :d2)",
               {{"b", TDbValue::Integer(bhid)},
                {"t", TDbValue::Integer(lith_type)},
                {"d1", TDbValue::Real(depth1)},
                {"d2", depth2.IsNull() ? TDbValue::Real(depth1) : depth2}});
    const int id = static_cast<int>(Scalar("SELECT Max([LithId]) FROM [Lithology]").AsInteger());
    if (depth2.IsNull()) Make_Nullable_Depth2(id);
    return id;
  }

  // Stored X, Y, Z (or X1 .. Z2) of a row; nulls as NaN.
  std::vector<double> Stored(const std::string& table, const std::string& key, int id,
                             const std::vector<std::string>& columns) {
    std::vector<double> values;
    for (const std::string& column : columns) {
      const TDbValue value = Scalar("SELECT [" + column + "] FROM [" + table + "] WHERE [" + key + "] = :id",
                                    {{"id", TDbValue::Integer(id)}});
      values.push_back(value.IsNull() ? std::nan("") : value.AsFloat());
    }
    return values;
  }

  bool Stale(int bhid) {
    return Scalar("SELECT [NeedXYZCalc] FROM [Location] WHERE [BhId] = :b", {{"b", TDbValue::Integer(bhid)}})
        .AsBoolean();
  }

  int point_type = 0;
  int lith_type = 0;

 private:
  // Depth2 of the shipped schema is required; a row with an open end is
  // what older projects and imports leave, so the test lifts the rule.
  void Make_Nullable_Depth2(int id) {
    if (!depth2_nullable) db.Execute("ALTER TABLE [Lithology] ALTER COLUMN [Depth2] DOUBLE NULL");
    depth2_nullable = true;
    db.Execute("UPDATE [Lithology] SET [Depth2] = NULL WHERE [LithId] = :id", {{"id", TDbValue::Integer(id)}});
  }
  bool depth2_nullable = false;
};

}  // namespace ov_test
