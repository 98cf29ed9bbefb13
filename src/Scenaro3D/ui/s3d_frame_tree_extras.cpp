// Saved views, caption edits, new legends and the compass labels of the
// viewer's tree.

#include <GL/gl.h>
#include <GL/glu.h>

#include <QAction>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Scenaro3D/render/viewer_settings.h"
#include "Scenaro3D/ui/gl_panel.h"
#include "Scenaro3D/scene_legends.h"
#include "Scenaro3D/ui/s3d_frame.h"
#include "core/message_boxes.h"
#include "Scenaro3D/ui/bitmap_dialog.h"

namespace s3d_tree_extras_detail {

// Adds, deletes and renames entries of the viewer's tree, and draws the axis captions and small
// orientation axes into the scene. A saved view exists twice, as an element of m_bookmarks and as
// a child of m_views, matched by position, so both lists must change together. The two kinds of
// new legend follow the same path: a scene node, a legend object with shared defaults that the
// node takes over, a redisplayed tree, the modified mark and an open caption editor. The menu
// builders tie popup entries to these methods. The drawing methods need a current OpenGL context
// and use state set elsewhere, such as AxisLabels, which EditCompassLabels replaces.
struct TPatternLegendKind {
  const char* Caption;
  TLegendType Type;
};
// Each caption is the menu text, the lookup key of AddPatternLegend and the first title of the new
// legend, so rewording one here changes all three together.
const TPatternLegendKind Pattern_Legends[] = {{"Stratigraphy", ltStratigraphy},
                                              {"Lithology", ltLithology},
                                              {"Well Construction", ltWellConstruction},
                                              {"Aquifers", ltAquifer}};

// What every new legend starts with: Arial 10 in black, on the left, no
// offsets, full scale, its picture to be built at the next drawing.
void legend_defaults(T3DPatLegend& legend) {
  legend.SetFontName("Arial");
  legend.SetFontSize(10);
  legend.SetFontStyle(0);
  legend.SetFontColor(0);
  legend.SetLocation(loLeft);
  legend.SetVOffset(0);
  legend.SetHOffset(0);
  legend.SetScaler(1);
  legend.Changed = true;
}

}  // namespace s3d_tree_extras_detail

// --- Saved views ----------------------------------------------------------------------------------------

bool TS3DFrm::DeleteBookmark(std::size_t index) {
  // Both lists are checked because the same index is used on each; an index past the end of either
  // one leaves both untouched.
  if (index >= m_bookmarks.size() || static_cast<int>(index) >= m_views->childCount()) return false;
  m_bookmarks.erase(m_bookmarks.begin() + static_cast<std::ptrdiff_t>(index));
  // The former value is kept and put back, instead of plain false, so that a call made while the
  // flag is already raised does not lower it too early.
  const bool was = m_filling_tree;
  m_filling_tree = true;
  // takeChild only detaches the item and hands it over, so the delete is what frees it. Later
  // views move up by one here just as they did in m_bookmarks, which keeps the positions paired.
  delete m_views->takeChild(static_cast<int>(index));
  m_filling_tree = was;
  FileModified();
  return true;
}

bool TS3DFrm::GoToViewItem(QTreeWidgetItem* control) {
  // Only direct children of m_views count as views; null and every other row give false without
  // moving the camera.
  if (!control || control->parent() != m_views) return false;
  const int index = m_views->indexOfChild(control);
  if (index < 0 || static_cast<std::size_t>(index) >= m_bookmarks.size()) return false;
  GoToBookmark(static_cast<std::size_t>(index));
  return true;
}

// The actions keep the raw control pointer, so the popup has to be used while that tree item still
// exists.
void TS3DFrm::add_view_menu_items(QMenu& popup, QTreeWidgetItem* control) {
  const bool view_item = control && control->parent() == m_views;
  QAction* go = popup.addAction("Go to View", this, [this, control] { GoToViewItem(control); });
  go->setEnabled(view_item);
  popup.addAction("Add View...", this, [this] {
    // The same question as the View menu's "Add View".
    for (QAction* action : findChildren<QAction*>())
      if (action->text() == "Add View") {
        // The action is found by its exact text, so "Add View" must keep that wording for this
        // entry to work. The popup's own "Add View..." has dots and does not match, so it cannot
        // trigger itself.
        action->trigger();
        return;
      }
  });
  QAction* remove = popup.addAction("Delete View", this, [this, control] {
    // If control is no longer under m_views, indexOfChild gives -1, which becomes the largest
    // size_t; DeleteBookmark's range check then turns it away.
    DeleteBookmark(static_cast<std::size_t>(m_views->indexOfChild(control)));
  });
  remove->setEnabled(view_item);
}

// --- Captions -------------------------------------------------------------------------------------------

bool TS3DFrm::CanEditTitle(QTreeWidgetItem* control) const {
  // Top-level rows are refused first. View rows are accepted before the scene lookup, since their
  // data is in m_bookmarks and not in a scene item; any other row needs a scene item that carries
  // data and is neither the Data nor the Legends root.
  if (!control || !control->parent()) return false;
  if (control->parent() == m_views) return true;
  const TSceneTreeItem* item = SceneItem(control);
  if (!item || item == m_roots.Data || item == m_roots.Legends || !item->Data()) return false;
  return item->Data()->Key != tdLegendItem && item->Data()->Key != tdSlice;
}

bool TS3DFrm::EditTitle(QTreeWidgetItem* control) {
  if (!CanEditTitle(control)) return false;
  // Qt opens an editor only on an item with the editable flag, so the flag has to be set before
  // editItem.
  control->setFlags(control->flags() | Qt::ItemIsEditable);
  DataTV->setCurrentItem(control);
  DataTV->editItem(control);
  return true;
}

// --- New legends ----------------------------------------------------------------------------------------

TSceneTreeItem* TS3DFrm::AddColorLegend() {
  // The node comes first because the legend's constructor takes a pointer to it; SetData later
  // gives the node ownership of the legend.
  TSceneTreeItem* item = m_roots.Legends->AddChild("New Legend");
  SetTreeItemCheckBox(*item, true);
  auto legend = std::make_unique<T3DColorLegend>(tdLegend, "New LEGEND", item);
  s3d_tree_extras_detail::legend_defaults(*legend);
  legend->FColorType = gcMinMax;
  SetRGBAFloatFromColor(legend->FMinColor, 16711680);
  SetRGBAFloatFromColor(legend->FMidColor, 65535);
  SetRGBAFloatFromColor(legend->FMaxColor, 255);
  legend->FTableName.clear();
  legend->FMinV = 0;
  legend->FMaxV = 100;
  legend->FInterval = 10;
  legend->FTextInterfal = 10;
  legend->FDecimals = 0;
  legend->FCycles = 1;
  // Labels are built once range, interval, decimals and cycles are set, and before SetData,
  // because the local pointer is empty after the move.
  legend->BuildLabels();
  item->SetData(std::move(legend));
  ShowSceneTree();
  // The widget row is looked up after ShowSceneTree, so that it belongs to the tree as now
  // displayed. The lookup may give null, and then the expansion is skipped.
  if (QTreeWidgetItem* legends = ControlItem(m_roots.Legends)) legends->setExpanded(true);
  FileModified();
  edit_caption(item);
  Render();
  return item;
}

TSceneTreeItem* TS3DFrm::AddPatternLegend(const std::string& kind) {
  const s3d_tree_extras_detail::TPatternLegendKind* chosen = nullptr;
  for (const auto& candidate : s3d_tree_extras_detail::Pattern_Legends)
    if (kind == candidate.Caption) chosen = &candidate;
  // An unknown kind returns null before any node is made, so the tree and the modified mark stay
  // as they were. The comparison is exact, including case: "lithology" finds nothing.
  if (!chosen) return nullptr;
  TSceneTreeItem* item = m_roots.Legends->AddChild(chosen->Caption);
  SetTreeItemCheckBox(*item, true);
  auto legend = std::make_unique<T3DPatLegend>(tdPatLegend, chosen->Caption, item);
  s3d_tree_extras_detail::legend_defaults(*legend);
  legend->SetLegendType(chosen->Type);
  item->SetData(std::move(legend));
  ShowSceneTree();
  if (QTreeWidgetItem* legends = ControlItem(m_roots.Legends)) legends->setExpanded(true);
  FileModified();
  edit_caption(item);
  Render();
  return item;
}

void TS3DFrm::add_legend_menu_items(QMenu& menu) {
  QMenu* patterns = menu.addMenu("Pattern Table Legend");
  for (const auto& kind : s3d_tree_extras_detail::Pattern_Legends) {
    // The lambda owns a copy of the caption, because it runs long after this loop has ended.
    const std::string caption = kind.Caption;
    patterns->addAction(kind.Caption, this, [this, caption] { AddPatternLegend(caption); });
  }
  menu.addAction("Colors", this, [this] { AddColorLegend(); });
}

// --- Compass labels -------------------------------------------------------------------------------------

bool TS3DFrm::EditCompassLabels() {
  // The dialog works on a copy, so cancelling leaves AxisLabels as it was. The order of the six
  // strings must match the places table in draw_compass_labels.
  std::array<std::string, 6> labels = AxisLabels;
  if (!ExecuteCompassLabelsDialog(this, labels[0], labels[1], labels[2], labels[3], labels[4], labels[5]))
    return false;
  AxisLabels = labels;
  Render();
  return true;
}

namespace s3d_tree_extras_detail {

// One caption as the viewer draws it: black semi-bold Arial 16 points on a
// power-of-two bitmap whose white pixels are transparent, bottom row first
// for glDrawPixels.
QImage compass_label_image(const std::string& caption, int dpi) {
  QFont font("Arial");
  // Converts 16 points to pixels: at 96 dpi 16 * 96 / 72 = 21.33, rounded to 21. The lower limit
  // of 1 is there because Qt needs a pixel size above zero.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(16.0 * dpi / 72))));
  font.setWeight(QFont::DemiBold);
  // Without smoothing the glyph edges stay pure black or white. Blended grey edges would escape
  // the exact white test below and show as a fringe.
  font.setStyleStrategy(QFont::NoAntialias);
  const QFontMetrics metrics(font);
  const QString text = QString::fromStdString(caption);
  const int w0 = std::max(1, metrics.horizontalAdvance(text)), h0 = std::max(1, metrics.height());
  // Each side doubles until the text fits: a text of 70 by 24 pixels gets a bitmap of 128 by 32,
  // while a width of exactly 64 stays 64.
  int w = 1, h = 1;
  while (w < w0) w *= 2;
  while (h < h0) h *= 2;
  QImage image(w, h, QImage::Format_RGBA8888);
  image.fill(Qt::white);
  {
    // The inner block ends the painter before the pixels are edited directly.
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // drawText takes the baseline, so the ascent puts the text against the top edge; spare rows
    // end up below it.
    painter.drawText(0, metrics.ascent(), text);
  }
  for (int y = 0; y < h; ++y) {
    // This format uses four bytes a pixel, so one 32-bit write of 0 clears colour and alpha
    // together, whatever the byte order.
    auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const QRgb pixel = image.pixel(x, y);
      const bool white = qRed(pixel) == 255 && qGreen(pixel) == 255 && qBlue(pixel) == 255;
      if (white) row[x] = 0;
    }
  }
  return image.mirrored(false, true);
}

}  // namespace s3d_tree_extras_detail

void TS3DFrm::draw_compass_labels() {
  // North, south, east, west, top, base, each at its side of the unit box.
  static const double places[6][3] = {{0, 0, 0.8}, {0, 0, -0.8}, {0.8, 0, 0}, {-0.8, 0, 0}, {0, 0.8, 0}, {0, -0.9, 0}};
  const int dpi = OpenGL ? OpenGL->logicalDpiY() : 96;
  // These groups cover the lighting and alpha test switches, the alpha function and the pixel
  // zoom, so the pop restores them. The unpack alignment is client state, which this push does not
  // save.
  glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_PIXEL_MODE_BIT);
  glDisable(GL_LIGHTING);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glEnable(GL_ALPHA_TEST);
  // Pixels with alpha 0 are dropped entirely, so the blank part of a bitmap neither paints over
  // the scene nor writes depth.
  glAlphaFunc(GL_GREATER, 0);
  glPixelZoom(1, 1);
  for (std::size_t i = 0; i < AxisLabels.size(); ++i) {
    if (AxisLabels[i].empty()) continue;
    const QImage image = s3d_tree_extras_detail::compass_label_image(AxisLabels[i], dpi);
    // The position passes through the current matrices, so labels travel with the compass while
    // their bitmaps stay upright. If the point is clipped, OpenGL marks the raster position
    // invalid and the whole label is left out.
    glRasterPos3d(places[i][0], places[i][1], places[i][2]);
    glDrawPixels(image.width(), image.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.constBits());
  }
  glPopAttrib();
}

void TS3DFrm::draw_orientation() {
  // Three short axes in the lower right corner turn with the view, about a
  // quarter inch long whatever the zoom.
  GLdouble modelview[16], projection[16];
  GLint vp[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, vp);
  const double q = (OpenGL ? OpenGL->logicalDpiX() : 96) / 4.0;
  GLdouble a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
  if (gluUnProject(vp[3] - q, vp[1] + q, 0, modelview, projection, vp, &a[0], &a[1], &a[2]) != GL_TRUE ||
      gluUnProject(vp[3], vp[1], 0, modelview, projection, vp, &b[0], &b[1], &b[2]) != GL_TRUE)
    return;
  const double h = std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
  glPushMatrix();
  glTranslated((OpenGL ? OpenGL->prxRight : 1) - 1.2 * h, a[1], 0.75);
  // The rotation is multiplied in after the translation, so the axes turn about their own corner
  // point and do not swing around the scene's origin.
  glMultMatrixd(angle.data());
  glBegin(GL_LINES);
  glColor3f(0.8f, 0, 0);
  glVertex3d(0, 0, 0);
  glVertex3d(h, 0, 0);
  glColor3f(0, 1, 0);
  glVertex3d(0, 0, 0);
  glVertex3d(0, h, 0);
  glColor3f(0, 0, 0.8f);
  glVertex3d(0, 0, 0);
  glVertex3d(0, 0, h);
  glEnd();
  glPopMatrix();
}

void TS3DFrm::PreviewAnimationAxis(const double (&axis)[3], bool show) {
  AniAxisPreview = show;
  if (show) {
    // Scaling by the largest component keeps the direction and fits the axis to a reach of 0.7:
    // (0, 2, 4) becomes (0, 0.35, 0.7).
    const double largest = std::max({std::fabs(axis[0]), std::fabs(axis[1]), std::fabs(axis[2])});
    // A zero axis has no direction to show.
    if (largest <= 0) AniAxisPreview = false;
    else
      for (std::size_t i = 0; i < 3; ++i) AniAxis[i] = axis[i] * 0.7 / largest;
  }
  Render();
}

// Returns false when the user declines, with the settings untouched, and true once they have been
// cleared.
bool TS3DFrm::Reset_Defaults_Action_Execute() {
  if (!AskYesNo("Scenaro3D", "All Scenaro3D settings will be reset. Do you want to continue?")) return false;
  // Every key reads as its default until something writes it again.
  Settings().Clear();
  return true;
}
