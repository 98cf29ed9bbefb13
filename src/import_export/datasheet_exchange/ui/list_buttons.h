#pragma once

#include <QPushButton>
#include <QStyle>

// The pictures of a list's "Select All" and "Clear All" buttons, the same
// in every exchange dialog.
inline void Show_List_Button_Icons(QPushButton* select_all, QPushButton* clear_all) {
  select_all->setIcon(select_all->style()->standardIcon(QStyle::SP_DialogApplyButton));
  clear_all->setIcon(clear_all->style()->standardIcon(QStyle::SP_DialogResetButton));
}
