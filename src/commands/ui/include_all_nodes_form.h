#pragma once

#include <QDialog>

#include "commands/menu_tree.h"

class QCheckBox;
class QRadioButton;

// The question before a menu's settings are written as a script: only the
// activated items, or every setting including the sub-options of switched-off
// groups; and whether to ask again.
class TInclude_All_Nodes_Form : public QDialog {
  Q_OBJECT

 public:
  explicit TInclude_All_Nodes_Form(QWidget* owner = nullptr);

  QRadioButton* Include_Only_Active_Items = nullptr;
  QRadioButton* Include_All_Items = nullptr;
  QCheckBox* Do_Not_Show = nullptr;
};

// The question of Query_Include_All_Menu_Nodes: shows the form with the
// current choice; false when it was closed without OK.
bool Ask_Include_All_Form(bool include_all_now, TIncludeAllAnswer& answer);
