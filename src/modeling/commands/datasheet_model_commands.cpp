#include "modeling/commands/datasheet_model_commands.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "commands/command_run.h"
#include "core/errors/ov_error.h"
#include "core/project_file_names.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "datasheet/super_grid.h"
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
    if (!present) continue;
    Solid_Double_Grid_Filter(solid_name, superface, subface, 0, 0, g, 2, 0, 0, solid_name);
  }
  return true;
}

namespace {

std::string without_blanks(std::string line) {
  line.erase(std::remove(line.begin(), line.end(), ' '), line.end());
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

class TLineation_Reader {
 public:
  TLineation_Reader(TSuperGrid& sheet, std::ifstream& in) : m_sheet(sheet), m_in(in) {
    const char* s = "DXF2LINES";
    m_columns[0] = integer(s, "X1_COLUMN");
    m_columns[1] = integer(s, "Y1_COLUMN");
    m_columns[2] = integer(s, "X2_COLUMN");
    m_columns[3] = integer(s, "Y2_COLUMN");
  }

  void run() {
    std::string line;
    while (std::getline(m_in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line == "LINE")
        read_line();
      else if (line == "POLYLINE")
        read_polyline();
    }
  }

 private:
  // A file that ends inside an entity keeps the rows written so far.
  bool next(std::string& line) {
    if (!std::getline(m_in, line)) return false;
    line = without_blanks(line);
    return true;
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
    std::string line, texts[4];
    while (next(line)) {
      const int which = line == "10" ? 0 : line == "20" ? 1 : line == "11" ? 2 : line == "21" ? 3 : -1;
      if (which < 0) continue;
      if (!next(texts[which])) return;
      if (which == 3) {
        double values[4];
        for (int i = 0; i < 4; ++i) values[i] = Text_To_Real_Strict(texts[i]);
        add_row(values);
        return;
      }
    }
  }

  void read_polyline() {
    std::string line;
    while (next(line) && line != "VERTEX") {
    }
    bool first = true;
    std::string x, previous_x, previous_y;
    while (next(line) && line != "SEQEND") {
      if (line == "10") {
        if (!next(x)) return;
      } else if (line == "20") {
        std::string y;
        if (!next(y)) return;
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
  }

  TSuperGrid& m_sheet;
  std::ifstream& m_in;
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
  std::ifstream in(name, std::ios::binary);
  if (!in) throw EOvError("Unable to open " + name + ".");
  TLineation_Reader(sheet, in).run();
}

void Register_Datasheet_Model_Commands() {
  Register_Command(grids_to_solid_command, &grids_to_solid_command_run);
  Register_Command(dxf2lines_command, &dxf2lines_command_run);
}
