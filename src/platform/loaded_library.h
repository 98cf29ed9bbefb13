#pragma once

#include <string>
#include <utility>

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

// A library's functions as a table of pointers, each named and typed as the
// library declares it. LIST is an X-macro naming the functions:
// OV_LIBRARY_FUNCTION_MEMBERS(LIST) declares the table's members, and
// OV_LIBRARY_FUNCTION_FIND(LIST) fills them where `library` is the opened
// TLoaded_Library and `table` the table (the arguments of the function that
// Open_Library_Table calls).
#define OV_LIBRARY_FUNCTION_MEMBER_(name) decltype(&::name) name = nullptr;
#define OV_LIBRARY_FUNCTION_MEMBERS(LIST) LIST(OV_LIBRARY_FUNCTION_MEMBER_)
#define OV_LIBRARY_FUNCTION_FIND_(name) table.name = library.Function<decltype(&::name)>(#name);
#define OV_LIBRARY_FUNCTION_FIND(LIST) LIST(OV_LIBRARY_FUNCTION_FIND_)

// A table of a library's functions and why the library cannot be used
// (empty when every function was found).
template <typename Table>
struct TLibrary_Table {
  Table table;
  std::string failure;
};

// Opens the library and fills a Table through find(library, table).
template <typename Table, typename Find>
TLibrary_Table<Table> Open_Library_Table(std::string caption, std::string file_name, Find find) {
  TLibrary_Table<Table> opened;
  TLoaded_Library library(std::move(caption), std::move(file_name));
  find(library, opened.table);
  opened.failure = library.Failure();
  return opened;
}

}  // namespace platform
