#pragma once

// The datasheet's imports of field-instrument files (GPX, Garmin text,
// laser rangefinder records): each reads its options once and runs its tool
// on a fresh datasheet.
void Register_Tool_Import_Commands();
