#pragma once

#include <string>
#include <vector>

#include "import_export/exchange/blocks/import_writers.h"

class TDbQuery;

// The type-table blocks: patterned types (lithology, stratigraphy, aquifer,
// bitmap, hydrostratigraphy and well-construction types) and the names of
// the data tracks. A type is matched to the project's by its name, ignoring
// case and the blanks at its ends: a patterned type of the same name takes
// the block's style in place, a track name is left as it is; only names the
// project lacks are added, and the factory's list learns them, so that later
// blocks of the import use the same rows.
class TOVType : public TOVCustomPrime, public TFieldMapped {
 public:
  TOVType(TIdValueList& FkList, TDbQuery& DataSet) : fList(FkList), fDataSet(DataSet) {}
  void Write(TImportRows& rows) override;

  std::string TypeName;

 protected:
  virtual bool ParseLine(const TImportRows& rows) = 0;
  virtual bool SaveRecord() = 0;
  TIdValueList& fList;
  TDbQuery& fDataSet;
};

// Nine columns: name, pattern number (or the whole pattern with "/"), size,
// background, foreground, thickness, fill percent, density and G value; a G
// value left empty numbers the type in block order.
class TGeoUnit : public TOVType {
 public:
  TGeoUnit(TIdValueList& FkList, TDbQuery& DataSet, std::string Table, bool IncGValue = true);
  TRowRules Fields(const TRawGroup& group, TSchemaFields& schema) override;
  bool Check(const std::vector<TFieldValue>& values, std::string& reason) override;

  int fIndex = 1;
  bool Inc_GValue = true;
  int FillPercent = 100;
  double Density = 1.0, GValue = 0;
  pattern_rec Pattern;

 protected:
  bool ParseLine(const TImportRows& rows) override;
  bool SaveRecord() override;

 private:
  std::string fTable;
};

// One column, the name; an existing name is left unchanged.
class TOVName : public TOVType {
 public:
  TOVName(TIdValueList& FkList, TDbQuery& DataSet, std::string Table);
  TRowRules Fields(const TRawGroup& group, TSchemaFields& schema) override;
  void Write(TImportRows& rows) override;

  int fIndex = 0;

 protected:
  bool ParseLine(const TImportRows& rows) override;
  bool SaveRecord() override;

 private:
  std::string fTable;
};
