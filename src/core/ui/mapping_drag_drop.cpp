#include "core/ui/mapping_drag_drop.h"

#include <QDrag>
#include <QDropEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QTableWidget>

namespace {

const char* const Mapping_Mime = "application/x-orvane-field-map";

QString Payload(const QMimeData& data) { return QString::fromUtf8(data.data(QString::fromLatin1(Mapping_Mime))); }

QMimeData* Data_Of(const QString& payload) {
  auto* data = new QMimeData;
  data->setData(QString::fromLatin1(Mapping_Mime), payload.toUtf8());
  return data;
}

}  // namespace

TMappingDragDrop::TMappingDragDrop(QTableWidget* grid, QListWidget* list, TActions actions, QObject* parent)
    : QObject(parent), fGrid(grid), fList(list), fActions(std::move(actions)) {
  // The views pass drops on to their viewports, where this filter takes them.
  for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(fGrid), static_cast<QAbstractItemView*>(fList)}) {
    view->setAcceptDrops(true);
    view->viewport()->setAcceptDrops(true);
    view->viewport()->installEventFilter(this);
  }
  fGrid->installEventFilter(this);
}

QMimeData* TMappingDragDrop::Row_Data(int row) { return Data_Of(QStringLiteral("row:%1").arg(row)); }

QMimeData* TMappingDragDrop::Item_Data(const QString& item) { return Data_Of(QStringLiteral("item:") + item); }

bool TMappingDragDrop::Grid_Open() const { return !fActions.Grid_Open || fActions.Grid_Open(); }

bool TMappingDragDrop::Accepts(QWidget* viewport, QPoint at, const QMimeData& data) const {
  const QString payload = Payload(data);
  if (payload.isEmpty()) return false;
  if (viewport == fGrid->viewport()) {
    const QModelIndex index = fGrid->indexAt(at);
    return Grid_Open() && index.isValid() && index.column() == 1 &&
           (payload.startsWith(QStringLiteral("row:")) || payload.startsWith(QStringLiteral("item:")));
  }
  return viewport == fList->viewport() && payload.startsWith(QStringLiteral("row:")) && fGrid->rowCount() > 0;
}

bool TMappingDragDrop::Drop(QWidget* viewport, QPoint at, const QMimeData& data) {
  if (!Accepts(viewport, at, data)) return false;
  const QString payload = Payload(data);
  if (viewport == fGrid->viewport()) {
    const int row = fGrid->indexAt(at).row();
    if (payload.startsWith(QStringLiteral("row:"))) {
      const int from = payload.mid(4).toInt();
      if (from == row || from < 0 || from >= fGrid->rowCount()) return false;
      fActions.Move_Row(from, row);
    } else {
      fActions.Map_Item(payload.mid(5), row);
    }
  } else {
    const int from = payload.mid(4).toInt();
    if (from < 0 || from >= fGrid->rowCount()) return false;
    fActions.Unmap_Row(from);
  }
  if (fActions.Changed) fActions.Changed();
  return true;
}

bool TMappingDragDrop::eventFilter(QObject* watched, QEvent* event) {
  QWidget* grid = fGrid->viewport();
  QWidget* list = fList->viewport();
  switch (event->type()) {
    case QEvent::KeyPress:
      if (watched == fGrid && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        const int row = fGrid->currentRow();
        if (row >= 0) {
          fActions.Unmap_Row(row);
          if (fActions.Changed) fActions.Changed();
        }
        return true;
      }
      break;
    case QEvent::MouseButtonPress:
      if (watched == grid || watched == list) {
        fPressAt = static_cast<QMouseEvent*>(event)->position().toPoint();
        fPressedOn = watched;
      }
      break;
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (watched != fPressedOn || !(mouse->buttons() & Qt::LeftButton) ||
          (mouse->position().toPoint() - fPressAt).manhattanLength() < 4)
        break;
      QMimeData* data = nullptr;
      if (watched == grid) {
        const QModelIndex index = fGrid->indexAt(fPressAt);
        if (!index.isValid() || index.column() != 1 || !fActions.Row_Mapped(index.row())) break;
        data = Row_Data(index.row());
      } else {
        QListWidgetItem* item = fList->itemAt(fPressAt);
        if (!item) break;
        data = Item_Data(item->text());
      }
      fPressedOn = nullptr;
      auto* drag = new QDrag(watched);
      drag->setMimeData(data);
      drag->exec(Qt::MoveAction);
      return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      if (watched != grid && watched != list) break;
      auto* drag = static_cast<QDropEvent*>(event);
      // Entering the grid is allowed anywhere; the cell decides while moving.
      const bool accept = event->type() == QEvent::DragEnter && watched == grid
                              ? !Payload(*drag->mimeData()).isEmpty() && Grid_Open()
                              : Accepts(static_cast<QWidget*>(watched), drag->position().toPoint(), *drag->mimeData());
      if (accept)
        drag->acceptProposedAction();
      else
        drag->ignore();
      return true;
    }
    case QEvent::Drop: {
      if (watched != grid && watched != list) break;
      auto* drop = static_cast<QDropEvent*>(event);
      if (!Drop(static_cast<QWidget*>(watched), drop->position().toPoint(), *drop->mimeData())) {
        drop->ignore();
        return true;
      }
      drop->acceptProposedAction();
      return true;
    }
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}
