#pragma once

#include <string>

namespace platform {

// A system library opened by its run-time name the first time a command
// needs it, instead of being linked: libraries that few runs use are then
// not mapped and relocated at every start. The library stays loaded for the
// rest of the run (what it made may live until the program ends).
class TLoaded_Library {
 public:
  // `caption` names the library in messages ("The TIFF library"),
  // `file_name` is its run-time name ("libtiff.so.6").
  TLoaded_Library(std::string caption, std::string file_name);

  // The function `name` as the type F of its declaration; null when the
  // library or the function is missing, and Failure() then says why.
  template <typename F>
  F Function(const char* name) {
    return reinterpret_cast<F>(Find(name));
  }

  // Why the library cannot be used (the first thing missing); empty when
  // it was opened and every function asked for was found.
  const std::string& Failure() const { return m_failure; }

 private:
  void* Find(const char* name);

  std::string m_caption;
  std::string m_file_name;
  void* m_handle = nullptr;
  std::string m_failure;
};

}  // namespace platform
