#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "coords/coordinate_converter.h"
#include "core/drawing_attributes.h"
#include "core/records.h"
#include "database/type_table_transfer.h"
#include "import_export/import_layer/import_run.h"

class Tdm;
class TdmLoad;
class TDbConnection;
class TDbQuery;

// The imports of log-plotting data files (.dat): a template file names the
// entities (tracks) the files hold; the user says which of them go into
// which table of the borehole database; every data file then becomes one
// borehole named after the file.

enum TEntType {
  etLith, etGeoChem, etGeoPhys, etSymbol, etText, etWellCon, etBitmap, etSurvey, etEdText, etFillBar,
  etVertText, etTadpole, etMCrv, etMHist, etOther, etEol, etEOD, etSetup
};
enum TMHistType { mhtInterval, mhtTime, mhtText };
enum TMCrvType { mctPoint, mctText };
enum TDuplicate { dSkip, dReplace, dCreate, dUpdate };

struct TEntity {
  bool Include = false;
  TEntType EntType = etOther;
  bool Lith = true;  // lithology rather than stratigraphy
  int Track = 0;
  TMHistType MHistType = mhtInterval;
  TMCrvType MCrvType = mctPoint;
};

// An Edit-Text entity mapped to a Location field, named by the field's
// caption (its short description in the data dictionary).
class TETFields {
 public:
  const std::string& ShortDesc() const { return fShortDesc; }
  // Stores the caption and finds the name of the Location field that has it.
  void SetShortDesc(const std::string& caption);
  std::string FieldName;

 private:
  std::string fShortDesc;
};

class TTLImporter {
 public:
  TTLImporter();
  ~TTLImporter();
  TTLImporter(const TTLImporter&) = delete;
  TTLImporter& operator=(const TTLImporter&) = delete;

  // The template: entity lists (.enm, any case) or a data file. Raises
  // EOvError "There are no entities in the selected file." for a file
  // without any; false when it cannot be read.
  bool BuildImportTemplate(const std::string& file_name);
  void ClearETFieldList() { ETFieldList.clear(); }
  // Marks the entity of the type and name (ignoring case) as included or
  // not; an inclusion counts in Items. nullptr when there is none.
  TEntity* SetInclude(TEntType type, const std::string& name, bool include);
  TEntity* SetInclude(TEntType type, const std::string& name, bool include, TMHistType hist_type);
  TEntity* SetInclude(TEntType type, const std::string& name, bool include, TMCrvType curve_type);
  // Imports each file as a borehole through the import layer: the file is
  // read whole, every field of the sections the user chose is read by its
  // type (a value that is none makes its record a bad row, named with file,
  // line and column), and the file is written in one transaction, with
  // progress and the cancel flag served per record and per file. A file
  // that cannot be read whole (cut short: without its END-LOG: line) or
  // with a bad row (unless SkipBadRows) imports nothing and counts in
  // FailedFiles. The number of boreholes added.
  int ProcessFiles(const std::string& output_path, const std::vector<std::string>& input_files);

  std::vector<std::pair<std::string, TEntity>> FieldList;
  // Edit-Text name -> the Location field it fills (names ignore case).
  std::map<std::string, TETFields> ETFieldList;
  int Items = 0;
  std::string KeywordFile;
  char Terminator = '^';
  int CurrentSurvey = 0;  // the project's inclination convention
  int ConvertSurvey = 0;  // the data files' convention
  std::string FractureName, VectorName, DateFieldName;
  int sym_index = 1;
  TColor sym_color = clBlack;
  bool EditText2Comment = false;
  // A file whose borehole the project has: skipped, the borehole replaced,
  // a new one of a new name, or the borehole updated, each section's rows
  // it holds already skipped, added to or replaced as ExistingData (or the
  // window's AskExistingData) says.
  TDuplicate Duplicates = dSkip;
  TExistingData ExistingData = TExistingData::Skip;
  std::function<TExistingData(const TExistingGroup& group, bool& for_all)> AskExistingData;
  // Leave bad records out and import the rest of the file (reported);
  // otherwise one bad record refuses the file. In the window the question
  // in its place.
  bool SkipBadRows = false;
  std::function<bool(std::size_t count, const std::vector<std::string>& first)> AskSkipBadRows;
  double ZConvFact = 1.0;
  pattern_rec Pattern;
  // The data files' coordinate system and the project's: easting and
  // northing are converted when the two differ; a new borehole keeps the
  // file's own values in the Location fields of that system (dd_lon and
  // dd_lat, lcs_, spc_ or utm_ x and y with their unit, zone and datum).
  TUnitz InDat, OutDat;
  int InDatumIndex = 0;  // the files' UTM datum, as utm_datum stores it

  // Lithology, stratigraphy and well-construction types take the keyword
  // file's pattern: a new type always, one the table holds already when
  // the user chooses so in the "Choose Pattern" dialog (asked while
  // AskToReplace is on; the answer given "for all" holds for the rest of
  // the run). Without the dialog a stored type keeps its pattern.
  bool AskToReplace = true;
  TChoosePattern ChoosePattern;
  // Files whose import failed in the last run.
  int FailedFiles = 0;
  // The last run was stopped by the cancel flag (tested for every record).
  bool Cancelled = false;

  // Status lines of the run ("Reading ...", "  Borehole Added: ...").
  std::function<void(const std::string&)> DisplayMessage;
  // After a file failed: whether to go on (not asked after the last file,
  // whose error is shown as a warning). Without it the import goes on.
  std::function<bool(const std::string& error)> AskContinue;

  Tdm* Project = nullptr;  // the project written; dm when not set

 private:
  // One file's import: the import layer's target, with a method per kind
  // of record.
  class TFileImport;
  void Message(const std::string& text);
  const TEntity* Included(TEntType type, const std::string& name) const;
  // Whether the file added a borehole; raises EOvError when it failed
  // (after reporting it) and EZardozAbort when it was cancelled.
  bool Import_File(TdmLoad& loader, const std::string& file_name, int index, int count);
  // The keyword file's pattern of a type keyword (ignoring case).
  bool Keyword_Pattern(const std::string& keyword, pattern_rec& pattern) const;
  // Adds the section's missing types, with their keyword patterns, and
  // replaces the stored patterns the user chooses to.
  void Complete_Type_Table(TdmLoad& loader, const std::vector<std::string>& keywords, TDbQuery& types);
  // A name no borehole has: the digits after the last "_" replaced by a
  // counter, or "_1" and up appended.
  static std::string New_Borehole_Name(TdmLoad& loader, const std::string& name);
  void Store_Input_Coordinates(TDbConnection& connection, std::int32_t bh, double x, double y);
  std::vector<std::pair<std::string, pattern_rec>> fKeywords;
  bool fReplaceChoice = false;
  std::vector<std::string> fEditTextErrors;
};
