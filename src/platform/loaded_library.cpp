#include "platform/loaded_library.h"

#include <dlfcn.h>

#include <utility>

namespace platform {

TLoaded_Library::TLoaded_Library(std::string caption, std::string file_name)
    : m_caption(std::move(caption)), m_file_name(std::move(file_name)) {
  m_handle = ::dlopen(m_file_name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (m_handle == nullptr) {
    const char* why = ::dlerror();
    m_failure = m_caption + " (" + m_file_name + ") could not be loaded: " + (why ? why : "not found") + ".";
  }
}

void* TLoaded_Library::Find(const char* name) {
  if (m_handle == nullptr) return nullptr;
  void* function = ::dlsym(m_handle, name);
  if (function == nullptr && m_failure.empty())
    m_failure = m_caption + " (" + m_file_name + ") has no function " + name + "; it is too old.";
  return function;
}

}  // namespace platform
