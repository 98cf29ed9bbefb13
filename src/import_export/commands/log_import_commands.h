#pragma once

// The commands that load COLOG log files and Fugro cone-penetration files
// into the Borehole Manager's current borehole.
void Register_Log_Import_Commands();
