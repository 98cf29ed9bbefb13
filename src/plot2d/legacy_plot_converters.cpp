/*
 * Converts older plot files by feeding a reader's records into a newly made document and closing
 * that document last, so an exception on the way skips the closing. Two versions hand an opened
 * reader to a record loop; the third gives the reader its target document and lets it run its own
 * loop. The entry that goes through a temporary file chooses among these routes by the version it
 * reads and replaces the destination only once the converter has returned.
 */
#include "plot2d/legacy_plot_converters.h"

#include <memory>

#include "core/file_utilities.h"
#include "core/safe_save.h"
#include "core/zardoz.h"
#include "plot2d/gprime.h"
#include "plot2d/legacy_plot_reader.h"
#include "plot2d/plot_document_maker.h"
#include "plot2d/plot_file_version.h"

namespace {

// Ends the progress window however the conversion ends.
class TProgressScope {
 public:
  TProgressScope(const std::string& source, const std::string& destination) {
    Zardoz_Show_Line("Converting " + source + " to " + destination + " ...");
  }
  ~TProgressScope() { Zardoz_Close(); }
  TProgressScope(const TProgressScope&) = delete;
  TProgressScope& operator=(const TProgressScope&) = delete;
};

using TRecordLoop = void (*)(g_primal_object&, TGPrime&);

void convert_with_loop(const std::string& source, const std::string& destination, TRecordLoop loop) {
  TProgressScope progress(source, destination);
  g_primal_object reader;
  reader.open(source);
  std::unique_ptr<TGPrime> document = New_Plot_Document(scUnknown, destination);
  loop(reader, *document);
  reader.close_file();
  Close_Plot_Document(*document);
}

}  // namespace

void Convert_OV32D_Plot_File(const std::string& source, const std::string& destination) {
  convert_with_loop(source, destination, &Convert_OV32D_Records);
}

void Convert_OV32E_Plot_File(const std::string& source, const std::string& destination) {
  convert_with_loop(source, destination, &Convert_OV32E_Records);
}

void Convert_OV32F_Plot_File(const std::string& source, const std::string& destination) {
  TProgressScope progress(source, destination);
  g_primal_object reader;
  // Only the name is set, because process_file opens the reader itself.
  reader.binary_file_name = source;
  std::unique_ptr<TGPrime> document = New_Plot_Document(scUnknown, destination);
  // The handlers save through dest, so it must be set before process_file; the document stays
  // owned here.
  reader.dest = document.get();
  reader.process_file();
  Close_Plot_Document(*document);
}

bool Convert_Older_Plot_File_Through_Temporary(const std::string& source, const std::string& destination) {
  const TSCVersion version = Read_Plot_File_Version(source);
  void (*convert)(const std::string&, const std::string&) = nullptr;
  if (version == Older_Plot_Version("OV32D")) convert = &Convert_OV32D_Plot_File;
  if (version == Older_Plot_Version("OV32E")) convert = &Convert_OV32E_Plot_File;
  if (version == Older_Plot_Version("OV32F")) convert = &Convert_OV32F_Plot_File;
  // Still null when no version matched, and no temporary name has been made yet.
  if (!convert) return false;
  const std::string temporary = Make_Temp_File_Name("~Ov2D");
  try {
    convert(source, temporary);
    Replace_File_Safely(temporary, destination);
  } catch (...) {
    Remove_File(temporary);
    throw;
  }
  return true;
}
