#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>

class QListWidget;
class QMimeData;
class QTableWidget;
class QWidget;

// Drag and drop of the import forms that map input columns onto targets: a
// grid whose column 1 holds each row's mapped item, beside a list of the
// items still unmapped. A press on a mapped value cell or on a list item
// starts a drag once the mouse has moved 4 pixels. A grid row dropped on
// another row's value cell moves its item there, a list item dropped on a
// value cell maps it to that row, and a grid row dropped on the list unmaps
// it. The Delete key in the grid unmaps the current row. What each of these
// does to the form's own lists is the form's: the actions below.
class TMappingDragDrop : public QObject {
  Q_OBJECT
 public:
  struct TActions {
    // Whether a grid row holds an item (only such rows can be dragged).
    std::function<bool(int row)> Row_Mapped;
    std::function<void(int from, int to)> Move_Row;
    std::function<void(const QString& item, int row)> Map_Item;
    std::function<void(int row)> Unmap_Row;
    // Whether the grid takes drops at all (for instance only while it has
    // rows); null: always.
    std::function<bool()> Grid_Open;
    // After every change made through a drop or the Delete key.
    std::function<void()> Changed;
  };

  TMappingDragDrop(QTableWidget* grid, QListWidget* list, TActions actions, QObject* parent);

  // The drag payloads: a grid row, and an item of the list.
  static QMimeData* Row_Data(int row);
  static QMimeData* Item_Data(const QString& item);
  // What a drop of the data at a point of the grid's or the list's viewport
  // does; false when that place refuses it.
  bool Drop(QWidget* viewport, QPoint at, const QMimeData& data);
  // Whether the place would take the data (the drag-over answer).
  bool Accepts(QWidget* viewport, QPoint at, const QMimeData& data) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QTableWidget* fGrid;
  QListWidget* fList;
  TActions fActions;
  QPoint fPressAt;
  QObject* fPressedOn = nullptr;
  bool Grid_Open() const;
};
