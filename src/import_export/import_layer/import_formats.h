#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "import_export/import_layer/import_rows.h"

class TWorkbookReader;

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
  // A delimited table: a run of delimiters is one, and those that begin a
  // line none (columns aligned with blanks).
  bool Collapse_Delimiters = false;
  // A workbook table: the worksheet to read; empty: the first.
  std::string Sheet;
  // A format whose data come in two files (a well list and its tops list):
  // the second; empty when there is none.
  std::string Second_File;
  // Lines at the top of the file a reader passes over unread (a log's
  // header): the log formats and the delimited table.
  int Skip_Lines = 0;
  // What ends a text record that may run over several lines: the data
  // files of the log-plotting product.
  char Terminator = '^';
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
// Adds the row of a format whose reader lives in a module above this one
// (the LAS files', the vendor well files'); a name the table has already is left as it is.
void Add_Import_Format(const TImportFormat& format);
// The format of that name; raises EOvError for a name no row has.
const TImportFormat& Import_Format(std::string_view name);

// The names the import layer's own formats have in the table.
inline constexpr const char* Block_Text_Format = "Block exchange text";
inline constexpr const char* Block_Workbook_Format = "Block exchange workbook";
inline constexpr const char* Delimited_Table_Format = "Delimited table";
inline constexpr const char* Workbook_Table_Format = "Workbook table";
inline constexpr const char* Colog_Log_Format = "COLOG log";
inline constexpr const char* Fugro_Cpt_Format = "Fugro CPT";
inline constexpr const char* Tallyra_Data_Format = "Tallyra data";

// The one check of a file before any reader opens it: the file is named,
// exists, is a regular file (a folder given as the file is refused before
// any reader sees it), is not empty and, given a format, begins as that
// format's files do. Raises EImportFault (import_refusal.h) otherwise; a
// missing file's reason names the option of the command that gave it.
void Check_Import_File(const std::string& file, const TImportFormat* format = nullptr);
inline void Check_Import_File(const TImportFormat& format, const std::string& file) {
  Check_Import_File(file, &format);
}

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
// The same of a workbook its caller has open already (`file` names it).
TRawFile Read_Workbook_Blocks(TWorkbookReader& workbook, const std::string& file, const TReadOptions& options);
// The one worksheet options.Sheet names, or the first.
TRawFile Read_Workbook_Table(const std::string& file, const TReadOptions& options);
// A COLOG log: after options.Skip_Lines header lines every line that is not
// blank is a sample, its values the words that a blank follows
// (runs of blanks count as one; a word at the very end of a line without a
// blank after it is none), at most Colog_Values of them. Every sample has
// as many values as the first.
inline constexpr std::size_t Colog_Values = 50;
TRawFile Read_Colog_Log(const std::string& file, const TReadOptions& options);
// A Fugro cone-penetration file: after options.Skip_Lines lines (the
// header) every line that is not blank holds five numbers (depth, cone tip
// resistance, sleeve friction, friction ratio, pore pressure) between
// blanks or tabs, and the rest of the line is the soil description (a
// sixth cell, empty when there is none).
TRawFile Read_Fugro_Cpt(const std::string& file, const TReadOptions& options);
// A data file of the log-plotting product: one group per section (Kind its
// keyword, Name its title, Titles the names of its fields), and the groups
// SETUP (its line's fields after the keyword), EDIT-TEXT (title and value),
// NOTE-TEXT (the note) and FREE-TEXT (the free-text lines). Text records
// run to options.Terminator. A file without its closing END-LOG: line was
// cut short and is refused.
TRawFile Read_Tallyra_Data(const std::string& file, const TReadOptions& options);
