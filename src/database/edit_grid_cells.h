#pragma once

#include <optional>
#include <string>

#include "core/db/db_value.h"

class TEditField;

// The cell texts through which the datasheet editor of a borehole table
// shows and reads back the fields of the table's current row: composite
// fields as their parts joined by "/" (a symbol as number/colour, a line
// type as style/width/colour, a fill pattern as number/size/background/
// foreground/thickness), a lookup as the type's name, any other field as
// its text.

std::string FieldToCellText(TEditField& field);
// The dataset must be in the edit or insert state. Floats lose the user's
// thousands separators and are read with the user's decimal separator; a
// lookup name that is no type raises EDbError ("Could not find ..."), an
// empty one "The value for ... cannot be blank.".
void CellTextToField(TEditField& field, const std::string& text);

// The key of the type whose name (the lookup's result field) is the text,
// compared as the database compares names: case ignored, blanks around the
// text ignored. The type table may have gained rows since the lookup was
// read (the Types editor and other windows write through datasets of their
// own), so a name not found is looked for again in the table as it is now.
// Nothing when the table holds no such name.
std::optional<TDbValue> Lookup_Key_Of(TEditField& field, const std::string& text);
