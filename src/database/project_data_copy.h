#pragma once

#include <bitset>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "coords/units.h"

class TDbConnection;
class TProviderSupp;

// How one column of the new Location table is filled when a template of an
// older layout is copied: from the template's column named by Value
// (AltField), or with Value itself as text (null when it is empty).
struct TDefaultItem {
  std::string FieldName;
  std::string Value;
  bool AltField = false;
};

class TDefaultList {
 public:
  void AddDefaultItem(const std::string& aFieldName, const std::string& aValue, bool IsAltField);
  void AddField(const std::string& aFieldName, const std::string& OldField) { AddDefaultItem(aFieldName, OldField, true); }
  void AddVal(const std::string& aFieldName, const std::string& aValue) { AddDefaultItem(aFieldName, aValue, false); }
  void AddVal(const std::string& aFieldName, int aValue) { AddDefaultItem(aFieldName, std::to_string(aValue), false); }
  std::vector<TDefaultItem> Items;
};

// The Location mapping of an older template for a project stored in the
// given coordinate system: the older collar columns go to the columns of
// that system, the settings of every system are filled in, and each collar
// is left to be recalculated.
TDefaultList Make_Default_List(TOV_Units CoordType, int SPC_Zone, int UTM_Zone, int UTM_Datum,
                               const TProviderSupp& ProviderSupp);

// The number of a township or range text ("T12S" -12, "R3E" 3); none when
// the text holds none.
std::optional<int> Township_Range_Value(const std::string& text);

// The offsets a legal description such as "500 FSL, 660 FWL" gives.
struct TLegalOffsets {
  std::optional<bool> fsl, fwl, offset_based;
  std::optional<double> x_offset, y_offset;
  bool clear_description = false;
};
TLegalOffsets Read_Legal_Description(const std::string& text);

// The typed data kinds a new project may take from its template, each a
// data table with its type table.
enum TCopyDataItem { cdiAquif, cdiBitmp, cdiIData, cdiIText, cdiLith, cdiPData, cdiPText, cdiStrat, cdiTData, cdiWellC };
inline constexpr int Copy_Data_Item_Count = 10;

struct TProjectCopyOptions {
  bool CopyBhData = false;   // Location and the borehole tables
  bool EnabledOnly = false;  // only the enabled boreholes and their rows
  std::bitset<Copy_Data_Item_Count> ToCopy;
  bool CopyProjectTables = false;
  // A template of an older layout: its Location columns are mapped by the
  // default list and its computed coordinates are left out.
  bool Upgrade15 = false;
  std::optional<TDefaultList> DefaultList;
  int TemplateVersion = 17;
};

// Copies a template project's database into a new project's: the project
// description, the boreholes with their tables, the chosen type tables with
// their data, and the dimensions. Boreholes and types are matched by name,
// so every row gets the new project's keys. Each borehole or typed table is
// copied in one transaction; a table that fails is rolled back and the copy
// goes on with the next.
class TDbCopy {
 public:
  TDbCopy(TDbConnection& Current, TDbConnection& Template, const std::string& TemplateFolder,
          const std::string& NewFolder);
  void Copy_Data(const TProjectCopyOptions& options);

 private:
  TDbConnection& fCurrent;
  TDbConnection& fTemplate;
  std::string fTemplateFolder, fNewFolder;
  std::vector<std::string> TemplateList;
  // Template BhId -> new BhId. By id, not by name: borehole names need not be
  // unique (not even apart from case), and rows must stay with their borehole.
  std::map<long long, long long> BhIdList;
  bool EnabledOnly = false;
  bool Upgrade15 = false;
  std::optional<TDefaultList> DefaultList;

  bool Template_Has(const std::string& table) const;
  // Rows of a template table into the new one, columns matched by name;
  // with a map, (template key -> new key) of every copied row.
  void Simple_Copy(const std::string& table, std::map<long long, long long>* map);
  void Copy_Location();
  void Copy_Borehole_Table(const std::string& table, const std::vector<std::pair<std::string, std::string>>& renames);
  // The key of the new type table's first row, which takes the rows of a
  // template without that type table.
  long long Fixed_Type_Id(const std::string& types);
  void Copy_Typed(TCopyDataItem item, bool with_data);
  void Copy_Dimensions();
  void Copy_Lookup_Tables(int TemplateVersion);
  void Import_Index_Tables();
  // Whether an older template's column stays behind (computed coordinates,
  // and the comment of the value kinds).
  bool Left_Out(const std::string& column, bool value_kind) const;
};

// The template's units into the new project's open database (dm).
void Copy_Template_Units(const std::string& TemplateFolder);
