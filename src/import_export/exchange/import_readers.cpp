/*
 * Feeds exchange text files, penetrometer files and workbooks to an importer as a sequence of
 * input blocks. Each NextBlock call clears one shared block and refills it from the next piece of
 * the file, so a caller that wants to keep a block must take it with Exchange_Block first. The
 * text readers load the file's lines and move a shared cursor, fLineIndex, over them. The workbook
 * reader instead walks the ExpectedBlocks list with fCurExBlock and looks up a sheet for each
 * entry. Entries read "key=title": the title is matched against the file, and the key becomes the
 * block's Title.
 */
#include "import_export/exchange/import_readers.h"

#include <filesystem>

#include "platform/errors/ov_error.h"
#include "core/text_file_reader.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/misc_table.h"
#include "import_export/exchange/error_obj.h"
#include "platform/text_lines.h"

namespace {

// The blocks both kinds of file share, with the titles of text files; the
// workbook list differs in the entries below.
constexpr const char* ascii_catalogue[][2] = {
    {"Units", "Unit System"},
    {"Dimensions", "Dimensions"},
    {"AquiferType", "Aquifer Type"},
    {"BitmapType", "Bitmap Type"},
    {"LithType", "Lith Type"},
    {"StratType", "Strat Type"},
    {"WellConstructionType", "Well Const Type"},
    {"TmIntervalType", "TmInterval Type"},
    {"IntervalType", "Interval Type"},
    {"ITextType", "IText Type"},
    {"PointType", "Point Type"},
    {"PTextType", "PText Type"},
    {"Location", "Locations"},
    {"Comments", "Comments"},
    {"Orientation", "Orientation"},
    {"Lithology", "Lithology"},
    {"Stratigraphy", "Stratigraphy"},
    {"TmInterval", "T-Data"},
    {"Interval", "I-Data"},
    {"IText", "I-Text"},
    {"Point", "P-Data"},
    {"PText", "P-Text"},
    {"Fracture", "Fractures"},
    {"Vector", "Vectors"},
    {"RockColor", "RockColor"},
    {"Aquifer", "Aquifers"},
    {"Symbol", "Symbols"},
    {"Pattern", "Patterns"},
    {"Bitmap", "Bitmaps"},
    {"WellConstruction", "WellConstruction"},
};

// The two lists differ in three entries: workbooks have no Comments block, and Location and
// WellConstruction go by other titles. Text files thus get "Location=Locations", workbooks
// "Location=Location".
std::vector<std::string> expected_blocks(bool excel) {
  std::vector<std::string> list;
  for (const auto& entry : ascii_catalogue) {
    const std::string key = entry[0];
    std::string title = entry[1];
    if (excel) {
      if (key == "Comments") continue;
      if (key == "Location") title = "Location";
      if (key == "WellConstruction") title = "Well Construction";
    }
    list.push_back(key + "=" + title);
  }
  // The project support tables, in the order of their table-type numbers.
  for (int type = mttMinMaxColor; type <= mttSymbolIndex; ++type) {
    const std::string name = Table_Type_Name(static_cast<TMTableType>(type));
    // Only the key takes the "t" prefix; the title matched in the file is the bare table name.
    list.push_back("t" + name + "=" + name);
  }
  return list;
}

// An entry without "=" is its own key, as find then gives npos and substr takes the whole text.
std::string entry_key(const std::string& entry) { return entry.substr(0, entry.find('=')); }

std::string entry_title(const std::string& entry) {
  const auto equals = entry.find('=');
  return equals == std::string::npos ? std::string() : entry.substr(equals + 1);
}

// Looks at the first character only, so opening and closing tags both pass. Callers tell them
// apart by position.
bool is_tag_line(const std::string& line) { return !line.empty() && line[0] == '<'; }

// "<Name>": from the second character up to the first ">".
std::string opening_name(const std::string& line) {
  // For "<Units>" the ">" is at 6, so 5 characters are taken from position 1. Without a ">" the
  // rest of the line is the name.
  const auto close = line.find('>', 1);
  return line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
}

// "</Name>": from the third character up to the first ">".
std::string closing_name(const std::string& line) {
  // substr throws when its start lies past the end, which a line of "<" alone would cause below.
  if (line.size() < 2) return {};
  const auto close = line.find('>', 2);
  return line.substr(2, close == std::string::npos ? std::string::npos : close - 2);
}

// Without an ErrorObj the message is dropped and the caller carries on.
void report(TErrorSeverity severity, const std::string& caption, const std::string& message) {
  if (ErrorObj) ErrorObj->ReportError(severity, caption, message, -1);
}

}  // namespace

std::string Expected_Entry_Key(const std::string& entry) { return entry_key(entry); }
std::string Expected_Entry_Title(const std::string& entry) { return entry_title(entry); }

std::vector<std::string> Ascii_Expected_Blocks() { return expected_blocks(false); }

std::vector<std::string> Excel_Expected_Blocks() { return expected_blocks(true); }

void Proper_Case_List(std::vector<std::string>& list) {
  for (auto& entry : list) entry = Proper_Case(entry);
}

// --- TCustomReader -----------------------------------------------------------------

TCustomReader::TCustomReader() = default;

// The block is made on first use, and again after Exchange_Block has put a null in its place.
TInputBlock& TCustomReader::Block() {
  if (!fBlock) fBlock = Make_Block();
  return *fBlock;
}

// Hands the current block to the caller and installs the given one. The result is null when no
// block has been made yet.
std::unique_ptr<TInputBlock> TCustomReader::Exchange_Block(std::unique_ptr<TInputBlock> block) {
  std::swap(fBlock, block);
  return block;
}

std::unique_ptr<TInputBlock> TCustomReader::Make_Block() { return std::make_unique<TInputBlock>(); }

void TCustomReader::Set_File_Name(const std::string& name) {
  if (name == fFilename) return;
  fFilename = name;
  fPath = std::filesystem::path(name).parent_path().string();
}

// The step shared by the readers' own NextBlock methods: stop on cancel, open the file if needed,
// empty the block. The block is cleared even if the reader then finds nothing more to read.
bool TCustomReader::NextBlock() {
  if (Zardoz_Cancelled) return false;
  if (!FileIsOpen) Open_File();
  Block().Clear();
  return true;
}

void TCustomReader::GetAvailableBlocks() { AvailableBlocks.clear(); }

bool TCustomReader::TestDelimiter(std::string& /*delimiter*/) { return true; }

// The first entry with a matching title wins. When none matches, index is left untouched, so a
// caller must preset it to tell the cases apart.
std::string TCustomReader::expected_key(const std::string& title, int* index) const {
  for (std::size_t i = 0; i < ExpectedBlocks.size(); ++i) {
    if (Texts_Equal(entry_title(ExpectedBlocks[i]), title, false)) {
      if (index) *index = static_cast<int>(i);
      return entry_key(ExpectedBlocks[i]);
    }
  }
  return {};
}

// --- Text files ----------------------------------------------------------------------

void TCustomASCIIReader::Open_File() {
  if (!std::filesystem::exists(fFilename)) throw EOvError("File \"" + fFilename + "\" does not exist.");
  Zardoz_Log_Line("Opening file: " + fFilename);
  ASCIIFile = Read_Text_File_Lines(fFilename);
  // The cursor rests on the line last read, so -1 stands before the first one.
  fLineIndex = -1;
  FileIsOpen = true;
}

bool TCustomASCIIReader::Read_Line(std::string& line) {
  while (fLineIndex + 1 < static_cast<int>(ASCIIFile.size())) {
    ++fLineIndex;
    const std::string& raw = ASCIIFile[static_cast<std::size_t>(fLineIndex)];
    line = Trim_Text(raw);
    if (line.empty()) continue;
    // A data line that starts with a delimiter (a tab, itself a blank
    // character) has an empty first field: trimming it away would shift
    // every field one place, so that the second became the borehole name.
    if (line[0] != '<') line = Trim_Keeping_Leading_Delimiters(raw, Line_Delimiter());
    return true;
  }
  // Parking the cursor at the line count marks the end of the file; NextBlock tests for this
  // value.
  fLineIndex = static_cast<int>(ASCIIFile.size());
  line.clear();
  return false;
}

TASCIIReader::TASCIIReader() { ExpectedBlocks = Ascii_Expected_Blocks(); }

void TASCIIReader::FirstBlock() {
  if (FileIsOpen)
    fLineIndex = -1;
  else
    Open_File();
}

// Tags are paired by position, not by name: one tag line opens a block and the next closes it.
// NextBlock needs the resulting list, since with an empty one it takes tag lines for data.
void TASCIIReader::GetAvailableBlocks() {
  TCustomReader::GetAvailableBlocks();
  if (!FileIsOpen) Open_File();
  fLineIndex = -1;
  std::string line;
  while (Read_Line(line)) {
    if (!is_tag_line(line)) continue;
    AvailableBlocks.push_back(opening_name(line));
    // The lines up to the next tag line, which closes this block.
    while (Read_Line(line) && !is_tag_line(line)) {
    }
  }
  // Rewinds so that the next NextBlock starts at the first block again.
  fLineIndex = -1;
  Proper_Case_List(AvailableBlocks);
  Zardoz_Close();
}

// Reads up to and including the next tag line, adding the lines to the block or dropping them. A
// tag with another name is reported but still ends the block; the end of the file ends it
// silently.
void TASCIIReader::read_to_closing_tag(const std::string& opening, bool add) {
  std::string line;
  while (Read_Line(line)) {
    if (is_tag_line(line)) {
      if (!Texts_Equal(closing_name(line), opening, false))
        report(esError, "ASCII Reader error:",
               " unmatched closing tag: " + line + "\r\n" + " Looking for '" + opening + "'");
      return;
    }
    if (add) Block().AddDelimString(line, Delim);
  }
}

bool TASCIIReader::NextBlock() {
  // Blocks that are not expected are skipped; the loop reads on to the next one.
  while (true) {
    // Repeated on every pass, so a cancel is noticed between skipped blocks and nothing of a
    // skipped block's name stays behind.
    if (!TCustomReader::NextBlock()) return false;
    TInputBlock& block = Block();
    std::string line;
    if (!Read_Line(line)) return false;
    bool first_line_is_data = false;
    if (is_tag_line(line) && !AvailableBlocks.empty()) {
      block.Name = opening_name(line);
      // "<Aquifer Type>" gives the Name "Aquifer Type" and the Title "AquiferType". An empty Title
      // marks a block that is not expected.
      block.Title = expected_key(block.Name);
    } else {
      block.Title = "untitled";
      block.Name = "untitled";
      first_line_is_data = true;
    }
    Zardoz_Show_Line("Reading " + (block.Title.empty() ? block.Name : block.Title) + " data...");
    if (block.Title.empty()) {
      read_to_closing_tag(block.Name, false);
      if (fLineIndex >= static_cast<int>(ASCIIFile.size())) return false;
      continue;
    }
    // This line was already consumed while looking for a tag, so it goes in ahead of the rest.
    if (first_line_is_data) block.AddDelimString(line, Delim);
    read_to_closing_tag(block.Name, true);
    return true;
  }
}

bool TASCIIReader::FindBlock(const std::string& title) {
  if (!FileIsOpen) Open_File();
  fLineIndex = -1;
  std::string line;
  while (Read_Line(line)) {
    if (!is_tag_line(line)) continue;
    if (Texts_Equal(opening_name(line), title, false)) {
      // Steps back so that NextBlock reads the opening tag again: a tag at index 12 leaves the
      // cursor at 11.
      --fLineIndex;
      return true;
    }
    // Skips the body and the closing tag, so that a closing tag is never compared as an opening
    // one.
    while (Read_Line(line) && !is_tag_line(line)) {
    }
  }
  return false;
}

// True only if the given delimiter occurs in the first data line. Otherwise the result is false
// and the delimiter becomes the first candidate found there: a tab tried on "BH-1,10,20" comes
// back as a comma. With no candidate or no data line it stays as it was. The cursor is rewound
// either way.
bool TASCIIReader::TestDelimiter(std::string& delimiter) {
  if (!FileIsOpen) Open_File();
  fLineIndex = -1;
  std::string line;
  bool found = false;
  while (Read_Line(line)) {
    if (!is_tag_line(line)) {
      found = true;
      break;
    }
  }
  fLineIndex = -1;
  if (!found) return false;
  if (!delimiter.empty() && line.find(delimiter) != std::string::npos) return true;
  // The broken bar as the file's text holds it once decoded (UTF-8).
  for (const char* candidate : {"\t", ",", "/", ";", "\\", "|", "\xC2\xA6"}) {
    if (line.find(candidate) != std::string::npos) {
      delimiter = candidate;
      break;
    }
  }
  return false;
}

// --- Penetrometer files ----------------------------------------------------------------

bool TPenReader::NextBlock() {
  // The lines holding "N=" from the cursor onward form a single Location block, and the others are
  // dropped. A second call finds no such line left and returns false.
  if (!TCustomReader::NextBlock()) return false;
  TInputBlock& block = Block();
  std::string line;
  bool found = false;
  while (Read_Line(line)) {
    if (line.find("N=") != std::string::npos) {
      found = true;
      break;
    }
  }
  if (!found) return false;
  block.Title = "Location";
  Zardoz_Show_Line("Reading Location data...");
  // The search above already holds the first matching line, so the body must run before the next
  // read.
  do {
    if (line.find("N=") != std::string::npos) block.AddDelimString(line, ",");
  } while (Read_Line(line));
  return true;
}

void TPenReader::GetAvailableBlocks() {
  TASCIIReader::GetAvailableBlocks();
  AvailableBlocks.push_back("Locations");
}

// Answers from the title alone, without opening the file or moving the cursor.
bool TPenReader::FindBlock(const std::string& title) { return Texts_Equal(title, "Locations", false); }

// --- Workbooks ---------------------------------------------------------------------------

TExcelReader::TExcelReader() { ExpectedBlocks = Excel_Expected_Blocks(); }

void TExcelReader::Open_File() {
  if (!std::filesystem::exists(fFilename)) {
    report(esError, "Excel import error", " file does not exist '" + fFilename + "'");
    throw EZardozAbort();
  }
  fWorkbook = TWorkbookReader::Open(fFilename);
  // The flag is passed on once, at opening, while next_sheet tests it for each sheet, so it has to
  // be set before the file is opened.
  fWorkbook->Keep_Ranges(Keep_Sheets_Read);
  Zardoz_Log_Line("Opening file: " + fFilename);
  FileIsOpen = true;
}

// Ownership passes to the caller, null if no workbook is open. With FileIsOpen false, the next
// read opens the file afresh.
std::unique_ptr<TWorkbookReader> TExcelReader::Take_Workbook() {
  std::unique_ptr<TWorkbookReader> workbook = std::move(fWorkbook);
  FileIsOpen = false;
  // What the taker reads is its own: only the sheets read so far are kept.
  if (workbook) workbook->Keep_Ranges(false);
  return workbook;
}

void TExcelReader::GetAvailableBlocks() {
  TCustomReader::GetAvailableBlocks();
  if (!FileIsOpen) Open_File();
  AvailableBlocks = fWorkbook->Sheet_Names();
  Proper_Case_List(AvailableBlocks);
  Zardoz_Close();
}

// Looks in the expected list, not in the workbook, so true does not promise that the sheet exists.
// An unknown title leaves the position unchanged.
bool TExcelReader::FindBlock(const std::string& title) {
  if (!FileIsOpen) GetAvailableBlocks();
  int index = -1;
  expected_key(title, &index);
  if (index < 0) return false;
  // next_sheet advances before it reads: "Dimensions" at index 1 stores 0 here and is then read as
  // entry 1.
  fCurExBlock = index - 1;
  return true;
}

bool TExcelReader::NextBlock() { return next_sheet(true); }

bool TExcelReader::NextBlockTitles() { return next_sheet(false); }

// Reads the next expected entry's sheet, either its rows or only its titles. False can mean a
// cancel, the end of the list, a missing sheet or a failed read. After the last two the position
// has already moved on, so another call tries the following entry.
bool TExcelReader::next_sheet(bool rows) {
  if (!TCustomReader::NextBlock()) return false;
  ++fCurExBlock;
  if (fCurExBlock >= static_cast<int>(ExpectedBlocks.size())) return false;
  TInputBlock& block = Block();
  const std::string& entry = ExpectedBlocks[static_cast<std::size_t>(fCurExBlock)];
  const std::string title = entry_title(entry);
  block.Title = entry_key(entry);
  Zardoz_Show_Line("Reading " + block.Title + " data...");
  const auto& sheets = fWorkbook->Sheet_Names();
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    if (!Texts_Equal(sheets[i], title, false)) continue;
    try {
      const int sheet = static_cast<int>(i);
      // A kept sheet is looked at where it is kept, not copied.
      if (rows && Keep_Sheets_Read) {
        block.AddVarArray(fWorkbook->Kept_Range(sheet));
      } else if (rows) {
        block.AddVarArray(fWorkbook->Used_Range(sheet));
      } else if (Keep_Sheets_Read) {
        block.AddVarArrayTitles(fWorkbook->Kept_Values(sheet));
      } else {
        block.AddVarArrayTitles(fWorkbook->Used_Values(sheet));
      }
      return true;
    } catch (const EOvError& error) {
      // A sheet that cannot be read becomes a warning, and the block is emptied so that no partly
      // read data remains in it.
      report(esWarning, "Error reading worksheet", title + "\r\n" + error.what());
      block.Clear();
      return false;
    }
  }
  // Reached only when no sheet bears the expected title.
  report(esWarning, "Error reading worksheet", title);
  block.Clear();
  return false;
}
