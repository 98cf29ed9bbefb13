/*
 * Turns a text file of plot commands into primitives of a 2D document, one command line at a time.
 * Process upper-cases the first word, looks up its command and hands the line, packed in a
 * TAglStep, to one of four handlers. Colour and pen commands draw nothing: they change state that
 * later commands read, so the order of lines in the file matters. Block commands move the shared
 * reader over the lines below them and fill lists kept in the document before the save call. Field
 * faults gather in one list and go out as a single report at the end.
 */
#include "maps/agl_compiler.h"
#include "core/option_read_record.h"
#include "maps/agl_fields.h"

#include <cctype>
#include <cmath>
#include <filesystem>

#include "core/project_file_names.h"
#include "core/run_messages.h"
#include "core/text_conversions.h"
#include "core/token_reader.h"
#include "core/zardoz.h"
#include "graphics_tables/system_database.h"
#include "platform/errors/ov_error.h"
#include "plot2d/g_object.h"

namespace {

// Colours keep red in the low byte, green in the middle and blue above it, so 0x0000FF is red. The
// decimal 12632256 is 0xC0C0C0, 192 in each channel.
constexpr TColor agl_white = 0xFFFFFF, agl_red = 0x0000FF, agl_purple = 0x800080, agl_green = 0x008000,
                 agl_light_grey = 12632256;

enum class TAglCommand {
  none, circle, color, color_legend, grid, label, line, linestyle, linewidth, lith_legend, polyfill, polygon,
  polyline, quadfill, raster, scalebar, strat_legend, symbol, text_table, tricolor, trifill
};

// A command word runs the first keyword it begins with (colon or not, so
// "CIRCLES:" draws a circle), longer keywords tried first so that
// "LINESTYLE:" is never taken for "LINE:" nor "COLOR_LEGEND" for "COLOR:".
const std::pair<const char*, TAglCommand> agl_keywords[] = {
    {"COLOR_LEGEND", TAglCommand::color_legend}, {"STRAT_LEGEND", TAglCommand::strat_legend},
    {"LITH_LEGEND", TAglCommand::lith_legend},   {"TEXT_TABLE", TAglCommand::text_table},
    {"LINESTYLE", TAglCommand::linestyle},       {"LINEWIDTH", TAglCommand::linewidth},
    {"POLYFILL", TAglCommand::polyfill},         {"POLYLINE", TAglCommand::polyline},
    {"QUADFILL", TAglCommand::quadfill},         {"SCALEBAR", TAglCommand::scalebar},
    {"TRICOLOR", TAglCommand::tricolor},         {"POLYGON", TAglCommand::polygon},
    {"TRIFILL", TAglCommand::trifill},           {"CIRCLE", TAglCommand::circle},
    {"RASTER", TAglCommand::raster},             {"SYMBOL", TAglCommand::symbol},
    {"COLOR", TAglCommand::color},               {"LABEL", TAglCommand::label},
    {"GRID", TAglCommand::grid},                 {"LINE", TAglCommand::line},
};

// The word must already be in upper case, since the comparison is exact. Searching backwards from
// position 0 can match at the start alone: "LINE:" passes LINESTYLE and LINEWIDTH and stops at
// LINE, while "MYLINE:" gives none.
TAglCommand agl_command_of(const std::string& word) {
  for (const auto& [keyword, command] : agl_keywords)
    if (word.rfind(keyword, 0) == 0) return command;
  return TAglCommand::none;
}

using TAglFields = TAGL_Fields;

// A line that ends a block: the end of the file, an empty line, or one
// holding a colon anywhere (the next command's line, which the block takes
// with it).
bool agl_block_line(TAskii& reader, bool& more) {
  // A false answer has two meanings that the caller tells apart by more: false at the end of the
  // file, still true when the reader stands on the line that ended the block. A data row that
  // holds a colon ends its block too.
  more = reader.MoveNext();
  if (!more) return false;
  const std::string line = reader.Get_Current();
  return !Trim_Text(line).empty() && line.find(':') == std::string::npos;
}

// Each channel is cut to its low 8 bits, so 256 becomes 0 and -1 becomes 255. Red 255, green 128,
// blue 0 gives 0x0080FF.
TColor agl_rgb(std::int32_t red, std::int32_t green, std::int32_t blue) {
  return static_cast<TColor>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}

}  // namespace

std::string TAGL_Error::Text() const {
  return File + ":" + std::to_string(Line) + ": " + Message;
}

AGL_Compiler_Object::AGL_Compiler_Object(g_object* AnR2D, const TPlot_Legends& legends)
    : R2D(AnR2D), legends(legends) {
  // The handlers use R2D without testing it again, so a null document has to be refused here.
  if (!R2D) throw EOvError("Programmer Error: the plot document must be created first.");
}

// Built from the state at the moment of the call, so a later COLOR: or LINEWIDTH: leaves earlier
// primitives alone. The cast relies on Set_Pen keeping pen_style between 0 and 4.
LType AGL_Compiler_Object::pen() const {
  return Make_LType(current_color, pen_width, static_cast<TPenStyle>(pen_style));
}

// The command line being compiled: its kind and fields, and the reader on
// it, which a block command moves over the lines of its block.
struct AGL_Compiler_Object::TAglStep {
  TAglCommand command;
  // The references point at locals of one turn of the loop in Process, so a step must not be kept
  // beyond its command.
  const std::vector<std::string>& tokens;
  TAglFields& f;
  TAskii& reader;
  // The loop's own flag: a block that runs into the end of the file sets it false, and that stops
  // Process.
  bool& more;
  const std::string& shown_name;
  std::int32_t line_number;
  // A solid black line of width 1 that ignores COLOR: and LINEWIDTH:, used for tables, legends and
  // images.
  LType default_line;
};

// A missing file is reported and answered with false, but Errors() stays empty, since it holds
// faults found in the text.
bool AGL_Compiler_Object::Process(const std::string& Input_File_Name) {
  errors.clear();
  file_name = Input_File_Name;
  if (!std::filesystem::is_regular_file(Input_File_Name)) {
    Zardoz_Error(Missing_Input_File_Text(Input_File_Name, "plot command"));
    return false;
  }
  Zardoz_Show_Line("Opening input file [" + Input_File_Name + "]...");
  TAskii reader;
  reader.LoadFromFile(Input_File_Name, ' ');
  Zardoz_Show_Line("Reading commands ...");
  // The object can be run again, so the drawing state goes back to its start values; otherwise a
  // file would begin with the pen the previous one left.
  current_color = 0;
  pen_width = 1;
  pen_style = 0;
  const std::string shown_name = std::filesystem::path(Input_File_Name).filename().string();

  bool more = reader.MoveNext();
  while (more) {
    if (Zardoz_Cancelled) break;
    // A copy, because f and step refer to these tokens while a block command moves the reader on
    // to other lines.
    const std::vector<std::string> tokens = reader.Tokens();
    if (tokens.empty()) {
      more = reader.MoveNext();
      continue;
    }
    std::string word = tokens.front();
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // letters outside ASCII can have in a plain char. The tokens themselves keep their case for
    // titles and file names.
    for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const TAglCommand command = agl_command_of(word);
    // Taken before a block moves the reader, so that a fault in the header names the command's
    // line and not the last line of its block.
    const std::int32_t line_number = reader.Get_LineNo() + 1;
    TAglFields f(tokens, 1, errors, shown_name, line_number);
    if (command != TAglCommand::none) Zardoz_Show_Line("Processing " + word);
    TAglStep step{command, tokens, f, reader, more, shown_name, line_number, Make_LType(clBlack, 1, psSolid)};
    switch (command) {
      case TAglCommand::none:
        break;
      case TAglCommand::color:
      case TAglCommand::linestyle:
      case TAglCommand::linewidth:
        Set_Pen(step);
        break;
      case TAglCommand::circle:
      case TAglCommand::label:
      case TAglCommand::line:
      case TAglCommand::quadfill:
      case TAglCommand::symbol:
      case TAglCommand::trifill:
        Draw_Shape(step);
        break;
      case TAglCommand::polyfill:
      case TAglCommand::polygon:
      case TAglCommand::polyline:
      case TAglCommand::text_table:
      case TAglCommand::tricolor:
        Draw_Block(step);
        break;
      case TAglCommand::color_legend:
      case TAglCommand::grid:
      case TAglCommand::lith_legend:
      case TAglCommand::raster:
      case TAglCommand::scalebar:
      case TAglCommand::strat_legend:
        Draw_Layout_Item(step);
        break;
    }
    // A block leaves the reader on the line that ended it, which goes with it.
    if (more) more = reader.MoveNext();
  }

  if (errors.empty()) return true;
  // For a single fault the report reads "1 error in <path>:" followed by a line such as "<name>:3:
  // Missing "radius" field."
  std::string report = std::to_string(errors.size()) + (errors.size() == 1 ? " error" : " errors") + " in " +
                       Input_File_Name + ":";
  for (const TAGL_Error& error : errors) report += "\r\n" + error.Text();
  Zardoz_Error(report);
  return false;
}

// State changes once the field has been read without a fault; a faulty line leaves colour and pen
// as they were.
void AGL_Compiler_Object::Set_Pen(TAglStep& step) {
  TAglFields& f = step.f;
  switch (step.command) {
    case TAglCommand::color: {
      // Three whole numbers are red, green and blue, as the editor writes
      // a colour; one token is a colour name or number.
      if (f.Left() >= 3) {
        // The three numbers are tried with a separate reader and a throwaway error list. If they
        // fail, no fault is recorded and f still stands on the first token, which is then read as
        // a name. "COLOR: 255 0 0" gives 0x0000FF.
        std::vector<TAGL_Error> ignored;
        TAglFields rgb(step.tokens, 1, ignored, step.shown_name, step.line_number);
        const std::int32_t red = rgb.I("red"), green = rgb.I("green"), blue = rgb.I("blue");
        if (rgb.ok()) {
          current_color = agl_rgb(red, green, blue);
          break;
        }
      }
      const std::string name = f.S("color");
      if (!f.ok()) break;
      // White is the answer for a name that means nothing, with or without the colour table, so an
      // unknown colour is not recorded as a fault. Without the table a whole number is still
      // accepted.
      TColor color = agl_white;
      if (dmSys) {
        dmSys->String2Color(name, color, agl_white);
      } else {
        int value = 0, status = 0;
        Text_To_Integer_Status(name, value, status);
        if (status == 0) color = static_cast<TColor>(value);
      }
      current_color = color;
      break;
    }
    // One number sets both width and style. "LINESTYLE: 3" gives width 3 with style 0; "LINESTYLE:
    // -2" gives style 2 with width 0. A value below -4 raises a warning and resets both, but is
    // not added to errors.
    case TAglCommand::linestyle: {
      const std::int32_t value = f.I("pen width");
      if (!f.ok()) break;
      if (value >= 0) {
        pen_width = value;
        pen_style = 0;
      } else if (value >= -4) {
        pen_style = -value;
        pen_width = 0;
      } else {
        Report_Run_Warning("Invalid linestyle!");
        pen_style = 0;
        pen_width = 0;
      }
      break;
    }
    // The style chosen by an earlier LINESTYLE: stays in force.
    case TAglCommand::linewidth: {
      const std::int32_t value = f.I("pen width");
      if (f.ok()) pen_width = value;
      break;
    }
    default:
      break;
  }
}

// Fields are read into variables before the save call because declarations run from left to right,
// while the order of function arguments is unspecified and could swap X and Y. After a bad field
// the later reads answer 0, so one ok() test before drawing is enough.
void AGL_Compiler_Object::Draw_Shape(TAglStep& step) {
  TAglFields& f = step.f;
  switch (step.command) {
    case TAglCommand::circle: {
      const double x = f.R("X origin"), y = f.R("Y origin"), r = f.R("radius");
      if (f.ok()) R2D->save_circle(0, x, y, r, false, agl_white, true, pen(), true);
      break;
    }
    case TAglCommand::label: {
      const double x = f.R("X"), y = f.R("Y"), size = f.R("text size");
      // The text may hold blanks, as it takes what is left of the line. An absent text is no
      // fault, because Rest records none.
      const std::string text = f.Rest();
      if (f.ok()) R2D->save_txt(0, x, y, 90, size, 0, 2, current_color, false, agl_white, text);
      break;
    }
    case TAglCommand::line: {
      const double x1 = f.R("X1"), y1 = f.R("Y1"), x2 = f.R("X2"), y2 = f.R("Y2");
      if (f.ok()) R2D->Save_Line(0, pen(), x1, y1, x2, y2, true);
      break;
    }
    case TAglCommand::quadfill: {
      double v[8];
      const char* names[8] = {"X1", "Y1", "X2", "Y2", "X3", "Y3", "X4", "Y4"};
      for (int i = 0; i < 8; ++i) v[i] = f.R(names[i]);
      // The corners go in the order of the file and the fill takes current_color; the pen plays no
      // part.
      if (f.ok()) R2D->save_quad_fill(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], current_color, 0);
      break;
    }
    case TAglCommand::symbol: {
      const double x = f.R("X"), y = f.R("Y"), width = f.R("width");
      const std::int32_t index = f.I("index");
      if (f.ok()) R2D->Save_Symbol(0, pen(), x, y, index, width, width, 0, true);
      break;
    }
    case TAglCommand::trifill: {
      double v[6];
      const char* names[6] = {"X1", "Y1", "X2", "Y2", "X3", "Y3"};
      for (int i = 0; i < 6; ++i) v[i] = f.R(names[i]);
      if (f.ok()) R2D->save_triangle_fill(v[0], v[1], v[2], v[3], v[4], v[5], current_color, 0);
      break;
    }
    default:
      break;
  }
}

// The points of a block, read from the lines that follow; a ring ends on its
// first point. False when the block held none.
bool AGL_Compiler_Object::Read_Points(TAglStep& step, bool ring) {
  // The list belongs to the document and may still hold the points of an earlier block.
  R2D->XyList.Clear();
  bool first = true;
  xy_type start{};
  while (agl_block_line(step.reader, step.more)) {
    // Data lines have no command word, so their fields start at token 0. A bad line is recorded
    // under its own number and left out, and the block goes on with the next one.
    TAglFields p(step.reader.Tokens(), 0, errors, step.shown_name, step.reader.Get_LineNo() + 1);
    const double x = p.R("X"), y = p.R("Y");
    if (!p.ok()) continue;
    if (first) start = {x, y};
    first = false;
    R2D->XyList.Add(xy_type{x, y});
  }
  // The start is the first point that could be read, even if a faulty line came before it. The
  // ring (0,0), (10,0), (10,10) is stored as four points, the last being (0,0) again.
  if (ring && !first) R2D->XyList.Add(start);
  return !first;
}

void AGL_Compiler_Object::Draw_Block(TAglStep& step) {
  TAglFields& f = step.f;
  TAskii& reader = step.reader;
  const LType& default_line = step.default_line;
  switch (step.command) {
    case TAglCommand::polyfill: {
      const std::int32_t number = f.I("pattern number");
      const double size = f.R("pattern size");
      const bool header_ok = f.ok();
      // Read_Points must stand on the left of the &&. With a bad header it still has to run, so
      // that the block's lines are consumed and checked instead of being taken for commands by
      // Process.
      if (Read_Points(step, true) && header_ok)
        R2D->save_polyfill(0, false, agl_white, true, pen(), true, static_cast<std::int16_t>(number), pen(), size, 100,
                           true);
      break;
    }
    case TAglCommand::polygon:
    case TAglCommand::polyline: {
      const bool ring = step.command == TAglCommand::polygon;
      if (Read_Points(step, ring) && R2D->XyList.Population() >= 2)
        R2D->save_polyline(0, pen(), "", clBlack, 0, false, agl_white, 0, 0, 0, plNone, 0, 0, 0, clBlack, true);
      break;
    }
    case TAglCommand::text_table: {
      const double x1 = f.R("X min"), y1 = f.R("Y min"), x2 = f.R("X max"), y2 = f.R("Y max");
      const std::string title = f.Rest();
      R2D->TextTableList.clear();
      // A row with fewer than two tokens also ends the table, and tokens after the second are
      // ignored. The rows are read before the header is tested, so a faulty header still uses up
      // its block.
      while (agl_block_line(reader, step.more) && reader.Tokens().size() >= 2)
        R2D->TextTableList.Add(reader.Tokens()[0], reader.Tokens()[1]);
      // With a bad header the rows are dropped again, so none linger in the document's list.
      if (f.ok())
        R2D->save_text_table(0, x1, y1, x2, y2, true, default_line, true, title, clBlack, true, default_line, true,
                             default_line, 2, clBlack, 0, clBlack, true);
      else
        R2D->TextTableList.clear();
      break;
    }
    case TAglCommand::tricolor: {
      const double z1 = f.R("Z min"), z2 = f.R("Z max"), interval = f.R("contour interval");
      R2D->TriangleList.Clear();
      while (agl_block_line(reader, step.more)) {
        TAglFields p(reader.Tokens(), 0, errors, step.shown_name, reader.Get_LineNo() + 1);
        const char* names[9] = {"p1 X", "p1 Y", "p1 Z", "p2 X", "p2 Y", "p2 Z", "p3 X", "p3 Y", "p3 Z"};
        double v[9];
        for (int i = 0; i < 9; ++i) v[i] = p.R(names[i]);
        // Each triangle stands on one line as three X, Y, Z points. A faulty line costs that
        // triangle alone.
        if (p.ok()) R2D->TriangleList.Add({v[0], v[1], v[2]}, {v[3], v[4], v[5]}, {v[6], v[7], v[8]});
      }
      if (f.ok())
        R2D->save_colorcon(0, z1, z2, 0, interval, agl_red, agl_white, agl_purple, agl_red, agl_purple, agl_green,
                           agl_red, 1, "", {}, false, 0, false, 0, false, 0, 0, 100, true);
      else
        R2D->TriangleList.Clear();
      break;
    }
    default:
      break;
  }
}

void AGL_Compiler_Object::Draw_Layout_Item(TAglStep& step) {
  TAglFields& f = step.f;
  const LType& default_line = step.default_line;
  switch (step.command) {
    case TAglCommand::color_legend: {
      const double x1 = f.R("X min"), y1 = f.R("Y min"), x2 = f.R("X max"), y2 = f.R("Y max");
      const double z1 = f.R("Z min"), z2 = f.R("Z max"), interval = f.R("contour interval");
      const std::string title = f.Rest();
      if (!f.ok()) break;
      R2D->save_color_legend(0, x1, y1, x2, y2, true, default_line, true, title, 90, 20, 25, 5, 5, 5, 5, z1, z2, 0,
                             interval, agl_white, agl_red, agl_purple, agl_red, agl_purple, agl_green, agl_red, 1, "",
                             {}, true, default_line, true, default_line, false, true, 0, "", "", true);
      break;
    }
    case TAglCommand::grid: {
      const double x1 = f.R("X min"), y1 = f.R("Y min"), x2 = f.R("X max"), y2 = f.R("Y max");
      const double x_major = f.R("X major spacing"), y_major = f.R("Y major spacing");
      const double x_minor = f.R("X minor spacing"), y_minor = f.R("Y minor spacing");
      if (!f.ok()) break;
      // Grid lines have fixed pens, black of width 2 and light grey of width 1, whatever the file
      // set before.
      const LType major = Make_LType(clBlack, 2, psSolid), minor = Make_LType(agl_light_grey, 1, psSolid);
      // The order differs from the file's: both X limits come before both Y limits, and the minor
      // spacing before the major one.
      R2D->save_grid(0, x1, x2, y1, y2, x_minor, x_major, y_minor, y_major, true, true, true, true, minor, major, minor,
                     major, false, true);
      break;
    }
    case TAglCommand::lith_legend:
    case TAglCommand::strat_legend: {
      const double x1 = f.R("X min"), y1 = f.R("Y min"), x2 = f.R("X max"), y2 = f.R("Y max");
      // The file gives the rectangle and the kind of legend; the content comes from the legends
      // handed to the constructor.
      if (f.ok())
        R2D->save_legend(step.command == TAglCommand::lith_legend ? "Lithology" : "Stratigraphy",
                         Rectangle_Type{x1, y1, x2, y2}, legends);
      break;
    }
    case TAglCommand::raster: {
      const double x1 = f.R("X min"), y1 = f.R("Y min"), x2 = f.R("X max"), y2 = f.R("Y max");
      std::string name = f.Rest();
      if (!f.ok()) break;
      // Backslashes become slashes so that a name written on Windows also works where the
      // backslash is no separator.
      for (char& c : name)
        if (c == '\\') c = '/';
      // A relative name starts at the project folder, not at the folder of the command file:
      // "maps\base.png" becomes the project folder followed by "/maps/base.png".
      const std::string path = std::filesystem::path(name).is_absolute() ? name : Current_Project_Folder() + "/" + name;
      if (std::filesystem::is_regular_file(path)) {
        R2D->save_raster(0, path, x1, y1, x2, y2, false, TRect{-1, 0, 0, 0}, false, default_line, true, 100,
                         static_cast<TColor>(-1), true);
      } else {
        Zardoz_Error("Unable to find " + path + " file.");
        // The fields were fine, so f has recorded nothing; the entry is added by hand to make
        // Process answer false.
        errors.push_back({step.shown_name, step.line_number, name, "Unable to find " + path + " file."});
      }
      break;
    }
    case TAglCommand::scalebar: {
      const double x1 = f.R("X1"), y1 = f.R("Y1"), x2 = f.R("X2"), y2 = f.R("Y2");
      const double v1 = f.R("V1"), v2 = f.R("V2"), size = f.R("character size");
      const std::string title = f.Rest();
      if (!f.ok()) break;
      double e_x1 = 0, e_y1 = 0, e_x2 = 0, e_y2 = 0;
      // The extents are those of the document at this point, so the diagonal depends on what was
      // drawn before the scale bar. An extent of 300 by 400 gives 500.
      R2D->GetExtents(e_x1, e_y1, e_x2, e_y2);
      const double diagonal = std::hypot(e_x2 - e_x1, e_y2 - e_y1);
      R2D->save_scalebar(0, x1, y1, x2, y2, v1, v2, false, 0, diagonal, pen(), current_color, false, agl_white, true,
                         "", size, true, 0.1 * size, false, 1, 1, clBlack, false, agl_white, size, true, title, true,
                         false, 1, false, 2, true);
      break;
    }
    default:
      break;
  }
}
