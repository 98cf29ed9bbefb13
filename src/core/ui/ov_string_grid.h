#pragma once

#include <functional>

#include <QPointer>
#include <QStringList>
#include <QTableWidget>

// The string grid under the datasheet and the dBase export grid: each cell
// is edited in place in one of three styles that the owner chooses per cell:
// plain text, text with an ellipsis button (the owner's button event opens
// whatever picks the value), or a drop-down pick list whose items the owner
// gives. Without an edit-style event every cell is plain text.
enum class TEditStyle { esSimple, esEllipsis, esPickList };

class TOvStringGrid : public QTableWidget {
  Q_OBJECT

 public:
  using TGetEditStyleEvent = std::function<void(int column, int row, TEditStyle& style)>;
  using TGetPickListItemsEvent = std::function<void(int column, int row, QStringList& items)>;
  using TNotifyEvent = std::function<void()>;

  explicit TOvStringGrid(QWidget* parent = nullptr);

  int Get_DropdownRowCount() const { return FDropdownRowCount; }
  // These three reach the in-place editor at once when one is open.
  void Set_DropdownRowCount(int value);
  void Set_OnEditButtonClick(TNotifyEvent event);
  void Set_OnGetPickListItems(TGetPickListItemsEvent event);
  void Set_OnGetEditStyle(TGetEditStyleEvent event) { FOnGetEditStyle = std::move(event); }

  // The style of a cell: the edit-style event's answer, else plain.
  TEditStyle GetEditStyle(int column, int row) const;
  // The open in-place editor, or none.
  QWidget* InplaceEditor() const { return FEditor.data(); }

 private:
  friend class TOvGridDelegate;
  void editor_created(QWidget* editor, int column, int row);
  void fill_pick_list(QWidget* editor, int column, int row) const;
  void edit_button_clicked() const;

  int FDropdownRowCount = 8;
  TNotifyEvent FOnEditButtonClick;
  TGetEditStyleEvent FOnGetEditStyle;
  TGetPickListItemsEvent FOnGetPickListItems;
  QPointer<QWidget> FEditor;
  int FEditorColumn = -1;
  int FEditorRow = -1;
};
