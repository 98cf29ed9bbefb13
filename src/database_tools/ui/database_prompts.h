#pragma once

#include <string>

#include "database/dict_data.h"
#include "database/dm.h"

// The small questions the project database modules ask: the login of a
// connection that asks for one, the project database file, and where to
// keep the SQL script of a server database.

// "Database Login": the user (preset) and the password; false on Cancel.
bool Ask_Database_Login(std::string& user, std::string& password);
bool Ask_Database_File(TDatabaseFileRequest& request);
bool Ask_Script_File_Name(const TSaveScriptDialog& dialog, std::string& file_name);

// Installs the three for the data modules.
void Install_Database_Prompts();
