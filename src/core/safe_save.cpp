#include "core/safe_save.h"

#include "platform/atomic_file.h"

void Save_File_Safely(const std::string& file_name, std::string_view bytes) {
  platform::Write_File_Atomically(file_name, bytes);
}
