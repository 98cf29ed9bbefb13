// The viewer's row of tool buttons: documents, the mouse tools, digitising,
// dimensions, stretching, lighting, the background colour, spinning and the
// Google Earth export.

#include <QAction>
#include <QActionGroup>
#include <QColorDialog>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "Scenaro3D/ui/gl_panel.h"
#include "Scenaro3D/ui/s3d_frame.h"

namespace s3d_tool_row_detail {

QAction* tool_action(QToolBar* bar, const QString& name, const QString& caption, const QString& hint) {
  QAction* action = bar->addAction(caption);
  action->setObjectName(name);
  action->setToolTip(hint);
  return action;
}

// A button that opens a menu of its own at once.
void popup_button(QToolBar* bar, QAction* action, QMenu* menu) {
  action->setMenu(menu);
  if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
    button->setPopupMode(QToolButton::InstantPopup);
}

}  // namespace s3d_tool_row_detail

void TS3DFrm::build_tool_row(QBoxLayout* layout) {
  namespace detail = s3d_tool_row_detail;
  ToolPnl = new QToolBar(this);
  ToolPnl->setObjectName("ToolPnl");
  ToolPnl->setToolButtonStyle(Qt::ToolButtonTextOnly);
  layout->addWidget(ToolPnl);

  // Open and Append show the documents' choices: a file dialog or a recent scene.
  for (const bool append : {false, true}) {
    QAction* button = detail::tool_action(ToolPnl, append ? "AppendBtn" : "OpenBtn", append ? "Append" : "Open",
                                          append ? "Append to current scene." : "Open a new scene.");
    auto* menu = new QMenu(this);
    menu->addAction(append ? "Append ..." : "Open ...", this, [this, append] { open_dialog(append); });
    menu->addMenu(append ? AppendRecentMenu : OpenRecentMenu);
    connect(menu, &QMenu::aboutToShow, this, [this] { refresh_recent_menus(); });
    detail::popup_button(ToolPnl, button, menu);
  }
  connect(detail::tool_action(ToolPnl, "SaveBtn", "Save", "Save the current scene to a file."), &QAction::triggered,
          this, [this] { Save(); });
  NewCopyBtn = detail::tool_action(ToolPnl, "NewCopyBtn", "Copy", "Copies the contents to an undocked window.");
  connect(NewCopyBtn, &QAction::triggered, this, [this] {
    if (CopyToNewWindowAction) CopyToNewWindowAction->trigger();
  });
  ToolPnl->addSeparator();

  // The mouse tools: one of them is down.
  auto* tools = new QActionGroup(this);
  const std::pair<TViewTool, std::array<const char*, 3>> tool_buttons[] = {
      {TViewTool::vtSpin, {"SpinBtn", "Rotate", "Rotate"}},
      {TViewTool::vtZoom, {"ZoomBtn", "Zoom", "Zoom"}},
      {TViewTool::vtPan, {"PanBtn", "Pan", "Pan"}}};
  for (const auto& [tool, texts] : tool_buttons) {
    QAction* action = detail::tool_action(ToolPnl, texts[0], texts[1], texts[2]);
    action->setCheckable(true);
    tools->addAction(action);
    const TViewTool chosen = tool;
    connect(action, &QAction::triggered, this, [this, chosen] { Change_View(chosen); });
    ToolActions[static_cast<std::size_t>(tool)] = action;
  }
  connect(detail::tool_action(ToolPnl, "ZoomOutBtn", "Un-Zoom", "Un-Zoom"), &QAction::triggered, this,
          [this] { ZoomOut(); });
  show_view_tool();
  ToolPnl->addSeparator();

  if (DigitizeAction) {
    DigitizeAction->setToolTip("Digitize Points");
    ToolPnl->addAction(DigitizeAction);
  }
  connect(detail::tool_action(ToolPnl, "DimensionBtn", "Dimensions", "Set View Dimensions"), &QAction::triggered,
          this, [this] { ShowDimensionsDialog(); });
  connect(detail::tool_action(ToolPnl, "StretchBtn", "Stretch", "Stretch"), &QAction::triggered, this, [this] {
    CalculateWorldScaleAndTranslation(true);
    Render();
  });
  connect(detail::tool_action(ToolPnl, "SquishBtn", "Squish", "No stretching."), &QAction::triggered, this, [this] {
    WorldDim.VertExag = 1;
    CalculateWorldScaleAndTranslation(false);
    Render();
  });
  connect(detail::tool_action(ToolPnl, "LightBtn", "Light", "Change the lighting."), &QAction::triggered, this,
          [this] { ShowLightingDialog(); });
  connect(detail::tool_action(ToolPnl, "BkColorEd", "Background", "Change the background color."),
          &QAction::triggered, this, [this] { Choose_Background_Color(); });
  ToolPnl->addSeparator();

  const char* spin_hints[3] = {"Rotate around East/West axis.", "Rotate around North/South axis.",
                               "Rotate around Z axis."};
  const char* spin_names[3] = {"XRotBtn", "YRotBtn", "ZRotBtn"};
  for (std::size_t i = 0; i < 3; ++i) {
    QAction* spin = SpinActions[i];
    if (!spin) continue;
    spin->setToolTip(spin_hints[i]);
    ToolPnl->addAction(spin);
    if (QWidget* button = ToolPnl->widgetForAction(spin)) button->setObjectName(spin_names[i]);
  }
  connect(detail::tool_action(ToolPnl, "GoogleEarthBtn", "GoogleEarth", "GoogleEarth"), &QAction::triggered, this,
          [this] { File_Export_KMZ_Action_Execute(); });
}

void TS3DFrm::show_view_tool() {
  for (std::size_t i = 0; i < ToolActions.size(); ++i)
    if (ToolActions[i]) ToolActions[i]->setChecked(static_cast<TViewTool>(i) == ViewTool);
}

bool TS3DFrm::Choose_Background_Color() {
  const TColor current = BackgroundColor();
  const QColor chosen = QColorDialog::getColor(
      QColor(static_cast<int>(current & 0xFF), static_cast<int>((current >> 8) & 0xFF),
             static_cast<int>((current >> 16) & 0xFF)),
      this, "Background Color", QColorDialog::DontUseNativeDialog);
  if (!chosen.isValid()) return false;
  SetBackgroundColor(static_cast<TColor>(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16)));
  if (OpenGL) OpenGL->update();
  return true;
}
