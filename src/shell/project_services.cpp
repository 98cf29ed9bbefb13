/*
 * Answers the modeling engines' and script commands' questions about the open project. A single
 * stateless provider object implements the modeling interface, and four hooks in the command
 * services read, save, load and export the project dimensions. Every call goes to the data module
 * or the dimensions object at that moment, so nothing is cached, and a call made with no project
 * open throws instead of returning defaults. Install_Project_Services connects both routes and
 * Remove_Project_Services disconnects them. The declustering dialog is a separate pointer that
 * either may leave unset.
 */
#include "shell/project_services.h"

#include <memory>
#include <string>
#include <vector>

#include "commands/command_services.h"
#include "platform/errors/ov_error.h"
#include "core/service_slots.h"
#include "core/zardoz.h"
#include "database/client_dataset.h"
#include "database/dm.h"
#include "database/misc_table_kinds.h"
#include "database/outfo.h"
#include "database/worm.h"
#include "diagrams/rose_diagram.h"
#include "modeling/extraction/borehole_extractors.h"
#include "modeling/extraction/borehole_walk.h"
#include "modeling/extraction/datasheet_extractors.h"
#include "modeling/extraction/datasheet_shapes.h"
#include "modeling/modeling_services.h"
#include "modeling/points/particles.h"

namespace {

TShow_Declustering_Report declustering_report_dialog = nullptr;

// Checks the global on each call, so callers never hold a pointer from before a project was opened
// or closed. Some methods call it only for the exception and drop the result.
Tdm& project_database() {
  if (!dm) throw EOvError("The project database is not open.");
  return *dm;
}

TOutfo& dimensions() {
  if (!Outfo) throw EOvError("The project dimensions are not loaded.");
  return *Outfo;
}

// Every row of a lookup table of the project, in the table's order, read by
// the kind's own loader. A name the register does not hold is an error
// with the table's kind and name, so that a command says which option is
// wrong.
template <typename TTable, typename TRow, typename TRead>
std::vector<TRow> read_lookup_table(TMTableType kind, const std::string& table_name, TRead read) {
  // Comes before the register lookup, so that a closed project is reported as such and not as a
  // missing table.
  Tdm& d = project_database();
  if (!Misc_Table_Exists(table_name, kind))
    throw EOvError("The project has no " + Table_Type_Caption(kind) + " named \"" + table_name + "\".");
  // The table object lives only for this call. The rows are therefore copied into plain structs,
  // and the result stays usable after the table is gone.
  TTable table;
  table.Load(table_name, &d.ADOConnection1);
  table.Open();
  TClientDataSet& rows = *table.Dataset();
  std::vector<TRow> result;
  // The loop alone moves the cursor; read must take its values from the current row and leave the
  // position as it is. An empty table gives an empty vector, not an error.
  for (rows.First(); !rows.Eof(); rows.Next()) result.push_back(read(rows));
  return result;
}

double field(TClientDataSet& rows, const char* name) { return rows.FieldByName(name).AsFloat(); }

// Has no data members, so one shared instance can serve every caller and there is nothing to reset
// when another project is opened.
class TProject_Modeling_Services final : public IModeling_Services {
 public:
  TModeling_Project_Units Project_Units() override {
    const Tdm& d = project_database();
    TModeling_Project_Units units;
    units.Out_XY_Units = d.OutXYUnits();
    units.Out_Z_Units = d.OutZUnits();
    units.Coord_Type = d.CoordType();
    units.LCS_Origin = d.LCSOrigin();
    units.SPC_Zone = d.SPCZone();
    units.UTM_Datum = d.UTMDatum();
    units.UTM_Zone = d.UTMZone();
    return units;
  }

  TModeling_Project_Dimensions Project_Dimensions() override {
    const TOutfo& o = dimensions();
    // Filled by position: minimum, maximum, spacing and node count for X, then Y, then Z. The
    // order has to match the struct's declaration, because two swapped doubles would still
    // compile.
    return {o.X_Min,     o.X_Max,   o.x_spacing, o.x_nodes, o.Y_Min,     o.Y_Max,
            o.y_spacing, o.y_nodes, o.Z_Min,     o.Z_Max,   o.z_spacing, o.z_nodes};
  }

  double Project_Size_2D() override { return dimensions().Project_Size(Size_2D); }
  double Project_Size_3D() override { return dimensions().Project_Size(Size_3D); }

  bool Fault_Table_Exists(const std::string& table_name) override {
    // Called for its check only: without an open project this throws, where a plain false would
    // read as "the project has no such table".
    project_database();
    return Misc_Table_Exists(table_name, mttFaults);
  }
  std::vector<xy_line_type> Read_Fault_Table(const std::string& table_name) override {
    return read_lookup_table<TFaults, xy_line_type>(mttFaults, table_name, [](TClientDataSet& r) {
      return xy_line_type{field(r, "X1"), field(r, "Y1"), field(r, "X2"), field(r, "Y2")};
    });
  }
  std::vector<xy_type> Read_Polygon_Table(const std::string& table_name) override {
    return read_lookup_table<TPolygon, xy_type>(mttPolygon, table_name, [](TClientDataSet& r) {
      return xy_type{field(r, "X"), field(r, "Y")};
    });
  }
  bool Sector_Table_Exists(const std::string& table_name) override {
    project_database();
    return Misc_Table_Exists(table_name, mttDw2DtbSector);
  }
  std::vector<TDW_Sector_Row> Read_Sector_Table(const std::string& table_name) override {
    return read_lookup_table<TDWGriddingSector, TDW_Sector_Row>(mttDw2DtbSector, table_name, [](TClientDataSet& r) {
      // The angles are read as whole numbers and only the exponent as a floating-point value; the
      // IDW sectors below read all five of their columns as floating point.
      return TDW_Sector_Row{static_cast<std::int32_t>(r.FieldByName("MinAngle").AsInteger()),
                            static_cast<std::int32_t>(r.FieldByName("MaxAngle").AsInteger()), field(r, "Exponent")};
    });
  }
  std::vector<TIDW_Sector_Row> Read_IDW_Sector_Table(const std::string& table_name) override {
    return read_lookup_table<TIDWSolidModelingSector, TIDW_Sector_Row>(
        mttIdwtbSector, table_name, [](TClientDataSet& r) {
          return TIDW_Sector_Row{field(r, "MinAzimuth"), field(r, "MaxAzimuth"), field(r, "MinInclination"),
                                 field(r, "MaxInclination"), field(r, "MaxDistance")};
        });
  }

  std::vector<xy_type> Read_Section_Table() override { return project_database().ReadSection(); }
  void Write_Section_Table(const std::vector<xy_type>& points) override { project_database().WriteSection(points); }
  std::vector<xy_line_type> Read_Fence_Table() override { return project_database().ReadFence(); }
  void Write_Fence_Table(const std::vector<xy_line_type>& segments) override {
    project_database().WriteFence(segments);
  }

  // The shell's project-window warning judges the set, as for every other
  // extraction.
  bool Extract_Location_Particles(std::int32_t mode, const std::string& field_name, std::int32_t minimum_points,
                                  TParticles& particles) override {
    project_database();
    // The leading :: selects the free function. The bare name would find this four-argument member
    // first, and the call with five arguments would not compile.
    return ::Extract_Location_Particles(mode, field_name, minimum_points, true, particles);
  }

  std::vector<TXYZG_Point> Load_Datasheet_XYZG(std::int32_t x_column, std::int32_t y_column, std::int32_t z_column,
                                               std::int32_t g_column) override {
    TLoad_XYZG loader(undefined_command, false, Main_Window_Datasheet());
    // The columns must be set before Process runs, since the loader is built without them.
    loader.X_Column = x_column, loader.Y_Column = y_column, loader.Z_Column = z_column, loader.G_Column = g_column;
    std::vector<TXYZG_Point> points;
    // A failed load returns the empty list, so a caller cannot tell it from a datasheet that
    // yielded no points.
    if (!loader.Process()) return points;
    for (const TLoader_Point& p : loader.List) points.push_back({p.X, p.Y, p.Z, p.G});
    return points;
  }

  std::vector<TTube> Load_Datasheet_Tubes(std::int32_t x1_column, std::int32_t y1_column, std::int32_t z1_column,
                                          std::int32_t x2_column, std::int32_t y2_column, std::int32_t z2_column,
                                          std::int32_t radius_column) override {
    TParticles particles;
    std::vector<TTube> tubes;
    if (!Extract_Tube_Particles(x1_column, y1_column, z1_column, x2_column, y2_column, z2_column, radius_column,
                                particles))
      return tubes;
    for (std::int32_t i = 0; i < particles.Population; ++i) {
      const TParticle p = particles.Get_Particle(i);
      // The braces follow the tube's layout: first end point, second end point, radius. The
      // particle's other fields are dropped.
      tubes.push_back({{p.X1, p.Y1, p.Z1}, {p.X2, p.Y2, p.Z2}, p.Radius});
    }
    return tubes;
  }

  std::vector<xyz_type> Borehole_Path_Samples() override {
    project_database();
    std::vector<xyz_type> samples;
    for (const TBorehole_Entry& borehole : Borehole_List_Copy()) {
      // Disabled boreholes, and below those without a path, are passed over silently, so the
      // result may be empty even when the project has boreholes.
      if (!borehole.Not_Disabled) continue;
      double zConversion = 1;
      const std::unique_ptr<TWorm> path = Output_Path(borehole.BhId, zConversion);
      if (!path) continue;
      // Counted steps rather than a running sum, so that the last sample
      // does not drift past the total depth.
      const double step = path->Increment();
      // The 1E-9 allows for rounding: with a step of 0.1 and a depth of 0.3, 3 * 0.1 comes out
      // slightly above 0.3 and the last sample would be lost without it. A depth that is no
      // multiple of the step gets no sample at its end: depth 10 with step 3 gives 0, 3, 6 and 9.
      for (int i = 0; i * step <= path->TD() + 1E-9; ++i) samples.push_back(Position_At(*path, i * step));
    }
    return samples;
  }

  // Points that all lie outside the project window usually mean wrong
  // columns or units; a script goes on (the warning is logged), a user
  // decides.
  bool Confirm_No_Points_In_Window() override {
    const std::string text =
        "None of the points lie within the project's dimensions.  Check the X and Y columns and the project "
        "dimensions.";
    if (Zardoz_Get_Batch_Mode()) {
      Zardoz_Log_Line("Warning: " + text);
      return true;
    }
    return Zardoz_Confirm(text + "\n\nContinue anyway?");
  }

  // A script run logs the figures and goes on; with windows the report
  // dialog lets the user copy the points or stop.
  bool Show_Declustering_Report(const TDeclustering_Report& report) override {
    Zardoz_Show_Line("Declustering: " + std::to_string(report.Points_Before) + " points before, " +
                     std::to_string(report.Points_After) + " after.");
    if (Zardoz_Get_Batch_Mode() || !declustering_report_dialog) return true;
    return declustering_report_dialog(report);
  }
  bool Grid_Fabric_Analysis(const std::string& grid_file, bool dip_direction, double minimum_slope, bool normalize,
                            bool bidirectional, TGrid_Fabric& fabric) override {
    // The analysis fills this list as well, but the interface passes on only the magnitude and the
    // mean direction, so it is discarded on return.
    std::vector<TLineation> lineations;
    return grid_fabric_analysis(grid_file, dip_direction, minimum_slope, normalize, bidirectional, lineations,
                                fabric.R_Magnitude, fabric.Vector_Mean_Direction);
  }
};

// The modeling services are given this object's address, so it has static lifetime and is never
// owned or deleted by them.
TProject_Modeling_Services provider;

// The variable exists so that the registration runs during static initialisation. The lambda looks
// at the pointer when asked, so a dialog set later is still reported.
[[maybe_unused]] const bool declustering_report_slot =
    Register_Window_Slot("Declustering_Report_Dialog", [] { return declustering_report_dialog != nullptr; });

}  // namespace

void Install_Project_Services() {
  Set_Modeling_Services(&provider);
  TCommandServices& services = Command_Services();
  // The hooks capture nothing and look the dimensions up when called, so they can be installed
  // before a project is open.
  services.Read_Project_Dimensions = [] {
    const TOutfo& o = dimensions();
    TProject_Output_Dimensions d;
    d.X_Minimum = o.X_Min;
    d.X_Maximum = o.X_Max;
    d.X_Spacing = o.x_spacing;
    d.Y_Minimum = o.Y_Min;
    d.Y_Maximum = o.Y_Max;
    d.Y_Spacing = o.y_spacing;
    d.Z_Minimum = o.Z_Min;
    d.Z_Maximum = o.Z_Max;
    d.Z_Spacing = o.z_spacing;
    d.X_Nodes = o.x_nodes;
    d.Y_Nodes = o.y_nodes;
    d.Z_Nodes = o.z_nodes;
    return d;
  };
  // Mirrors the field list of Read_Project_Dimensions. A field added to one must be added to the
  // other, or a read followed by a save would lose it. The values go into the shared object first
  // and are then stored by Save.
  services.Save_Project_Dimensions = [](const TProject_Output_Dimensions& d) {
    TOutfo& o = dimensions();
    o.X_Min = d.X_Minimum;
    o.X_Max = d.X_Maximum;
    o.x_spacing = d.X_Spacing;
    o.Y_Min = d.Y_Minimum;
    o.Y_Max = d.Y_Maximum;
    o.y_spacing = d.Y_Spacing;
    o.Z_Min = d.Z_Minimum;
    o.Z_Max = d.Z_Maximum;
    o.z_spacing = d.Z_Spacing;
    o.x_nodes = d.X_Nodes;
    o.y_nodes = d.Y_Nodes;
    o.z_nodes = d.Z_Nodes;
    o.Save();
  };
  services.Load_Dimensions_File = [](const std::string& file_name) {
    TOutfo& o = dimensions();
    // A file that cannot be loaded returns false before Save, so the stored dimensions are not
    // rewritten.
    if (!o.Load_From_File(file_name)) return false;
    o.Save();
    return true;
  };
  services.Save_Dimensions_File = [](const std::string& file_name) { dimensions().Save_To_File(file_name); };
}

void Set_Declustering_Report_Dialog(TShow_Declustering_Report dialog) { declustering_report_dialog = dialog; }

// Empties exactly what Install_Project_Services sets; a hook added there needs its line here. The
// declustering dialog pointer is left as it is.
void Remove_Project_Services() {
  Set_Modeling_Services(nullptr);
  TCommandServices& services = Command_Services();
  services.Read_Project_Dimensions = nullptr;
  services.Save_Project_Dimensions = nullptr;
  services.Load_Dimensions_File = nullptr;
  services.Save_Dimensions_File = nullptr;
}
