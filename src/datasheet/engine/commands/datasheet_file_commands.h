#pragma once

// The datasheet file commands: open (588), save (594) and save as (595).
void Register_Datasheet_File_Commands();
