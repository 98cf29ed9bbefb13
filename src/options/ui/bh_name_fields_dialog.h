#pragma once

#include <QDialog>
#include <QListWidget>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class TFieldList;

// "Borehole Name Field": the Location fields that make up a borehole's name
// (or its sort order), chosen from the source list into the destination
// list, in order, with the delimiter that joins them.
class TdlgGetBhFieldNames : public QDialog {
  Q_OBJECT
 public:
  explicit TdlgGetBhFieldNames(QWidget* owner, int help_context = 0);

  // The source list from source, split at each delimiter (the piece after
  // the last one included, even when empty); then each piece of chosen
  // that is in the source list moves to the destination, in chosen's order.
  void SetBhNameFields(const std::string& source, const std::string& chosen, bool show_delimiter, char delimiter);
  // The destination entries, each after the delimiter edit's text, joined,
  // with the first character removed.
  std::string GetBhNameFields() const;

  // ">" and "<": the selected entries to the end of the other list, from
  // the last selected to the first; ">>" and "<<": every entry, in order.
  void Move_Selected(TFieldList* from, TFieldList* to);
  void Move_All(TFieldList* from, TFieldList* to);
  // Entries dropped on the list: before the entry at row, or at the end
  // (row -1). Moving within the destination list reorders it.
  void Drop_Entries(TFieldList* from, TFieldList* to, const QList<QListWidgetItem*>& items, int row);

  TFieldList *lstSrc, *lstDst;
  QPushButton *Add_One, *Add_All, *Remove_One, *Remove_All, *OkButton, *CancelButton, *HelpButton;
  QLabel* Delimiter_Label;
  QLineEdit* Delimiter;

 private:
  void update_buttons();
  void after_move(TFieldList* losing, int first_selected);
};

// A list box of field names whose entries can be dragged to the other list.
class TFieldList : public QListWidget {
  Q_OBJECT
 public:
  TFieldList(QWidget* parent, TdlgGetBhFieldNames* dialog);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  TdlgGetBhFieldNames* m_dialog;
};

// The "Borehole Name Field" dialog without its delimiter edit (comma
// lists); true on OK with the chosen fields.
bool Get_Borehole_Name_Fields(const std::string& source_fields, std::string& chosen_fields);

// The order of the Borehole Manager's borehole list: the Location fields
// of the project's sort setting, chosen again and stored, and the list
// read again in the new order.
void Set_Location_Sort_Fields();
