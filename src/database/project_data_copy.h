#pragma once

#include <bitset>
#include <map>
#include <string>
#include <vector>

class TDbConnection;
class TProviderSupp;

// The typed data kinds a new project may take from its template, each a
// data table with its type table.
enum TCopyDataItem { cdiAquif, cdiBitmp, cdiIData, cdiIText, cdiLith, cdiPData, cdiPText, cdiStrat, cdiTData, cdiWellC };
inline constexpr int Copy_Data_Item_Count = 10;

struct TProjectCopyOptions {
  bool CopyBhData = false;   // Location and the borehole tables
  bool EnabledOnly = false;  // only the enabled boreholes and their rows
  std::bitset<Copy_Data_Item_Count> ToCopy;
  bool CopyProjectTables = false;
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
  std::map<std::string, long long> BhIdList;  // template borehole name (upper case) -> new BhId
  bool EnabledOnly = false;

  bool Template_Has(const std::string& table) const;
  // Rows of a template table into the new one, columns matched by name;
  // with a map, (second column -> new key).
  void Simple_Copy(const std::string& table, std::map<std::string, long long>* map);
  void Copy_Location();
  void Copy_Borehole_Table(const std::string& table);
  void Copy_Typed(TCopyDataItem item, bool with_data);
  void Copy_Dimensions();
};

// The template's units into the new project's open database (dm).
void Copy_Template_Units(const std::string& TemplateFolder);
