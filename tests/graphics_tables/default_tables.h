#pragma once

#include <memory>
#include <string>

class TPatternList;

namespace ov_test {

// The pattern library and symbol file that ship in tables/ ("Toolvane.OvPat"
// and "ov_sym.sym"), built from their definitions here. The test of the
// shipped tables compares the files with these; run it with
// OV_WRITE_TABLES=1 to write them anew after changing a definition.
std::unique_ptr<TPatternList> Default_Patterns();
std::string Default_Symbol_File_Bytes();

}  // namespace ov_test
