#pragma once

#include <initializer_list>
#include <optional>
#include <set>

#include <memory>
#include <string>
#include <vector>

#include "import_export/exchange/blocks/import_writers.h"
#include "import_export/exchange/blocks/straight_hole_positions.h"
#include "import_export/exchange/blocks/track_writers.h"
#include "import_export/import_layer/import_inserter.h"
#include "import_export/loader/load_dm.h"

// The wide writers of assay and log tables: one line per sample depth or
// interval with one column per track (two per unit for stratigraphy tops
// and bases), each line turned into one row per mapped column that holds a
// value. Made by the assay import with a column map of its own: the fixed
// columns first (the borehole, then the depths and the date), then one (or
// two) per entry of the caller's type list. A column the map leaves out is
// not read. A borehole's group is its rows of one type.
class TOVFkPrimitiveW : public TOVFkPrimitive {
 public:
  // Raises "Attempt to incorrectly assign Field mapping " when NewMap lacks
  // a fixed column or maps more types than FkList holds.
  TOVFkPrimitiveW(int fixed_count, int per_type, const std::vector<int>& NewMap, TIdValueList& FkList,
                  std::string Table, std::string TypeColumn, std::string Caption, TNegativeRule Negative);
  // The borehole (when its column is mapped), the fixed fields, then one
  // field per value column.
  TRowRules Fields(const TRawGroup& group, TSchemaFields& schema) override;
  bool Check(const std::vector<TFieldValue>& values, std::string& reason) override;
  void Write(TImportRows& rows) override;

  std::vector<int> value_map;
  std::vector<std::int32_t> BhIdsUpdated;
  // Whether every row written so far got its position with it; of one
  // borehole.
  bool Rows_Positioned() const override { return m_unpositioned.empty(); }
  bool Rows_Positioned(std::int32_t bh_id) const { return m_unpositioned.count(bh_id) == 0; }
  // The value of each value column of the current line; null: none.
  std::vector<std::optional<double>> Values;

 protected:
  // The kinds of the fixed fields after the borehole, and of a value column.
  virtual TRowRules Fixed_Fields(TSchemaFields& schema) = 0;
  virtual TFieldRule Value_Field(TSchemaFields& schema) = 0;
  TRowRules Value_Fields(TSchemaFields& schema) override { return Fixed_Fields(schema); }
  bool Begin_Borehole() override;
  bool Has_Rows() override { return false; }
  void Remove_Rows() override {}
  // The value column j of the current row (its field in the rules).
  const TFieldValue& Column(const TImportRows& rows, std::size_t j) const { return rows[m_fixed + j]; }
  // A numeric column's value after the negative rule; none when it is blank
  // or dropped.
  std::optional<double> Numeric_Column(const TImportRows& rows, std::size_t j) const;
  // Whether type i's rows of the current borehole are written.
  bool Writes_Type(std::size_t i) const { return i < m_write_type.size() && m_write_type[i]; }
  std::int32_t Type_Id(std::size_t index) const { return fList[index].Id; }
  // The number of value columns per type (2 for tops and bases).
  std::size_t Per_Type() const { return m_per_type; }

  std::string TableTypeName;
  TNegativeRule fNegative;

  // The rows of a line go to the table a group of rows at a time, not a
  // statement each: the values of the next row, of these columns (the same
  // on every call of a writer), to fill before Add_Row. `depths` (stored)
  // place the row: in a straight hole its X, Y, Z of each are filled here.
  std::vector<TDbValue>& Insert_Row(const std::vector<std::string>& columns, std::initializer_list<double> depths);
  void Add_Row() { m_inserter->Add(); }
  // The current borehole's rows are written without their positions.
  void Leave_Unpositioned() { m_unpositioned.insert(fBhId); }

 private:
  void note_borehole(std::int32_t id);
  std::size_t m_fixed = 0, m_per_type = 1;
  std::vector<bool> m_write_type;
  // The walk of the rows Write is at, and the inserter of its rows.
  TImportRows* m_rows = nullptr;
  // One inserter for rows written with their positions, one for the
  // others; m_inserter is the one the current row takes.
  std::unique_ptr<TImportInserter> m_inserters[2];
  TImportInserter* m_inserter = nullptr;
  std::optional<TStraightHolePositions> m_positions;
  bool m_positioned = false;  // the current borehole's
  std::set<std::int32_t> m_unpositioned;
};

class TOVIntervalW : public TOVFkPrimitiveW {
 public:
  TOVIntervalW(const std::vector<int>& NewMap, TIdValueList& FkList, TNegativeRule Negative = {});
  bool ParseLine(const TImportRows& rows, double TotalDepth) override;
  bool SaveRecord() override;
  double Depth1 = 0, Depth2 = 0;

 protected:
  TRowRules Fixed_Fields(TSchemaFields& schema) override;
  TFieldRule Value_Field(TSchemaFields& schema) override { return schema.Field("Interval", "Value"); }
};

class TOVITextW : public TOVFkPrimitiveW {
 public:
  TOVITextW(const std::vector<int>& NewMap, TIdValueList& FkList);
  bool ParseLine(const TImportRows& rows, double TotalDepth) override;
  bool SaveRecord() override;
  double Depth1 = 0, Depth2 = 0;
  std::vector<std::string> StringValues;

 protected:
  TRowRules Fixed_Fields(TSchemaFields& schema) override;
  TFieldRule Value_Field(TSchemaFields& schema) override { return schema.Field("IText", "Value"); }
};

class TOVTmIntervalW : public TOVFkPrimitiveW {
 public:
  TOVTmIntervalW(const std::vector<int>& NewMap, TIdValueList& FkList, TNegativeRule Negative = {});
  bool ParseLine(const TImportRows& rows, double TotalDepth) override;
  bool SaveRecord() override;
  // A row without a date is of DefaultDate.
  double Depth1 = 0, Depth2 = 0, fDate = 0, DefaultDate = 0;

 protected:
  TRowRules Fixed_Fields(TSchemaFields& schema) override;
  TFieldRule Value_Field(TSchemaFields& schema) override { return schema.Field("TmInterval", "Value"); }
};

class TOVPointW : public TOVFkPrimitiveW {
 public:
  TOVPointW(const std::vector<int>& NewMap, TIdValueList& FkList, TNegativeRule Negative = {});
  bool ParseLine(const TImportRows& rows, double TotalDepth) override;
  bool SaveRecord() override;
  double Depth = 0;

 protected:
  TRowRules Fixed_Fields(TSchemaFields& schema) override;
  TFieldRule Value_Field(TSchemaFields& schema) override { return schema.Field("Point", "Value"); }
};

class TOVPTextW : public TOVFkPrimitiveW {
 public:
  TOVPTextW(const std::vector<int>& NewMap, TIdValueList& FkList);
  bool ParseLine(const TImportRows& rows, double TotalDepth) override;
  bool SaveRecord() override;
  double Depth = 0;
  std::vector<std::string> StringValues;

 protected:
  TRowRules Fixed_Fields(TSchemaFields& schema) override;
  TFieldRule Value_Field(TSchemaFields& schema) override { return schema.Field("PText", "Value"); }
};

// Two columns per unit, top then base; with areElev they hold elevations,
// turned into depths below the borehole's elevation.
class TOVStratigraphyW : public TOVFkPrimitiveW {
 public:
  TOVStratigraphyW(const std::vector<int>& NewMap, TIdValueList& FkList, TNegativeRule Negative = {});
  bool ParseLine(const TImportRows& rows, double TotalDepth) override;
  bool SaveRecord() override;
  bool areElev = false;

 protected:
  TRowRules Fixed_Fields(TSchemaFields&) override { return {}; }
  TFieldRule Value_Field(TSchemaFields& schema) override { return schema.Field("Stratigraphy", "Depth1", "Depth"); }
};
