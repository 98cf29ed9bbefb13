#pragma once

class TCustomMiscTable;

// How rows of another table of the same kind come into a lookup table.
struct TMiscTableImport {
  // Append after the current rows (numbered on from the largest order);
  // otherwise the current rows are replaced and the source's order kept.
  bool Append = false;
  // For colour names: every imported row goes into this colour system.
  bool OverrideSystemNumber = false;
  int SystemNumber = 0;
};

// Copies every row of source into target by column name, from the first
// column after the target's key and register columns on (after its order
// too when appending). The source is opened before any target row is
// deleted, so a source that cannot be read leaves the target as it was. A
// target column the source lacks, or any error while copying, ends the
// import with that error; the rows copied so far stay. A source row
// without data is dropped by the target's own post rule.
void Import_Misc_Table_Rows(TCustomMiscTable& target, TCustomMiscTable& source, const TMiscTableImport& how);

// The colour system one above the highest in a colour-names table, at least 1.
int Next_Color_System(TCustomMiscTable& color_names);
