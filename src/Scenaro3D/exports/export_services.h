#pragma once

// Installs the services the scene exports offer to modules below them: the
// point shapefile writer of the grid and block-model exports.
void Install_Scene_Export_Services();
