#pragma once

// Points the project manager and the legend dialogs at the lookup-table
// dialogs: editing, listing, deleting and renaming tables, the system-table
// editor and the table list.
void Install_Lookup_Table_Hooks();

// Points the project manager and the option nodes at the type-table editor
// (lithology, stratigraphy and the other layer types, patterns, symbols)
// and the track-name editor.
void Install_Type_Table_Hooks();
