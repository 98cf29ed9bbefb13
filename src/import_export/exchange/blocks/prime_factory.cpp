#include "import_export/exchange/blocks/prime_factory.h"

#include "core/text_utilities.h"
#include "database/misc_table.h"
#include "import_export/exchange/blocks/location_writers.h"
#include "import_export/exchange/blocks/overwrite_options.h"
#include "import_export/loader/load_dm.h"

namespace {

// Block keys of the exchange format whose writers this version does not
// have yet: such a block is reported as such, not as an unknown one.
bool Known_Block_Key(const std::string& key) {
  for (const char* known :
       {"Units", "Dimensions", "AquiferType", "BitmapType", "LithType", "StratType", "HydroStratType",
        "WellConstructionType", "TmIntervalType", "IntervalType", "ITextType", "PointType", "PTextType", "Orientation",
        "Lithology", "Stratigraphy", "HydroStratigraphy", "TmInterval", "Interval", "IText", "Point", "PText",
        "Fracture", "Vector", "RockColor", "Aquifer", "Symbol", "Pattern", "Bitmap", "WellConstruction"})
    if (Texts_Equal(key, known, false)) return true;
  for (int type = mttMinMaxColor; type <= mttSymbolIndex; ++type)
    if (Texts_Equal(key, "t" + Table_Type_Name(static_cast<TMTableType>(type)), false)) return true;
  return false;
}

}  // namespace

TOVPrimeFactory::TOVPrimeFactory(const std::string& Path, TdlgOverwriteOpt& DupDlg)
    : TOVPrimeFactory(Path, DupDlg, true) {}

TOVPrimeFactory::TOVPrimeFactory(const std::string& Path, TdlgOverwriteOpt& DupDlg, bool load_lists)
    : fPath(Path), fDupDlg(DupDlg) {
  if (!load_lists) return;
  AquiferUnits = dmLoad->LoadList("AquiferTypeId", "AquiferType");
  BitmapUnits = dmLoad->LoadList("BitmapTypeId", "BitmapType");
  LithUnits = dmLoad->LoadList("LithTypeId", "LithType");
  StratUnits = dmLoad->LoadList("StratTypeId", "StratType");
  HydroStratUnits = dmLoad->LoadList("HydroStratTypeId", "HydroStratType");
  IntervalNames = dmLoad->LoadList("IntervalTypeId", "IntervalType");
  ITextNames = dmLoad->LoadList("ITextTypeId", "ITextType");
  TmIntervalNames = dmLoad->LoadList("TmIntervalTypeId", "TmIntervalType");
  PointNames = dmLoad->LoadList("PointTypeId", "PointType");
  PTextNames = dmLoad->LoadList("PTextTypeId", "PTextType");
  WellConstUnits = dmLoad->LoadList("WellConstTypeId", "WellConstructionType");
}

std::unique_ptr<TOVCustomPrime> TOVPrimeFactory::Unknown_Block(const std::string& key) {
  if (Known_Block_Key(key))
    Report_Line_Problem("Data block not imported", key, false,
                        "The '" + key + "' block cannot be imported in this version of Orvane16.");
  else
    Report_Line_Problem("Unknown data block", key, false, "Don't know how to save a '" + key + "' block.");
  return std::make_unique<TOVEmptyPrime>();
}

std::unique_ptr<TOVCustomPrime> TOVPrimeFactory::make(const std::string& key, bool comments) {
  std::unique_ptr<TOVCustomPrime> writer;
  if (Texts_Equal(key, "Location", false)) {
    writer = std::make_unique<TOVLocation>(NameMap, std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}, fDupDlg);
  } else if (comments && Texts_Equal(key, "Comments", false)) {
    writer = std::make_unique<TOVComments>(NameMap);
  } else {
    return Unknown_Block(key);
  }
  writer->DepthMultiplier = DepthMultiplier;
  return writer;
}

std::unique_ptr<TOVCustomPrime> TOVPrimeFactory::MakePrimitive(const std::string& TableName) {
  return make(TableName, true);
}

std::unique_ptr<TOVCustomPrime> TOVPrimeExcelFactory::MakePrimitive(const std::string& TableName) {
  return make(TableName, false);
}

TOVPrimePenFactory::TOVPrimePenFactory(const std::string& Path, TdlgOverwriteOpt& DupDlg,
                                       const std::string& PressureName, double Incr)
    : TOVPrimeFactory(Path, DupDlg, false), fPenName(PressureName), fDepth_increment(Incr) {
  PointNames = dmLoad->LoadList("PointTypeId", "PointType");
}

std::unique_ptr<TOVCustomPrime> TOVPrimePenFactory::MakePrimitive(const std::string& TableName) {
  if (!Texts_Equal(TableName, "Location", false)) return Unknown_Block(TableName);
  const std::int32_t pressure = dmLoad->InsertNameType(fPenName, dmLoad->qPointType);
  int index = -1;
  if (!PointNames.Find(fPenName, index)) PointNames.AddIdValueItem(fPenName, pressure);
  auto writer = std::make_unique<TOVPenLocation>(NameMap, std::vector<int>{2, -1, 0, 1}, fDupDlg, pressure,
                                                 fDepth_increment);
  writer->DepthMultiplier = DepthMultiplier;
  return writer;
}
