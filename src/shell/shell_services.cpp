#include "shell/shell_services.h"

#include "platform/network/download.h"

TShellServices& Shell_Services() {
  static TShellServices services = [] {
    TShellServices made;
    made.Is_Internet_Connected = &Is_Internet_Connected;
    return made;
  }();
  return services;
}
