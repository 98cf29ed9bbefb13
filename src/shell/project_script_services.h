#pragma once

// Connects script DEFINE lines and the menu-settings reset to the open
// project: its track names, the XY, XY pair and profile tables a script
// loads into the section line, the fence or the profile options, and the
// project's connection settings. The program calls it once at start-up,
// after the data modules exist.
void Install_Project_Script_Services();
void Remove_Project_Script_Services();
