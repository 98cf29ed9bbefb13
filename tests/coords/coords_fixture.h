#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "coords/datum_catalogue.h"

namespace ov_test {

// The shipped datum file of the source tree.
inline std::string shipped_datum_file() {
  const char* tables = std::getenv("OV_TABLES");
  return (std::filesystem::path(tables ? tables : "tables") / "Datums.xml").string();
}

// Uses a datum file for one scope, and the previous one again afterwards.
class ScopedDatumFile {
 public:
  explicit ScopedDatumFile(const std::string& file) : m_saved(Datum_File_Name) { Datum_File_Name = file; }
  ~ScopedDatumFile() { Datum_File_Name = m_saved; }
  ScopedDatumFile(const ScopedDatumFile&) = delete;
  ScopedDatumFile& operator=(const ScopedDatumFile&) = delete;

 private:
  std::string m_saved;
};

}  // namespace ov_test
