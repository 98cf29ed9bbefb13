// The borehole path services are built in another branch; until they are
// merged here, every call says so.

#include "database/dm.h"

namespace {
[[noreturn]] void Not_Available(const char* what) {
  throw EOvError(std::string(what) + " is not available yet: the borehole path services are not built.");
}
}  // namespace

void Tdm::SetRowXYZFromSnake(TDbQuery&) { Not_Available("SetRowXYZFromSnake"); }
void Tdm::SetNeedXYZCalc(int, bool) { Not_Available("SetNeedXYZCalc"); }
bool Tdm::CheckXYZValues(bool) { Not_Available("CheckXYZValues"); }
bool Tdm::Compute_Collar(TDbQuery&, TOV_Units, double&, double&, double&, double&, double&) {
  Not_Available("Compute_Collar");
}
bool Tdm::Compute_Collar_DD(TDbQuery&, double&, double&, double&, double&, double&) {
  Not_Available("Compute_Collar_DD");
}
double Tdm::Compute_Z(double) { Not_Available("Compute_Z"); }
std::string Tdm::GetOrientationQryString(const std::string&) { Not_Available("GetOrientationQryString"); }
