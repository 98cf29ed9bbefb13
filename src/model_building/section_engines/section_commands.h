#pragma once

// The section and polyline-profile commands of every data kind in the
// command switch.
void Register_Section_Commands();
