#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QGroupBox;
class QSplitter;
class QTabWidget;
class TAssistFrame;

// The base of every calculator the calculators window hosts: when it becomes
// visible it takes the focus and gives it to its first control. The window
// calls On_Show right after placing it (where a calculator fills its first
// results).
class TBaseFrame : public QWidget {
  Q_OBJECT
 public:
  explicit TBaseFrame(QWidget* parent);
  virtual void On_Show() {}
  virtual void On_Hide() {}

 protected:
  void showEvent(QShowEvent* event) override;
};

// "Widgets": pages of launch buttons ("Area/Volume", "Finance", "GeoTrig",
// "Unit Conversions"), the one calculator frame chosen last in a group box
// captioned with its title, and its help topic in the help pane beside it.
// Choosing a calculator, the same one included, replaces the frame with a
// fresh one; the break-even and loan buttons run their commands instead.
class TGeoToolsForm : public QWidget {
  Q_OBJECT
 public:
  explicit TGeoToolsForm(QWidget* owner);

  // Runs the button's calculator or command.
  void launch(QAction* action);
  void Load_Calculator(const QString& title, std::function<TBaseFrame*(QWidget*)> make, const std::string& anchor);

  QTabWidget* PageControl;
  QGroupBox* MainGroup;
  TAssistFrame* Assist;
  TBaseFrame* Frame = nullptr;  // the hosted calculator, owned by MainGroup
  std::vector<QAction*> Actions;  // one per button, in launch order; named as the action
  // The help page the anchors lie on.
  static constexpr const char* Help_Page = "calculators.htm";

  QAction* Action(const std::string& name) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void fit_page();
};

// A new calculators window on the page (0 "Area/Volume", 1 "Finance",
// 2 "GeoTrig", 3 "Unit Conversions"; another number leaves "GeoTrig"),
// shown modeless; each call makes a new window.
TGeoToolsForm* Show_Calculators(int page);

// The five commands that open the window on its pages.
void Register_Calculator_Commands();
