/*
 * Imports the arcs of an uncompressed Arc/Info export file as polylines of a new plot. The
 * constructor opens and checks the input and creates the plot; ProcessE00File then walks the
 * sections, giving ARC to Read_Arc_Section and the other known keys to Skip_Section, and finishes
 * through CloseImport. The methods share the current line in buf, the line count in CurLine and
 * the first failure in ErrorCode, which stops the walk. CloseImport releases the input and the
 * plot, so one object serves one file.
 */
#include "plot2d/e00_import.h"

#include <charconv>
#include <cmath>

#include "core/format_text.h"
#include "core/run_messages.h"
#include "core/service_slots.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "plot2d/gprime.h"
#include "plot2d/plot_document_maker.h"

namespace {

// Test_Key turns a position in this table into a KeyIndex by adding 1, so the order here, the
// enumeration and the loop bound of 9 must change together.
constexpr const char* Key_Texts[] = {"ARC", "CNT", "LAB", "LOG", "PAL", "PRJ", "SIN", "TOL", "EOS"};

TE00OptionsDialog options_dialog = nullptr;
// The lambda reads the pointer when it is asked, so a dialog installed later is still noticed.
[[maybe_unused]] const bool e00_options_dialog_slot =
    Register_Window_Slot("E00_Options_Dialog", [] { return options_dialog != nullptr; });

// The next blank-separated token of text, removed from it; empty at the end.
std::string take_token(std::string& text) {
  const std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) {
    text.clear();
    return {};
  }
  const std::size_t end = text.find_first_of(" \t", start);
  std::string token = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
  text.erase(0, end == std::string::npos ? text.size() : end);
  return token;
}

bool to_integer(const std::string& token, std::int64_t& value) {
  if (token.empty()) return false;
  const char* first = token.data();
  // from_chars accepts a leading minus but not a plus.
  if (*first == '+') ++first;
  const auto [end, error] = std::from_chars(first, token.data() + token.size(), value);
  // The whole token has to be used up: "12a" fails, and so does a number too large for 64 bits.
  return error == std::errc() && end == token.data() + token.size();
}

// A coordinate field: the text up to and including the first "E" and the
// three characters after it (sign and two exponent digits), removed from
// text; false when it does not read as a number.
bool take_number(std::string& text, double& value) {
  // Fields can stand together without a blank, so the exponent marks the end: "-1.5E+02-2.5E+01"
  // yields -150 and leaves "-2.5E+01" for the next call.
  const std::size_t e = text.find('E');
  if (e == std::string::npos) return false;
  const std::size_t length = std::min(text.size(), e + 4);
  std::string field = Trim_Text(text.substr(0, length));
  text.erase(0, length);
  if (!field.empty() && field.front() == '+') field.erase(0, 1);
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  return !field.empty() && error == std::errc() && end == field.data() + field.size() && std::isfinite(value);
}

// The value as a single-precision real holds it. The store through a volatile
// keeps the optimiser from folding the round trip away.
double single_precision(double value) {
  volatile float single = static_cast<float>(value);
  return single;
}

}  // namespace

std::string E00_Error_Message(std::int32_t code) {
  switch (code) {
    case 1001:
      return "Invalid ARC header.";
    case 1002:
      return "Invalid point coordinate.";
    case 1003:
      return "IO Error: unable to open file.";
    case 1004:
      return "Unable to create graphics object.";
    case 1005:
      return "Not an Arc/Info export file (the first line does not begin with EXP).";
    case 1006:
      return "The file is a compressed export, which cannot be read; export the coverage uncompressed.";
    default:
      return {};
  }
}

// A missing input, a wrong header or an EOvError while creating the plot does not leave the
// constructor as an exception; it is kept in ErrorCode, and ProcessE00File reports it.
TOVArcImport::TOVArcImport(const std::string& Input, const std::string& Output, TColor Color, TPenStyle Style,
                           std::int32_t Width)
    : fnm(Input), fLine(Make_LType(Color, Width, Style)) {
  Zardoz_Clear();
  Zardoz_Show_Line("Opening " + Input + " ...");
  fin.open(Input, std::ios::binary);
  if (!fin) {
    ErrorCode = 1003;
    return;
  }
  // The header is checked before the output is made, so that any other
  // file leaves no empty plot behind.
  ErrorCode = Check_Header();
  if (ErrorCode != 0) return;
  Zardoz_Show_Line("Creating " + Output + " ....");
  try {
    plt = New_Plot_Document(scUnknown, Output);
  } catch (const EOvError& error) {
    Zardoz_Show_Line(error.what());
    ErrorCode = 1004;
  }
}

// Defined here, where gprime.h makes TGPrime a complete type, which destroying the owned document
// requires.
TOVArcImport::~TOVArcImport() = default;

std::int32_t TOVArcImport::Check_Header() {
  std::string header;
  std::getline(fin, header);
  fin.clear();
  fin.seekg(0);
  // "EXP", the compression flag (0 plain, 1 compressed) and the name the
  // coverage was exported to.
  if (header.compare(0, 3, "EXP") != 0) return 1005;
  std::string rest = header.substr(3);
  std::int64_t compressed = 0;
  // "EXP 0 name" passes, "EXP 1 name" gives 1006, and a missing or unreadable flag gives 1005.
  if (!to_integer(take_token(rest), compressed)) return 1005;
  return compressed == 0 ? 0 : 1006;
}

bool TOVArcImport::Read_Line() {
  buf.clear();
  if (!std::getline(fin, buf)) {
    buf.clear();
    return false;
  }
  // The file is opened in binary mode, so the carriage return of a Windows line end is still
  // there.
  if (!buf.empty() && buf.back() == '\r') buf.pop_back();
  ++CurLine;
  return true;
}

KeyIndex TOVArcImport::Test_Key() {
  if (buf.size() >= 3) {
    for (int k = 0; k < 9; ++k) {
      if (buf.compare(0, 3, Key_Texts[k]) == 0) {
        KeyStr = Key_Texts[k];
        // The key is removed but the rest stays: "ARC  2" leaves "  2", from which
        // Read_Arc_Section takes the precision. Without a match buf is unchanged.
        buf.erase(0, 3);
        return static_cast<KeyIndex>(k + 1);
      }
    }
  }
  KeyStr = "no key";
  return KeyIndex::none;
}

void TOVArcImport::Read_Arc_Section() {
  std::int64_t precision = 0;
  std::string rest = buf;
  const std::string code = take_token(rest);
  if (!to_integer(code, precision) || (precision != 2 && precision != 3)) {
    ErrorCode = 1001;
    return;
  }
  const int pairs_per_line = precision == 2 ? 2 : 1;
  while (true) {
    // The result needs no test: at the end of the file buf is empty, the first field fails to
    // parse and the error is 1001. In the coordinate loop the same case gives 1002.
    Read_Line();
    std::int64_t fields[7];
    for (std::int64_t& field : fields) {
      if (!to_integer(take_token(buf), field)) {
        ErrorCode = 1001;
        return;
      }
    }
    // Of the seven header numbers only the last, the number of points, is used; the others just
    // have to be integers.
    const std::int64_t n = fields[6];
    plt->XyList.Clear();
    for (std::int64_t k = 0; k < n; ++k) {
      // Single precision (2) puts two pairs on a line, so 3 points read lines at k = 0 and 2;
      // double precision (3) reads one for each point.
      if (k % pairs_per_line == 0) Read_Line();
      double x, y;
      if (!take_number(buf, x) || !take_number(buf, y)) {
        ErrorCode = 1002;
        return;
      }
      // Single-precision coverages hold no more than a float carries; a
      // double-precision one keeps its digits (a float would move a UTM
      // northing by up to half a metre).
      if (precision == 2) plt->XyList.Add({single_precision(x), single_precision(y)});
      else plt->XyList.Add({x, y});
    }
    plt->save_polyline(0, fLine, "", clBlack, 1, true, clWhite, 100, 0, 0, plNone, 1, 10, 14, clBlack, true);
    plt->XyList.Clear();
    Zardoz_Show_Line("Finished ARC poly - " + std::to_string(CurLine));
    // A header with no points closes the section.
    if (n == 0) {
      Zardoz_Show_Line("Finished ARC Section - " + std::to_string(CurLine));
      return;
    }
  }
}

void TOVArcImport::Skip_Section(bool& pending) {
  // Copied because Test_Key overwrites KeyStr with each line it looks at.
  const std::string skipped = KeyStr;
  pending = false;
  while (Read_Line()) {
    const std::string line = buf;
    if (Test_Key() != KeyIndex::none) {
      // Test_Key has cut the key off, so the full line is put back, and pending tells
      // ProcessE00File to examine it instead of reading another.
      buf = line;
      pending = true;
      break;
    }
  }
  Zardoz_Show_Line("Finished skipping " + skipped + " - " + std::to_string(CurLine));
}

bool TOVArcImport::ProcessE00File() {
  if (ErrorCode == 0) {
    Read_Line();
    Zardoz_Show_Line("Reading E00 header: " + buf);
    bool pending = false;
    while (ErrorCode == 0) {
      if (!pending && !Read_Line()) break;
      pending = false;
      CurKey = Test_Key();
      if (CurKey == KeyIndex::arc) {
        Zardoz_Show_Line("Found ARC Section - " + std::to_string(CurLine));
        Read_Arc_Section();
      } else if (CurKey != KeyIndex::none) {
        Zardoz_Show_Line("Found " + KeyStr + " Section - " + std::to_string(CurLine));
        const bool end_of_sections = CurKey == KeyIndex::eos;
        Skip_Section(pending);
        // Whatever follows the EOS section is not imported.
        if (end_of_sections) break;
      }
    }
  }
  // Runs after a failure too, so a plot that was created is closed with the arcs read up to the
  // error. The error box comes afterwards.
  CloseImport();
  if (ErrorCode == 0) return true;
  ErrorLine = CurLine;
  Zardoz_Error(Format_Text("%d on line %d of file %s : %s", ErrorCode, CurLine, fnm, E00_Error_Message(ErrorCode)));
  return false;
}

void TOVArcImport::CloseImport() {
  if (fin.is_open()) fin.close();
  if (plt) {
    if (!Zardoz_Get_Batch_Mode()) {
      plt->Update_Header();
      plt->SetCoordinates();
    }
    try {
      Close_Plot_Document(*plt);
    } catch (...) {
      // A failed save still releases the document and closes the progress window before the
      // exception goes on.
      plt.reset();
      Zardoz_Close();
      throw;
    }
    plt.reset();
  }
  Zardoz_Close();
}

void Set_E00_Options_Dialog(TE00OptionsDialog dialog) { options_dialog = dialog; }

bool Ask_E00_Import_Options(TColor& color, TPenStyle& style, std::int32_t& width) {
  if (!options_dialog) {
    // Without an installed dialog the three arguments keep their values.
    Report_Run_Information("The E00 import options dialog is not available yet.");
    return false;
  }
  return options_dialog(color, style, width);
}
