#pragma once

#include <string>

// Turns the readable schema text of the master dictionary (master_schema.txt)
// into the eight dictionary files in a folder: Table, Field, Index,
// IndexField, FieldType, TabSheet, TabColumn and Key.xml. Keys are numbered
// in the order the text gives the rows, so the same text always gives the
// same bytes. Raises EOvError naming the line of a text it cannot read.
void Write_Master_Dictionary(const std::string& schema_text, const std::string& folder);
