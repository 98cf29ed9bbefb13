#pragma once

#include <string>
#include <vector>

#include "import_export/exchange/blocks/import_writers.h"

class TDbQuery;

// The type-table blocks: patterned types (lithology, stratigraphy, aquifer,
// bitmap, hydrostratigraphy and well-construction types) and the names of
// the data tracks. A type of the same name (ignoring case) is updated in
// place or left as it is; new ones are added and put into the factory's
// list, so that later blocks of the import know them.
class TOVType : public TOVCustomPrime, public TFieldMapped {
 public:
  TOVType(TIdValueList& FkList, TDbQuery& DataSet) : fList(FkList), fDataSet(DataSet) {}
  virtual bool ParseLine(const std::vector<std::string>& Values) = 0;
  void SaveBlock(TInputBlock& Block) override;

  std::string TypeName;

 protected:
  TIdValueList& fList;
  TDbQuery& fDataSet;
};

// Nine columns: name, pattern number (or the whole pattern with "/"), size,
// background, foreground, thickness, fill percent, density and G value; a G
// value left empty numbers the type in block order.
class TGeoUnit : public TOVType {
 public:
  TGeoUnit(TIdValueList& FkList, TDbQuery& DataSet, bool IncGValue = true);
  bool ParseLine(const std::vector<std::string>& Values) override;
  bool SaveRecord() override;

  int fIndex = 1;
  bool Inc_GValue = true;
  int FillPercent = 100;
  double Density = 1.0, GValue = 0;
  pattern_rec Pattern;
};

// One column, the name; an existing name is left unchanged.
class TOVName : public TOVType {
 public:
  TOVName(TIdValueList& FkList, TDbQuery& DataSet);
  bool ParseLine(const std::vector<std::string>& Values) override;
  bool SaveRecord() override;
  // A one-column list written without a title line gave its first name to
  // the reader as the title: it is written too, last.
  void SaveBlock(TInputBlock& Block) override;

  int fIndex = 0;
};
