#include "import_export/dispatch/import_dispatch.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "core/project_file_names.h"
#include "coords/units.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "import_export/dispatch/block_import_target.h"
#include "import_export/dispatch/existing_rows.h"
#include "import_export/dispatch/import_controller.h"
#include "import_export/dispatch/penetrometer_format.h"
#include "import_export/exchange/blocks/location_writers.h"
#include "import_export/exchange/blocks/overwrite_options.h"
#include "import_export/exchange/blocks/prime_factory.h"
#include "import_export/exchange/error_obj.h"
#include "import_export/exchange/import_readers.h"
#include "import_export/exchange/workbook_reader.h"
#include "import_export/import_layer/import_run.h"
#include "import_export/loader/load_dm.h"
#include "platform/errors/ov_error.h"

namespace {

// Frees the reporter of the run whichever way the run ends.
struct TReporterScope {
  explicit TReporterScope(const std::string& file) { ErrorObj = std::make_unique<TErrorObj>(file); }
  ~TReporterScope() { ErrorObj.reset(); }
  TReporterScope(const TReporterScope&) = delete;
  TReporterScope& operator=(const TReporterScope&) = delete;
};

bool in_script() { return Zardoz_Get_Batch_Mode(); }

// The options of the import layer from the run's settings.
TImportOptions layer_options(const TAsciiImportCtrl& controller, const TBlockImportSettings& settings, bool excel) {
  TImportOptions options;
  options.Read.Column_Titles = excel || controller.Wizard.ColumnTitles;
  if (const auto* text = dynamic_cast<const TASCIIReader*>(controller.Reader()); text && !text->Delim.empty())
    options.Read.Delimiter = text->Delim[0];
  options.Skip_Bad_Rows = settings.SkipBadRows;
  options.Skip_Setting = "BM_EXCHANGE SKIP_BAD_ROWS";
  options.Ask_Skip_Bad_Rows = settings.AskSkipBadRows;
  options.Existing_Data = settings.ExistingData;
  options.Ask_Existing_Data = settings.AskExistingData;
  options.Existing_Hint =
      "BM_EXCHANGE REPLACE_MODE says what becomes of a borehole the project has (1 a new name, 2 replaced, 3 updated), "
      "BM_EXCHANGE EXISTING_DATA what becomes of its rows (1 the file's added, 2 replaced).";
  return options;
}

// The set-up of a block or penetrometer run; false when the run ends there.
// A script's file is checked before the set-up reads it, so that a missing
// file, a folder or an empty file says so through the one report.
bool set_up_run(const TImportFormat& format, TImportReaderType type, TBlockImportSettings& settings,
                TAsciiImportCtrl& controller) {
  if (in_script()) {
    try {
      Check_Import_File(format, settings.FileName);
    } catch (const EImportFault& fault) {
      TImportReport(settings.FileName).Nothing_Imported(fault.Reason());
      return false;
    }
  }
  controller.Loader(type, settings);
  if (controller.FormResult != 1 || !controller.Reader() ||
      TdmLoad::To_OverWrite_Option(controller.OverWriteOpt()) == owoError) {
    Zardoz_Close();
    return false;
  }
  return true;
}

// A text block file or a workbook through the import layer: every block
// read and checked, then all of them written in one transaction.
bool import_block_file(TImportReaderType type, TBlockImportSettings& settings) {
  const bool excel = type == irtExcel;
  const TImportFormat& format = Import_Format(excel ? Block_Workbook_Format : Block_Text_Format);
  TAsciiImportCtrl controller;
  if (!set_up_run(format, type, settings, controller)) return false;
  const std::string file = controller.FileName();
  const std::string folder = std::filesystem::path(file).parent_path().string();
  std::unique_ptr<TOVPrimeFactory> factory = excel ? std::make_unique<TOVPrimeExcelFactory>(folder, controller.DupDlg())
                                                   : std::make_unique<TOVPrimeFactory>(folder, controller.DupDlg());
  factory->DepthMultiplier = controller.DepthMult();
  factory->NegativeRule = settings.NegativeRule;
  controller.CheckNeedForXYZCalc(*controller.Reader());
  Zardoz_Show_Line(excel ? "Excel Import" : "Text Import");
  TSchemaFields schema(dmLoad->Connection());
  TBlockImportTarget target(
      *factory, controller.Reader()->ExpectedBlocks, [&](TOVCustomPrime& writer) { controller.SetLocRecVars(writer); },
      excel, schema);
  TImportReport report(file);
  const TImportOptions options = layer_options(controller, settings, excel);
  // A script's workbook stays open from the set-up, with the sheet it read.
  std::unique_ptr<TWorkbookReader> workbook;
  if (auto* reader = dynamic_cast<TExcelReader*>(controller.Reader()); reader && excel && in_script())
    workbook = reader->Take_Workbook();
  const TImportOutcome outcome =
      workbook ? Run_Import(
                     format, file, [&] { return Read_Workbook_Blocks(*workbook, file, options.Read); }, target, options,
                     *dmLoad, report)
               : Run_Import(format, file, target, options, *dmLoad, report);
  Zardoz_Close();
  return outcome.Imported;
}

// The probes of a penetrometer file through the import layer: the header
// (pressure track, depth step and its unit) is checked first, then every
// probe's readings are read as numbers before any probe is written, all of
// them in the file's one transaction.
class TPenetrometerTarget : public TImportTarget {
 public:
  // A probe's rules: its date, its name, then its readings.
  static constexpr std::size_t First_Reading_Rule = 2;

  TPenetrometerTarget(TAsciiImportCtrl& controller, TImportReport& report, std::string folder)
      : m_controller(controller), m_report(report), m_folder(std::move(folder)) {}

  bool Prepare_Group(const TRawFile&, const TRawGroup& group, TRowRules& rules) override {
    if (group.Name == Penetrometer_Header_Group) {
      rules = {{"Pressure Track", TValueKind::Text, true, Pen_Pressure_Cell},
               {"Depth Step", TValueKind::Real, true, Pen_Increment_Cell},
               {"Depth Unit", TValueKind::Text, true, Pen_Unit_Cell}};
      return true;
    }
    if (group.Name != Penetrometer_Probe_Group) return false;
    std::size_t widest = 0;
    for (const TRawRow& row : group.Rows) widest = std::max(widest, row.Size());
    // The date is not stored, but one that does not read is a damaged
    // record, whose readings cannot be trusted either.
    rules.push_back({"Date", TValueKind::DateTime, true, Pen_Date_Cell});
    rules.push_back({"Probe", TValueKind::Text, true, Pen_Name_Cell});
    // A probe's readings run as deep as it went: a record shorter than the
    // widest has no readings below its own depth, not blank ones.
    for (std::size_t cell = Pen_First_Reading_Cell; cell < widest; ++cell)
      rules.push_back({"Reading " + std::to_string(cell - Pen_First_Reading_Cell + 1), TValueKind::Real, false,
                       static_cast<int>(cell)});
    return true;
  }

  int Group_Order(const TRawGroup& group) const override { return group.Name == Penetrometer_Header_Group ? 0 : 1; }

  bool Check_Raw_Row(const TRawGroup& group, const TRawRow& row, const std::vector<TFieldValue>& values,
                     std::string& reason) override {
    if (group.Name != Penetrometer_Header_Group) return true;
    const std::string unit(values[2].Text);
    // Without a positive step every reading would land at the same, or a
    // meaningless, depth.
    if (!(values[1].Number > 0)) {
      reason = "the depth step \"" + std::string(row.Text(Pen_Increment_Cell)) + "\" is not above 0";
      return false;
    }
    const TOV_Units project_z = dm && dm->ZUnits() != Units_Undefined ? dm->ZUnits() : Linear_Meters;
    if (!Penetrometer_Depth_Factor(unit, project_z, m_factor)) {
      reason = "the depth unit \"" + unit + "\" is neither cm nor in";
      return false;
    }
    m_pressure = std::string(values[0].Text);
    m_increment = values[1].Number;
    return true;
  }

  void Write_Group(TImportRows& rows) override {
    if (rows.Group().Name != Penetrometer_Probe_Group) return;
    if (!(m_increment > 0)) throw EOvError("The penetrometer file's header was not read.");
    TOVPrimePenFactory factory(m_folder, m_controller.DupDlg(), m_pressure, m_increment);
    factory.DepthMultiplier = m_factor;
    std::unique_ptr<TOVPenLocation> writer = factory.MakePenLocation(Penetrometer_Probe_Group);
    std::vector<std::string> cells;
    while (rows.Next()) {
      const TRawRow& row = rows.Row();
      cells.clear();
      for (std::size_t c = 0; c < row.Size(); ++c) cells.emplace_back(row.Text(c));
      writer->ErrorLine = row.Line;
      writer->ParseLine(cells);
      // The readings as the layer read them, not read again from the text.
      writer->Points.clear();
      writer->TotalDepth = 0;
      for (std::size_t f = First_Reading_Rule; f < rows.Values().size(); ++f) {
        const TFieldValue& reading = rows[f];
        if (reading.Null && static_cast<std::size_t>(rows.Rules()[f].Cell) >= row.Size()) break;
        writer->Points.push_back(reading.Null ? 0 : reading.Number);
        if (!reading.Null && reading.Number > 0)
          writer->TotalDepth = static_cast<double>(writer->Points.size() - 1) * m_increment;
      }
      if (!keep_existing_readings(rows.Write(), *writer)) writer->SaveRecord();
      rows.Write().Count_Written();
    }
    m_written = true;
  }

  void Before_Commit() override {
    if (m_written) dmLoad->UpdateTypeRanges();
  }

  void After_Commit() override { m_existing.Tell(m_report, Import_File_Name(m_report.File())); }

 private:
  // A probe the project holds already and that is updated in place: its
  // readings on the pressure track are kept, added to or replaced as every
  // import's existing rows are, never doubled unasked. True when they are
  // kept (the probe is left as the project holds it).
  bool keep_existing_readings(TImportWrite& write, TOVPenLocation& writer) {
    const TOverWriteOption option = m_controller.DupDlg().OverwriteOption();
    if (option != owoUpdate && option != owoSkip) return false;
    double total_depth = 0, elevation = 0;
    const std::int32_t bh = dmLoad->GetBhId(writer.BhName, total_depth, elevation);
    // A probe the project has, left as it is: the run says so rather than
    // look like one that wrote it.
    if (option == owoSkip) {
      if (bh >= 0) write.Keep(writer.BhName + ": " + Penetrometer_Probe_Group);
      return bh >= 0;
    }
    return bh >= 0 && !m_existing.Take(write, dmLoad->Connection(), {writer.BhName, m_pressure}, bh, "Point",
                                       "PointTypeId", writer.TypeNameId);
  }

  TAsciiImportCtrl& m_controller;
  TImportReport& m_report;
  TExistingRows m_existing;
  std::string m_folder, m_pressure;
  double m_increment = 0, m_factor = 1;
  bool m_written = false;
};

// Penetrometer files: the format's row reads the header and every probe,
// the layer checks them, and only then are the probes written.
bool import_penetrometer(TBlockImportSettings& settings) {
  const TImportFormat& format = Penetrometer_Import_Format();
  TAsciiImportCtrl controller;
  if (!set_up_run(format, irtPenetrometer, settings, controller)) return false;
  const std::string file = controller.FileName();
  controller.CheckNeedForXYZCalc(*controller.Reader());
  Zardoz_Show_Line("Penetrometer Import");
  TImportReport report(file);
  TPenetrometerTarget target(controller, report, std::filesystem::path(file).parent_path().string());
  TImportOptions options = layer_options(controller, settings, false);
  options.Read.Column_Titles = false;
  options.Notation.Dates = &Penetrometer_Date_Settings();
  const TImportOutcome outcome = Run_Import(format, file, target, options, *dmLoad, report);
  Zardoz_Close();
  return outcome.Imported;
}

}  // namespace

bool ImportBlocks(TImportReaderType aReaderType, TBlockImportSettings& settings) {
  if (!dm || !dmLoad) throw EOvError("The block import needs an open project and its loader module.");
  dm->SetCCOutDatFromDB();
  const TReporterScope reporter((std::filesystem::path(Current_Project_Folder()) / "ImportError.log").string());
  switch (aReaderType) {
    case irtAscii:
    case irtExcel:
      return import_block_file(aReaderType, settings);
    case irtPenetrometer:
      return import_penetrometer(settings);
  }
  ErrorObj->ReportError(esError, "Unknown Reader", "Unknown import reader type requested.", -1);
  return false;
}

bool ImportSTF(TOvCommandType FileFormat, TBlockImportSettings& settings) {
  bool result = false;
  switch (FileFormat) {
    case txt_2_bm_command:
      result = ImportBlocks(irtAscii, settings);
      break;
    case xls_2_bm_command:
      result = ImportBlocks(irtExcel, settings);
      break;
    case penetrometer_2_bm_command:
      result = ImportBlocks(irtPenetrometer, settings);
      break;
    default:
      return false;
  }
  if (result) dmLoad->ClearUndefinedTypes();
  return result;
}
