#pragma once

#include <string>

// Installs the type-table editor and the track-name dialog into the hooks
// through which option nodes and dialogs of other modules open them.
void Install_Type_Table_Dialogs();

// The editor named by a settings key: the type table of a layer kind
// ("AQUIFER_TYPE_TABLE", "BITMAP_TYPE_TABLE", "CONSTRUCTION_TYPE_TABLE",
// "LITHOLOGY_TYPE_TABLE", "STRATIGRAPHY_TYPE_TABLE"; AllowDeletes is passed
// on for stratigraphy, the other kinds allow deletes), or the library of
// fill patterns ("PATTERN_TABLE") or point symbols ("SYMBOL_TABLE") in its
// picker, where the library is browsed and edited.
void Edit_Type_Table(const std::string& key, bool AllowDeletes);

// The track-name editor on the names query of a track kind, by the query's
// name ("qIntervalNames", "qTmIntervalNames", "qITextNames", "qPointNames",
// "qPTextNames"). Failures are shown.
void Edit_Track_Names(const std::string& query_name);
