#pragma once

#include <string>
#include <string_view>

#include "import_export/import_layer/import_formats.h"

class TAGSReader;
class TdmAGS;

// What the AGS row's reader is told beyond the file (TReadOptions::Reader_Setup).
struct TAgsReadSetup {
  // The dictionary the reader merges the file's own dictionary groups into.
  TdmAGS* Dictionary = nullptr;
  // Only the reader, its groups listed but not copied into raw rows: for
  // the wizard, whose pages read their groups through the reader as they
  // need them (a copy of every group would cost a large file's import a
  // third more).
  bool Reader_Only = false;
};

// The AGS row of the import formats: AGS 3 and AGS 4 files (*.ags), told by
// their first quoted line ("**PROJ" or "GROUP"), read by the AGS readers.
inline constexpr const char* Ags_Format = "AGS data";

// Whether a file that begins with these bytes could be an AGS file: its
// first line that begins with a quote (in UTF-8, with or without its mark,
// or UTF-16 with its mark) is "**PROJ" or "GROUP",.
bool Ags_Head(std::string_view head);

// The reader of the row: every group of the file as a group of raw rows
// (its headings the titles, each data line a row with its line), the
// AGS reader that read them (a std::shared_ptr<TAGSReader>) as the
// Reader_Result. options.Reader_Setup may hold a TAgsReadSetup. A file that is no
// AGS file, or that the AGS rules keep from being read whole
// (Refuse_Ags_Structure_Faults), raises EImportFault.
TRawFile Read_Ags_File(const std::string& file, const TReadOptions& options);

// Raises EImportFault naming the faults, each with its group and line, that
// keep the reader's file from being read whole (TAGSReader::Structure_Faults).
void Refuse_Ags_Structure_Faults(TAGSReader& reader);

// The row, added to Import_Formats() on first use.
const TImportFormat& Ags_Import_Format();
