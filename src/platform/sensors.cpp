/*
 * Keeps one process-wide pointer to an installed manager and hands out a built-in manager that
 * lists no sensors while that pointer is null, so callers always get a usable reference.
 */
#include "platform/sensors.h"

namespace platform {

namespace {

class TDesktopSensorManager : public ISensorManager {
 public:
  void Activate() override {}
  void Deactivate() override {}
  std::vector<ISensor*> Sensors(TSensorCategory) override { return {}; }
};

ISensorManager* installed = nullptr;

}  // namespace

ISensorManager& Sensor_Manager() {
  static TDesktopSensorManager desktop;
  return installed ? *installed : desktop;
}

void Set_Sensor_Manager(ISensorManager* manager) { installed = manager; }

}  // namespace platform
