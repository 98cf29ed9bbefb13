#pragma once

#include <string>

class QWidget;

// "Compass Labels": the six captions the viewer writes at the sides of the
// scene. Modal; true with the new texts on OK, false (texts unchanged) on
// Close.
bool ExecuteCompassLabelsDialog(QWidget* owner, std::string& north, std::string& south, std::string& east,
                                std::string& west, std::string& top, std::string& base);
