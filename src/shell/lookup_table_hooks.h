#pragma once

// Points the project manager and the legend dialogs at the lookup-table
// dialogs: editing, listing, deleting and renaming tables, the system-table
// editor and the table list.
void Install_Lookup_Table_Hooks();
