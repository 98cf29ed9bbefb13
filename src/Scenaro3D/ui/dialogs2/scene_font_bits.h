#pragma once

#include <QFont>

#include <algorithm>
#include <cstdint>
#include <string>

// Fonts of scene labels and morph-model captions as the scene file keeps
// them: a name, a size in points and style bits (bold 1, italic 4,
// underline 8, strike-out 16).
inline QFont Scene_Font_To_QFont(const std::string& name, std::int32_t size, std::int32_t bits) {
  QFont font(QString::fromStdString(name));
  font.setPointSize(std::max(1, size));
  font.setBold(bits & 1);
  font.setItalic(bits & 4);
  font.setUnderline(bits & 8);
  font.setStrikeOut(bits & 16);
  return font;
}

inline std::int32_t QFont_To_Scene_Style_Bits(const QFont& font) {
  return (font.bold() ? 1 : 0) | (font.italic() ? 4 : 0) | (font.underline() ? 8 : 0) | (font.strikeOut() ? 16 : 0);
}
