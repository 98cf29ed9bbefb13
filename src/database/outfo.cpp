/*
 * Holds the project's X, Y and Z extents, spacings and node counts as plain members and carries
 * them between the "Dimensions" values of the project database, a text file and a temporary copy.
 * Update ties this to the connection: Load runs once a database is connected or its settings are
 * read, Save while it is disconnecting. Both leave the database alone when none is connected,
 * whereas the unit accessors raise an error when the module is absent. Sizes and path spacing are
 * worked out from the current members and settings at each call.
 */
#include "database/outfo.h"

#include <cmath>
#include <filesystem>

#include "core/file_utilities.h"
#include "core/program_variables.h"
#include "core/ranges.h"
#include "core/safe_save.h"
#include "core/text_conversions.h"
#include "core/text_file_reader.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "database/project_info_values.h"

std::shared_ptr<TOutfo> Outfo;

namespace {

// A null result is the normal "no project open" case, on which Load and Save return quietly. The
// caller does not own the pointer.
Tdm* Connected_Module() { return dm && dm->Connected() ? dm.get() : nullptr; }

// Requires only that the module exists, not that a database is connected.
Tdm& Module() {
  if (!dm) throw EOvError("The project database module is not available.");
  return *dm;
}

// Reads reals one at a time as a text-file reader of numbers does: blanks and
// empty lines before a number are skipped, and whatever follows the number on
// its line is ignored.
class TRealLineReader {
 public:
  explicit TRealLineReader(const std::string& file_name) : m_lines(Read_Text_File_Lines(file_name)) {}

  double Next() {
    while (m_line < m_lines.size() && Trim_Text(m_lines[m_line]).empty()) ++m_line;
    if (m_line >= m_lines.size()) throw EOvError("Read beyond end of file");
    const std::string text = Trim_Text(m_lines[m_line++]);
    // Without a blank, find_first_of gives npos and the whole line is taken; "12.5 feet" yields
    // "12.5".
    const std::string number = text.substr(0, text.find_first_of(" \t"));
    double value = 0;
    if (!Info_Text_To_Real(number, value)) throw EOvError("Invalid numeric input: \"" + number + "\"");
    return value;
  }

 private:
  std::vector<std::string> m_lines;
  std::size_t m_line = 0;
};

}  // namespace

TOutfo::TOutfo() { Set_Defaults(); }

TOutfo::~TOutfo() {
  if (Temp_File_Name.empty()) return;
  std::error_code ignored;
  // The error_code overload reports failure without throwing, which matters inside a destructor.
  std::filesystem::remove(Temp_File_Name, ignored);
}

void TOutfo::Set_Defaults() {
  X_Min = Y_Min = Z_Min = 0;
  X_Max = Y_Max = Z_Max = 100;
  x_spacing = y_spacing = z_spacing = 10;
  // A node stands at both ends of an axis: 100 / 10 gives 10 intervals, hence 11 nodes.
  x_nodes = y_nodes = z_nodes = 11;
}

void TOutfo::Load() {
  // The reset comes before the reads because each member is passed along as its own fallback;
  // otherwise figures from a previously open project could stand in for missing ones.
  Set_Defaults();
  Tdm* module = Connected_Module();
  if (!module) return;
  struct TAxis {
    const char* Name;
    // These references bind to the object's members, so assigning through a const TAxis still
    // changes the TOutfo itself. Save needs only copies.
    double &Min, &Max, &Spacing;
    std::int32_t& Nodes;
  };
  for (const TAxis& axis : {TAxis{"X", X_Min, X_Max, x_spacing, x_nodes}, TAxis{"Y", Y_Min, Y_Max, y_spacing, y_nodes},
                            TAxis{"Z", Z_Min, Z_Max, z_spacing, z_nodes}}) {
    // The axis letter begins each key, as in "Xmin" or "Xnodes"; Load and Save must build the same
    // keys.
    const std::string name = axis.Name;
    axis.Min = module->GetFloat("Dimensions", name + "min", axis.Min);
    axis.Max = module->GetFloat("Dimensions", name + "max", axis.Max);
    axis.Spacing = module->GetFloat("Dimensions", name + "spacing", axis.Spacing);
    axis.Nodes = module->GetInt("Dimensions", name + "nodes", axis.Nodes);
  }
}

void TOutfo::Save() {
  Tdm* module = Connected_Module();
  if (!module) return;
  struct TAxis {
    const char* Name;
    double Min, Max, Spacing;
    std::int32_t Nodes;
  };
  // Twelve values, one transaction: one flush to the disk instead of twelve.
  module->Run_In_Transaction([&] {
    for (const TAxis& axis : {TAxis{"X", X_Min, X_Max, x_spacing, x_nodes}, TAxis{"Y", Y_Min, Y_Max, y_spacing, y_nodes},
                              TAxis{"Z", Z_Min, Z_Max, z_spacing, z_nodes}}) {
      const std::string name = axis.Name;
      module->SetFloat("Dimensions", name + "min", axis.Min);
      module->SetFloat("Dimensions", name + "max", axis.Max);
      module->SetFloat("Dimensions", name + "spacing", axis.Spacing);
      module->SetInt("Dimensions", name + "nodes", axis.Nodes);
    }
  });
}

bool TOutfo::Load_From_File(const std::string& File_Name) {
  if (!std::filesystem::exists(File_Name)) {
    Zardoz_Error_Fmt("Unable to locate file \"%s\".", File_Name);
    return false;
  }
  // If reading stops early, later values stay at these defaults. After four good lines, the X
  // values and Y_Min come from the file, and all node counts are still 11.
  Set_Defaults();
  TRealLineReader reader(File_Name);
  // The file carries no labels, so this order is the format and must match the list in
  // Save_To_File.
  for (double* value : {&X_Min, &X_Max, &x_spacing, &Y_Min, &Y_Max, &y_spacing, &Z_Min, &Z_Max, &z_spacing})
    *value = reader.Next();
  x_nodes = Nodes_From_Spacing(X_Min, X_Max, x_spacing);
  y_nodes = Nodes_From_Spacing(Y_Min, Y_Max, y_spacing);
  z_nodes = Nodes_From_Spacing(Z_Min, Z_Max, z_spacing);
  return true;
}

void TOutfo::Save_To_File(const std::string& File_Name) {
  Zardoz_Show_Line_Fmt("Saving dimensions and units as '%s' ...", std::filesystem::path(File_Name).filename().string());
  std::string text;
  for (double value : {X_Min, X_Max, x_spacing, Y_Min, Y_Max, y_spacing, Z_Min, Z_Max, z_spacing})
    text += Real_To_Info_Text(value) + "\n";
  Save_File_Safely(File_Name, text);
  Zardoz_Close();
}

void TOutfo::Save_To_Temp() {
  const std::string name = Make_System_Temp_File_Name("tmp");
  if (name.empty()) throw EOvError("Unable to create a temporary file for the project dimensions.");
  // The name is recorded before writing, so the destructor can still remove the file if the save
  // throws.
  Temp_File_Name = name;
  Save_To_File(name);
}

// The copy can be read once: the name is cleared afterwards, and a second call returns false with
// the dimensions unchanged. If reading throws, the name stays and the destructor removes the file.
bool TOutfo::Load_From_Temp() {
  if (Temp_File_Name.empty()) return false;
  const bool loaded = Load_From_File(Temp_File_Name);
  std::error_code ignored;
  std::filesystem::remove(Temp_File_Name, ignored);
  Temp_File_Name.clear();
  return loaded;
}

// The custom size takes precedence for every Size_Type. Otherwise the default extents give about
// 141.4 in 2D, the root of 20000, and 173.2 in 3D.
double TOutfo::Project_Size(TSize_Type Size_Type) const {
  if (GetVarBool("SYS", "USE_CUSTOM_SIZE", false)) return GetVarFloat("SYS", "CUSTOM_DIAGRAM_SIZE", 0);
  double s = 0;
  switch (Size_Type) {
    case Size_2D:
      s = (X_Min - X_Max) * (X_Min - X_Max) + (Y_Min - Y_Max) * (Y_Min - Y_Max);
      break;
    case Size_3D:
      s = (X_Min - X_Max) * (X_Min - X_Max) + (Y_Min - Y_Max) * (Y_Min - Y_Max) + (Z_Min - Z_Max) * (Z_Min - Z_Max);
      break;
    default:
      return 1;
  }
  return s != 0 ? std::sqrt(s) : 0;
}

// A points-per-borehole count of 0 or less gives no spacing at all; the
// manual spacing stands in for it.
double TOutfo::Vertical_Resolution() const {
  if (!GetVarBool("WORM", "AUTOMATIC", false)) return GetVarFloat("WORM", "MANUAL_SPACING", 0);
  const int points = GetVarInt("WORM", "AUTOMATIC_PPB", 0);
  if (points <= 0) return GetVarFloat("WORM", "MANUAL_SPACING", 0);
  // A custom diagram size also feeds into this division. With the default extents and 50 points
  // the spacing is about 3.46.
  return Project_Size(Size_3D) / points;
}

TOV_Units TOutfo::Area_Units() const { return Module().Area(); }
TOV_Units TOutfo::Mass_Units() const { return Module().Mass(); }
TOV_Units TOutfo::Volume_Units() const { return Module().Volume(); }
void TOutfo::Save_Area_Units(TOV_Units value) { Module().SetArea(value); }
void TOutfo::Save_Mass_Units(TOV_Units value) { Module().SetMass(value); }
void TOutfo::Save_Volume_Units(TOV_Units value) { Module().SetVolume(value); }

void TOutfo::Update(IConnectionController* Controller, TConnectionOperation ConnectionOp) {
  // A controller that is null or does not also implement ISubject is ignored.
  if (!dynamic_cast<ISubject*>(Controller)) return;
  // Saving has to happen at coDisconnecting, since Save does nothing once the connection is gone.
  // Other operations change nothing here.
  if (ConnectionOp == coConnected || ConnectionOp == coSettingsRead)
    Load();
  else if (ConnectionOp == coDisconnecting)
    Save();
}
