#pragma once

#include <string>

class Symbol_Object;

// Moving and importing ranges of symbols within symbol files. Both write
// the file at once; numbers that would fall outside 0 to 1000 are left out.

// Moves symbols start..end to destination..: each is written at its new
// number and emptied (no segments) at its old number unless another moved
// symbol lands there. Overlapping ranges lose and duplicate nothing.
void Move_Symbol_Range(Symbol_Object& symbols, int start, int end, int destination);

// Copies the whole records start..end of another symbol file into the file at
// destination..; the other file is opened for the copy and closed again.
void Import_Symbol_Range(Symbol_Object& symbols, const std::string& source_file, int start, int end,
                         int destination);
