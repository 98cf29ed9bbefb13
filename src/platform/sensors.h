#pragma once

#include <string>
#include <vector>

// The machine's own position and orientation sensors, as the tablet forms
// read them: a manager that is activated around readings and lists its
// sensors by category; each sensor has a name and named real-valued
// properties ("Latitude", "TiltX", ...), a property it lacks reading as NaN.
//
// Linux desktops and laptops offer no such sensors to programs, so the
// desktop manager lists none; a test or a future back end installs another
// manager.
namespace platform {

enum class TSensorCategory { Location, Motion, Orientation };

class ISensor {
 public:
  virtual ~ISensor() = default;
  virtual std::string Name() const = 0;
  // NaN when the sensor has no such property.
  virtual double Property(const std::string& name) const = 0;
  virtual void Set_Update_Interval(int milliseconds) = 0;
};

class ISensorManager {
 public:
  virtual ~ISensorManager() = default;
  virtual void Activate() = 0;
  virtual void Deactivate() = 0;
  // Not owned; valid while the manager is active.
  virtual std::vector<ISensor*> Sensors(TSensorCategory category) = 0;
};

// The installed manager; the desktop's (no sensors) until another is set.
ISensorManager& Sensor_Manager();
// Installs a manager (not owned); nullptr restores the desktop's.
void Set_Sensor_Manager(ISensorManager* manager);

}  // namespace platform
