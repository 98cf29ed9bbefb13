#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

#include "core/records.h"

class QHBoxLayout;
class QImage;
class QPushButton;
class QVBoxLayout;
class TS3DFrm;
class TSceneTreeItem;
class T3DBase;

// The common frame of the option forms of scene objects: a form belongs to
// one viewer frame and one scene tree item, docks as a page of the viewer's
// "Scenaro3D Options" site and writes into its object only when the user
// applies ("&Apply", or "Close", which applies first). Closing it takes the
// page out of the site and frees the form.
class TObjectOpsForm : public QWidget {
  Q_OBJECT

 public:
  TObjectOpsForm(TS3DFrm& frame, TSceneTreeItem& item);

  TS3DFrm& Frame;
  TSceneTreeItem& Item;
  // The controls of a form go into Body; the buttons sit below it.
  QVBoxLayout* Body = nullptr;
  QHBoxLayout* ButtonRow = nullptr;
  QPushButton* ApplyBtn = nullptr;
  QPushButton* CloseBtn = nullptr;
  QPushButton* HelpBtn = nullptr;

  // Fills the controls from the object; forms that fill on show may leave
  // this empty.
  virtual void Init() {}
  // Writes the controls into the object and redraws; false when a warning
  // stopped it (the form then stays open on Close).
  virtual bool Apply() = 0;
  // Applies, then closes when Apply went through.
  void CloseClick();
  bool Closing() const { return m_closing; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  // Runs `body` under the busy cursor.
  static bool Busy(const std::function<bool()>& body);

 private:
  bool m_closing = false;
};

// Opens the options form of the item's object in the frame's dock site. An
// item whose form is open already only brings that form's page forward, so
// each object has at most one form per viewer. The form, or nullptr when the
// kind has no form or the form could not be made (an error box said why).
TObjectOpsForm* Show_Object_Options(TS3DFrm& frame, TSceneTreeItem* item);
// Forms of object kinds that other parts of the viewer provide: the maker
// creates the (not yet filled) form of the item. A later registration of a
// kind replaces the earlier one.
using TObjectFormMaker = std::function<TObjectOpsForm*(TS3DFrm& frame, TSceneTreeItem& item)>;
void Register_Object_Options(std::uint8_t kind, TObjectFormMaker maker);
// True when a docked form edits objects of the kind (the tree's dispatcher
// asks before it looks for other option windows).
bool Has_Object_Options(std::uint8_t kind);
// The open form of the item in this frame, or nullptr.
TObjectOpsForm* Find_Object_Options(TS3DFrm& frame, const TSceneTreeItem* item);
// Closes the frame's forms whose item is `under` or lies below it (every
// form of the frame for nullptr): before items are deleted or the tree is
// emptied, so that no form outlives its object.
void Close_Object_Options(TS3DFrm& frame, const TSceneTreeItem* under);

// "Null Value": the custom null or the system's null -1E27; the value given
// when the user cancels.
double Edit_Null_Value(QWidget* owner, double value);

// The colour picker the filter groups use to take a colour from a picture
// of the scene: true with the clicked pixel's colour, false when the user
// cancels. Installed by the window that provides the picker.
using TScenePickColor = bool (*)(QWidget* owner, const QImage& image, TColor& colour);
void Set_Scene_Pick_Color(TScenePickColor pick);
TScenePickColor Scene_Pick_Color();
