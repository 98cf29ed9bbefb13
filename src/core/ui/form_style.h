#pragma once

#include <QSize>
#include <QString>

class QComboBox;
class QFont;
class QGroupBox;
class QObject;
class QPainter;
class QRect;
class QTableWidget;
class QWidget;

// One look for every dialog and frame: the program's UI font in black at the
// standard size, button-face backgrounds, and per kind of control a fixed set
// of colour and font settings. Forms call Apply_Form_Style once their
// controls exist; embedded frames call Apply_Frame_Style.
//
// The font size is scaled by 96 / the logical dots per inch of the widget's
// screen. Qt already scales whole windows on high-density screens and then
// reports 96 there, so only a screen whose logical resolution differs (a
// user's larger text setting) changes the size.

// The standard font size in points.
constexpr int Standard_Style_Size = 9;

// The font size the last styling left, read by the per-control rules and by
// the menus; process-wide, user-interface thread only.
int Current_Style_Size();

// The family that stands for the dialogs' "Segoe UI": the system's UI font.
QString Segoe_UI_Family();

// size at 96 dots per inch, else size * 96 / dots_per_inch rounded.
int Scaled_Style_Size(int size, double dots_per_inch);

void Apply_Form_Style(QWidget* form);
// As Apply_Form_Style, but the frame fills its parent and takes the parent's
// colour and font instead of setting its own.
void Apply_Frame_Style(QWidget* frame);
// The settings of one control's kind (its exact class: subclasses get none).
void Apply_Component_Style(QObject* component);

// Width and height of the text drawn in the font on the screen.
QSize Text_Extent(const QString& text, const QFont& font);
// Moves the form up, then left, until its bottom and right edges lie on the desktop.
void Nudge_Form_Onto_Desktop(QWidget* form);
// Enables or disables the box and every control directly inside it, its
// caption black or in the grey of disabled text.
void Enable_Group_Box(QGroupBox* box, bool enabled);
// Draws the style's check-box indicator, checked or not, in a grid cell.
void Draw_Grid_Check_Box(bool checked, QWidget* grid, QPainter* canvas, const QRect& rect);
// Lists the titles of the grid's data columns after the first one (the
// columns from fixed_columns + 1 on; "Column <n>" for an empty title) and
// selects the item of column, the first or last item when column lies before
// or past them.
void Fill_Column_Combo(QComboBox* combo, int column, QTableWidget* grid, int fixed_columns = 1);
// Stops a window's redrawing, or starts it again and repaints the window and
// its children; nothing without a window.
void Lock_Redraw(QWidget* control, bool lock);
