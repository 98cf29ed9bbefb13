#include "modeling/modeling_services.h"

#include <cmath>

#include "platform/errors/ov_error.h"
#include "core/service_slots.h"

namespace {

class TUnavailable_Services final : public IModeling_Services {
 public:
  TModeling_Project_Units Project_Units() override { throw EOvError(project_database()); }
  TModeling_Project_Dimensions Project_Dimensions() override { throw EOvError(project_database()); }
  bool Fault_Table_Exists(const std::string&) override { throw EOvError(project_database()); }
  std::vector<xy_line_type> Read_Fault_Table(const std::string&) override { throw EOvError(project_database()); }
  bool Confirm_No_Points_In_Window() override { throw EOvError("The project window warning is not available yet."); }
  bool Show_Declustering_Report(const TDeclustering_Report&) override {
    throw EOvError("The declustering report is not available yet.");
  }

 private:
  static std::string project_database() { return "The project database is not available yet."; }
};

TUnavailable_Services unavailable;
IModeling_Services* installed = nullptr;
[[maybe_unused]] const bool modeling_services_slot =
    Register_Batch_Slot("Modeling_Services", [] { return installed != nullptr; });

}  // namespace

std::vector<xy_type> IModeling_Services::Read_Section_Table() {
  throw EOvError("The project database is not available yet.");
}
void IModeling_Services::Write_Section_Table(const std::vector<xy_type>&) {
  throw EOvError("The project database is not available yet.");
}
std::vector<xy_line_type> IModeling_Services::Read_Fence_Table() {
  throw EOvError("The project database is not available yet.");
}
void IModeling_Services::Write_Fence_Table(const std::vector<xy_line_type>&) {
  throw EOvError("The project database is not available yet.");
}
std::vector<xy_type> IModeling_Services::Read_Polygon_Table(const std::string&) {
  throw EOvError("The project database is not available yet.");
}

void Set_Modeling_Services(IModeling_Services* services) { installed = services; }

IModeling_Services& Modeling_Services() { return installed ? *installed : unavailable; }

double IModeling_Services::Project_Size_2D() {
  const TModeling_Project_Dimensions d = Project_Dimensions();
  const double w = d.X_Max - d.X_Min, h = d.Y_Max - d.Y_Min;
  return std::sqrt(w * w + h * h);
}

bool IModeling_Services::Sector_Table_Exists(const std::string&) {
  throw EOvError("The project's directional-weighting sector tables are not available yet.");
}

std::vector<TDW_Sector_Row> IModeling_Services::Read_Sector_Table(const std::string&) {
  throw EOvError("The project's directional-weighting sector tables are not available yet.");
}

bool IModeling_Services::Grid_Fabric_Analysis(const std::string&, bool, double, bool, bool, TGrid_Fabric&) {
  throw EOvError("The grid fabric analysis of the rose diagrams is not available yet.");
}

double IModeling_Services::Project_Size_3D() {
  const TModeling_Project_Dimensions d = Project_Dimensions();
  const double w = d.X_Max - d.X_Min, h = d.Y_Max - d.Y_Min, t = d.Z_Max - d.Z_Min;
  return std::sqrt(w * w + h * h + t * t);
}

std::vector<TIDW_Sector_Row> IModeling_Services::Read_IDW_Sector_Table(const std::string&) {
  throw EOvError("The project's inverse-distance sector tables are not available yet.");
}

bool IModeling_Services::Extract_Location_Particles(std::int32_t, const std::string&, std::int32_t, TParticles&) {
  throw EOvError("The extraction of borehole locations is not available yet.");
}

std::vector<TTube> IModeling_Services::Load_Datasheet_Tubes(std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                                          std::int32_t, std::int32_t, std::int32_t) {
  throw EOvError("The Utilities datasheet tube loader is not available yet.");
}

std::vector<xyz_type> IModeling_Services::Borehole_Path_Samples() {
  throw EOvError("The borehole path sampler of the project database is not available yet.");
}

std::vector<TXYZG_Point> IModeling_Services::Load_Datasheet_XYZG(std::int32_t, std::int32_t, std::int32_t,
                                                                std::int32_t) {
  throw EOvError("The Utilities datasheet points loader is not available yet.");
}
