#pragma once

#include <memory>
#include <string>

#include "import_export/vendor/ihs_records.h"

// The records of IHS 297 well-data files (version 1.1, comma-separated or
// fixed-width). Each class declares its fields in line order with the
// vendor's widths and where each value goes when the well is saved.

class TIhsStartRecord : public TCustomIhsRecord {
 public:
  TIhsStartRecord();
};
class TIhsEndRecord : public TCustomIhsRecord {
 public:
  TIhsEndRecord();
};
class TIhsGenInfoRecord : public TCustomIhsRecord {
 public:
  TIhsGenInfoRecord();
};
class TIhsBCLocationRecord : public TCustomIhsRecord {
 public:
  TIhsBCLocationRecord();
  // Township and range signed by their directions (S and W negative).
  void PostProcessData() override;
};
class TIhsFootageLocRecord : public TCustomIhsRecord {
 public:
  TIhsFootageLocRecord();
  // The footages become an offset-based land-grid description.
  void PostProcessData() override;
};
class TIhsOperatorRecord : public TCustomIhsRecord {
 public:
  TIhsOperatorRecord();
};
class TIhsFormationTopsRecord : public TCustomIhsRecord {
 public:
  TIhsFormationTopsRecord();
};
class TIhsFormationBottomsRecord : public TCustomIhsRecord {
 public:
  TIhsFormationBottomsRecord();
};
class TIhsIPPerfsRecord : public TCustomIhsRecord {
 public:
  TIhsIPPerfsRecord();
  void PostProcessData() override;
};
class TIhsDrillStemRecord : public TCustomIhsRecord {
 public:
  TIhsDrillStemRecord();
  void PostProcessData() override;
};
class TIhsCoreDataRecord : public TCustomIhsRecord {
 public:
  TIhsCoreDataRecord();
  void PostProcessData() override;
};
class TIhsCasingDataRecord : public TCustomIhsRecord {
 public:
  TIhsCasingDataRecord();
  // The size text (8 5/8) becomes an outer diameter; the type "Casing".
  void PostProcessData() override;
};
class TIhsTubingDataRecord : public TCustomIhsRecord {
 public:
  TIhsTubingDataRecord();
  void PostProcessData() override;
};
class TIhsDirectSurveyRecord : public TCustomIhsRecord {
 public:
  TIhsDirectSurveyRecord();
};

// The record of a code; nullptr for a code the format does not know.
class TIhsMakeRecord {
 public:
  static std::unique_ptr<TCustomIhsRecord> MakeRecord(const std::string& code);
};

// A size such as 8 5/8, 5/8, 7 or "4 1/2 in" as a number; 0 for an empty
// text or one that does not begin with a number.
double Read_Mixed_Fraction(const std::string& text);
