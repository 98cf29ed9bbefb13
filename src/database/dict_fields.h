#pragma once

class TClientDataSet;

// The fields of the dictionary tables in stored order, with their labels,
// defaults and sort orders. The module declares its datasets with them; a
// layout test and the master-dictionary tool declare theirs the same way.
void Define_Table_Fields(TClientDataSet& ds);
void Define_Field_Fields(TClientDataSet& ds, TClientDataSet& field_types);
void Define_Index_Fields(TClientDataSet& ds);
void Define_IndexField_Fields(TClientDataSet& ds, TClientDataSet& fields, TClientDataSet& field_types);
void Define_FieldType_Fields(TClientDataSet& ds);
void Define_TabSheet_Fields(TClientDataSet& ds);
void Define_TabColumn_Fields(TClientDataSet& ds);
void Define_Key_Fields(TClientDataSet& ds);
