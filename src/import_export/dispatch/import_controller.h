#pragma once

#include <memory>
#include <string>
#include <vector>

#include "import_export/dispatch/ascii_import_setup.h"
#include "import_export/dispatch/block_import_settings.h"
#include "import_export/exchange/blocks/import_writers.h"
#include "import_export/exchange/error_obj.h"

class TdlgOverwriteOpt;
class TOVLocation;

// An import controller sets up and finishes one import run: it holds the
// import reporter in file mode for the run (and gives back the mode it
// found), owns the run's "Duplicate Borehole" choice, and sets the import up
// from the previous run's choices, through the wizard or, in a script, from
// the settings alone. When the run counted errors, its destructor leaves
// the offer to view the error log to the command, which asks once the
// import has returned.
class TImportCtl {
 public:
  // The import reporter ErrorObj must exist.
  TImportCtl();
  virtual ~TImportCtl();
  TImportCtl(const TImportCtl&) = delete;
  TImportCtl& operator=(const TImportCtl&) = delete;

  virtual std::string FileName() const { return fFileName; }
  virtual void SetFileName(const std::string& value) { fFileName = value; }
  virtual int OverWriteOpt() const { return fOverWriteOpt; }
  virtual void SetOverWriteOpt(int value) { fOverWriteOpt = value; }

  // The name delimiter and the overwrite choice of the settings; raises
  // "Invalid Replace Mode option." for a replace mode outside 0 to 3.
  void LoadCommonVars(const TBlockImportSettings& settings);
  void SaveCommonVars(TBlockImportSettings& settings) const;

  TdlgOverwriteOpt& DupDlg() { return *fDupDlg; }

  std::string fFileFilter;
  char Delim = ' ';
  // 1 (OK): the import goes ahead.
  int FormResult = 0;

 protected:
  TErrorLogMode errorMode = elmScreen;
  int errorCnt = 0;
  std::unique_ptr<TdlgOverwriteOpt> fDupDlg;

 private:
  std::string fFileName;
  int fOverWriteOpt = 0;
};

// The controller of the block imports (text files, workbooks, penetrometer
// files); its wizard is the text/Excel import wizard.
class TAsciiImportCtrl : public TImportCtl {
 public:
  TAsciiImportCtrl();
  ~TAsciiImportCtrl() override;

  std::string FileName() const override { return Wizard.FileName; }
  void SetFileName(const std::string& value) override { Wizard.FileName = value; }
  int OverWriteOpt() const override { return Wizard.OverWriteOpt; }
  void SetOverWriteOpt(int value) override { Wizard.OverWriteOpt = value; }
  TCustomReader* Reader() const { return Wizard.Reader.get(); }
  double DepthMult() const { return Wizard.DepthMultiplier; }
  void SetDepthMult(double value) { Wizard.DepthMultiplier = value; }

  // Sets the run up from the settings and shows the wizard (in a script,
  // and for penetrometer files, without it). After OK the choices to keep
  // are written back into the settings, which the command layer stores.
  void Loader(TImportReaderType ReaderType, TBlockImportSettings& settings);
  // Whether Location rows written by this run mark their borehole for a new
  // XYZ calculation: an update of existing boreholes marks them only when
  // the file brings more than the Location block of a table with pages.
  void CheckNeedForXYZCalc(TCustomReader& reader);
  // Hands a Location writer the field list with its input columns, the
  // XYZ flag and the coordinate converter of the run; other writers are
  // left alone.
  void SetLocRecVars(TOVCustomPrime& writer);
  // A script's field map: Location field names by input column.
  void ApplyLocFieldsMap(const std::string& map);

  TdlgAsciiImport Wizard;
  std::unique_ptr<TOVLocation> LocRec;
  bool SetNeedXYZCalc = true;

 private:
  void Report_Batch_Field_Map();
  bool fMapFromTitles = false;
};

// Leaves in the expected-block list only the blocks the file holds and no
// switched-off include flag names. `excluded` holds the names of the
// switched-off flags' blocks (keys or block titles).
void FilterExpectedBlocks(std::vector<std::string>& expected, const std::vector<std::string>& available,
                          const std::vector<std::string>& excluded);

// The block keys an include flag of BM_EXCHANGE names when it is off.
std::vector<std::string> Include_Flag_Keys(const std::string& flag);
// Every include flag of the block import, in the order of the export dialog.
const std::vector<std::string>& Block_Include_Flags();
