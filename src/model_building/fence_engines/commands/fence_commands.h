#pragma once

// The fence diagram commands of every content kind in the command switch.
void Register_Fence_Commands();
