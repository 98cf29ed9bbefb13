#pragma once

#include <cstdint>
#include <string>

class TDbField;
class TDbQuery;

// What the type readers of option dialogs share over a type table's rows:
// the first column is the type's id, "Name" its name.

// The name of the first row with that id; empty when none has it.
std::string Type_Row_Name(TDbQuery& rows, std::int32_t id);
// Moves to the row of that name (case ignored) and returns its id; -1,
// without moving, when there is none.
std::int32_t Locate_Type_Row(TDbQuery& rows, const std::string& name);
// The current row's field, for writing: the row is put in edit state when
// it is neither being edited nor inserted, and is not posted. A read-only
// reader raises EOvError.
TDbField& Type_Row_Field_For_Write(TDbQuery& rows, const std::string& field, bool read_only);
