#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "import_export/import_layer/import_rows.h"

// The import formats as drivers, one row each: a name, the extensions, a
// cheap check of the first bytes, and a reader that turns the whole file
// into groups of raw rows (import_rows.h) or raises EImportFault when the
// file cannot be read whole. A reader interprets no value: it splits the
// file as its format says and checks that every row has the fields its
// group has columns.
//
// A new format is one more row of Import_Formats() with its reader; the
// import that takes it (import_run.h) names it by its Name.

// What a reader is told beyond the file.
struct TReadOptions {
  // The first row of each group holds its column titles.
  bool Column_Titles = true;
  // Between the fields of a delimited text (blocks: a tab).
  char Delimiter = '\t';
  // A workbook table: the worksheet to read; empty: the first.
  std::string Sheet;
};

struct TImportFormat {
  const char* Name;
  // Semicolon-separated, without dots.
  const char* Extensions;
  // Whether a file that begins with these bytes could be of this format.
  bool (*Looks_Like)(std::string_view head);
  TRawFile (*Read)(const std::string& file, const TReadOptions& options);
};

const std::vector<TImportFormat>& Import_Formats();
// The format of that name; raises EOvError for a name no row has.
const TImportFormat& Import_Format(std::string_view name);

// The names the import layer's own formats have in the table.
inline constexpr const char* Block_Text_Format = "Block exchange text";
inline constexpr const char* Block_Workbook_Format = "Block exchange workbook";
inline constexpr const char* Delimited_Table_Format = "Delimited table";
inline constexpr const char* Workbook_Table_Format = "Workbook table";

// Raises EImportFault unless the file exists, is a file and not a folder,
// is not empty, and begins as the format's files do.
void Check_Import_File(const TImportFormat& format, const std::string& file);

// The readers of the table.
// Block exchange text: tagged blocks ("<NAME>" ... "</NAME>"), fields cut at
// the delimiter; a file without tags is one block named "untitled".
TRawFile Read_Block_Text(const std::string& file, const TReadOptions& options);
// One table of delimited text, the quoting of comma-separated files
// understood: a field that begins with a double quote runs to the closing
// one, a doubled quote inside standing for one.
TRawFile Read_Delimited_Table(const std::string& file, const TReadOptions& options);
// Every worksheet of a workbook as a group (the block exchange workbook).
TRawFile Read_Workbook_Blocks(const std::string& file, const TReadOptions& options);
// The one worksheet options.Sheet names, or the first.
TRawFile Read_Workbook_Table(const std::string& file, const TReadOptions& options);
