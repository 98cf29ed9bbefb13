#pragma once

#include <fstream>
#include <memory>
#include <string>

#include "core/drawing_attributes.h"

class TGPrime;

// Section keys of an E00 file, compared case-sensitively with the first
// three characters of a line.
enum class KeyIndex { none, arc, cnt, lab, log, pal, prj, sin, tol, eos };

// Reads an Arc/Info E00 exchange file and writes the arcs of its ARC section
// as polylines into a new 2D plot file; the other sections are passed over.
// Errors end the reading at once; what was read is still saved, and the
// error box names the code, the line, the file and the message.
class TOVArcImport {
 public:
  // Opens Input (error 1003 when it cannot), checks its header (1005 when
  // the first line is not "EXP" with a compression flag, 1006 for a
  // compressed export) and creates the output document for Output (error
  // 1004 when it cannot). The arcs are drawn with (Style, Width, Color).
  TOVArcImport(const std::string& Input, const std::string& Output, TColor Color, TPenStyle Style, std::int32_t Width);
  ~TOVArcImport();
  TOVArcImport(const TOVArcImport&) = delete;
  TOVArcImport& operator=(const TOVArcImport&) = delete;

  // Reads the whole file, closes the import and reports an error; true when
  // there was none.
  bool ProcessE00File();
  // Closes the input; saves and frees the document; closes the progress window.
  void CloseImport();

  std::string fnm;
  std::string buf;
  std::int32_t CurLine = 0;
  KeyIndex CurKey = KeyIndex::none;
  std::string KeyStr;
  std::int32_t ErrorCode = 0;
  std::int32_t ErrorLine = -1;

 private:
  // 0, 1005 or 1006 for the first line of the input, which is read again
  // by ProcessE00File.
  std::int32_t Check_Header();
  bool Read_Line();
  KeyIndex Test_Key();
  void Read_Arc_Section();
  void Skip_Section(bool& pending);

  std::ifstream fin;
  std::unique_ptr<TGPrime> plt;
  LType fLine;
};

// The message of an import error code; empty for another code.
std::string E00_Error_Message(std::int32_t code);

// The options dialog of the import: the line colour, style and width of the
// arcs; false when cancelled. The windows install the dialog; without one it
// says that it is not available yet and returns false.
using TE00OptionsDialog = bool (*)(TColor& color, TPenStyle& style, std::int32_t& width);
void Set_E00_Options_Dialog(TE00OptionsDialog dialog);
bool Ask_E00_Import_Options(TColor& color, TPenStyle& style, std::int32_t& width);
