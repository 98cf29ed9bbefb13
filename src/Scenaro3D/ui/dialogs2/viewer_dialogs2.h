#pragma once

// Installs the 3D viewer's small modal dialogs into the hooks of the
// viewer and its scene objects: the AVI options of the animations, the
// rendering quality of printing, the frame labels of morph models and the
// colour picker of the filter groups.
void Install_3D_Viewer_Small_Dialogs();
