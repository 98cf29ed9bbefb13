#pragma once

#include <memory>
#include <string>

#include "core/value_lists.h"
#include "import_export/exchange/blocks/import_writers.h"
#include "import_export/exchange/blocks/track_writers.h"
#include "import_export/import_layer/type_styles.h"

class TdlgOverwriteOpt;
class TOVPenLocation;

// Makes the writer of a block key for one import and holds what the
// writers of that import share: the type lists of the project's type
// tables (grown as writers add names, so a type added by one block is known
// to the next), the styles new types get, and the run (import_writers.h)
// with the borehole name map that the Location block fills.
class TOVPrimeFactory {
 public:
  // Path: the folder of the imported file. DupDlg: the import's
  // "Duplicate Borehole" choice (owned by the import controller).
  TOVPrimeFactory(const std::string& Path, TdlgOverwriteOpt& DupDlg);
  virtual ~TOVPrimeFactory() = default;
  TOVPrimeFactory(const TOVPrimeFactory&) = delete;
  TOVPrimeFactory& operator=(const TOVPrimeFactory&) = delete;

  // The writer of the key (ignoring case); null for a key no writer serves.
  virtual std::unique_ptr<TOVCustomPrime> MakePrimitive(const std::string& TableName);

  const std::string& Path() const { return fPath; }
  TIdValueList AquiferUnits, BitmapUnits, StratUnits, HydroStratUnits, LithUnits, WellConstUnits;
  TIdValueList TmIntervalNames, IntervalNames, ITextNames, PointNames, PTextNames;
  TBlockImportRun Run;
  TNewTypeStyles Styles;
  double DepthMultiplier = 1.0;
  // Negative values of the numeric tracks (set by the command layer from
  // the GENERAL settings NEGATIVE_BEHAVIOR and NEGATIVE_REPLACEMENT).
  TNegativeRule NegativeRule;

 protected:
  // Only the factory of penetrometer files loads fewer lists.
  TOVPrimeFactory(const std::string& Path, TdlgOverwriteOpt& DupDlg, bool load_lists);
  std::unique_ptr<TOVCustomPrime> make(const std::string& key, bool comments);
  std::unique_ptr<TOVCustomPrime> make_type_writer(const std::string& key);

  std::string fPath;
  TdlgOverwriteOpt& fDupDlg;
};

// Workbooks carry no Comments block.
class TOVPrimeExcelFactory : public TOVPrimeFactory {
 public:
  using TOVPrimeFactory::TOVPrimeFactory;
  std::unique_ptr<TOVCustomPrime> MakePrimitive(const std::string& TableName) override;
};

// Penetrometer files: one Location block whose lines are boreholes with
// their pressure readings every Incr of depth, on the point track PressureName.
class TOVPrimePenFactory : public TOVPrimeFactory {
 public:
  TOVPrimePenFactory(const std::string& Path, TdlgOverwriteOpt& DupDlg, const std::string& PressureName, double Incr);
  // The writer of the Location block; null for any other key.
  std::unique_ptr<TOVPenLocation> MakePenLocation(const std::string& TableName);

 private:
  std::string fPenName;
  double fDepth_increment;
};
