#pragma once

#include <string>

class QCheckBox;
class QWidget;

// Small window operations that need the window system.

// Runs the event loop for the given time, so that the windows stay live
// while the caller waits.
void Wait_Processing_Messages(int milliseconds);

// Moves a window back inside the desktop: right edge first, else left edge,
// then bottom edge, else top edge.
void Keep_Form_On_Desktop(QWidget* form);

// Open_Document (core/file_utilities.h), after minimising the program's
// windows when minimize is set.
void Open_Document_Minimize(const std::string& item, bool minimize);

// Shows a panel's show/hide check box as a minus sign while ticked (the
// panel open) and a plus sign while cleared, in place of an empty box
// whose meaning the user cannot tell; it stays a check box for its callers.
void Show_As_Plus_Minus(QCheckBox* box);
