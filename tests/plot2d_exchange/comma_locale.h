#pragma once

#include <clocale>
#include <string>

namespace exchange_test {

// Switches the C library's numeric locale to one that writes a decimal comma,
// as the program's process does when the user's locale is German or French;
// the previous locale comes back at the end of the scope. Available() is false
// when no such locale is installed (then the test that needs it is skipped).
class TCommaLocale {
 public:
  TCommaLocale() {
    if (const char* current = std::setlocale(LC_NUMERIC, nullptr)) m_previous = current;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE", "fr_FR"}) {
      if (std::setlocale(LC_NUMERIC, name) && std::localeconv()->decimal_point[0] == ',') {
        m_available = true;
        return;
      }
    }
    std::setlocale(LC_NUMERIC, m_previous.c_str());
  }
  ~TCommaLocale() { std::setlocale(LC_NUMERIC, m_previous.c_str()); }
  TCommaLocale(const TCommaLocale&) = delete;
  TCommaLocale& operator=(const TCommaLocale&) = delete;
  bool Available() const { return m_available; }

 private:
  std::string m_previous = "C";
  bool m_available = false;
};

}  // namespace exchange_test
