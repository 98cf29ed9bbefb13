#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "import_export/tallyra/tl_sections.h"

class Tdm;
class TDbQuery;

// Which fracture field fills the fifth column of the fracture tadpoles.
enum TVectSize { vsNone, vsRadius, vsAperture };
// Which boreholes a run writes.
enum TOutputLogs { olOneLog, olEnabledLogs, olAllLogs };
// The answer to "The file: <name>  exists, overwrite it?".
enum class TTlOverwriteAnswer { Yes, Cancel, YesToAll };

// Writes boreholes of the open project as log-plotting data files, one
// file per borehole named after it with ".dat": a header of free-text lines
// (date, horizontal units and origin, vertical units), the SETUP line with
// total depth and collar, the location fields and comments, then a section
// per kind of downhole data, and "END-LOG:". Lines end with CR LF; the
// text is in the legacy code page. Each file is saved whole or not at all.
class TTlDatWriter {
 public:
  explicit TTlDatWriter(Tdm& project);
  ~TTlDatWriter();
  TTlDatWriter(const TTlDatWriter&) = delete;
  TTlDatWriter& operator=(const TTlDatWriter&) = delete;

  // The folder, trimmed, always with a trailing "/".
  const std::string& OutputPath() const { return fOutputPath; }
  void SetOutputPath(const std::string& value);
  bool OverwriteFiles() const { return fOverwriteAll; }
  void SetOverwriteFiles(bool value) { fOverwriteAll = value; }

  TVectSize VectorSize = vsNone;
  bool CopyBitmap = true;
  double SymbolSize = 0.5;
  char EndTextChar = '^';
  // Stored depths times this give the written ones (units and sign).
  double DepthFactor = 1.0;
  // Asked for an existing file while OverwriteFiles is false; without it
  // the file is overwritten.
  std::function<TTlOverwriteAnswer(const std::string& file_name)> AskOverwrite;

  // One file for each chosen borehole; BhId is the current borehole.
  void WriteFiles(TOutputLogs which, std::int32_t BhId);
  // The file of one borehole (empty name: the default one); false when the
  // borehole does not exist or its file was left as it was.
  bool WriteFile(std::int32_t BhId, const std::string& file_name = std::string());
  // The number of files written by this writer.
  int FilesWritten() const { return fFilesWritten; }

  // The total depth text of the borehole being written.
  std::string TD;
  Tdm& Project() { return fProject; }

 private:
  friend class TTlSectionWriter;
  void Write_Header(TTlTextFile& file, TDbQuery& location);

  Tdm& fProject;
  bool fOverwriteAll = true;
  std::string fOutputPath;
  std::unique_ptr<TDbQuery> qLocations;
  int fFilesWritten = 0;
};

// Writes one kind of downhole data (0 to 15) of a borehole as its
// section(s), when the project has the kind's table and the borehole rows
// in it.
class TTlSectionWriter {
 public:
  explicit TTlSectionWriter(TTlDatWriter& writer);
  ~TTlSectionWriter();
  TTlSectionWriter(const TTlSectionWriter&) = delete;
  TTlSectionWriter& operator=(const TTlSectionWriter&) = delete;

  void WriteSection(TTlTextFile& file, int kind, std::int32_t BhId);

 private:
  std::unique_ptr<TDbQuery> fQry;
  TTlDatWriter& fDatWriter;
};
