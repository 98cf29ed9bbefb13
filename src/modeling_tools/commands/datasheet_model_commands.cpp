#include "modeling_tools/commands/datasheet_model_commands.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "commands/command_run.h"
#include "core/dxf_reader.h"
#include "core/output_contents.h"
#include "platform/errors/ov_error.h"
#include "core/project_file_names.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "datasheet/super_grid.h"
#include "modeling/block/commands/solid_size_reader.h"
#include "modeling/block/solid.h"
#include "modeling/block/solid_compatibility.h"
#include "modeling/block/solid_dimensions.h"
#include "modeling/block/solid_operations.h"
#include "modeling_tools/commands/command_options.h"
#include "modeling_tools/commands/solid_commands.h"
#include "modeling/modeling_services.h"

using namespace model_commands;

bool grids_to_solid(TSuperGrid& sheet, int superface_column, int subface_column, const std::string& solid_name,
                    int g_column) {
  const TModeling_Project_Dimensions d = Modeling_Services().Project_Dimensions();
  if (!Create_Solid_File(Read_Solid_Size_Options(), solid_name, d.X_Min, d.X_Max, d.Y_Min, d.Y_Max, d.Z_Min, d.Z_Max,
                         -1E27))
    return false;
  // The filter pairs grid and model nodes by index; a grid on another
  // lattice would lay its layer at the wrong places without a word, so its
  // row is refused like a missing grid. Only the lattice is kept for that.
  TSolid lattice;
  std::string model_name = solid_name;
  if (!lattice.Load_Model(model_name, true)) return false;
  lattice.model.Clear();
  const std::string folder = Current_Project_Folder();
  std::int32_t rows_in_use = 0, stacked = 0;
  for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount(); ++row) {
    if (sheet.Cells(1, row) == "0" || sheet.Cells(superface_column, row).empty()) continue;
    ++rows_in_use;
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
    if (Solid_Double_Grid_Filter(solid_name, superface, subface, 0, 0, g, 2, 0, 0, solid_name)) ++stacked;
  }
  // A model of null voxels alone is no model; the command says why.
  if (stacked == 0) {
    Report_No_Data(rows_in_use == 0 ? "the datasheet has no row that names a superface grid"
                                    : "no datasheet row names a superface and a subface grid that exist on the "
                                      "model's lattice (" +
                                          std::to_string(rows_in_use) + " rows were skipped)");
    return true;
  }
  TSolid stacked_model;
  if (!stacked_model.Load_Model(model_name, true)) return false;
  const float* values = stacked_model.model.Data();
  if (std::none_of(values, values + stacked_model.model.Size(), [](float v) { return v > -1E26F; }))
    Report_No_Data("every value is null: the grids of the datasheet rows enclose no node of the model");
  return true;
}

namespace {

std::string without_blanks(std::string line) {
  line.erase(std::remove(line.begin(), line.end(), ' '), line.end());
  return line;
}

// The lineations of a DXF file read through the program's one DXF reader,
// which keeps each value with its group code (a handle "21", a layer "10" or
// a text "LINE" is a value, never taken for a code) and ends an entity at
// the next group 0 (a LINE without its end point or a POLYLINE without
// vertices does not take the coordinates of the entity after it). Files of
// bare entities without sections are read as well.
class TLineation_Reader {
 public:
  TLineation_Reader(TSuperGrid& sheet, const std::string& file_name)
      : m_sheet(sheet), m_file_name(file_name), m_reader(file_name, TDxfScope::Whole_File) {
    const char* s = "DXF2LINES";
    m_columns[0] = integer(s, "X1_COLUMN");
    m_columns[1] = integer(s, "Y1_COLUMN");
    m_columns[2] = integer(s, "X2_COLUMN");
    m_columns[3] = integer(s, "Y2_COLUMN");
  }

  void run() {
    TDxfEntity entity;
    bool in_polyline = false;
    std::size_t shown = 0;
    while (m_reader.Next(entity)) {
      if (in_polyline && entity.Name == "VERTEX") {
        read_vertex(entity);
        continue;
      }
      in_polyline = false;
      // The entity name is compared as written.
      if (entity.Name == "LINE") {
        read_line(entity);
      } else if (entity.Name == "POLYLINE") {
        in_polyline = true;
        m_first_vertex = true;
      }
      if (m_reader.Lines_Read() - shown >= 10000) {
        shown = m_reader.Lines_Read();
        Zardoz_Progress(static_cast<double>(shown), static_cast<double>(m_reader.Line_Count()));
      }
      if (Zardoz_Cancelled) return;
    }
    if (m_reader.Stop() != TDxfStop::None) throw EOvError(m_file_name + ": " + m_reader.Stop_Text());
  }

 private:
  void add_row(const double values[4]) {
    ++m_row;
    if (m_row >= m_sheet.RowCount()) {
      m_sheet.Set_RowCount(m_sheet.RowCount() + 100);
      Zardoz_Show_Line_Fmt("Number of rows increased to %d.", m_sheet.RowCount());
    }
    for (int i = 0; i < 4; ++i) m_sheet.Set_Cells(m_columns[i], m_row, Real_To_Text(6, values[i]));
  }

  void read_line(const TDxfEntity& entity) {
    std::string texts[4];
    for (const TDxfGroup& g : entity.Groups) {
      const int which = g.Code == 10 ? 0 : g.Code == 20 ? 1 : g.Code == 11 ? 2 : g.Code == 21 ? 3 : -1;
      if (which < 0) continue;
      texts[which] = without_blanks(g.Value);
      if (which == 3) {
        double values[4];
        for (int i = 0; i < 4; ++i) values[i] = Text_To_Real_Strict(texts[i]);
        add_row(values);
        return;
      }
    }
  }

  void read_vertex(const TDxfEntity& entity) {
    for (const TDxfGroup& g : entity.Groups) {
      if (g.Code == 10) {
        m_x = without_blanks(g.Value);
      } else if (g.Code == 20) {
        const std::string y = without_blanks(g.Value);
        if (m_first_vertex) {
          m_first_vertex = false;
        } else {
          const double values[4] = {Text_To_Real_Def(m_previous_x, -1.7E308),
                                    Text_To_Real_Def(m_previous_y, -1.7E308), Text_To_Real_Def(m_x, -1.7E308),
                                    Text_To_Real_Def(y, -1.7E308)};
          add_row(values);
        }
        m_previous_x = m_x;
        m_previous_y = y;
      }
    }
  }

  TSuperGrid& m_sheet;
  const std::string m_file_name;
  TDxfEntityReader m_reader;
  int m_columns[4]{};
  std::int32_t m_row = 0;
  bool m_first_vertex = true;
  std::string m_x, m_previous_x, m_previous_y;
};

TCommandResult grids_to_solid_command_run(TCommandContext& context) {
  if (!context.SuperGrid) throw EOvError("The grid stacking needs a datasheet.");
  const char* s = "GRIDS_TO_SOLID";
  const std::string name = file(s, "SOLID_NAME");
  std::string no_data;
  {
    const TOutputContentScope stacking;
    if (!grids_to_solid(*context.SuperGrid, integer(s, "SUPERFACE_COLUMN"), integer(s, "SUBFACE_COLUMN"), name,
                        integer(s, "G_COLUMN")))
      return TCommandResult::Failed();
    no_data = stacking.No_Data_Reason();
  }
  // A model of null voxels is neither shown nor kept; the command's own
  // run reports why.
  if (!no_data.empty()) {
    Report_No_Data(no_data);
    return TCommandResult{};
  }
  return Display_Generic_Model(name, "Solid", 32, "Solid Model");
}

TCommandResult dxf2lines_command_run(TCommandContext& context) {
  if (!context.SuperGrid) throw EOvError("The lineation import needs a datasheet.");
  if (!Input_File_Exists("DXF2LINES", "FILE_NAME", "DXF")) return TCommandResult::Failed();
  import_dxf_lineations(*context.SuperGrid);
  if (context.Form) context.Form->Close_Options_Form(1);
  return {};
}

}  // namespace

void import_dxf_lineations(TSuperGrid& sheet) {
  const std::string name = file("DXF2LINES", "FILE_NAME");
  Zardoz_Show_Line("Extracting lineation endpoints from " + name + " file ...");
  if (!std::ifstream(name, std::ios::binary)) throw EOvError("Unable to open " + name + ".");
  TLineation_Reader(sheet, name).run();
}

void Register_Datasheet_Model_Commands() {
  Register_Command(grids_to_solid_command, &grids_to_solid_command_run);
  Register_Command(dxf2lines_command, &dxf2lines_command_run);
}
