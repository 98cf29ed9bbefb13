#pragma once

// Makes the option dialogs and frames reachable from the option trees'
// special nodes: "Gridding Options" and the master option form's sets.
void Install_Option_Frames();
