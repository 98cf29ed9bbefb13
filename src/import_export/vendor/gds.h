#pragma once

#include <string>

#include "import_export/vendor/ihs_records.h"

// The records of GDS well-data files: the fixed-record GDSII header (four
// 80-column lines read as one) and its tops, and the comma-separated flat
// file in its land-grid and Texas variants. GDS numbers above 99990 are the
// vendor's blanks.

// The GDSII header as read: HDR1, HDR2, HDR3 and LOC1 joined.
class TGdsHeaderRecord : public TCustomIhsRecord {
 public:
  TGdsHeaderRecord();
  // The locator becomes meridian, township and range (or survey and block
  // in Texas), the well number joins the name, coordinates without a point
  // get their five decimals (longitudes west), and the legal description
  // is read as footage calls or quarter calls.
  void PostProcessData() override;
};

// The GDSII header as the user's field mapping sees it: the fields a header
// has after post-processing.
class TGdsHeaderRecordS : public TCustomIhsRecord {
 public:
  TGdsHeaderRecordS();
};

// One 15-character top of a GDSII tops group.
class TGdsFormationTopRecord : public TCustomIhsRecord {
 public:
  TGdsFormationTopRecord();
};

// The twelve header tokens common to both flat-file variants.
class TGdsHeaderCsvRecord : public TCustomIhsRecord {
 public:
  TGdsHeaderCsvRecord();
  void PostProcessData() override;
};

class TGdsHeaderCsvTrRecord : public TGdsHeaderCsvRecord {
 public:
  TGdsHeaderCsvTrRecord();
  void PostProcessData() override;
};

class TGdsHeaderCsvTxRecord : public TGdsHeaderCsvRecord {
 public:
  TGdsHeaderCsvTxRecord();
  void PostProcessData() override;
};

class TGdsFormationTopCsvRecord : public TCustomIhsRecord {
 public:
  TGdsFormationTopCsvRecord();
};

// The principal-meridian code of a meridian text: the text itself when it
// is an integer, else by state and letter (OK C 11, OK I 17, NM M 23, KS K,
// CO C, NE N and WY W 6, UT U 26); "-1" for anything else.
std::string Meridian_Code_From_Text(const std::string& meridian, const std::string& state);

// The right-trimmed text padded with blanks or cut to the length.
std::string Pad_Or_Cut(const std::string& text, std::size_t length);

// Appends the four footage fields of "1980 FNL 660 FEL" (offsets from the
// north or south and the east or west line) to the record.
void Add_Footage_Fields(TCustomIhsRecord& record, const std::string& description);
