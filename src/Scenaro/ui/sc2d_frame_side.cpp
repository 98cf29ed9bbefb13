// Around the viewer's image: the layer tree and its menu, the right-click
// menus of the image, the keyboard, the status bar and the side panel with
// the data window.

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "Scenaro/ui/sc2d_frame.h"
#include "platform/errors/ov_error.h"
#include "core/zardoz.h"
#include "plot2d/gprime.h"
#include "plot2d/sc_header7.h"

namespace {

// Keeps the layer tree, the data window, the status bar and the key commands in step with the plot
// and the current tool. Tree entries hold raw TSCLayer pointers, so the tree must be rebuilt when
// the plot's layers are replaced. Code that changes entries itself lowers m_layer_events first, so
// that the itemChanged handler answers the user's edits and not its own. Visibility and order
// changes are followed by plot_file, while update_form brings captions, buttons and instructions
// in line with current_mode and DrawMode.
constexpr int Side_Panel_Width = 156;

// A null item counts as no polyline, so callers can pass CurrObj untested. Polyfill, the polygon
// kind, is accepted because its vertices are edited in the same way.
bool sc2d_is_polyline(const TSCBase* item) {
  return item && (item->Kind() == TSCKind::Polyline || item->Kind() == TSCKind::Polyfill);
}

// Mode_Text indexes this with the DrawMode value itself, so the entries must stay in the order of
// TDrawMode. The empty string fills slot 0 ahead of "Circle".
const char* const Draw_Tool_Names[] = {"",
                                       "Circle",
                                       "Symbol",
                                       "Line",
                                       "Polyline",
                                       "Polygon",
                                       "Rectangle",
                                       "Text",
                                       "TextTable",
                                       "Lithology Legend",
                                       "Stratigraphy Legend",
                                       "Color Legend",
                                       "Scalebar",
                                       "Image",
                                       "Grid",
                                       "Well Legend",
                                       "Hydro-Strat Legend",
                                       "Arrow",
                                       "Index Legend",
                                       "Aquifer Legend"};

// Reads back the pointer that AddLayer stored. The plot's header owns the layer, not the tree. A
// null entry, or one without a stored pointer, gives null.
TSCLayer* entry_layer(QTreeWidgetItem* entry) {
  return entry ? static_cast<TSCLayer*>(entry->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

}  // namespace

// The tool-mode panel of the status bar: the mode's name, with a red
// badge that invites a click back to the edit tool in every other mode.
class TSC2DStatusPanel : public QLabel {
 public:
  // The fixed width keeps the neighbouring panels in place while the caption changes between short
  // and long mode names.
  explicit TSC2DStatusPanel(TSC2DFrame& frame) : QLabel(&frame), m_frame(frame) { setFixedWidth(175); }

 protected:
  // Paints the whole panel without QLabel's own painting; the label just stores the caption that
  // update_form sets.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QRect r = rect();
    painter.fillRect(r, palette().window());
    painter.setPen(Qt::white);
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    painter.setPen(Qt::gray);
    // In edit mode the grey top and left edges make the panel look sunken. In the other modes grey
    // bottom and right edges make it look raised, like a button that can be pressed.
    const bool editing = m_frame.current_mode == edit_mode;
    if (editing) {
      painter.drawLine(r.topLeft(), r.topRight());
      painter.drawLine(r.topLeft(), r.bottomLeft());
    } else {
      painter.drawLine(QPoint(r.left(), r.bottom() - 1), QPoint(r.right() - 3, r.bottom() - 1));
      painter.drawLine(QPoint(r.right() - 3, r.top()), QPoint(r.right() - 3, r.bottom() - 1));
    }
    painter.setPen(palette().windowText().color());
    const QString caption = text();
    const int text_width = fontMetrics().horizontalAdvance(caption);
    if (editing) {
      painter.drawText(r, Qt::AlignCenter, caption);
      return;
    }
    // Centres caption, gap and badge as one group. In a panel 175 wide and 20 high with a caption
    // of 60, box is 16, gap 5 and left (175 - 60 - 5 - 16) / 2 = 47, so the badge starts at 112.
    // The minimum of 4 keeps the badge drawable in a very low panel.
    const int box = std::max(4, r.height() - 4), gap = r.height() / 4;
    const int left = (r.width() - text_width - gap - box) / 2;
    painter.drawText(QRect(left, 0, text_width, r.height()), Qt::AlignVCenter | Qt::AlignLeft, caption);
    const QRect badge(left + text_width + gap, (r.height() - box) / 2, box, box);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::red);
    painter.drawRoundedRect(badge, 3, 3);
    painter.setPen(QPen(Qt::white, 2));
    // The white cross starts a quarter of the badge in from its corners: 4 pixels for a badge of
    // 16.
    const int inset = box / 4;
    painter.drawLine(badge.topLeft() + QPoint(inset, inset), badge.bottomRight() - QPoint(inset, inset));
    painter.drawLine(badge.topRight() + QPoint(-inset, inset), badge.bottomLeft() + QPoint(inset, -inset));
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    // Qt sends the release to the widget that was pressed even if the pointer has left it, so a
    // release beyond the right edge is dropped here.
    if (event->position().x() <= width()) m_frame.StatusBarMouseUp();
  }

 private:
  TSC2DFrame& m_frame;
};

// The frame must already have its layout, since the finished bar is appended to it.
void TSC2DFrame::Build_Status_Bar() {
  auto* bar = new QWidget(this);
  bar->setToolTip(QStringLiteral("Shift + Escape to end."));
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(2, 1, 2, 1);
  ModePanel = new TSC2DStatusPanel(*this);
  CursorPanel = new QLabel(bar);
  CursorPanel->setMinimumWidth(120);
  SnapPanel = new QLabel(QStringLiteral("Snap: Off"), bar);
  SnapPanel->setMinimumWidth(50);
  StatusBar1 = new QLabel(bar);
  // The panel was created as a child of the frame; adding it to the row moves it under the bar,
  // which then owns it.
  row->addWidget(ModePanel);
  row->addWidget(CursorPanel);
  // This panel alone gets the stretch, because update_form can put a long key hint into it.
  row->addWidget(SnapPanel, 1);
  row->addWidget(StatusBar1);
  bar->setFixedHeight(StatusBar1->fontMetrics().height() + 8);
  layout()->addWidget(bar);
}

// Creates Layers and DataMemo, which the tree methods and Data_Line use without a null test, so it
// has to run before them.
void TSC2DFrame::Build_Side_Panel() {
  RightPnl = new QWidget(this);
  auto* column = new QVBoxLayout(RightPnl);
  column->setContentsMargins(2, 2, 2, 2);
  auto* hide = new QPushButton(QStringLiteral("X"), RightPnl);
  hide->setObjectName(QStringLiteral("HideSidebarButton"));
  hide->setToolTip(QStringLiteral("Hide the Layers and Data  windows"));
  hide->setFixedWidth(24);
  connect(hide, &QPushButton::clicked, this, [this] { Hide_Side_Panel(true); });
  column->addWidget(hide, 0, Qt::AlignRight);

  auto* data = new QGroupBox(QStringLiteral("Data"), RightPnl);
  auto* data_column = new QVBoxLayout(data);
  DataTitle = new QLabel(data);
  DataInstruction = new QLabel(data);
  DataMemo = new QPlainTextEdit(data);
  DataMemo->setObjectName(QStringLiteral("DataMemo"));
  data_column->addWidget(DataTitle);
  data_column->addWidget(DataInstruction);
  data_column->addWidget(DataMemo, 1);
  column->addWidget(data, 1);

  auto* layers = new QGroupBox(QStringLiteral("   Layers"), RightPnl);
  layers->setObjectName(QStringLiteral("LayersGroup"));
  auto* layer_column = new QVBoxLayout(layers);
  Layers = new QTreeWidget(layers);
  Layers->setObjectName(QStringLiteral("Layers"));
  Layers->setHeaderHidden(true);
  Layers->setRootIsDecorated(false);
  Layers->setSelectionMode(QAbstractItemView::ExtendedSelection);
  Layers->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  Layers->setContextMenuPolicy(Qt::CustomContextMenu);
  layer_column->addWidget(Layers);
  column->addWidget(layers, 1);

  connect(Layers, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* entry) {
    if (TSCLayer* layer = entry_layer(entry)) Select_Current_Layer(layer);
  });
  // Qt emits itemChanged for a check box and for a text edit alike. The handler tells them apart
  // by comparing the entry with its layer: a differing check state is a visibility change,
  // otherwise the name is looked at.
  connect(Layers, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* entry, int) {
    if (!m_layer_events) return;
    TSCLayer* layer = entry_layer(entry);
    if (!layer) return;
    const bool checked = entry->checkState(0) == Qt::Checked;
    if (checked != layer->Visible) {
      LayersItemChecked(entry);
      return;
    }
    // An in-place edit: a non-empty name is taken as it is.
    const std::string name = entry->text(0).toStdString();
    if (!name.empty() && name != layer->Name) {
      layer->Name = name;
      Modified = true;
    } else if (name.empty()) {
      // Putting the old name back emits itemChanged again, so the flag is down while the text is
      // set.
      m_layer_events = false;
      entry->setText(0, QString::fromStdString(layer->Name));
      m_layer_events = true;
    }
  });
  connect(Layers, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // An item view reports the position in viewport coordinates, so it has to be mapped through
    // the viewport and not through the tree itself.
    LayerPopup->popup(Layers->viewport()->mapToGlobal(at));
  });
}

// Moves width between the two splitter panes and keeps their sum. Panes of 900 and 156 become 1056
// and 0 when hidden, and 900 and 156 again when shown. A width the user has dragged is not
// remembered; showing the panel goes back to Side_Panel_Width.
void TSC2DFrame::Hide_Side_Panel(bool hide) {
  if (!RightPnl || !VSplitter) return;
  QList<int> sizes = VSplitter->sizes();
  if (sizes.size() < 2) return;
  const int total = sizes[0] + sizes[1];
  sizes[1] = hide ? 0 : Side_Panel_Width;
  sizes[0] = total - sizes[1];
  VSplitter->setSizes(sizes);
  RightPnl->setVisible(!hide);
  // The menu entry is offered just while the panel is hidden.
  if (QAction* show = Action("Show Layers")) show->setVisible(hide);
  ResizeImage(true);
}

void TSC2DFrame::ShowDataWindow() {
  if (RightPnl && !RightPnl->isVisible()) Hide_Side_Panel(false);
}

void TSC2DFrame::Data_Line(const std::string& line) {
  DataMemo->appendPlainText(QString::fromStdString(line));
}

// --- Layer tree ---------------------------------------------------------------------------------

void TSC2DFrame::AddLayer(TSCLayer* layer) {
  if (!layer) return;
  // Layers are matched by ID, so adding a listed layer again changes nothing. This lets
  // Rebuild_Layer_Tree(false) add just the missing entries.
  for (int i = 0; i < Layers->topLevelItemCount(); ++i) {
    const TSCLayer* listed = entry_layer(Layers->topLevelItem(i));
    if (listed && listed->ID == layer->ID) return;
  }
  // The entry belongs to the tree from its creation, so the setters below emit itemChanged. The
  // flag keeps the handler out until the entry is complete.
  m_layer_events = false;
  auto* entry = new QTreeWidgetItem(Layers);
  entry->setText(0, QString::fromStdString(layer->Name));
  entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsEditable);
  entry->setCheckState(0, layer->Visible ? Qt::Checked : Qt::Unchecked);
  entry->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(layer)));
  // Explicit: without it the tree reads the keys held at the moment, and the
  // Ctrl of Ctrl+Z toggles entries into the selection instead.
  Layers->setCurrentItem(entry, 0, QItemSelectionModel::ClearAndSelect);
  m_layer_events = true;
}

// Pass true when layers were replaced or their visibility was changed in code. AddLayer skips an
// ID that is already listed, so without clearing, the old entry would stay with its old check mark
// and pointer.
void TSC2DFrame::Rebuild_Layer_Tree(bool clear_first) {
  if (clear_first) {
    m_layer_events = false;
    Layers->clear();
    m_layer_events = true;
  }
  // Dropped before Select_Current_Layer reads its ID, since it may point to a layer that no longer
  // exists.
  fCurrLayer = nullptr;
  for (const auto& layer : OrvList->Header().Layers) AddLayer(layer.get());
  // A plot must have at least one layer here; callers have to be ready for the exception.
  if (Layers->topLevelItemCount() == 0) throw EOvError("There are no layers to update.");
  Select_Current_Layer(entry_layer(Layers->topLevelItem(0)));
}

// Does nothing for null or for the layer that is already current. The tree entry is looked up by
// name, and the first match is highlighted.
void TSC2DFrame::Select_Current_Layer(TSCLayer* layer) {
  if (!layer || (fCurrLayer && fCurrLayer->ID == layer->ID && fCurrLayer == layer)) return;
  fCurrLayer = layer;
  for (int i = 0; i < Layers->topLevelItemCount(); ++i)
    if (Layers->topLevelItem(i)->text(0).toStdString() == layer->Name) {
      Layers->setCurrentItem(Layers->topLevelItem(i), 0, QItemSelectionModel::ClearAndSelect);
      break;
    }
}

// Relies on Add_Named_Layer with index -1 leaving the new layer at the back of the list. The
// in-place editor then opens on the new entry, and the name typed there arrives through the
// itemChanged handler.
void TSC2DFrame::AddNewLayer(const std::string& name) {
  if (!Add_Named_Layer(name, -1)) return;
  Select_Current_Layer(OrvList->Header().Layers.back().get());
  QTreeWidgetItem* entry = Layers->currentItem();
  if (entry && isVisible()) Layers->editItem(entry, 0);
}

void TSC2DFrame::LayersItemChecked(QTreeWidgetItem* entry) {
  TSCLayer* layer = entry_layer(entry);
  if (!layer) return;
  // Taken before Select_Current_Layer runs, because that call reduces the selection to a single
  // entry.
  QList<QTreeWidgetItem*> others = Layers->selectedItems();
  // A check box clicked outside the selection selects its entry alone.
  if (!others.contains(entry)) others.clear();
  const bool visible = entry->checkState(0) == Qt::Checked;
  m_layer_events = false;
  entry->setSelected(true);
  Select_Current_Layer(layer);
  // Hiding a layer also takes its items out of the selection, so commands do not act on items the
  // user cannot see. The list is pruned first, so that its last element is a valid new CurrObj.
  const auto apply = [&](TSCLayer* changed) {
    changed->Visible = visible;
    if (!visible) {
      ClipList.erase(std::remove_if(ClipList.begin(), ClipList.end(),
                                    [&](const TSCBase* item) { return item->fLayer == changed->ID; }),
                     ClipList.end());
      if (CurrObj && CurrObj->fLayer == changed->ID) CurrObj = ClipList.empty() ? nullptr : ClipList.back();
    }
  };
  apply(layer);
  // Several selected layers switch together.
  for (QTreeWidgetItem* other : others) {
    // The clicked entry has been handled above; the others still need their check marks set to
    // match.
    if (other == entry) continue;
    other->setCheckState(0, visible ? Qt::Checked : Qt::Unchecked);
    if (TSCLayer* l = entry_layer(other)) apply(l);
  }
  m_layer_events = true;
  plot_file();
}

void TSC2DFrame::Delete_Selected_Layers() {
  const QList<QTreeWidgetItem*> chosen = Layers->selectedItems();
  if (chosen.isEmpty()) return;
  // Rebuild_Layer_Tree throws for a plot without layers, so deleting them all is refused before
  // anything is changed.
  if (chosen.size() == Layers->topLevelItemCount()) {
    Zardoz_Warning("Deleting all layers is not allowed.");
    return;
  }
  Push_Undo();
  // The layer pointers are collected first, because they can be read only while the tree entries
  // exist.
  std::vector<TSCLayer*> doomed;
  for (QTreeWidgetItem* entry : chosen) doomed.push_back(entry_layer(entry));
  m_layer_events = false;
  for (QTreeWidgetItem* entry : chosen) delete entry;
  m_layer_events = true;
  for (TSCLayer* layer : doomed) {
    if (!layer) continue;
    // The ID is copied because the layer is not to be read after DeleteLayer. The selection is
    // pruned before that call, while its items can still be asked for their layer.
    const std::int64_t id = layer->ID;
    ClipList.erase(std::remove_if(ClipList.begin(), ClipList.end(),
                                  [&](const TSCBase* item) { return item->fLayer == id; }),
                   ClipList.end());
    if (CurrObj && CurrObj->fLayer == id) CurrObj = nullptr;
    OrvList->DeleteLayer(layer);
  }
  fCurrLayer = nullptr;
  Rebuild_Layer_Tree(true);
  Modified = true;
  plot_file();
}

// Replaces the item selection with the items of the chosen layers, in plot order. With no match
// the selection ends up empty and CurrObj null.
void TSC2DFrame::Select_Layer_Items() {
  const QList<QTreeWidgetItem*> chosen = Layers->selectedItems();
  if (chosen.isEmpty()) return;
  ClipList.clear();
  std::vector<std::int64_t> ids;
  for (QTreeWidgetItem* entry : chosen)
    if (const TSCLayer* layer = entry_layer(entry)) ids.push_back(layer->ID);
  for (TSCBase* item : OrvList->Items())
    if (std::find(ids.begin(), ids.end(), item->fLayer) != ids.end()) ClipList.push_back(item);
  CurrObj = ClipList.empty() ? nullptr : ClipList.front();
  plot_file();
}

// Acts on the first selected layer alone. Later items in the list lie on top, so front means the
// end of the list. With items A1 B1 A2 B2, bringing layer A to the front gives B1 B2 A1 A2, and
// sending it back gives A1 A2 B1 B2.
void TSC2DFrame::Layer_To_Front(bool front) {
  const QList<QTreeWidgetItem*> chosen = Layers->selectedItems();
  if (chosen.isEmpty()) return;
  const TSCLayer* layer = entry_layer(chosen.front());
  if (!layer) return;
  std::vector<TSCBase*> moving;
  // Going backwards keeps the indices still to be visited valid after a removal. Inserting at the
  // start of moving restores the items' own order.
  for (std::int32_t k = OrvList->Count() - 1; k >= 0; --k)
    if (OrvList->Item(k)->fLayer == layer->ID) {
      moving.insert(moving.begin(), OrvList->Item(k));
      OrvList->Remove_Item(k);
    }
  for (std::size_t k = 0; k < moving.size(); ++k) {
    if (front)
      OrvList->Append_Item(moving[k]);
    else
      OrvList->Insert_Item(static_cast<std::int32_t>(k), moving[k]);
  }
  Modified = Modified || !moving.empty();
  plot_file();
}

// --- Right-click menus -----------------------------------------------------------------------------

void TSC2DFrame::MainEditPopupPopup() {
  const std::size_t n = ClipList.size();
  // The vertex entry below depends on CurrObj, so a selection without a current item gets its last
  // one.
  if (n >= 1 && !CurrObj) CurrObj = ClipList.back();
  const auto enable = [this](const char* caption, bool on) {
    if (QAction* action = Action(caption)) action->setEnabled(on);
  };
  enable("Send to Back", n == 1);
  enable("Bring to Front", n == 1);
  enable("Properties ...", n == 1);
  enable("Change Layer", n >= 1);
  enable("Edit Vertices", n == 1 && sc2d_is_polyline(CurrObj));
}

void TSC2DFrame::AddVertex1Click() {
  if (!sc2d_is_polyline(CurrObj)) {
    Zardoz_Warning("The currently selected object is not a polyline.");
    return;
  }
  // Splits the segment nearest to VertexXY, the point of the right click. The new vertex goes to
  // the middle of that segment and not to the click: ends (0, 0) and (10, 4) give (5, 2).
  xy_type on_line{};
  std::int32_t i1 = -1, i2 = -1;
  CurrObj->SqDistanceFromLine(VertexXY, on_line, i1, i2);
  if (i1 < 0 || i2 < 0 || i1 >= CurrObj->Count() || i2 >= CurrObj->Count()) return;
  const xy_type a = CurrObj->GetVertex(i1), b = CurrObj->GetVertex(i2);
  CurrObj->InsertVertex(i1, std::max(i1, i2), xy_type{(a.x + b.x) / 2, (a.y + b.y) / 2});
  CurrObj->Update(1);
  Modified = true;
  plot_file();
}

void TSC2DFrame::DeleteVertex1Click() {
  if (!sc2d_is_polyline(CurrObj)) {
    Zardoz_Warning("The currently selected object is not a polyline.");
    return;
  }
  // An item with two vertices cannot lose one and stay a line, so the whole item is deleted.
  // ClipList is reduced to it first, so that Delete_Command does not take other selected items
  // along.
  if (CurrObj->Count() <= 2) {
    ClipList = {CurrObj};
    Delete_Command();
    if (QAction* vertices = Action("Edit Vertices")) vertices->setChecked(false);
    current_mode = edit_mode;
    EditMode = emNone;
    update_form();
    return;
  }
  std::int32_t nearest = 0;
  // A negative value means that no distance is known yet, so vertex 0 is taken first. With equal
  // distances the lower index stays.
  double best = -1;
  for (std::int32_t k = 0; k < CurrObj->Count(); ++k) {
    const double d = std::hypot(CurrObj->GetVertex(k).x - VertexXY.x, CurrObj->GetVertex(k).y - VertexXY.y);
    if (best < 0 || d < best) {
      best = d;
      nearest = k;
    }
  }
  CurrObj->DeleteVertex(nearest);
  CurrObj->Update(1);
  Modified = true;
  plot_file();
}

// --- Keyboard ----------------------------------------------------------------------------------------

void TSC2DFrame::keyReleaseEvent(QKeyEvent* event) {
  FormKeyUp(event->key(), event->modifiers());
  event->accept();
}

void TSC2DFrame::FormKeyUp(int key, Qt::KeyboardModifiers shift) {
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  // Enter during a pending zoom runs the timer's handler at once and does nothing else.
  if (ZoomTimer->isActive() && enter) {
    ZoomTimerTimer();
    return;
  }
  if (enter) {
    // Enter needs Ctrl to open the properties in edit mode. In draw mode it ends polylines and
    // polygons, the kinds that take further vertices.
    if (current_mode == edit_mode && CurrObj && (shift & Qt::ControlModifier))
      Properties_Command();
    else if (current_mode == draw_mode && NewObj && (DrawMode == dmPolyline || DrawMode == dmPolygon))
      Finish_New_Item(shift);
    else if (current_mode == digitize_mode || current_mode == measure_mode)
      End_Measure_Or_Digitize();
    return;
  }
  switch (key) {
    case Qt::Key_Escape:
      if (current_mode == zoom_mode || current_mode == digitize_mode || current_mode == measure_mode) {
        Start_Tool(tbEdit);
      } else if (current_mode == vertex_mode) {
        Edit_Vertices_Command(false);
      } else if (current_mode == draw_mode) {
        // Needed before Start_Tool, which resets the tool state but leaves NewObj alone.
        Discard_New_Item();
        Start_Tool(tbEdit);
      }
      return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
      // The signs follow EndMove, which takes the old position minus the new one: Left is +1, and
      // Up is -1 so that y grows.
      const int a = key == Qt::Key_Left ? 1 : key == Qt::Key_Right ? -1 : 0;
      const int b = key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : 0;
      if (!ClipList.empty()) {
        Nudge_Selection(a, b);
      } else {
        QScrollBar* horizontal = ScrollBox1->horizontalScrollBar();
        QScrollBar* vertical = ScrollBox1->verticalScrollBar();
        // Both directions scroll by a twentieth of the horizontal range, so a range of 400 gives
        // steps of 20.
        const int step = (horizontal->maximum() - horizontal->minimum()) / 20;
        if (a != 0) horizontal->setValue(horizontal->value() - a * step);
        if (b != 0) vertical->setValue(vertical->value() + b * step);
      }
      return;
    }
    case Qt::Key_Minus:
      // The minus key of the main keyboard lacks this modifier and is ignored.
      if (shift & Qt::KeypadModifier) Zoom_Undo();
      return;
    default: return;
  }
}

// Turns one key press into one screen pixel in plot units. With Ppi() at 100 and x_scale at 500,
// Left gives dx = 5, which moves the selection 5 units to the left.
void TSC2DFrame::Nudge_Selection(int a, int b) {
  const double dx = a / Ppi() * x_scale, dy = b / Ppi() * y_scale;
  if (current_mode == edit_mode && !ClipList.empty()) {
    for (TSCBase* item : ClipList) item->EndMove(dx, dy);
  } else if (current_mode == vertex_mode && CurrObj && HandleIndex >= 0 && HandleIndex < CurrObj->Count()) {
    // A polyline's EndHandleDrag takes the vertex's new position, not a difference, so the step is
    // subtracted here. HandleIndex is the vertex last pressed in vertex mode.
    const xy_type v = CurrObj->GetVertex(HandleIndex);
    CurrObj->EndHandleDrag(v.x - dx, v.y - dy, HandleIndex);
  } else {
    return;
  }
  Modified = true;
  plot_file();
}

// --- Status bar and form update -------------------------------------------------------------------------

std::string TSC2DFrame::Mode_Text() const {
  switch (current_mode) {
    case zoom_mode: return "Zoom";
    case clip_mode: return "Clip";
    case edit_mode: return "Edit";
    case vertex_mode: return "Edit Vertex";
    case draw_mode:
      // The range test keeps the index inside Draw_Tool_Names. Kinds up to dmText read as "Draw
      // Line", later ones as "Insert Grid".
      if (DrawMode >= dmCircle && DrawMode <= dmAqLegend)
        return std::string(DrawMode <= dmText ? "Draw " : "Insert ") + Draw_Tool_Names[DrawMode];
      return "Draw";
    case digitize_mode:
      // DrawMode is shared with the drawing tools; dmCircle stands for a single point here and
      // falls into the last case.
      return std::string("Digitize ") + (DrawMode == dmLine       ? "Line"
                                         : DrawMode == dmPolyline ? "Polyline"
                                         : DrawMode == dmPolygon  ? "Polygon"
                                                                  : "Point");
    case measure_mode:
      return std::string("Measure ") + (DrawMode == dmArea       ? "Area"
                                        : DrawMode == dmBearing  ? "Bearing"
                                        : DrawMode == dmDistance ? "Distance"
                                                                 : "Perimeter");
  }
  return {};
}

void TSC2DFrame::StatusBarMouseUp() {
  // With a polyline current, clicks on the panel switch between edit and vertex mode. In the
  // remaining cases a click goes back to the edit tool.
  if (current_mode == vertex_mode || (current_mode == edit_mode && sc2d_is_polyline(CurrObj)))
    Edit_Vertices_Command(current_mode != vertex_mode);
  else
    Start_Tool(tbEdit);
}

void TSC2DFrame::update_form() {
  // Call this after current_mode, DrawMode or first_point_has_been_digitized has changed, as it
  // derives the captions from them.
  const bool data_header = current_mode == digitize_mode || current_mode == measure_mode;
  DataTitle->setVisible(data_header);
  DataInstruction->setVisible(data_header);
  if (data_header) {
    const char* title = "";
    const char* first = "Click on STARTING point.";
    const char* later = "Click on ENDING point.";
    switch (DrawMode) {
      case dmCircle:
        title = "Digitize Point";
        first = "Click on point.";
        // A point is complete with one click, so there is no second instruction.
        later = "";
        break;
      case dmLine: title = "Digitize Line"; break;
      case dmPolyline:
        title = "Digitize Polyine";
        later = "Click twice to close polyline.";
        break;
      case dmPolygon:
        title = "Digitize Polygon";
        later = "Click twice to close polyline.";
        break;
      case dmArea:
        title = "Area Calculator";
        later = "Click twice to close polygon.";
        break;
      case dmBearing: title = "Bearing Calculator"; break;
      case dmDistance: title = "Distance Calculator"; break;
      case dmPerimeter:
        title = "Perimeter Calculator";
        later = "Click twice to close polygon.";
        break;
      default: break;
    }
    DataTitle->setText(QString::fromLatin1(title));
    DataInstruction->setText(QString::fromLatin1(first_point_has_been_digitized ? later : first));
  }
  // The hint is shown for the three kinds whose points Draw_Press passes to Snap.
  SnapPanel->setText(DrawMode == dmLine || DrawMode == dmPolyline || DrawMode == dmPolygon
                         ? QStringLiteral("Snap Vertex (Shift) or Snap to Line (Ctrl) or Smart Snap (Shift+Ctrl)")
                         : QString());
  if (QAction* clip = Action("Clip - With Mouse")) clip->setChecked(current_mode == clip_mode);
  if (QAction* zoom = Action("Zoom In")) zoom->setChecked(current_mode == zoom_mode);
  if (VEPanel) VEPanel->setText(QString::asprintf("VE: %.2f", vertical_exaggeration));
  ModePanel->setText(QString::fromStdString(Mode_Text()));
  ModePanel->update();
}
