#pragma once

// The datasheet file commands: open (588), save (594), save as (595) and
// save as template (596).
void Register_Datasheet_File_Commands();
