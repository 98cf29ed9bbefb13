// The block export: the blocks an export writes, in their order, each
// through its export query and the text or workbook writer.
#include "import_export/loader/block_export.h"

#include <algorithm>
#include <exception>
#include <filesystem>

#include "platform/errors/ov_error.h"
#include "core/menu_settings.h"
#include "core/run_messages.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "database/outfo.h"
#include "import_export/exchange/export_writers.h"
#include "import_export/loader/load_dm.h"

namespace {

using O = TBlockExportOptions;
// Boolean items share this storage kind, so a reader can fill the option through the member
// pointer; the one Integer item at the end of the list has no member.
constexpr auto B = TExchangeStorage::Boolean;

// In each row the first flag marks a table and the second a type table, so the type rows have both
// set, the data tables only the first, and the format options neither. EXPORT_ALL_LOGS carries a
// null member pointer, so code that walks the list must look at the storage kind before it
// dereferences the member. The first string of a row is the stored variable name: changing it cuts
// the item off from the values already saved under it.
const std::vector<TExchangeItemDef> exchange_items = {
    {"INCLUDE_PROJECT_DIMENSIONS", "Project Dimensions", "Export Project Dimensions", true, false, B, &O::Dimensions},
    {"INCLUDE_PROJECT_UNITS", "Project Units System", "Export Project Units System", true, true, B, &O::Units},
    {"INCLUDE_AQUIFER_UNITS", "Aquifer Types", "Copy the Aquifer type table", true, true, B, &O::AquiferTypes},
    {"INCLUDE_BITMAP_UNITS", "Bitmap Types", "Copy the Bitmap type table", true, true, B, &O::BitmapTypes},
    {"INCLUDE_LITHOLOGY_TABLE", "Lithology Types", "Copy the Lithology type table", true, true, B, &O::LithTypes},
    {"INCLUDE_STRAT_UNITS", "Stratigraphy Types", "Copy the Stratigraphy type table", true, true, B, &O::StratTypes},
    {"INCLUDE_WELLCONST_UNITS", "Well Construction Types", "Copy the Well Construction type table", true, true, B,
     &O::WellConstTypes},
    {"INCLUDE_IDAT_TITLES", "I-Data Types", "Copy the I-Data type table", true, true, B, &O::IntervalTypes},
    {"INCLUDE_ITXT_TITLES", "I-Text Types", "Copy the I-Text type table", true, true, B, &O::ITextTypes},
    {"INCLUDE_TDAT_TITLES", "T-Data Types", "Copy the T-Data type table", true, true, B, &O::TmIntervalTypes},
    {"INCLUDE_PDAT_TITLES", "P-Data Types", "Copy the P-Data type table", true, true, B, &O::PointTypes},
    {"INCLUDE_PTXT_TITLES", "P-Text Types", "Copy the P-Text type table", true, true, B, &O::PTextTypes},
    {"INCLUDE_LOCATIONS", "Location", "Export the Location table", true, false, B, &O::Locations},
    {"INCLUDE_ORIENTATIONS", "Orientation", "Export the Orientation table", true, false, B, &O::Orientations},
    {"INCLUDE_LITHOLOGY", "Lithology", "Export the Lithology table", true, false, B, &O::Lithology},
    {"INCLUDE_STRATIGRAPHY", "Stratigraphy", "Export the Stratigraphy table", true, false, B, &O::Stratigraphy},
    {"INCLUDE_WELLCONSTRUCTION", "Well Construction", "Export the Well Construction table", true, false, B,
     &O::WellConstruction},
    {"INCLUDE_IDAT", "I-Data", "Export the I-Data table", true, false, B, &O::Interval},
    {"INCLUDE_ITXT", "I-Text", "Export the I-Text table", true, false, B, &O::IText},
    {"INCLUDE_TDAT", "T-Data", "Export the T-Data table", true, false, B, &O::TmInterval},
    {"INCLUDE_PDAT", "P-Data", "Export the P-Data table", true, false, B, &O::Point},
    {"INCLUDE_PTXT", "P-Text", "Export the P-Text table", true, false, B, &O::PText},
    {"INCLUDE_FRACTURES", "Fractures", "Export the Fracture table", true, false, B, &O::Fractures},
    {"INCLUDE_COLORS", "Colors", "Export the Rock Color table", true, false, B, &O::Colors},
    {"INCLUDE_VECTORS", "Vector", "Export the Vector table", true, false, B, &O::Vectors},
    {"INCLUDE_AQUIFERS", "Aquifers", "Export the Aquifer table", true, false, B, &O::Aquifers},
    {"INCLUDE_SYMBOLS", "Symbols", "Export the Symbol table", true, false, B, &O::Symbols},
    {"INCLUDE_PATTERNS", "Patterns", "Export the Pattern table", true, false, B, &O::Patterns},
    {"INCLUDE_BITMAPS", "Bitmaps", "Export the Bitmap table", true, false, B, &O::Bitmaps},
    {"INCLUDE_COMMENTS", "Comments", "Export borehole location comments", true, false, B, &O::Comments},
    {"INCLUDE_MISC_TABLES", "Project Support Tables", "Export the project support (lookup) tables", true, false, B,
     &O::MiscTables},
    {"INCLUDE_XYZ", "Include XYZ Computations", "Add the computed X, Y and Z of each sample", false, false, B,
     &O::IncludeXYZ},
    {"INCLUDE_COLUMN_TITLES", "Include Column Titles/Units", "Write the column titles in each block", false, false, B,
     &O::IncludeColumnTitles},
    {"EDIT_FILE", "Edit/View Output File", "Open the output file when it is written", false, false, B, &O::EditFile},
    {"EXPORT_ALL_LOGS", "Borehole Data", "What borehole data to copy to the new project", false, false,
     TExchangeStorage::Integer, nullptr},
};

// Selects the branch in TExportRun::Write. Dimensions and Units are written from the project
// information in memory, Type copies the query's rows as they are, and Data first adjusts the
// query to the borehole selection.
enum class TPageKind { Dimensions, Units, Type, Data };

// Ties an option to the loader method that prepares its block. Both are member pointers, so one
// loop can test the option on any TBlockExportOptions and call the builder on any TdmLoad. A
// builder that takes more than the query does not fit, which is why the Location block has a
// method of its own.
struct TBlockPage {
  bool O::*Option;
  void (TdmLoad::*Builder)(TExportQuery&);
  TPageKind Kind;
};

constexpr auto T = TPageKind::Type;
constexpr auto D = TPageKind::Data;

// The order here is the order of the blocks in the output, and both exports walk it from front to
// back. A new type table needs a row here as well as its option and its builder, or setting the
// option has no effect.
const std::vector<TBlockPage> project_pages = {
    {&O::Dimensions, &TdmLoad::QryDimensions, TPageKind::Dimensions},
    {&O::Units, &TdmLoad::QryUnitSystem, TPageKind::Units},
    {&O::AquiferTypes, &TdmLoad::QryAquiferType, T},
    {&O::BitmapTypes, &TdmLoad::QryBitmapType, T},
    {&O::LithTypes, &TdmLoad::QryLithType, T},
    {&O::StratTypes, &TdmLoad::QryStratType, T},
    {&O::WellConstTypes, &TdmLoad::QryWellConstType, T},
    {&O::IntervalTypes, &TdmLoad::QryIntervalType, T},
    {&O::ITextTypes, &TdmLoad::QryITextType, T},
    {&O::TmIntervalTypes, &TdmLoad::QryTmIntervalType, T},
    {&O::PointTypes, &TdmLoad::QryPointType, T},
    {&O::PTextTypes, &TdmLoad::QryPTextType, T},
};

// The borehole tables after the Location block, in the order of both exports.
const std::vector<TBlockPage> borehole_pages = {
    {&O::Orientations, &TdmLoad::QryOrientation, D}, {&O::Lithology, &TdmLoad::QryLithology, D},
    {&O::Stratigraphy, &TdmLoad::QryStratigraphy, D}, {&O::WellConstruction, &TdmLoad::QryWellConstruction, D},
    {&O::Interval, &TdmLoad::QryInterval, D},         {&O::IText, &TdmLoad::QryIText, D},
    {&O::TmInterval, &TdmLoad::QryTmInterval, D},     {&O::Point, &TdmLoad::QryPoint, D},
    {&O::PText, &TdmLoad::QryPText, D},               {&O::Fractures, &TdmLoad::QryFracture, D},
    {&O::Colors, &TdmLoad::QryRockColor, D},          {&O::Vectors, &TdmLoad::QryVector, D},
    {&O::Aquifers, &TdmLoad::QryAquifer, D},          {&O::Symbols, &TdmLoad::QrySymbol, D},
    {&O::Patterns, &TdmLoad::QryPattern, D},          {&O::Bitmaps, &TdmLoad::QryBitmap, D},
};

// Misc_Tables tries the kinds 1 to 19. QryMiscTable throws for a kind that is not a project table
// type, so a larger count needs kinds that its check accepts.
constexpr int Misc_Kind_Count = 19;

// One export run: the query, the writer and the gauge of the blocks.
class TExportRun {
 public:
  // Keeps references only, so the loader, query, writer and options must outlive the run. The
  // query has to be the same object the writer was made with: the builders fill it here, and the
  // writer is then told to write without being given it again.
  TExportRun(TdmLoad& loader, TExportQuery& query, TCustomWriter& writer, bool excel, const O& options)
      : fLoader(loader), fQuery(query), fWriter(writer), fExcel(excel), fOptions(options) {}

  // The block's page when its option is set and no cancel came.
  void Page(const TBlockPage& page) {
    // A cancel is seen between blocks, not inside one: the block being written is finished and the
    // later ones are passed over without an error.
    if (!(fOptions.*page.Option) || Zardoz_Cancelled) return;
    (fLoader.*page.Builder)(fQuery);
    Write(page.Kind);
  }

  // Stands apart from the page tables because its builder needs to know the format, and because
  // the text export writes it before the borehole tables and the workbook after them.
  void Location() {
    if (!fOptions.Locations || Zardoz_Cancelled) return;
    fLoader.QryLocation(fQuery, fExcel);
    Write(TPageKind::Data);
  }

  // Used by the text export alone; the workbook gets the comments as a column of its Location
  // sheet. The column is checked first because the SELECT of QryComments names it and would fail
  // without it.
  void Comments() {
    if (!fOptions.Comments || Zardoz_Cancelled) return;
    // A project whose Location table has no Comments column has no comments.
    if (!fLoader.Has_Column("Location", "Comments")) {
      Zardoz_Show_Line("The Location table has no Comments column: no Comments block is written.");
      return;
    }
    fLoader.QryComments(fQuery);
    Write(TPageKind::Data);
  }

  // Writes one page for each lookup table kind that has rows. These pages bypass Write, so they do
  // not move the gauge and their query is not adjusted to the borehole selection.
  void Misc_Tables() {
    if (!fOptions.MiscTables) return;
    for (int kind = 1; kind <= Misc_Kind_Count && !Zardoz_Cancelled; ++kind) {
      fLoader.QryMiscTable(fQuery, kind);
      // Set before the query is opened, so that a SELECT that fails is reported under its own
      // table and not under the block before it.
      CurrentBlock = fQuery.wrkName;
      // The query is opened once just to see whether there is a row, then closed again before the
      // writer starts on it. A kind without rows leaves no empty page behind.
      fQuery.Open();
      const bool rows = !fQuery.Query().Eof();
      fQuery.Close();
      if (!rows) continue;
      Zardoz_Show_Line("Writing " + fQuery.wrkName + "s...");
      fWriter.OpenPage();
      fWriter.WritePage();
      fWriter.ClosePage();
    }
  }

  // Name of the block in work, read by Write_Document when an exception ends the run. It is empty
  // until the first block is reached.
  std::string CurrentBlock;

 private:
  // Expects that a builder has just filled the query, since the page name, the SQL and the flags
  // are all taken from it. Dimensions and Units return early and do not count for the gauge.
  void Write(TPageKind kind) {
    CurrentBlock = fQuery.wrkName;
    switch (kind) {
      case TPageKind::Dimensions:
        // Outfo is dereferenced for the page, so a project without loaded dimensions stops the
        // export here with a message.
        if (!Outfo) throw EOvError("The project dimensions are not loaded.");
        fWriter.OpenPage();
        fWriter.WriteDimPage(*Outfo);
        fWriter.ClosePage();
        return;
      case TPageKind::Units:
        fWriter.OpenPage();
        fWriter.WriteUnitsPg(Export_Units_Of(*dm));
        fWriter.ClosePage();
        return;
      case TPageKind::Type:
        Zardoz_Show_Line("Writing " + fQuery.wrkName + "s...");
        break;
      case TPageKind::Data:
        Zardoz_Show_Line("Writing " + fQuery.wrkName + " data...");
        // The page is opened before the query is adjusted for a workbook and after it for text.
        // Either way AdjustQry must come before WritePage, because it applies the XYZ option and
        // the borehole choice to the SQL the builder set.
        if (fExcel) fWriter.OpenPage();
        fQuery.AdjustQry(fWriter.IncXYZ, fWriter.AllLogs, fWriter.sBhId);
        if (!fExcel) fWriter.OpenPage();
        fWriter.WritePage();
        fWriter.ClosePage();
        Step();
        return;
    }
    // Only the Type case gets here. Type tables belong to the project and not to a borehole, so
    // they are written whole, without AdjustQry.
    fWriter.OpenPage();
    fWriter.WritePage();
    fWriter.ClosePage();
    Step();
  }

  // The gauge counts the type and data blocks against a fixed total; it
  // stays full once the count passes it.
  void Step() {
    // With every option set, a text export counts 10 type blocks, Location, 16 borehole tables and
    // Comments, 28 in all against a total of 25. The last three steps therefore report 25 of 25,
    // and the minimum keeps the position from passing the end.
    ++fDone;
    const int total = fExcel ? 24 : 25;
    Zardoz_Progress(std::min(fDone, total), total);
  }

  TdmLoad& fLoader;
  TExportQuery& fQuery;
  TCustomWriter& fWriter;
  bool fExcel;
  const O& fOptions;
  int fDone = 0;
};

// Turns the borehole id into the text the writers take: 7 gives "7", while 0 or a negative id
// gives an empty text, meaning that no single borehole is named.
std::string Borehole_Text(std::int32_t BhId) { return BhId >= 1 ? std::to_string(BhId) : std::string(); }

// The file part of a path: a path read from an empty option is the
// project folder alone.
bool Names_A_File(const std::string& path) {
  // "data/out.txt" names a file; "data/" does not, because its last part is empty. The test looks
  // at the text of the path alone, not at the disk.
  return !path.empty() && !std::filesystem::path(path).filename().empty();
}

}  // namespace

// Hands out the one shared list by reference; it lives as long as the program, so callers may keep
// pointers into it.
const std::vector<TExchangeItemDef>& Block_Export_Items() { return exchange_items; }

const char* Block_Export_File_Variable(bool excel) { return excel ? "XLS_FILE_NAME" : "REPORT_NAME"; }

namespace {

// Common front of both exports: checks the file name, then turns the selection number into the
// arguments of the write method. The method comes in as a member pointer and has to match the
// excel flag, which only picks the messages and the file rule.
template <typename TWrite>
bool Export_By_Selection(TdmLoad& loader, const O& options, bool excel, TWrite write) {
  // Text always needs a file name. A workbook needs one only in a batch run; an interactive Excel
  // export goes on without it.
  if (!Names_A_File(options.Path) && (options.Batch || !excel)) {
    Report_Run_Warning(excel ? "No filename assigned, Excel export cancelled. " : "No filename assigned, text export cancelled. ");
    return false;
  }
  // The second argument asks for all boreholes and the fourth names a single one. Selection 1
  // passes the active id, 2 passes false with 0, and 3 passes true with 0. An active id below 1
  // becomes an empty text in Borehole_Text, so selection 1 then behaves like 2.
  switch (options.ExportAllLogs) {
    case 1:
      return (loader.*write)(options.Path, false, options.IncludeXYZ, loader.active_borehole, options);
    case 2:
      return (loader.*write)(options.Path, false, options.IncludeXYZ, 0, options);
    case 3:
      return (loader.*write)(options.Path, true, options.IncludeXYZ, 0, options);
    // Having nothing to export is logged but is not a failure, so the caller gets true although no
    // file was written.
    default:
      Zardoz_Log_Line("No borehole selection is set (BM_EXCHANGE EXPORT_ALL_LOGS): nothing was exported.");
      return true;
  }
}

}  // namespace

bool TdmLoad::ASCIIExport(const TBlockExportOptions& options) {
  return Export_By_Selection(*this, options, false, &TdmLoad::WriteASCIIFiles);
}

bool TdmLoad::XLSExport(const TBlockExportOptions& options) {
  return Export_By_Selection(*this, options, true, &TdmLoad::WriteExcelFiles);
}

namespace {

// Writes the blocks of one export with the writer; the driver's messages
// for a refusal (a plain message) and for a failure (an error naming the
// block). False when the document was not finished.
template <typename TWriter, typename TBlocks>
bool Write_Document(TdmLoad& loader, TWriter& writer, TExportQuery& query, bool excel, const O& options,
                    TBlocks blocks) {
  // Becomes true only after EndDoc has returned, so a refusal or an error in any earlier step
  // leaves it false.
  bool written = false;
  try {
    writer.Batch_Mode = options.Batch;
    const char* caption = excel ? "Excel Export" : "Text Export";
    if (options.Batch)
      Zardoz_Log_Line(caption);
    else
      Zardoz_Show_Line(caption);
    writer.BeginDoc();
    TExportRun run(loader, query, writer, excel, options);
    try {
      // The caller supplies the order of the blocks as a function, which lets both formats share
      // the error handling around it. A cancel makes the run skip blocks without throwing, so it
      // does not by itself keep EndDoc from being reached.
      blocks(run);
    } catch (const EExportError&) {
      // Passed on unchanged, ahead of the general handler, so that a refusal stays a plain
      // information message and does not get the "Error writing" text around it.
      throw;
    } catch (const std::exception& error) {
      // A text document keeps the blocks written so far: it is written when
      // the writer goes; an unfinished workbook is discarded.
      std::string text = "Error writing " + run.CurrentBlock + " data.\r" + error.what();
      // Matches the page name QryLocation gives the workbook, "Location"; the text export calls
      // the same block "Locations". Renaming the page there would silence this hint.
      if (excel && run.CurrentBlock == "Location") text += "\rPlease check the database integrity.";
      throw EOvError(text);
    }
    writer.EndDoc();
    written = true;
  } catch (const EExportError& refusal) {
    Report_Run_Information(refusal.what());
  } catch (const std::exception& error) {
    Zardoz_Error(error.what());
  }
  return written;
}

}  // namespace

bool TdmLoad::WriteASCIIFiles(const std::string& path, bool AllLogs, bool IncXYZ, std::int32_t BhId,
                              const TBlockExportOptions& options) {
  bool written = false;
  // The writers read the Location table and the project information when
  // they are made; a failure there is reported like any other.
  try {
    // The query is declared before the writer so that it is destroyed after it: the writer holds
    // its address, and may still write its document while it is being destroyed.
    TExportQuery query(Connection());
    TASCIIWriter writer(IncXYZ, &query, Borehole_Text(BhId), AllLogs);
    writer.SetPath(path);
    writer.IncludeTitles = options.IncludeColumnTitles;
    written = Write_Document(*this, writer, query, false, options, [](TExportRun& run) {
      for (const auto& page : project_pages) run.Page(page);
      run.Location();
      for (const auto& page : borehole_pages) run.Page(page);
      run.Comments();
      run.Misc_Tables();
    });
    // The viewer is opened only for a finished document, and never in a batch run, where nobody is
    // there to close it.
    if (written && options.EditFile && !options.Batch) Show_Text_File(writer.Filename());
  } catch (const std::exception& error) {
    Zardoz_Error(error.what());
  }
  // Stands after the try block, so it runs after success and failure alike, and after the writer
  // and the query are gone.
  Zardoz_Close();
  return written;
}

// Differs from the text export in the order of the sheets, in having no Comments block, and in
// leaving the opening of the result to the writer through fEditFile.
bool TdmLoad::WriteExcelFiles(const std::string& path, bool AllLogs, bool IncXYZ, std::int32_t BhId,
                              const TBlockExportOptions& options) {
  bool written = false;
  try {
    TExportQuery query(Connection());
    TExcelWriter writer(IncXYZ, &query, Borehole_Text(BhId), AllLogs);
    writer.SetPath(path);
    writer.fEditFile = options.EditFile;
    // The workbook takes the lookup tables first and the Location sheet last.
    written = Write_Document(*this, writer, query, true, options, [](TExportRun& run) {
      run.Misc_Tables();
      for (const auto& page : project_pages) run.Page(page);
      for (const auto& page : borehole_pages) run.Page(page);
      run.Location();
    });
  } catch (const std::exception& error) {
    Zardoz_Error(error.what());
  }
  Zardoz_Close();
  return written;
}
