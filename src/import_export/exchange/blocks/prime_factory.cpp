/*
 * Turns the name of an input block into the writer that stores it, fitted with default columns,
 * type lists, the depth factor and the state shared by the import. The constructor loads the type
 * lists through dmLoad, and make then tries the lookup tables, the fixed blocks and last the type
 * tables. Writers keep a pointer to the factory's Run, so the factory has to outlive them.
 * DepthMultiplier is handed over when a writer is made, so it has to be set before that.
 */
#include "import_export/exchange/blocks/prime_factory.h"

#include "core/text_utilities.h"
#include "database/misc_table.h"
#include "import_export/exchange/blocks/interval_writers.h"
#include "import_export/exchange/blocks/location_writers.h"
#include "import_export/exchange/blocks/misc_table_writer.h"
#include "import_export/exchange/blocks/point_writers.h"
#include "import_export/exchange/blocks/track_writers.h"
#include "import_export/exchange/blocks/overwrite_options.h"
#include "import_export/exchange/blocks/project_writers.h"
#include "import_export/exchange/blocks/type_writers.h"
#include "import_export/loader/load_dm.h"

TOVPrimeFactory::TOVPrimeFactory(const std::string& Path, TdlgOverwriteOpt& DupDlg)
    : TOVPrimeFactory(Path, DupDlg, true) {}

// dmLoad is used without a test, so the loader must exist when the lists are wanted. The
// penetrometer factory passes false and loads just the one list it needs.
TOVPrimeFactory::TOVPrimeFactory(const std::string& Path, TdlgOverwriteOpt& DupDlg, bool load_lists)
    : fPath(Path), fDupDlg(DupDlg) {
  // Set before the early return, so that a factory without lists has its styles connected too.
  Run.Styles = &Styles;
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

// Finds the writer of a type table, or null when the key names none. The result is not ready for
// use yet: make still has to set its depth factor and Run.
std::unique_ptr<TOVCustomPrime> TOVPrimeFactory::make_type_writer(const std::string& key) {
  // Patterned types; stratigraphic units all share G value 1 unless given.
  const struct {
    const char* key;
    // The list and the query are kept as pointers to members, so one loop serves all the kinds and
    // a further kind needs only a further row.
    TIdValueList TOVPrimeFactory::*list;
    TDbQuery TdmLoad::*dataset;
    bool numbered;
  } geo_types[] = {{"AquiferType", &TOVPrimeFactory::AquiferUnits, &TdmLoad::qAquiferType, true},
                   {"BitmapType", &TOVPrimeFactory::BitmapUnits, &TdmLoad::qBitmapType, true},
                   {"LithType", &TOVPrimeFactory::LithUnits, &TdmLoad::qLithType, true},
                   {"StratType", &TOVPrimeFactory::StratUnits, &TdmLoad::qStratType, false},
                   {"HydroStratType", &TOVPrimeFactory::HydroStratUnits, &TdmLoad::qHydroStratType, true},
                   {"WellConstructionType", &TOVPrimeFactory::WellConstUnits, &TdmLoad::qWellConstType, true}};
  for (const auto& type : geo_types)
    if (Texts_Equal(key, type.key, false))
      return std::make_unique<TGeoUnit>(this->*type.list, (*dmLoad).*type.dataset, type.key, type.numbered);
  // These types go to TOVName, which takes no numbering flag, hence the separate table.
  const struct {
    const char* key;
    TIdValueList TOVPrimeFactory::*list;
    TDbQuery TdmLoad::*dataset;
  } name_types[] = {{"PointType", &TOVPrimeFactory::PointNames, &TdmLoad::qPointType},
                    {"PTextType", &TOVPrimeFactory::PTextNames, &TdmLoad::qPTextType},
                    {"IntervalType", &TOVPrimeFactory::IntervalNames, &TdmLoad::qIntervalType},
                    {"ITextType", &TOVPrimeFactory::ITextNames, &TdmLoad::qITextType},
                    {"TmIntervalType", &TOVPrimeFactory::TmIntervalNames, &TdmLoad::qTmIntervalType}};
  for (const auto& type : name_types)
    if (Texts_Equal(key, type.key, false))
      return std::make_unique<TOVName>(this->*type.list, (*dmLoad).*type.dataset, type.key);
  return nullptr;
}

// With comments false, the key "Comments" matches no branch further down either and ends in null.
std::unique_ptr<TOVCustomPrime> TOVPrimeFactory::make(const std::string& key, bool comments) {
  // Lookup tables: "t" and the kind's name; they take no depth factor.
  std::unique_ptr<TOVCustomPrime> writer;
  // Runs through the kinds from the first to the last named here, both included, so a kind added
  // outside these bounds would not be found. The loop ends at the first match.
  for (int type = mttMinMaxColor; type <= mttSymbolIndex && !writer; ++type)
    if (Texts_Equal(key, "t" + Table_Type_Name(static_cast<TMTableType>(type)), false))
      writer = std::make_unique<TOVMiscTable>(static_cast<TMTableType>(type));
  if (writer) {
    // This early return passes by the assignment of DepthMultiplier at the end, so Run has to be
    // set here as well.
    writer->Run = &Run;
    return writer;
  }
  if (Texts_Equal(key, "Location", false)) {
    // In these lists the position is the writer's field and the number its input column. Location
    // has ten standard fields and gets eight columns, so the last two have none by default.
    writer = std::make_unique<TOVLocation>(std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}, fDupDlg);
  } else if (comments && Texts_Equal(key, "Comments", false)) {
    writer = std::make_unique<TOVComments>();
  } else if (Texts_Equal(key, "Dimensions", false)) {
    writer = std::make_unique<TOVDimension>(std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  } else if (Texts_Equal(key, "Units", false)) {
    writer = std::make_unique<TOVUnitSettings>(std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  } else if (Texts_Equal(key, "Aquifer", false)) {
    // Field 0 comes from column 4, and fields 1 to 3 come from columns 1 to 3.
    writer = std::make_unique<TOVAquifer>(std::vector<int>{4, 1, 2, 3}, AquiferUnits);
  } else if (Texts_Equal(key, "Bitmap", false)) {
    // The duplicate choice is passed as a number at this moment; a choice made later in the dialog
    // does not change what this writer was given.
    writer = std::make_unique<TOVBitmap>(std::vector<int>{1, 2, 3, 4, 5, 6}, BitmapUnits, fPath,
                                         static_cast<int>(fDupDlg.OverwriteOption()));
  } else if (Texts_Equal(key, "Lithology", false)) {
    // Field 0 is read from column 3, fields 1 and 2 from columns 1 and 2, and field 3 from column
    // 4. Stratigraphy uses the same order, and hydrostratigraphy the same without the last column.
    writer = std::make_unique<TOVLithology>(std::vector<int>{3, 1, 2, 4}, LithUnits);
  } else if (Texts_Equal(key, "Stratigraphy", false)) {
    writer = std::make_unique<TOVStratigraphy>(std::vector<int>{3, 1, 2, 4}, StratUnits);
  } else if (Texts_Equal(key, "HydroStratigraphy", false)) {
    writer = std::make_unique<TOVHydroStratigraphy>(std::vector<int>{3, 1, 2}, HydroStratUnits);
  } else if (Texts_Equal(key, "WellConstruction", false)) {
    // The order differs most from the file here: fields 0 to 2 come from columns 6, 4 and 5, and
    // fields 3 to 5 from columns 1 to 3.
    writer = std::make_unique<TOVWellConst>(std::vector<int>{6, 4, 5, 1, 2, 3, 7}, WellConstUnits);
  } else if (Texts_Equal(key, "Pattern", false)) {
    // Field 2 is read from column 8, so the fields after it lag by one: field 3 reads column 3 and
    // field 7 reads column 7.
    writer = std::make_unique<TOVPattern>(std::vector<int>{1, 2, 8, 3, 4, 5, 6, 7});
  } else if (Texts_Equal(key, "RockColor", false)) {
    writer = std::make_unique<TOVRockColor>(std::vector<int>{1, 2, 3, 4});
  } else if (Texts_Equal(key, "Orientation", false)) {
    writer = std::make_unique<TOVOrientation>(std::vector<int>{1, 2, 3});
  } else if (Texts_Equal(key, "Fracture", false)) {
    writer = std::make_unique<TOVFracture>(std::vector<int>{1, 2, 3, 4, 5, 6});
  } else if (Texts_Equal(key, "Vector", false)) {
    writer = std::make_unique<TOVVector>(std::vector<int>{1, 2, 3, 4, 5});
  } else if (Texts_Equal(key, "Symbol", false)) {
    writer = std::make_unique<TOVSymbol>(std::vector<int>{1, 2, 3, 4});
  } else if (Texts_Equal(key, "Interval", false)) {
    // NegativeRule goes to the interval, timed interval and point writers; the two text writers,
    // IText and PText, are made without it.
    writer = std::make_unique<TOVInterval>(std::vector<int>{1, 2, 3, 4}, IntervalNames, NegativeRule);
  } else if (Texts_Equal(key, "IText", false)) {
    writer = std::make_unique<TOVIText>(std::vector<int>{1, 2, 3, 4}, ITextNames);
  } else if (Texts_Equal(key, "TmInterval", false)) {
    writer = std::make_unique<TOVTmInterval>(std::vector<int>{1, 2, 3, 4, 5}, TmIntervalNames, NegativeRule);
  } else if (Texts_Equal(key, "Point", false)) {
    writer = std::make_unique<TOVPoint>(std::vector<int>{1, 2, 3}, PointNames, NegativeRule);
  } else if (Texts_Equal(key, "PText", false)) {
    writer = std::make_unique<TOVPText>(std::vector<int>{1, 2, 3}, PTextNames);
  } else if (auto type = make_type_writer(key)) {
    writer = std::move(type);
  } else {
    return nullptr;
  }
  // Set only after construction, so a writer's constructor cannot rely on the depth factor or on
  // Run.
  writer->DepthMultiplier = DepthMultiplier;
  writer->Run = &Run;
  return writer;
}

std::unique_ptr<TOVCustomPrime> TOVPrimeFactory::MakePrimitive(const std::string& TableName) {
  return make(TableName, true);
}

// A block named "Comments" gives null here, so the caller has to be ready for that.
std::unique_ptr<TOVCustomPrime> TOVPrimeExcelFactory::MakePrimitive(const std::string& TableName) {
  return make(TableName, false);
}

TOVPrimePenFactory::TOVPrimePenFactory(const std::string& Path, TdlgOverwriteOpt& DupDlg,
                                       const std::string& PressureName, double Incr)
    : TOVPrimeFactory(Path, DupDlg, false), fPenName(PressureName), fDepth_increment(Incr) {
  // The point types are the only list needed, because the pressure readings are stored under one
  // of them.
  PointNames = dmLoad->LoadList("PointTypeId", "PointType");
}

std::unique_ptr<TOVPenLocation> TOVPrimePenFactory::MakePenLocation(const std::string& TableName) {
  if (!Texts_Equal(TableName, "Location", false)) return nullptr;
  // The pressure type is entered in the database first, because the writer needs its id.
  const std::int32_t pressure = dmLoad->InsertNameType(fPenName, dmLoad->qPointType);
  int index = -1;
  // Adds the type to the list only when its name is absent, so a second call does not enter it
  // twice. The index is filled by Find and not used further.
  if (!PointNames.Find(fPenName, index)) PointNames.AddIdValueItem(fPenName, pressure);
  // Field 0 reads column 2, field 1 has no column, and fields 2 and 3 read columns 0 and 1. The
  // writer takes the name map by reference in place of a pointer to Run, so this factory must
  // outlive it too.
  auto writer = std::make_unique<TOVPenLocation>(Run.NameMap, std::vector<int>{2, -1, 0, 1}, fDupDlg, pressure,
                                                 fDepth_increment);
  writer->DepthMultiplier = DepthMultiplier;
  return writer;
}
