#include "shell/project_services.h"

#include <string>

#include "commands/command_services.h"
#include "core/ov_error.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "database/outfo.h"
#include "modeling/modeling_services.h"

namespace {

Tdm& project_database() {
  if (!dm) throw EOvError("The project database is not open.");
  return *dm;
}

TOutfo& dimensions() {
  if (!Outfo) throw EOvError("The project dimensions are not loaded.");
  return *Outfo;
}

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
    return {o.X_Min, o.X_Max, o.x_spacing, o.x_nodes, o.Y_Min, o.Y_Max, o.y_spacing,
            o.y_nodes, o.Z_Min, o.Z_Max, o.z_spacing, o.z_nodes};
  }

  double Project_Size_2D() override { return dimensions().Project_Size(Size_2D); }
  double Project_Size_3D() override { return dimensions().Project_Size(Size_3D); }

  bool Fault_Table_Exists(const std::string&) override {
    throw EOvError("Fault tables of the project database are not available yet in this build.");
  }
  std::vector<xy_line_type> Read_Fault_Table(const std::string&) override {
    throw EOvError("Fault tables of the project database are not available yet in this build.");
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

  bool Show_Declustering_Report(const TDeclustering_Report& report) override {
    Zardoz_Show_Line("Declustering: " + std::to_string(report.Points_Before) + " points before, " +
                     std::to_string(report.Points_After) + " after.");
    return true;
  }
};

TProject_Modeling_Services provider;

}  // namespace

void Install_Project_Services() {
  Set_Modeling_Services(&provider);
  TCommandServices& services = Command_Services();
  services.Read_Project_Dimensions = [] {
    const TOutfo& o = dimensions();
    TProjectDimensions d;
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
  services.Save_Project_Dimensions = [](const TProjectDimensions& d) {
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
    if (!o.Load_From_File(file_name)) return false;
    o.Save();
    return true;
  };
  services.Save_Dimensions_File = [](const std::string& file_name) { dimensions().Save_To_File(file_name); };
}

void Remove_Project_Services() {
  Set_Modeling_Services(nullptr);
  TCommandServices& services = Command_Services();
  services.Read_Project_Dimensions = nullptr;
  services.Save_Project_Dimensions = nullptr;
  services.Load_Dimensions_File = nullptr;
  services.Save_Dimensions_File = nullptr;
}
