#pragma once

#include <string>

#include "core/records.h"

// The program's data modules, made once the start-up checks have run and
// freed at exit: the project database module (dm), then the dictionary
// module (dmDict, which puts the master dictionary in place), then the
// current project (GlobalObj). The dictionary becomes the source of the
// Location fields that pick lists offer.
void Create_Data_Modules();
// Closes the project (the dimensions are saved while its database closes)
// and frees the modules in reverse order.
void Free_Data_Modules();

class ILocationFieldSource;
// The open dictionary's Location field rows, as the program installs them
// as the Location-field source.
ILocationFieldSource& Dictionary_Location_Fields();

// The default value text of a Location field in the open dictionary, posted
// at once; false when the dictionary has no Location table or no such field.
bool Write_Location_Field_Default(const std::string& field_name, const std::string& value);

// The project's local-coordinate origin (longitude as x, latitude as y).
// EOvError while no project database module exists.
xy_type Project_LCS_Origin();
void Set_Project_LCS_Origin(const xy_type& origin);
