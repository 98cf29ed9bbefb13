#include "graphics_tables/ui/color_dialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QGuiApplication>
#include <QScreen>

#include "core/start_up_checks.h"
#include "graphics_tables/pattern_list.h"
#include "graphics_tables/render/qpainter_canvas.h"
#include "graphics_tables/system_database.h"
#include "graphics_tables/ui/table_file_prompt.h"

bool Show_Color_Dialog(QWidget* parent, TColor start, TCustomColors& custom_colors, TColor& chosen) {
  for (int i = 0; i < static_cast<int>(custom_colors.size()); ++i)
    QColorDialog::setCustomColor(i, To_QColor(custom_colors[static_cast<std::size_t>(i)].value_or(clWhite)));
  QColorDialog dialog(To_QColor(start & 0xFFFFFF), parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  chosen = From_QColor(dialog.selectedColor());
  for (int i = 0; i < static_cast<int>(custom_colors.size()); ++i)
    custom_colors[static_cast<std::size_t>(i)] = From_QColor(QColorDialog::customColor(i));
  return true;
}

namespace {
bool Color_Dialog_Face(TColor start, TCustomColors& custom_colors, TColor& chosen) {
  return Show_Color_Dialog(QApplication::activeWindow(), start, custom_colors, chosen);
}
}  // namespace

void Install_Graphics_Tables_Faces() {
  Set_Color_Dialog_Face(&Color_Dialog_Face);
  Set_Open_File_Dialog(&Show_Open_File_Prompt);
  Install_System_Database_Steps();
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    Set_Screen_Pixels_Per_Inch(static_cast<std::uint32_t>(screen->logicalDotsPerInch()));
}
