/*
 * Lets the user place a cutout on a sketch of the model box and stores it as node index ranges.
 * The central state is one node index per axis, pX, pY and pZ: the spin boxes set it directly,
 * while a dragged handle is converted into it on release. RefreshForm then brings edits, labels
 * and handles into line, with Updating set so that the edits do not call back. Corner and level
 * decide which box edges the handles run on and which side of each index is removed. The cutout
 * itself changes only in Apply.
 */
#include "Scenaro3D/ui/cutout_dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Scenaro3D/base_grid.h"
#include "Scenaro3D/cutout.h"
#include "Scenaro3D/solid_model.h"
#include "platform/errors/ov_error.h"
#include "core/text_conversions.h"
#include "core/ui/help_window.h"

namespace cutout_dialog_detail {

// PtInside compares with 82, one more than this radius squared, so the two have to change
// together.
constexpr int Handle_Radius = 9;

// Quadrants: 0 Southwest, 1 Southeast, 2 Northeast, 3 Northwest.
bool east(int quadrant) { return quadrant == 1 || quadrant == 2; }
bool north(int quadrant) { return quadrant == 2 || quadrant == 3; }

// Integer scaling as multiply-then-divide; an axis of one node has nothing
// to scale (its only index is 0).
int scaled(int length, std::int32_t index, std::int32_t highest) {
  if (highest <= 0) return 0;
  // The product is formed in double, so a large length times index cannot overflow an int. Halves
  // round away from zero: 231 * 5 / 10 = 115.5 gives 116.
  return static_cast<int>(std::lround(static_cast<double>(length) * index / highest));
}

QString number_text(double value) { return QString::fromStdString(Real_To_Text(6, value)); }

// Mouse and paint events of the sketch go to the dialog.
class TCutoutDisplay : public QWidget {
 public:
  TCutoutDisplay(TCutoutFrm* owner, QWidget* parent) : QWidget(parent), m_owner(owner) {
    setObjectName("Display");
    // layout_schematic() runs once, in the dialog's constructor, and takes its geometry from this
    // size; a sketch that could be resized would need the layout redone.
    setFixedSize(320, 220);
    // Move events are wanted with no button down too, for the Shift readout in DisplayMouseMove.
    setMouseTracking(true);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter canvas(this);
    m_owner->PaintDisplay(canvas);
  }
  void mousePressEvent(QMouseEvent* event) override { m_owner->DisplayMouseDown(event->position().toPoint()); }
  void mouseMoveEvent(QMouseEvent* event) override {
    m_owner->DisplayMouseMove(event->position().toPoint(), event->modifiers() & Qt::ShiftModifier);
  }
  void mouseReleaseEvent(QMouseEvent* event) override { m_owner->DisplayMouseUp(event->position().toPoint()); }

 private:
  TCutoutFrm* m_owner;
};

}  // namespace cutout_dialog_detail

// --- Handles --------------------------------------------------------------------------------------------

TCircle::TCircle(QPoint at, TCutoutAxis axis) : XY(at), Axis(axis), Min(at), Max(at) {
  // Min and Max both start at the given point, so a new handle has no travel until PlaceHandles
  // gives it an edge.
  switch (axis) {
    case aX:
      Title = "X";
      Color = Qt::blue;
      break;
    case aY:
      Title = "Y";
      Color = Qt::red;
      break;
    case aZ:
      Title = "Z";
      Color = Qt::green;
      break;
  }
}

// Each axis has one free coordinate, and the other follows from the edge. X relies on Min.x <=
// Max.x, as std::clamp needs ordered bounds and this case does not sort them; PlaceHandles keeps
// that order.
void TCircle::Drag(QPoint mouse) {
  switch (Axis) {
    case aX:
      XY = QPoint(std::clamp(mouse.x(), Min.x(), Max.x()), Min.y());
      break;
    case aY: {
      const int x = std::clamp(mouse.x(), std::min(Min.x(), Max.x()), std::max(Min.x(), Max.x()));
      // Every pixel to the right is also a pixel up, and the mouse's y is ignored. With Min at
      // (16, 204) and the mouse at x = 46, the handle goes to (46, 174).
      XY = QPoint(x, Min.y() - (x - Min.x()));
      break;
    }
    case aZ:
      // Min is the bottom of the edge and Max the top, so in pixels Min.y is the larger value and
      // the bounds are sorted first.
      XY = QPoint(Min.x(), std::clamp(mouse.y(), std::min(Min.y(), Max.y()), std::max(Min.y(), Max.y())));
      break;
  }
}

// Pen, brush and font are left changed on the canvas, so anything painted after a handle has to
// set its own.
void TCircle::Draw(QPainter& canvas) const {
  const int r = cutout_dialog_detail::Handle_Radius;
  canvas.setPen(QPen(Color, 1));
  canvas.setBrush(Color);
  canvas.drawEllipse(XY, r, r);
  QFont font = canvas.font();
  font.setPixelSize(9);
  canvas.setFont(font);
  canvas.setPen(Qt::white);
  canvas.drawText(QRect(XY.x() - r, XY.y() - r, 2 * r, 2 * r), Qt::AlignCenter, Title);
}

bool TCircle::PtInside(QPoint p) const {
  const int dx = p.x() - XY.x(), dy = p.y() - XY.y();
  // True up to a distance of 9 pixels: an offset of (9, 0) gives 81 and hits, (7, 6) gives 85 and
  // misses. Comparing squares avoids a root.
  return dx * dx + dy * dy < 82;
}

// --- The dialog -----------------------------------------------------------------------------------------

TCutoutFrm::TCutoutFrm(QWidget* owner, T3DCutout& cutout, TSceneTreeItem* item, std::function<void()> applied)
    : QDialog(owner, Qt::Tool), m_cutout(&cutout), m_grid(cutout.ModelParent), m_item(item),
      m_applied(std::move(applied)) {
  // This check comes before the first use of m_grid below. Cutout and grid are kept as plain
  // pointers, so both must outlive the window.
  if (!m_grid) throw EOvError("The cutout belongs to no grid or model.");
  // Closing deletes the dialog, so it has to be created with new and its pointer not used after
  // the close.
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName("CutoutFrm");
  setProperty(Scene_Item_Property, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(item)));
  setModal(false);

  auto* layout = new QVBoxLayout(this);
  Display = new cutout_dialog_detail::TCutoutDisplay(this, this);
  layout->addWidget(Display, 0, Qt::AlignHCenter);

  auto* groups = new QHBoxLayout;
  QuadRg = new QGroupBox("Corner", this);
  auto* quad_layout = new QGridLayout(QuadRg);
  auto* quad_group = new QButtonGroup(this);
  const char* corners[4] = {"Southwest", "Southeast", "Northeast", "Northwest"};
  for (int i = 0; i < 4; ++i) {
    QuadButtons[static_cast<std::size_t>(i)] = new QRadioButton(corners[i], QuadRg);
    // The button's position doubles as the quadrant number that Quadrant() returns and Apply
    // stores, so the order of the corner names is fixed.
    quad_group->addButton(QuadButtons[static_cast<std::size_t>(i)], i);
    quad_layout->addWidget(QuadButtons[static_cast<std::size_t>(i)], i / 2, i % 2);
  }
  LevelRg = new QGroupBox("Level", this);
  auto* level_layout = new QVBoxLayout(LevelRg);
  auto* level_group = new QButtonGroup(this);
  const char* levels[2] = {"Top", "Lower"};
  for (int i = 0; i < 2; ++i) {
    LevelButtons[static_cast<std::size_t>(i)] = new QRadioButton(levels[i], LevelRg);
    level_group->addButton(LevelButtons[static_cast<std::size_t>(i)], i);
    level_layout->addWidget(LevelButtons[static_cast<std::size_t>(i)]);
  }
  groups->addWidget(QuadRg, 1);
  groups->addWidget(LevelRg);
  layout->addLayout(groups);

  auto* rows = new QGridLayout;
  rows->addWidget(new QLabel("Minimum Extent", this), 0, 1);
  rows->addWidget(new QLabel("Maximum Extent", this), 0, 2);
  rows->addWidget(new QLabel("Cut Off Position", this), 0, 3);
  const char* titles[3] = {"X (Easting)", "Y (Northing)", "Z (Elevation)"};
  const char* colours[3] = {"blue", "red", "green"};
  const char* edit_names[3] = {"XCutEd", "YCutEd", "ZCutEd"};
  std::array<QLabel*, 3> row_titles{};
  for (int a = 0; a < 3; ++a) {
    const auto k = static_cast<std::size_t>(a);
    row_titles[k] = new QLabel(titles[a], this);
    row_titles[k]->setStyleSheet(QString("color: %1").arg(colours[a]));
    MinLabels[k] = new QLabel(this);
    MaxLabels[k] = new QLabel(this);
    CutLabels[k] = new QLabel(this);
    CutEds[k] = new QSpinBox(this);
    CutEds[k]->setObjectName(edit_names[a]);
    rows->addWidget(row_titles[k], a + 1, 0);
    rows->addWidget(MinLabels[k], a + 1, 1);
    rows->addWidget(MaxLabels[k], a + 1, 2);
    rows->addWidget(CutLabels[k], a + 1, 3);
    rows->addWidget(CutEds[k], a + 1, 4);
  }
  layout->addLayout(rows);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* apply = new QPushButton("&Apply", this);
  apply->setDefault(true);
  auto* close_button = new QPushButton("Close", this);
  auto* help = new QPushButton("Help", this);
  buttons->addWidget(apply);
  buttons->addWidget(close_button);
  buttons->addWidget(help);
  layout->addLayout(buttons);
  connect(apply, &QPushButton::clicked, this, [this] { Apply(); });
  connect(close_button, &QPushButton::clicked, this, [this] { close(); });
  connect(help, &QPushButton::clicked, this, [] { Show_Help_Topic("sc3d_cutout.htm"); });

  // Opening: the working copy, the lattice and its shown extents.
  cut = m_cutout->Cutout();
  // A z count of 0 is treated as one layer, which makes the highest z index 0.
  const std::int32_t counts[3] = {m_grid->xnodes, m_grid->ynodes, std::max(m_grid->znodes, 1)};
  const double minima[3] = {m_grid->xmin, m_grid->ymin, m_grid->zmin};
  const double spacings[3] = {m_grid->xspacing, m_grid->yspacing, m_grid->zspacing};
  for (int a = 0; a < 3; ++a) {
    const auto k = static_cast<std::size_t>(a);
    Highest[k] = std::max(counts[a] - 1, 0);
    m_min[a] = minima[a];
    m_half[a] = spacings[a] / 2;
    // The box reaches half a spacing beyond the outer nodes, as each node stands in the middle of
    // its cell. For a minimum of 100, a spacing of 10 and 5 nodes it runs from 95 to 145, a range
    // of 50.
    const double low = minima[a] - m_half[a];
    const double high = minima[a] + Highest[k] * spacings[a] + m_half[a];
    m_range[a] = high - low;
    MinLabels[k]->setText(cutout_dialog_detail::number_text(low));
    MaxLabels[k]->setText(cutout_dialog_detail::number_text(high));
    CutEds[k]->setRange(0, Highest[k]);
  }
  // Needs m_range from the loop above; the handles placed later need its rectangles and offset.
  layout_schematic();
  // A stored quadrant above 3 selects Northwest, and a stored level other than 0 selects Lower, so
  // neither can index past its buttons.
  QuadButtons[std::min<std::size_t>(cut.Quadrant, 3)]->setChecked(true);
  LevelButtons[cut.Level == 0 ? 0 : 1]->setChecked(true);
  const int q = Quadrant();
  // Picks the end of the stored range that faces the kept part, the reverse of what Apply writes.
  // A western corner removes 0..xmax, so xmax is the cut; an eastern one removes xmin up to the
  // last node, so xmin is.
  pX = cutout_dialog_detail::east(q) ? cut.xmin : cut.xmax;
  pY = cutout_dialog_detail::north(q) ? cut.ymin : cut.ymax;
  // ModelType still has its default here, so Level() answers from cut.Level; the button was just
  // set from the same value.
  pZ = Level() == 1 ? cut.zmax : cut.zmin;
  // Stored indices may lie outside the present lattice; they are brought to its nearest end.
  pX = std::clamp(pX, 0, Highest[0]);
  pY = std::clamp(pY, 0, Highest[1]);
  pZ = std::clamp(pZ, 0, Highest[2]);

  Handles[0] = new TCircle(QPoint(), aX);
  Handles[1] = new TCircle(QPoint(), aY);
  // The type of the grid object decides the form. For a surface Handles[2] stays null, and the
  // code that uses the Z handle tests for that.
  if (dynamic_cast<T3DSolidModel*>(m_grid)) {
    ModelType = mtSolid;
    setWindowTitle("Solid Model Cutout");
    Handles[2] = new TCircle(QPoint(), aZ);
  } else {
    ModelType = mtGrid;
    setWindowTitle("Surface Cutout");
    LevelRg->hide();
    row_titles[2]->hide();
    MinLabels[2]->hide();
    MaxLabels[2]->hide();
    CutLabels[2]->hide();
    CutEds[2]->hide();
  }
  // Until this is set, PlaceHandles and RefreshForm return at once, because they need the handles
  // created above.
  available = true;
  // The edits start at the record's own indices: a sketch narrower than the
  // lattice would otherwise round a node away on a mere open and apply.
  Updating = true;
  CutEds[0]->setValue(pX);
  CutEds[1]->setValue(pY);
  CutEds[2]->setValue(pZ);
  Updating = false;
  PlaceHandles();
  RefreshForm(true);

  // A new corner keeps the node indices: the handles first move to that corner's edges, then
  // RefreshForm reads the indices back from them and works out the labels for the new side.
  connect(quad_group, &QButtonGroup::idClicked, this, [this](int) {
    PlaceHandles();
    RefreshForm(false);
  });
  connect(level_group, &QButtonGroup::idClicked, this, [this](int) {
    PlaceHandles();
    RefreshForm(false);
  });
  for (std::size_t k = 0; k < 3; ++k)
    connect(CutEds[k], &QSpinBox::valueChanged, this, [this, k](int value) {
      // RefreshForm sets these edits itself; without the Updating test each setValue would start
      // another refresh from inside the first.
      if (!available || Updating) return;
      (k == 0 ? pX : k == 1 ? pY : pZ) = value;
      ArrowChange = true;
      PlaceHandles();
      // Passing true keeps the entered index instead of reading it back from the handle's pixel,
      // which may be too coarse to tell neighbouring nodes apart.
      RefreshForm(true);
      ArrowChange = false;
    });
}

TCutoutFrm::~TCutoutFrm() {
  // The handles are not QObjects, so no Qt parent frees them; deleting the null Z handle of a
  // surface does nothing.
  for (TCircle* handle : Handles) delete handle;
}

int TCutoutFrm::Quadrant() const {
  for (int i = 0; i < 4; ++i)
    if (QuadButtons[static_cast<std::size_t>(i)]->isChecked()) return i;
  // Reached only while no corner button is checked.
  return 0;
}

int TCutoutFrm::Level() const {
  // A surface has no level group: its record's level stands.
  if (ModelType == mtGrid) return cut.Level == 0 ? 0 : 1;
  return LevelButtons[0]->isChecked() ? 0 : 1;
}

std::int32_t TCutoutFrm::nodes(int axis) const { return Highest[static_cast<std::size_t>(axis)] + 1; }

// Fits an oblique view of the box into the display. scale is model units per pixel, and a larger
// scale gives a smaller sketch. An x range that is not positive counts as 1, so scale is never
// zero.
void TCutoutFrm::layout_schematic() {
  const int width = Display->width(), height = Display->height();
  margin = width / 20;
  const int wd = width - 2 * margin, ht = height - 2 * margin;
  const double xr = m_range[0] > 0 ? m_range[0] : 1;
  scale = xr / wd;
  const auto place = [&] {
    const int bottom = height - margin;
    const int front_width = static_cast<int>(std::lround(xr / scale));
    const int front_height = static_cast<int>(std::lround(std::max(m_range[2], 0.0) / scale));
    rFront = QRect(QPoint(margin, bottom - front_height), QPoint(margin + front_width, bottom));
    // The depth edge runs at 45 degrees, so this one number is both the shift to the right and the
    // shift upwards.
    offset = static_cast<int>(std::lround(std::max(m_range[1], 0.0) * 0.7071 / scale));
    rBack = rFront.translated(offset, -offset);
  };
  place();
  if (rBack.right() > width - margin) {
    // Shrinks the sketch until the back face ends at the right margin. In the 320 by 220 display,
    // ranges of 2880, 1000 and 500 start at scale 10 with the back face's right edge at 375;
    // multiplying by 359 / 288 gives about 12.47, and that edge lands on 304.
    scale *= static_cast<double>(rBack.right() - margin) / wd;
    place();
  }
  if (rBack.top() < margin) {
    // This factor is above 1 as well, so fixing the height shrinks the sketch further and does not
    // undo the fit in width.
    scale *= static_cast<double>(rFront.bottom() - rBack.top()) / ht;
    place();
  }
}

// Pixel y grows downwards: Lower uses the bottom edge of the face, Top the upper one.
int TCutoutFrm::level_height(const QRect& r) const { return Level() == 1 ? r.bottom() : r.top(); }

// The corner of the box that the cutout removes, at the chosen level. Southern corners lie on the
// front face, northern ones on the back face.
QPoint TCutoutFrm::cut_corner() const {
  switch (Quadrant()) {
    case 0: return QPoint(rFront.left(), level_height(rFront));
    case 1: return QPoint(rFront.right(), level_height(rFront));
    case 2: return QPoint(rBack.right(), level_height(rBack));
    default: return QPoint(rBack.left(), level_height(rBack));
  }
}

// Sets position and travel of each handle from pX, pY and pZ; it does not change the indices. The
// X and Z handles use the face of the chosen corner, while the Y handle runs along the receding
// edge between the faces.
void TCutoutFrm::PlaceHandles() {
  if (!available) return;
  const int q = Quadrant();
  const QRect& xr = cutout_dialog_detail::north(q) ? rBack : rFront;
  TCircle& hx = *Handles[0];
  // QRect::width() counts both end pixels, so width() - 1 is the distance from left to right and
  // the highest index lands exactly on right().
  hx.XY = QPoint(xr.left() + cutout_dialog_detail::scaled(xr.width() - 1, pX, Highest[0]), level_height(xr));
  hx.Min = QPoint(xr.left(), level_height(xr));
  hx.Max = QPoint(xr.right(), level_height(xr));

  TCircle& hy = *Handles[1];
  const bool west = q == 0 || q == 3;
  const QPoint front_corner(west ? rFront.left() : rFront.right(), level_height(rFront));
  const int a = cutout_dialog_detail::scaled(offset, pY, Highest[1]);
  hy.XY = QPoint(front_corner.x() + a, front_corner.y() - a);
  // Min is the front end even for northern corners, because y indices count from south to north.
  hy.Min = front_corner;
  hy.Max = QPoint(front_corner.x() + offset, front_corner.y() - offset);

  if (TCircle* hz = Handles[2]) {
    const QRect& zr = cutout_dialog_detail::north(q) ? rBack : rFront;
    const int cx = cut_corner().x();
    hz->XY = QPoint(cx, zr.bottom() - cutout_dialog_detail::scaled(zr.height() - 1, pZ, Highest[2]));
    hz->Min = QPoint(cx, zr.bottom());
    hz->Max = QPoint(cx, zr.top());
  }
}

// The reverse of the scaling in PlaceHandles, rounded to the nearest node. An edge with no travel
// gives index 0 and avoids a division by zero. The Y handle is measured by x alone, as its x and y
// move in step.
std::int32_t TCutoutFrm::index_from_handle(TCutoutAxis axis) const {
  const TCircle& h = *Handles[static_cast<std::size_t>(axis)];
  const std::int32_t highest = Highest[static_cast<std::size_t>(axis)];
  switch (axis) {
    case aX:
    case aY: {
      const int travel = h.Max.x() - h.Min.x();
      if (travel == 0) return 0;
      return static_cast<std::int32_t>(std::lround(static_cast<double>(highest) * (h.XY.x() - h.Min.x()) / travel));
    }
    case aZ: {
      const int top = h.Max.y(), bottom = h.Min.y();
      if (bottom == top) return 0;
      // Measured from the top and then turned round, as index 0 is at the bottom. With top 104,
      // bottom 204, highest index 10 and the handle at 134, it is 10 - 3 = 7.
      return highest -
             static_cast<std::int32_t>(std::lround(static_cast<double>(highest) * (h.XY.y() - top) / (bottom - top)));
    }
  }
  return 0;
}

// With from_edits false the handles are the source and pX, pY and pZ are read from them; with true
// the indices stand and only what is shown gets updated.
void TCutoutFrm::RefreshForm(bool from_edits) {
  if (!available) return;
  Updating = true;
  if (!from_edits) {
    pX = index_from_handle(aX);
    pY = index_from_handle(aY);
    // A surface has no Z handle, so pZ keeps its value from the opening.
    if (Handles[2]) pZ = index_from_handle(aZ);
    CutEds[0]->setValue(pX);
    CutEds[1]->setValue(pY);
    CutEds[2]->setValue(pZ);
  }
  const int q = Quadrant();
  // The cut runs along the edge of the node's cell that faces the kept part.
  const double x = m_min[0] + pX * 2 * m_half[0] + (cutout_dialog_detail::east(q) ? -m_half[0] : m_half[0]);
  // Twice m_half is the spacing. With minimum 200, spacing 20 and index 3 the node lies at 260; a
  // northern corner cuts at 250, a southern one at 270, so the node's whole cell is removed.
  const double y = m_min[1] + pY * 2 * m_half[1] + (cutout_dialog_detail::north(q) ? -m_half[1] : m_half[1]);
  // Lower removes from the bottom up to this node, so its cut is the cell's upper edge; Top
  // removes upwards and cuts at the lower edge.
  const double z = m_min[2] + pZ * 2 * m_half[2] + (Level() == 1 ? m_half[2] : -m_half[2]);
  CutLabels[0]->setText(cutout_dialog_detail::number_text(x));
  CutLabels[1]->setText(cutout_dialog_detail::number_text(y));
  CutLabels[2]->setText(cutout_dialog_detail::number_text(z));
  // Moves a handle that was dropped between two nodes onto the node its index was rounded to.
  PlaceHandles();
  Updating = false;
  Display->update();
}

// Where handles overlap, the first in the order X, Y, Z is taken.
void TCutoutFrm::DisplayMouseDown(QPoint p) {
  m_dragging = nullptr;
  for (TCircle* handle : Handles)
    if (handle && handle->PtInside(p)) {
      m_dragging = handle;
      break;
    }
}

void TCutoutFrm::DisplayMouseMove(QPoint p, bool shift) {
  if (m_dragging) {
    // While dragging only the handle and the outline move; indices, edits and labels follow on
    // release.
    m_dragging->Drag(p);
    Display->update();
  } else if (shift) {
    // The readout borrows the X cut-off label, which shows the mouse pixels until the next
    // RefreshForm.
    CutLabels[0]->setText(QString::asprintf("%d %d", p.x(), p.y()));
  }
}

void TCutoutFrm::DisplayMouseUp(QPoint p) {
  if (!m_dragging) return;
  m_dragging->Drag(p);
  RefreshForm(false);
  m_dragging = nullptr;
}

void TCutoutFrm::PaintDisplay(QPainter& canvas) const {
  canvas.fillRect(Display->rect(), Qt::black);
  canvas.setRenderHint(QPainter::Antialiasing, true);
  canvas.setBrush(Qt::NoBrush);
  canvas.setPen(QPen(Qt::white, 1));
  const QRect& f = rFront;
  const QRect& b = rBack;
  // A single layer has no height to show, so just the base outline is drawn.
  if (Highest[2] < 1) {
    canvas.drawLine(f.bottomLeft(), f.bottomRight());
    canvas.drawLine(b.bottomLeft(), b.bottomRight());
  } else {
    canvas.drawRect(f);
    canvas.drawRect(b);
    canvas.drawLine(f.topLeft(), b.topLeft());
    canvas.drawLine(f.topRight(), b.topRight());
  }
  canvas.drawLine(f.bottomLeft(), b.bottomLeft());
  canvas.drawLine(f.bottomRight(), b.bottomRight());

  // North arrow beside the receding left edge.
  canvas.setPen(QPen(Qt::red, 2));
  // The arrow covers the middle third of the left receding edge, moved two margins to the left.
  const QPointF from = f.topLeft() + (QPointF(b.topLeft()) - QPointF(f.topLeft())) / 3.0 - QPointF(2 * margin, 0);
  const QPointF to = f.topLeft() + (QPointF(b.topLeft()) - QPointF(f.topLeft())) * 2.0 / 3.0 - QPointF(2 * margin, 0);
  canvas.drawLine(from, to);
  canvas.drawLine(to, to + QPointF(-margin / 2.0, margin / 4.0));
  QFont font = canvas.font();
  font.setBold(true);
  font.setPixelSize(std::max(2 * margin, 6));
  canvas.setFont(font);
  canvas.drawText(to + QPointF(margin / 3.0, 0), "N");

  // The removed block's outline at the handles' level (and at the Z level).
  if (available && Handles[0] && Handles[1]) {
    canvas.setPen(QPen(Qt::yellow, 2));
    const QPoint corner = cut_corner();
    canvas.setBrush(Qt::yellow);
    canvas.drawEllipse(corner, cutout_dialog_detail::Handle_Radius, cutout_dialog_detail::Handle_Radius);
    canvas.setBrush(Qt::NoBrush);
    const QPoint hx = Handles[0]->XY, hy = Handles[1]->XY;
    // How far the Y handle has come from the front end of its edge.
    const QPoint along = hy - Handles[1]->Min;
    // The X handle sits on the back edge for northern corners: its partner
    // corner lies forward along the receding edge.
    const QPoint inner = cutout_dialog_detail::north(Quadrant()) ? hx - (QPoint(offset, -offset) - along) : hx + along;
    // Draws the removed area as a closed parallelogram, dy pixels away from the chosen level.
    const auto face = [&](int dy) {
      const QPoint d(0, dy);
      const QPolygon outline({corner + d, hx + d, inner + d, hy + d, corner + d});
      canvas.drawPolyline(outline);
    };
    face(0);
    if (Handles[2]) {
      // Negative for Lower, where the cut lies above the corner, and positive for Top.
      const int dy = Handles[2]->XY.y() - corner.y();
      face(dy);
      for (const QPoint& p : {corner, hx, inner, hy}) canvas.drawLine(p, p + QPoint(0, dy));
    }
  }
  // Drawn last, so that the outline does not cover the handles.
  for (const TCircle* handle : Handles)
    if (handle) handle->Draw(canvas);
}

// Turns corner, level and cut indices into inclusive node ranges. With the Southeast corner, 11
// nodes in x, pX = 7 and pY = 3, x becomes 7..10 and y 0..3. The window stays open.
void TCutoutFrm::Apply() {
  const int q = Quadrant();
  cut.Quadrant = static_cast<std::uint8_t>(q);
  if (ModelType == mtSolid) cut.Level = static_cast<std::uint8_t>(Level());
  const std::int32_t xn = nodes(0), yn = nodes(1), zn = nodes(2);
  if (q == 0 || q == 3) {
    cut.xmin = 0;
    cut.xmax = pX;
  } else {
    cut.xmin = pX;
    cut.xmax = xn - 1;
  }
  if (q == 0 || q == 1) {
    cut.ymin = 0;
    cut.ymax = pY;
  } else {
    cut.ymin = pY;
    cut.ymax = yn - 1;
  }
  // For a surface the level and the z range of the record stay as they were read.
  if (ModelType == mtSolid) {
    if (cut.Level == 1) {
      cut.zmin = 0;
      cut.zmax = pZ;
    } else {
      cut.zmin = pZ;
      cut.zmax = zn - 1;
    }
  }
  // Stored before the next two calls, so the colour update and the callback run with the new
  // ranges in place.
  m_cutout->Cutout() = cut;
  m_grid->UpdateGridColors();
  if (m_applied) m_applied();
}
