#pragma once

#include <memory>
#include <string>

#include "import_export/vendor/ihs_records.h"

// The records of Tobin WCS well files: one well per fixed-width line, type
// 2 a well and type 3 a directional well whose line goes on with the
// bottom-hole location. The datasheet's WCS import reads the same records.

class TWcsHeader2Record : public TCustomIhsRecord {
 public:
  TWcsHeader2Record();
  // Codes become their descriptions and the coordinates, written without a
  // decimal point, get their five decimals (longitudes west).
  void PostProcessData() override;

 protected:
  TWcsHeader2Record(const std::string& RecordName, const std::string& RecordType);
  void AddSurveyFields(const std::string& prefix, TIhsFieldMap map_all);
  void AddCoordinateFields(const std::string& prefix, TIhsFieldMap map_all);
  // The type 2 fields after the first group.
  void AddWellFields();

 private:
  bool fCommon = true;
};

class TWcsOrientationRecord : public TCustomIhsRecord {
 public:
  TWcsOrientationRecord();
};

class TWcsHeader3Record : public TWcsHeader2Record {
 public:
  TWcsHeader3Record();
  // The type 2 processing, then the one survey station from the surface to
  // the bottom hole. Raises EIhsError when the offset exceeds the total
  // depth or the depth is 0: the hole's inclination is then undefined.
  void PostProcessData() override;
  std::unique_ptr<TWcsOrientationRecord> OrientationRec;
};

// The record of a line's type ("2" or "3"); nullptr for any other.
std::unique_ptr<TWcsHeader2Record> Make_Wcs_Record(const std::string& type);

// The description of a Data Source or Meta Data code (its first character);
// the code itself when it has none.
std::string Wcs_Data_Source(const std::string& code);
std::string Wcs_Meta_Data(const std::string& code);
