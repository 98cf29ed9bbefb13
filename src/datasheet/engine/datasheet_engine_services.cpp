#include "datasheet/engine/datasheet_engine_services.h"

TDatasheet_Engine_Services& Datasheet_Engine_Services() {
  static TDatasheet_Engine_Services services;
  return services;
}
