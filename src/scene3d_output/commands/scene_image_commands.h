#pragma once

// Registers the image-in-scene commands (drape, float) with the command
// switch. Called once at start-up.
void Register_Scene_Image_Commands();
