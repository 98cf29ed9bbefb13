#pragma once

#include <QString>

#include <string>

// Engine texts are UTF-8.
inline QString Exchange_Text(const std::string& text) { return QString::fromStdString(text); }
