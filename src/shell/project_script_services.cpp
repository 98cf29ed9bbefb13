/*
 * Lets script commands reach the open project's tables through the IScriptDataServices interface.
 * One static provider object does the work, and installing it puts its address into the script
 * data services' slot. Each request looks up the data module afresh or works through an object
 * that is filled and then stored, so the provider keeps no state between calls. Tables come either
 * from a file or, row by row through read_rows, from the project's own lookup tables.
 */
#include "shell/project_script_services.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/errors/ov_error.h"
#include "core/script_data_services.h"
#include "core/zardoz.h"
#include "database/client_dataset.h"
#include "database/data_track_type.h"
#include "database/dm.h"
#include "database/misc_table_kinds.h"
#include "database/provider_supp.h"
#include "modeling/streams/commands/profile_settings.h"
#include "modeling/streams/point_streams.h"
#include "core/db/db_query.h"

namespace project_script_services {

// Turns a missing data module into an error the script can report, where the callers would
// otherwise dereference null. Use the reference within the call and do not keep it, since the
// module can be freed.
Tdm& open_project() {
  if (!dm) throw EOvError("The project database is not open.");
  return *dm;
}

// A number outside 1 to 5 is not an error here; it becomes dttUnknown and is passed on to
// TrackNames.
TDataTrackType track_type(int track_kind) {
  switch (track_kind) {
    case 1: return dttIData;
    case 2: return dttIText;
    case 3: return dttPData;
    case 4: return dttPText;
    case 5: return dttTData;
    default: return dttUnknown;
  }
}

// The final return is for a value outside the three enumerators, which a cast could produce.
TMTableType table_type(TScriptTableKind kind) {
  switch (kind) {
    case TScriptTableKind::XY_Table: return mttXy;
    case TScriptTableKind::XY_Pair_Table: return mttXyPair;
    case TScriptTableKind::Profile_Table: return mttProfile;
  }
  return mttUnknown;
}

// Every row of a project lookup table of that kind, in the table's order.
template <typename TTable, typename TRead>
void read_rows(const std::string& table_name, TRead read) {
  // Fetched before the table is made, so a closed project fails at once. The table is local and
  // goes at the end of the call, so read must copy what it needs from the row. It must not move
  // the cursor either, as the loop advances it.
  Tdm& d = open_project();
  TTable table;
  table.Load(table_name, &d.ADOConnection1);
  table.Open();
  TClientDataSet& rows = *table.Dataset();
  for (rows.First(); !rows.Eof(); rows.Next()) read(rows);
}

double number(TClientDataSet& rows, const char* name) { return rows.FieldByName(name).AsFloat(); }

class TProject_Script_Services final : public IScriptDataServices {
 public:
  std::vector<std::pair<int, std::string>> Track_Names(int track_kind) override {
    std::vector<std::pair<int, std::string>> names;
    // The query belongs to the data module. It is opened if need be and left open, so a later call
    // can find it standing at its end; First() takes it back to the start. A null query gives an
    // empty list.
    TDbQuery* types = open_project().TrackNames(track_type(track_kind));
    if (!types) return names;
    if (!types->Active()) types->Open();
    for (types->First(); !types->Eof(); types->Next())
      names.emplace_back(static_cast<int>(types->Fields(0).AsInteger()), types->FieldByName("Name").AsString());
    return names;
  }

  bool Misc_Table_Exists(const std::string& table, TScriptTableKind kind) override {
    // Called just for its exception: with no project open the script gets an error instead of the
    // answer "no such table".
    open_project();
    return ::Misc_Table_Exists(table, table_type(kind));
  }

  // The points and pairs save themselves, while a profile goes through Store_Profile_Options, as
  // it also does when it comes from the project.
  void Store_Table_From_File(TScriptTableKind kind, const std::string& file_name) override {
    switch (kind) {
      case TScriptTableKind::XY_Table: {
        xy_object points;
        points.load_from_file(file_name);
        points.save_to_db();
        break;
      }
      case TScriptTableKind::XY_Pair_Table: {
        xy_pair_object pairs;
        pairs.load_from_file(file_name);
        pairs.save_to_db();
        break;
      }
      case TScriptTableKind::Profile_Table: {
        profile_object profile;
        profile.load_from_file(file_name);
        Store_Profile_Options(profile);
        break;
      }
    }
  }

  // Rows are gathered in a local object first and stored after the last one, so an exception while
  // reading leaves the store step undone. For points and pairs the store step also runs when the
  // table has no rows.
  void Store_Table_From_Project(TScriptTableKind kind, const std::string& table) override {
    switch (kind) {
      case TScriptTableKind::XY_Table: {
        xy_object points;
        read_rows<TXYCoordinate>(table, [&](TClientDataSet& r) { points.add_point(number(r, "X"), number(r, "Y")); });
        points.save_to_db();
        break;
      }
      case TScriptTableKind::XY_Pair_Table: {
        xy_pair_object pairs;
        read_rows<TXYPair>(table, [&](TClientDataSet& r) {
          pairs.add_pair(number(r, "X1"), number(r, "Y1"), number(r, "X2"), number(r, "Y2"));
        });
        pairs.save_to_db();
        break;
      }
      case TScriptTableKind::Profile_Table: {
        // A profile is one line: its table's first row.
        profile_object profile;
        // Still true after the loop means that no row was seen. Later rows are passed over by the
        // early return, and an empty table stores nothing, so the earlier profile remains.
        bool first = true;
        read_rows<TProfile>(table, [&](TClientDataSet& r) {
          if (!first) return;
          first = false;
          profile.x1 = number(r, "X1");
          profile.y1 = number(r, "Y1");
          profile.x2 = number(r, "X2");
          profile.y2 = number(r, "Y2");
          profile.swath = number(r, "Swath");
        });
        if (first) {
          Zardoz_Error("The Profile Table '" + table + "' holds no profile; the profile stays as it was.");
          break;
        }
        Store_Profile_Options(profile);
        break;
      }
    }
  }

  TProjectConnectionSettings Project_Connection() override {
    Tdm& d = open_project();
    TProjectConnectionSettings connection;
    // The data module's connection string never carries a password.
    connection.Data_Source = d.ConnectionString();
    connection.Login_Prompt = d.LoginPrompt;
    connection.Execute_Scripts = d.ProviderSupp().ExecuteScripts;
    return connection;
  }
};

// Static, because the slot holds just its address: the object has to outlive the time between
// installing and removing it, and nobody deletes it.
TProject_Script_Services provider;

}  // namespace project_script_services

void Install_Project_Script_Services() { Set_Script_Data_Services(&project_script_services::provider); }

void Remove_Project_Script_Services() { Set_Script_Data_Services(nullptr); }
