#pragma once

#include <memory>
#include <string>
#include <vector>

#include "coords/units.h"
#include "platform/errors/ov_error.h"
#include "database/provider_supp.h"
#include "core/db/db_query.h"

class TDbConnection;
class TOutfo;
class Tdm;
struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

// The writers of the block exchange format: a tab-delimited text file with
// one tagged block per table, or a workbook with one worksheet per table.
// The export drivers fill an export query for each block, and the writer
// pages through it:
//   writer.BeginDoc(); for each block { OpenPage(); WritePage() (or
//   WriteDimPage, WriteUnitsPg); ClosePage(); } writer.EndDoc();

// A refusal the export drivers show as a plain message.
class EExportError : public EOvError {
 public:
  using EOvError::EOvError;
};

// The SELECT of one block with what the writers need to know about it.
class TExportQuery {
 public:
  explicit TExportQuery(TDbConnection& connection);

  // The SELECT, one clause a line: select list, FROM, ORDER BY.
  std::vector<std::string> SQL;
  // Comma list of the table's standard columns, which the SELECT lists already.
  std::string fldlst;
  // The block's name: the text tag (upper-cased) and the sheet name.
  std::string wrkName;
  // A statement that counts the table's rows, or empty.
  std::string Reccnt;
  bool hasXYZ = false;
  bool isAPoint = false;
  // The output columns holding X, Y and Z, each between single quotes.
  std::string XVals, YVals, ZVals;

  // The rows of the whole table (whatever the borehole filter); 0 when
  // Reccnt is empty. Sizes the progress gauge only.
  int GetRecordCount();
  // Adds the table's other visible editor columns (except for the data
  // tracks), the XYZ columns with the XYZ option, and the borehole filter
  // unless every borehole is asked for.
  void AdjustQry(bool IncXYZ, bool AllLogs, const std::string& sBhId);

  // The dataset over SQL, read forward only.
  void Open();
  void Close();
  TDbQuery& Query() { return m_query; }
  TDbConnection& Connection() const { return m_connection; }
  const TProviderSupp& Provider() const { return m_provider; }

 private:
  TDbConnection& m_connection;
  TDbQuery m_query;
  TProviderSupp m_provider;
};

// Turns the relative XYZ columns of downhole tables into coordinates: the
// borehole's easting and northing added to X and Y, and Z added to the
// reference elevation (the collar's when the table's depths are measured
// from the collar, else the ground's).
class TLocationXYZ {
 public:
  explicit TLocationXYZ(TDbConnection& connection);
  void SetLoc(bool AllLogs, const std::string& sBhId);
  // Raises EOvError "The Borehole '<name>' was not found." for a borehole
  // the Location query does not hold.
  void Use_Borehole(const std::string& name, const std::string& table);

  double Easting() const { return fEasting; }
  double Northing() const { return fNorthing; }
  double dElev = 0;

 private:
  TDbConnection& m_connection;
  TProviderSupp m_provider;
  std::vector<std::string> StickupList;
  std::unique_ptr<TDbQuery> qry;
  std::string fTableName, fBorehole;
  int fDepthsMeasure = 0;
  double fEasting = 0, fNorthing = 0;
  bool m_located = false;
};

// The project's unit settings as the Unit System block gives them.
struct TExportUnits {
  TOV_Units CoordType = Units_Undefined;
  TOV_Units ZUnits = Units_Undefined;
  double LcsLon = 0, LcsLat = 0;
  int SPCZone = 0;
  int UTMDatum = 0;
  int UTMZone = 0;  // negative in the southern hemisphere
  TOV_Units Area = Units_Undefined, Volume = Units_Undefined, Mass = Units_Undefined;
};
TExportUnits Export_Units_Of(const Tdm& project);

class TCustomWriter {
 public:
  // With the XYZ option the writer adds absolute coordinates, read from the
  // Location table on the query's connection.
  TCustomWriter(bool IncXYZ, TExportQuery* Qry, const std::string& sBhId, bool AllLogs);
  virtual ~TCustomWriter();
  TCustomWriter(const TCustomWriter&) = delete;
  TCustomWriter& operator=(const TCustomWriter&) = delete;

  virtual void BeginDoc() = 0;
  virtual void EndDoc() = 0;
  virtual void OpenPage() = 0;
  virtual void ClosePage() = 0;
  virtual void WritePage() = 0;
  virtual void WriteDimPage(const TOutfo& dimensions) = 0;
  virtual void WriteUnitsPg(const TExportUnits& units) = 0;
  // The text of a field of the current record: empty for null, floats in
  // the general format with the XYZ adjustment, anything else as text.
  virtual std::string FieldValue(TDbField& field);

  // True in batch mode or when the file does not exist; otherwise asks
  // whether to replace it: No gives false, closing the box raises
  // EExportError "User cancelled export".
  bool Confirm_Overwrite(const std::string& file_name) const;

  void SetPath(const std::string& path) { fPath = path; }
  const std::string& Path() const { return fPath; }

  bool IncXYZ = false;
  bool AllLogs = false;
  std::string sBhId;
  bool Batch_Mode = false;

 protected:
  // A float field's value with the XYZ adjustment of its column.
  double adjusted_float(TDbField& field) const;
  bool uses_xyz() const;
  // Runs fn for each record of the open query, with the borehole set for
  // the XYZ columns, the gauge and the cancel flag as long pages need them.
  template <typename F>
  void for_each_record(int count, F&& fn);

  TExportQuery* fQry = nullptr;
  std::unique_ptr<TLocationXYZ> LocXYZ;
  std::string fPath;
};

class TASCIIWriter : public TCustomWriter {
 public:
  using TCustomWriter::TCustomWriter;
  // Writes an open document first (the blocks finished so far).
  ~TASCIIWriter() override;

  void BeginDoc() override;
  void EndDoc() override;
  void OpenPage() override;
  void ClosePage() override;
  void WritePage() override;
  void WriteDimPage(const TOutfo& dimensions) override;
  void WriteUnitsPg(const TExportUnits& units) override;

  // Path with the extension ".txt".
  const std::string& Filename() const { return fFilename; }
  bool IncludeTitles = true;
  std::string Delimiter = "\t";

 private:
  void add_line(const std::string& line);

  std::string fDoc;
  bool fDocOpen = false;
  std::string fFilename;
};

class TExcelWriter : public TCustomWriter {
 public:
  TExcelWriter(bool IncXYZ, TExportQuery* Qry, const std::string& sBhId, bool AllLogs);
  // An unfinished workbook is discarded; the file stays as it was.
  ~TExcelWriter() override;

  void BeginDoc() override;
  void EndDoc() override;
  void OpenPage() override;
  void ClosePage() override;
  void WritePage() override;
  void WriteDimPage(const TOutfo& dimensions) override;
  void WriteUnitsPg(const TExportUnits& units) override;

  // The sheet's rows: its title row and the records together.
  static constexpr int Max_Excel_Rows = 1048576;
  // Open the workbook for the user when it is written.
  bool fEditFile = false;
  int worksheet = 1;

 private:
  lxw_worksheet* sheet_named(const std::string& name);
  lxw_worksheet* add_sheet(const std::string& name);
  void write_two_rows(const std::string& sheet, const std::vector<std::string>& titles,
                      const std::vector<double>& values, const std::vector<bool>& integers,
                      const std::vector<std::string>& texts);

  struct TState;
  std::unique_ptr<TState> m;
};
