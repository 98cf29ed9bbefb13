#include "modeling/commands/datasheet_model_commands.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "commands/command_run.h"
#include "core/dxf_text.h"
#include "core/errors/ov_error.h"
#include "core/project_file_names.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "datasheet/super_grid.h"
#include "modeling/block/solid.h"
#include "modeling/block/solid_compatibility.h"
#include "modeling/block/solid_dimensions.h"
#include "modeling/block/solid_operations.h"
#include "modeling/commands/command_options.h"
#include "modeling/commands/solid_commands.h"
#include "modeling/modeling_services.h"

using namespace model_commands;

bool grids_to_solid(TSuperGrid& sheet, int superface_column, int subface_column, const std::string& solid_name,
                    int g_column) {
  const TModeling_Project_Dimensions d = Modeling_Services().Project_Dimensions();
  if (!Create_Solid_File(solid_name, d.X_Min, d.X_Max, d.Y_Min, d.Y_Max, d.Z_Min, d.Z_Max, -1E27)) return false;
  // The filter pairs grid and model nodes by index; a grid on another
  // lattice would lay its layer at the wrong places without a word, so its
  // row is refused like a missing grid. Only the lattice is kept for that.
  TSolid lattice;
  std::string model_name = solid_name;
  if (!lattice.Load_Model(model_name, true)) return false;
  lattice.model.Clear();
  const std::string folder = Current_Project_Folder();
  for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount(); ++row) {
    if (sheet.Cells(1, row) == "0" || sheet.Cells(superface_column, row).empty()) continue;
    const std::string superface = folder + "/" + sheet.Cells(superface_column, row);
    const std::string subface = folder + "/" + sheet.Cells(subface_column, row);
    const double g = Text_To_Real_Def(sheet.Cells(g_column, row), -1.7E308);
    bool present = true;
    for (const std::string& grid : {superface, subface})
      if (!std::filesystem::is_regular_file(grid)) {
        Zardoz_Show_Line("Warning: " + grid + " does not exist.");
        present = false;
        break;
      }
    if (!present || !Grid_File_And_Solid_Same_XY(superface, lattice, solid_name) ||
        !Grid_File_And_Solid_Same_XY(subface, lattice, solid_name))
      continue;
    Solid_Double_Grid_Filter(solid_name, superface, subface, 0, 0, g, 2, 0, 0, solid_name);
  }
  return true;
}

namespace {

std::string without_blanks(std::string line) {
  line.erase(std::remove(line.begin(), line.end(), ' '), line.end());
  return line;
}

// A DXF file is a sequence of pairs: a group-code line and its value line.
// The reader keeps that pairing, so that a value that happens to read like a
// coordinate code (an entity handle "21", a layer named "10", a text "LINE")
// is never taken for one, and an entity ends at the next group 0, so that a
// LINE without its end point or a POLYLINE without vertices does not take
// the coordinates of the entity after it.
class TLineation_Reader {
 public:
  TLineation_Reader(TSuperGrid& sheet, std::vector<std::string> lines) : m_sheet(sheet), m_lines(std::move(lines)) {
    const char* s = "DXF2LINES";
    m_columns[0] = integer(s, "X1_COLUMN");
    m_columns[1] = integer(s, "Y1_COLUMN");
    m_columns[2] = integer(s, "X2_COLUMN");
    m_columns[3] = integer(s, "Y2_COLUMN");
  }

  void run() {
    TPair pair;
    while (next(pair)) {
      if (pair.code != "0") continue;
      // The entity name is compared as written, blanks kept.
      if (pair.value == "LINE")
        read_line();
      else if (pair.value == "POLYLINE")
        read_polyline();
    }
  }

 private:
  struct TPair {
    std::string code, value;
  };

  // The next pair: the code without blanks, the value unchanged. A file that
  // ends inside a pair (or inside an entity) keeps the rows written so far.
  bool next(TPair& pair) {
    if (m_pending) {
      pair = *m_pending;
      m_pending.reset();
      return true;
    }
    if (m_lines.size() - m_next < 2) return false;
    pair = {without_blanks(m_lines[m_next]), m_lines[m_next + 1]};
    m_next += 2;
    return true;
  }

  // The next pair of the entity being read; a group 0 starts the next entity
  // and is left for the caller.
  bool next_in_entity(TPair& pair) {
    if (!next(pair)) return false;
    if (pair.code != "0") return true;
    m_pending = pair;
    return false;
  }

  void add_row(const double values[4]) {
    ++m_row;
    if (m_row >= m_sheet.RowCount()) {
      m_sheet.Set_RowCount(m_sheet.RowCount() + 100);
      Zardoz_Show_Line_Fmt("Number of rows increased to %d.", m_sheet.RowCount());
    }
    for (int i = 0; i < 4; ++i) m_sheet.Set_Cells(m_columns[i], m_row, Real_To_Text(6, values[i]));
  }

  void read_line() {
    std::string texts[4];
    TPair pair;
    while (next_in_entity(pair)) {
      const std::string& c = pair.code;
      const int which = c == "10" ? 0 : c == "20" ? 1 : c == "11" ? 2 : c == "21" ? 3 : -1;
      if (which < 0) continue;
      texts[which] = without_blanks(pair.value);
      if (which == 3) {
        double values[4];
        for (int i = 0; i < 4; ++i) values[i] = Text_To_Real_Strict(texts[i]);
        add_row(values);
        return;
      }
    }
  }

  void read_polyline() {
    TPair pair;
    // The polyline's own group 10/20 (a dummy point) comes before its vertices.
    while (next(pair))
      if (pair.code == "0") break;
    bool first = true;
    std::string x, previous_x, previous_y;
    while (pair.code == "0" && without_blanks(pair.value) == "VERTEX") {
      while (next_in_entity(pair)) {
        if (pair.code == "10") {
          x = without_blanks(pair.value);
        } else if (pair.code == "20") {
          const std::string y = without_blanks(pair.value);
          if (first) {
            first = false;
          } else {
            const double values[4] = {Text_To_Real_Def(previous_x, -1.7E308), Text_To_Real_Def(previous_y, -1.7E308),
                                      Text_To_Real_Def(x, -1.7E308), Text_To_Real_Def(y, -1.7E308)};
            add_row(values);
          }
          previous_x = x;
          previous_y = y;
        }
      }
      // The group 0 that ended the vertex: the next vertex, SEQEND, or (in a
      // file cut short) nothing.
      if (!next(pair)) return;
    }
    // SEQEND ends the polyline; any other entity is read by the caller.
    if (pair.code == "0" && without_blanks(pair.value) != "SEQEND") m_pending = pair;
  }

  TSuperGrid& m_sheet;
  const std::vector<std::string> m_lines;
  std::size_t m_next = 0;
  std::optional<TPair> m_pending;
  int m_columns[4]{};
  std::int32_t m_row = 0;
};

TCommandResult grids_to_solid_command_run(TCommandContext& context) {
  if (!context.SuperGrid) throw EOvError("The grid stacking needs a datasheet.");
  const char* s = "GRIDS_TO_SOLID";
  const std::string name = file(s, "SOLID_NAME");
  if (!grids_to_solid(*context.SuperGrid, integer(s, "SUPERFACE_COLUMN"), integer(s, "SUBFACE_COLUMN"), name,
                      integer(s, "G_COLUMN")))
    return TCommandResult::Failed();
  return Display_Generic_Model(name, "Solid", 32, "Solid Model");
}

TCommandResult dxf2lines_command_run(TCommandContext& context) {
  if (!context.SuperGrid) throw EOvError("The lineation import needs a datasheet.");
  import_dxf_lineations(*context.SuperGrid);
  if (context.Form) context.Form->Close_Options_Form(1);
  return {};
}

}  // namespace

void import_dxf_lineations(TSuperGrid& sheet) {
  const std::string name = file("DXF2LINES", "FILE_NAME");
  Zardoz_Show_Line("Extracting lineation endpoints from " + name + " file ...");
  if (!std::ifstream(name, std::ios::binary)) throw EOvError("Unable to open " + name + ".");
  TLineation_Reader(sheet, Dxf_Read_Lines(name)).run();
}

void Register_Datasheet_Model_Commands() {
  Register_Command(grids_to_solid_command, &grids_to_solid_command_run);
  Register_Command(dxf2lines_command, &dxf2lines_command_run);
}
