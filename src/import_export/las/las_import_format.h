#pragma once

#include <string>
#include <string_view>

#include "import_export/import_layer/import_formats.h"
#include "import_export/import_layer/row_validation.h"

class TLASReader;
class ELASException;

// LAS well-log files as a format of the import layer (import_formats.h):
// the reader parses the header (TLASReader) and hands the data section on as
// one group of raw rows, "Curves", titled by the curve mnemonics, one cell
// per curve; the validation then reads every cell as a number.

inline constexpr const char* Las_Format = "LAS well log";

// Whether a file that begins so can be a LAS file: after a byte-order mark,
// blank lines and "#" comment lines, its first section is the version
// section ("~V", "~Version", "~VERSION INFORMATION"). UTF-16 bytes, with a
// mark or without, are read as their text.
bool Las_Head(std::string_view head);

// A fatal header error's text as a refusal's reason, which ends with its
// own period.
std::string Las_Header_Reason(const ELASException& error);

// The file's header into `las`, then its data section as raw rows. A header
// with a fatal error, a file that cannot be read and a data section that
// cannot be read whole refuse the file (EImportFault); the rows' departures
// from the header's STRT, STOP and STEP are in las.Warnings.
TRawFile Read_Las_Rows(TLASReader& las, const std::string& file);
// Read_Las_Rows with a reader of its own: the row of Import_Formats().
TRawFile Read_Las_File(const std::string& file, const TReadOptions& options);

// The LAS row of Import_Formats(), added to the table on first use.
const TImportFormat& Las_Import_Format();

// How the file writes its values for the validation: "." decimals, and its
// NULL item's text as the null marker (a value equal to the null value as
// a number is told by the writers, which compare it).
TImportNotation Las_Notation(const TLASReader& las);
