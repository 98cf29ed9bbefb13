#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "coords/units.h"
#include "core/value_lists.h"
#include "import_export/external_db/ado_import_table.h"
#include "import_export/external_db/import_template.h"

class TAGSReader;
class TDbConnection;

// The importers that copy one group of an AGS file into one project table
// under a field map of the group's headings onto the table's fields. They
// share the field map, the borehole list and the template elements with the
// outside-database importers, but take their rows from the group the AGS
// reader has loaded, in file order, and always find a row's borehole by the
// file's hole-id heading (HOLE_ID, LOCA_ID). Cells are text; numbers only
// where a conversion applies, depths and elevations always from metres.
//
// Names of tables and fields in the statements come from the data
// dictionary only (the map's entries are looked up there, a file's heading
// never becomes an identifier); the file's values are always bound.
namespace AGSImportTableUnit {

// What every importer of one run shares: the reader of the open file, the
// project connection and the project's depth unit.
class TImportControl {
 public:
  TAGSReader* Reader = nullptr;
  TDbConnection* OvConnection = nullptr;
  TOV_Units ZUnits = Linear_Meters;

  // The list made anew from the project's boreholes (name, BhId).
  void SetBhList(std::unique_ptr<TIdValueList>& lst) const;
  // After a Location import: -1 takes the id of the borehole of that name;
  // a negated id (a borehole imported again under a new name) takes the new
  // borehole's id, and the entry the name the file uses. An absent list is
  // made by SetBhList.
  void UpdateBhList(std::unique_ptr<TIdValueList>& lst) const;
};

struct TIdCode {
  std::string Code, Desc;
  std::int32_t Id = -1;
};

class TIdCodeList {
 public:
  // The index of the new item; -1 and nothing added for an empty code.
  int AddIdCodeItem(const std::string& aCode, const std::string& aDesc, std::int32_t aId);
  // The first item whose code (description) equals the text ignoring case.
  bool Find(const std::string& aCode, int& aIdx) const;
  bool FindDesc(const std::string& aDesc, int& aIdx) const;
  std::vector<TIdCode> Items;
};

// One group into a table without an importer of its own (Lithology,
// Stratigraphy, Orientation, Fracture, Aquifer, WellConstruction ...). A
// table with a type table gets its type names from the distinct cells of
// the mapped type heading, as the dictionary describes its codes.
class TImportTable {
 public:
  TImportTable();
  virtual ~TImportTable();
  TImportTable(const TImportTable&) = delete;
  TImportTable& operator=(const TImportTable&) = delete;

  // Builds the field map from the data dictionary.
  virtual void SetOvTable(const std::string& name);
  const std::string& OvTable() const { return fOvTable; }
  // Stores the group and loads it into the reader's block.
  virtual void SetImportTable(const std::string& name);
  const std::string& ImportTable() const { return fImportTable; }
  const std::string& ForeignKeyTable() const { return fForeignKeyTable; }

  virtual void ImportData(std::unique_ptr<TIdValueList>& bhList);
  virtual void SaveToTemplate(TXMLTableTypeList Tables);
  virtual void SetFromTemplate(const TXMLTableType& Table);
  void SetFieldMapValue(const std::string& name, const std::string& heading);
  int FieldMapIndex(const std::string& name) const;
  // Loads the group when the block holds another; a warning when it is
  // missing or no reader is set.
  void LoadImportBlock();

  TImportControl* Control = nullptr;
  TStatusCallback StatusCallback;
  std::string ForeignKeyField;
  std::vector<TFieldMapEntry> FieldMap;

 protected:
  void Begin_Import();
  void ReportWarning(const std::string& caption, const std::string& text) const;
  void UpdateStatus(int major, int minor, const std::string& text, bool& aborted);
  void FillTypeTable(const std::string& type_heading, TIdCodeList& codes);
  // The depth unit of the project: metres of the file converted into it.
  double to_project_z(double metres) const;

  std::string fImportTable, fOvTable, fForeignKeyTable;
  int fMajorProgress = -1, fMinorProgress = -1;
};

// Interval, Point, TmInterval, IText and PText: each chosen heading is a
// data type (side by side), or one heading names the type and another holds
// the value (one a row). Types are named by the dictionary's description of
// a code or heading where it has one.
class TImportIPTable : public TImportTable, public IImportIPTable {
 public:
  void SetOvTable(const std::string& name) override;
  void SetImportTable(const std::string& name) override;
  void ImportData(std::unique_ptr<TIdValueList>& bhList) override;
  void SaveToTemplate(TXMLTableTypeList Tables) override;
  void SetFromTemplate(const TXMLTableType& Table) override;

  // Leaves only the numeric headings of an AGS 4 group (TYPE beginning with
  // a digit, or XN or U); nothing for text tables or AGS 3 files.
  void RemoveNonNumericFields(std::vector<std::string>& Assays) override;
  // The distinct cells of that heading, in row order.
  void SetLbAssayFields(std::vector<std::string>& lbAssays, const std::string& aAssayName) override;

  bool TextValues = false;
  const std::string& TypeIdName() const { return fTypeIdName; }

 private:
  std::string fTypeTable, fTypeIdName;
  std::vector<std::string> fPositionFields;
  int fTypeNameSize = 0;
  std::int32_t TypeIdFor(const std::string& name);
};

// The location group into Location: one borehole per row, coordinates
// converted from the file's system into the project's (the global
// coordinate converter, set up by the caller), elevations and depths from
// metres, one mapped heading as the borehole comment; what happens to a
// borehole whose name exists is asked (or, in scripts, it is kept).
class TImportLocTable : public TImportTable {
 public:
  void SetOvTable(const std::string& name) override;
  void ImportData(std::unique_ptr<TIdValueList>& bhList) override;
  void SaveToTemplate(TXMLTableTypeList Tables) override;
  void SetFromTemplate(const TXMLTableType& Table) override;
};

}  // namespace AGSImportTableUnit

// The whole AGS import of a saved template, without a window: the AGS file
// (empty: the one the template names), the file's coordinate system and
// every table's mapping from the template, the Location table first.
// Problems go to ImportError.log in the project folder; false when the
// file or template was missing or a failure stopped the run.
bool Run_Ags_Import_Template(const std::string& AgsFile, const std::string& TemplateFile);
