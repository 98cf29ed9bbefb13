#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "import_export/import_layer/import_run.h"
#include "import_export/import_layer/row_validation.h"

class TImportRows;
class Tdm;
class TLASReader;
class TWorm;

// One LAS file, as the import wizard prepared it in its reader, into the
// project database: the chosen header items into the borehole's Location
// record (fields and comment lines), the chosen curves as point data of
// their point types, and optionally two curves as the downhole survey. The
// borehole is matched by name, ignoring case, or added. Everything is
// written in one transaction on the project connection through the import
// layer (import_run.h), the points through one prepared statement; every
// chosen value is read as a number by the layer's validation first, and an
// error or a cancel writes nothing.
class TLASWriter {
 public:
  explicit TLASWriter(Tdm& project);
  ~TLASWriter();
  TLASWriter(const TLASWriter&) = delete;
  TLASWriter& operator=(const TLASWriter&) = delete;

  TLASReader* LasImp_ref = nullptr;  // not owned
  bool FormatComments = false;
  bool ImportOrientation = false;
  int AzimuthIndex = -1;      // curve index in the reader
  int InclinationIndex = -1;  // curve index in the reader
  int CurrInclin = 0;         // the project's inclination convention
  int NewInclin = 0;          // the convention of the file's inclinations
  int OrientationDecimateInterval = 1;
  // What becomes of the rows the borehole already holds of a chosen curve's
  // type or of its survey: the window's question (asked once per group, or
  // once for all), or, unset, Existing_Data. Replace was the one behaviour
  // before the question, and stays the preset.
  std::function<TExistingData(const TExistingGroup& group, bool& for_all)> Ask_Existing_Data;
  TExistingData Existing_Data = TExistingData::Replace;
  // A total depth above the deepest data the borehole holds once the file
  // is written (its own rows included) would cut its log or lithology off:
  // the window's question whether to set it all the same. Unset, or
  // answered no, the mapping is refused with its reason in the report, and
  // the borehole keeps its total depth (one the import added takes the
  // depth of its deepest data).
  struct TTotalDepthQuestion {
    std::string Borehole;
    double Total_Depth = 0;  // what the file gives, in the project's units
    double Deepest = 0;      // the deepest depth the borehole holds
    std::string Table;       // where it is
  };
  std::function<bool(const TTotalDepthQuestion& question)> Ask_Total_Depth;
  // A depth as the messages write it: "14.2", not its binary neighbour.
  static std::string Depth_Text(double depth);

  // Read_File, then Write.
  void Import();
  // Reads the rows of the file and checks every value of the chosen curves
  // (and of the survey) before anything is written: a file whose data
  // cannot be read whole, or with a value that is no number, is refused
  // here (EImportFault), so that the caller changes nothing, not even the
  // Location table's fields.
  void Read_File();
  // Writes what Read_File read, in one transaction; false when the file was
  // undone (a refused statement, a full disk, a cancel), which the import
  // layer's report has told.
  bool Write();
  // The borehole written by the last Import; -1 before.
  int BhId() const { return fBhId; }
  // Point rows written by the last Import.
  long long PointsWritten() const { return fPoints; }

  // The comment line's label: "Desc [NAME]" (or the mnemonic alone) brought
  // to 30 characters with a run of dots, or cut to 29 and a blank.
  static std::string Comment_Label(const std::string& desc, const std::string& name);
  // The other-information lines as one tidy line: lower case, a capital
  // after every ".", line breaks and tabs as blanks, runs of blanks as one.
  static std::string Tidy_Comments(const std::vector<std::string>& lines);

 private:
  Tdm& fProject;
  int fBhId = -1;
  long long fPoints = 0;
  std::unique_ptr<TWorm> worm;
  double dOffset = 0;

  class TTarget;

  // The file's rows as read, and the rules the layer reads them by: the
  // depth, each chosen curve, then the survey's two curves in curve order.
  TRawFile fRaw;
  TRowRules fRules;
  TImportNotation fNotation;
  // The rows kept: the point curves' (depth first, then each chosen curve)
  // and the survey's (depth, then the two curves in curve order).
  std::vector<double> fPointData, fSurveyData;
  std::vector<size_t> fPointCurves;
  int fPointRows = 0, fSurveyRows = 0;
  bool fRead = false;

  bool Depth_Read(const std::vector<TFieldValue>& values, std::string& reason) const;
  void Check_Survey_Curves() const;
  void Write_Rows(TImportRows& rows);
  bool Write_Location();
  // The total depth the chosen items give (Write_Location leaves it for
  // this, which runs once the rows are in).
  bool fSetTotalDepth = false;
  double fTotalDepth = 0;
  void Write_Total_Depth(TImportWrite& write, bool existed);
  void Write_Point_Types();
  std::vector<int> Type_Map(TImportWrite& write);
  bool Survey_Wanted(TImportWrite& write);
  void Write_Survey();
  void Write_Points(const std::vector<int>& types);
};
