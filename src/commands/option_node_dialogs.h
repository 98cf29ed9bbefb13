#pragma once

#include <functional>
#include <string>
#include <vector>

#include "database/data_track_type.h"
#include "database/track_kinds.h"

enum TMTableType : int;

// The dialogs that option nodes open but that other subsystems build: the
// pick list, lookup-table and type-table editors of the data dictionary, and
// the font, type-table and borehole-name dialogs of the option dialogs. Each
// module sets the hooks it provides when it starts; while a hook is empty
// the node says plainly that the dialog is not available yet in this build.
// All of them are modal.
struct TOptionNodeDialogs {
  // --- Data dictionary and table editors ---
  // A pick list filled from the lines of a text file; value becomes the chosen line.
  std::function<bool(const std::string& list_file, const std::string& caption, std::string& value)>
      Pick_From_List_File_Dialog;
  // The "Table Edit" form on a lookup table of one kind; on OK the table's
  // name comes back in table_name.
  std::function<bool(std::string& table_name, TMTableType kind, bool fixed_type)> Edit_Misc_Table_Dialog;
  // The track-name dialog of a data-track kind; may add or rename tracks and
  // gives back a chosen name.
  std::function<bool(TDataTrackType kind, std::string& name)> Pick_Track_Name_Dialog;
  // The type-table editor of a layer kind; may give back a chosen name.
  std::function<bool(TLayerTrackType kind, std::string& name, bool flag)> Show_Fk_Editor_And_Pick;

  // --- Option dialogs ---
  // The type-table editor named by a settings key ("LITHOLOGY_TYPE_TABLE",
  // "PATTERN_TABLE", "SYMBOL_TABLE" ...).
  std::function<void(const std::string& key, bool flag)> Edit_Type_Table;
  // The 2D font dialog on name/size/colour/angle; the 3D one on
  // name/size/colour. Either writes the text back in its own form.
  std::function<void(std::string& font_text)> Edit_Font_2D;
  std::function<void(std::string& font_text)> Edit_Font_3D;
  // The "Borehole Name Field" dialog (help button hidden): the source and
  // chosen Location fields as comma-delimited texts; true on OK with the
  // chosen fields.
  std::function<bool(const std::string& source_fields, std::string& chosen_fields)> Get_Borehole_Name_Fields;
  // The "ASCII Character Codes" table at a code; true on OK with the
  // chosen code.
  std::function<bool(int& code)> Pick_Ascii_Character;
  // The Borehole Manager's sort order of the borehole list, chosen in the
  // borehole-name field dialog and stored in the project.
  std::function<void()> Set_Location_Sort_Fields;
  // The question which of two boreholes to use (the current one, the one
  // the form shows, or one picked from the list): the chosen name, or empty
  // when the question was closed.
  std::function<std::string(const std::string& current, const std::string& shown)> Choose_Borehole;

  // --- The window side ---
  // The names of the screen's scalable fonts, without vertical ("@") ones.
  std::function<std::vector<std::string>()> Screen_Font_Names;
};

// The one set of hooks.
TOptionNodeDialogs& Option_Node_Dialogs();

// Reports through the progress window's error box that a dialog is not
// available yet ("<what> is not available yet in this build.").
void Report_Dialog_Not_Available(const std::string& what);
