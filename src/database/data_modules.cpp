#include "database/data_modules.h"

#include <memory>

#include "platform/errors/ov_error.h"
#include "core/location_fields.h"
#include "database/dict_data.h"
#include "database/dictionary_upgrade.h"
#include "database/dm.h"
#include "database/global_obj.h"
#include "database/outfo.h"

namespace {

// The dictionary as pick lists read it: the Location table's field rows.
class TDictLocationFields : public ILocationFieldSource {
 public:
  std::vector<TDictFieldRow> Location_Field_Rows() override {
    std::vector<TDictFieldRow> rows;
    if (!dmDict || !Locate_Location()) return rows;
    TClientDataSet& fields = dmDict->cdField;
    for (fields.First(); !fields.Eof(); fields.Next()) {
      TDictFieldRow row;
      row.FieldName = fields.FieldByName("FieldName").AsString();
      row.ShortDescription = fields.FieldByName("ShortDesc").AsString();
      row.ColumnType = fields.FieldByName("ColType").AsString();
      row.DefaultValue = fields.FieldByName("DefaultValue").AsString();
      row.Internal = Flag(fields, "IsInternal", false);
      row.Required = Flag(fields, "IsRequired", false);
      row.Displayed = Flag(fields, "IsDisplayed", true);
      row.Editable = Flag(fields, "IsEditable", true);
      rows.push_back(row);
    }
    return rows;
  }

  static bool Flag(TClientDataSet& fields, const char* name, bool default_value) {
    const TField& field = fields.FieldByName(name);
    return field.IsNull() ? default_value : field.AsBoolean();
  }

  // The Location table made current and its field list read again.
  static bool Locate_Location() {
    if (dmDict->CurrentPath().empty()) return false;
    dmDict->RefreshTable(dmDict->cdTable);
    if (!dmDict->cdTable.Locate("TableName", {TDbValue::Text("Location")}, {true, false})) return false;
    dmDict->RefreshTable(dmDict->cdField);
    return true;
  }
};

TDictLocationFields location_fields;
TDictionaryUpgrade dictionary_upgrade_data_modules;

Tdm& project_database() {
  if (!dm) throw EOvError("The project database is not available.");
  return *dm;
}

}  // namespace

ILocationFieldSource& Dictionary_Location_Fields() { return location_fields; }

void Create_Data_Modules() {
  dm = std::make_unique<Tdm>();
  dmDict = std::make_unique<TdmDict>();
  GlobalObj = std::make_unique<TGlobalObj>();
  Set_Location_Field_Source(&location_fields);
  Set_Dictionary_Upgrade(&dictionary_upgrade_data_modules);
}

void Free_Data_Modules() {
  Set_Dictionary_Upgrade(nullptr);
  Set_Location_Field_Source(nullptr);
  GlobalObj.reset();
  if (dm) dm->CloseDatabase();
  dmDict.reset();
  dm.reset();
  Outfo.reset();
}

bool Write_Location_Field_Default(const std::string& field_name, const std::string& value) {
  if (!dmDict || !TDictLocationFields::Locate_Location()) return false;
  TClientDataSet& fields = dmDict->cdField;
  if (!fields.Locate("FieldName", {TDbValue::Text(field_name)}, {true, false})) return false;
  fields.Edit();
  fields.FieldByName("DefaultValue").SetAsString(value);
  fields.Post();
  return true;
}

xy_type Project_LCS_Origin() { return project_database().LCSOrigin(); }

void Set_Project_LCS_Origin(const xy_type& origin) { project_database().SetLCSOrigin(origin); }
