#include "import_export/dispatch/assay_import.h"

#include <exception>
#include <filesystem>

#include "core/errors/ov_error.h"
#include "core/message_boxes.h"
#include "core/text_file_reader.h"
#include "core/project_file_names.h"
#include "core/service_slots.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "import_export/exchange/blocks/wide_writers.h"
#include "import_export/exchange/error_obj.h"
#include "import_export/loader/load_dm.h"
#include "platform/db/db_query.h"
#include "platform/text_lines.h"

namespace {

struct TAssayTarget {
  const char* Table;
  const char* TypeTable;
  const char* TypeId;
  const char* Expected;  // the reader's one expected block, key=title
  int Offset;            // fixed map entries before the types
};

const TAssayTarget& target_of(TAssayImportType type) {
  static const TAssayTarget targets[] = {
      {"Point", "PointType", "PointTypeId", "Point=P-Data", 2},
      {"Interval", "IntervalType", "IntervalTypeId", "Interval=I-Data", 3},
      {"TmInterval", "TmIntervalType", "TmIntervalTypeId", "Time=T-Data", 4},
      {"IText", "ITextType", "ITextTypeId", "IText=I-Text", 3},
      {"PText", "PTextType", "PTextTypeId", "PText=P-Text", 2},
      {"Stratigraphy", "StratType", "StratTypeId", "Stratigraphy=Stratigraphy", 1},
  };
  return targets[static_cast<int>(type)];
}

TAssayImportForm assay_form = nullptr;

[[maybe_unused]] const bool assay_form_slot =
    Register_Window_Slot("Assay_Import_Form", [] { return assay_form != nullptr; });

bool assay_same(const std::string& a, const std::string& b) { return Texts_Equal(a, b, false); }

TDbQuery& type_dataset(TAssayImportType type) {
  switch (type) {
    case aitPoint: return dmLoad->qPointType;
    case aitInterval: return dmLoad->qIntervalType;
    case aitTime: return dmLoad->qTmIntervalType;
    case aitIText: return dmLoad->qITextType;
    case aitPText: return dmLoad->qPTextType;
    default: return dmLoad->qStratType;
  }
}

// Columns per type in the map: a top and a base per stratigraphic unit.
int columns_per_type(TAssayImportType type) { return type == aitStratTops ? 2 : 1; }

}  // namespace

std::string Assay_Target_Table(TAssayImportType type) { return target_of(type).Table; }

TBatchAssayImport::TBatchAssayImport(TAssayImportType WriterType, TImportReaderType ReaderType,
                                     TAssayImportSettings settings, bool on_screen)
    : fWriterType(WriterType), fReaderType(ReaderType), fSettings(std::move(settings)) {
  ErrorObj = std::make_unique<TErrorObj>((std::filesystem::path(Current_Project_Folder()) / "ImportError.log").string());
  ErrorObj->ShowDisableMsgCbx = true;
  ErrorObj->SetSuppressDlg(!on_screen);
  ErrorObj->SetMode(on_screen ? elmScreenAndFile : elmFile);
}

TBatchAssayImport::~TBatchAssayImport() {
  fReader.reset();
  ErrorObj.reset();
}

bool TBatchAssayImport::CreateReader() {
  switch (fReaderType) {
    case irtAscii: {
      auto reader = std::make_unique<TASCIIReader>();
      reader->Delim = std::string(1, fSettings.ReaderDelim);
      fReader = std::move(reader);
      break;
    }
    case irtExcel:
      fReader = std::make_unique<TExcelReader>();
      break;
    default:
      Zardoz_Show_Line("Invalid Reader type");
      return false;
  }
  fReader->ExpectedBlocks = {target_of(fWriterType).Expected};
  return true;
}

bool TBatchAssayImport::LoadTypes() {
  const TAssayTarget& target = target_of(fWriterType);
  mapIndxOffset = target.Offset;
  TypeNames.clear();
  TDbQuery query(dmLoad->Connection());
  query.SetSQL(std::string("SELECT [Name], [") + target.TypeId + "] FROM [" + target.TypeTable + "] ORDER BY [" +
               (fWriterType == aitStratTops ? "GValue" : target.TypeId) + "]");
  for (query.Open(); !query.Eof(); query.Next())
    TypeNames.AddIdValueItem(query.Fields(0).AsString(), static_cast<std::int32_t>(query.Fields(1).AsInteger()));
  return true;
}

std::int32_t TBatchAssayImport::Add_Type(const std::string& name) {
  return dmLoad->InsertNameType(name, type_dataset(fWriterType));
}

bool TBatchAssayImport::BuildMap() {
  const std::string text = Trim_Text(fSettings.AssayFieldsMap);
  if (text.empty()) return false;
  // Commas alone separate the names: blanks belong to them.
  std::vector<std::string> names;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    names.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  const int per_type = columns_per_type(fWriterType);
  map.assign(static_cast<std::size_t>(mapIndxOffset) + TypeNames.size() * static_cast<std::size_t>(per_type), -1);
  auto set_entry = [this](std::size_t entry, int column) {
    if (entry < map.size()) map[entry] = column;
  };
  for (std::size_t j = 0; j < names.size(); ++j) {
    const std::string name = Trim_Text(names[j]);
    const int column = static_cast<int>(j);
    if (name.empty()) continue;
    if (assay_same(name, "Name") || assay_same(name, "Bore")) {
      set_entry(0, column);
    } else if (assay_same(name, "Depth") || assay_same(name, "Depth1")) {
      set_entry(1, column);
    } else if (assay_same(name, "Depth2")) {
      set_entry(2, column);
    } else if (assay_same(name, "Date")) {
      set_entry(3, column);
    } else {
      // A stratigraphic unit's columns are "Top:" and "Base:" and its name;
      // a unit named alone is read as its top, its base the writer's to find.
      std::string type = name;
      int part = 0;
      if (fWriterType == aitStratTops) {
        if (type.size() > 4 && assay_same(type.substr(0, 4), "Top:")) {
          type = Trim_Text(type.substr(4));
        } else if (type.size() > 5 && assay_same(type.substr(0, 5), "Base:")) {
          type = Trim_Text(type.substr(5));
          part = 1;
        }
      }
      int k = -1;
      if (!TypeNames.Find(type, k)) {
        k = TypeNames.AddIdValueItem(type, Add_Type(type));
        map.resize(map.size() + static_cast<std::size_t>(per_type), -1);
      }
      set_entry(static_cast<std::size_t>(mapIndxOffset + k * per_type + part), column);
    }
  }
  return true;
}

bool TBatchAssayImport::ImportAssay() {
  if (!dm || !dmLoad) throw EOvError("The assay import needs an open project and its loader module.");
  if (!CreateReader()) return false;
  try {
    if (!LoadTypes()) return false;
    if (!BuildMap()) return false;
    for (int entry = 1; entry < mapIndxOffset; ++entry) {
      if (map[static_cast<std::size_t>(entry)] != -1) continue;
      switch (mapIndxOffset) {
        case 2: Zardoz_Show_Line("The Depth field is not in the input list"); break;
        case 3: Zardoz_Show_Line("One of the Depth fields is not in the input list"); break;
        case 4: Zardoz_Show_Line("One of the Depth fields or Date field is not in the input list"); break;
        default: Zardoz_Show_Line("Field mapping problem, could not continue.");
      }
      return false;
    }
    TCustomReader& reader = *fReader;
    reader.Block().hasColTitles = fSettings.hasColumnTitles;
    reader.Set_File_Name(fSettings.FileName);
    reader.GetAvailableBlocks();
    if (fReaderType == irtExcel) {
      std::string sheet = fSettings.WorksheetName;
      if (sheet.empty() && !reader.AvailableBlocks.empty()) sheet = reader.AvailableBlocks.front();
      reader.ExpectedBlocks = {Expected_Entry_Key(target_of(fWriterType).Expected) + "=" + sheet};
    }
    reader.FirstBlock();
    if (!reader.NextBlock()) return true;  // no data: nothing to write

    TNameMap names;
    std::unique_ptr<TOVFkPrimitiveW> writer;
    switch (fWriterType) {
      case aitPoint: writer = std::make_unique<TOVPointW>(names, map, TypeNames, fSettings.Negative); break;
      case aitInterval: writer = std::make_unique<TOVIntervalW>(names, map, TypeNames, fSettings.Negative); break;
      case aitTime: {
        auto time = std::make_unique<TOVTmIntervalW>(names, map, TypeNames, fSettings.Negative);
        time->DefaultDate = fSettings.DefaultDate;
        writer = std::move(time);
        break;
      }
      case aitIText: writer = std::make_unique<TOVITextW>(names, map, TypeNames); break;
      case aitPText: writer = std::make_unique<TOVPTextW>(names, map, TypeNames); break;
      case aitStratTops: {
        auto tops = std::make_unique<TOVStratigraphyW>(names, map, TypeNames, fSettings.Negative);
        tops->areElev = fSettings.StratAreElevations;
        writer = std::move(tops);
        break;
      }
    }
    if (map[0] == -1) {
      // The whole file belongs to one borehole, named apart.
      TDbQuery borehole(dmLoad->Connection());
      borehole.SetSQL("SELECT [BhId] FROM [Location] WHERE [Name] = :Name");
      borehole.ParamByName("Name").Value = TDbValue::Text(fSettings.Borehole);
      borehole.Open();
      if (borehole.Eof()) {
        Zardoz_Show_Line("The borehole \"" + fSettings.Borehole + "\" was not found in the database.");
        return false;
      }
      writer->SetBhId(static_cast<std::int32_t>(borehole.Fields(0).AsInteger()));
    }
    writer->DepthMultiplier = fSettings.useDepthMultiplier ? fSettings.DepthMultiplier : 1.0;
    writer->ClearExistingTracks = !fSettings.Append;
    Zardoz_Show_Line("Saving " + reader.Block().Title + " data...");
    writer->SaveBlock(reader.Block());
    for (const std::int32_t id : writer->BhIdsUpdated) dm->SetNeedXYZCalc(id, true);
    if (fWriterType == aitStratTops && fSettings.calcStratBases) {
      std::vector<std::string> lines;
      dm->FillStratigraphy(true, lines, false, false);
      if (!lines.empty()) {
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        Zardoz_Information(text);
      }
    }
    return true;
  } catch (const EZardozAbort&) {
    throw;
  } catch (const std::exception& failure) {
    Zardoz_Show_Line(failure.what());
    return false;
  }
}

bool Import_Assay(TAssayImportType type, TImportReaderType reader, const TAssayImportSettings& settings,
                  bool on_screen) {
  TBatchAssayImport import(type, reader, settings, on_screen);
  const bool imported = import.ImportAssay();
  // Warnings the user chose to hide are counted, and the log offered.
  if (on_screen && ErrorObj && ErrorObj->SuppressDlg() && ErrorObj->ErrorCount > 0) {
    const std::string log = ErrorObj->ErrFilename();
    if (AskYesNo("Information", "There were " + std::to_string(ErrorObj->ErrorCount) +
                                    " import errors. Would you like to view the error log: \r" + log)) {
      ErrorObj->CloseErrFile();
      std::error_code missing;
      if (std::filesystem::is_regular_file(log, missing)) {
        std::string text;
        for (const std::string& line : Read_Text_File_Lines(log)) text += line + "\n";
        Zardoz_Warning(text);
      }
    }
  }
  return imported;
}

void Set_Assay_Import_Form(TAssayImportForm form) { assay_form = form; }
TAssayImportForm Assay_Import_Form() { return assay_form; }
