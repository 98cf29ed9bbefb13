#pragma once

#include <QWidget>

#include <map>

#include "Scenaro3D/ui/dock_form.h"
#include "Scenaro3D/ui/s3d_frame.h"

// One option window per scene object: the first request makes the window
// and docks it in the frame's option site, later ones bring it forward. The
// window forgets its object when it closes.
template <class Form, class Object, class Make>
Form* Show_Docked_Once(TS3DFrm& frame, Object& object, Make make) {
  static std::map<const Object*, Form*> open;
  if (auto found = open.find(&object); found != open.end()) {
    frame.DockSite()->ShowTab(found->second);
    return found->second;
  }
  Form* form = make();
  form->setAttribute(Qt::WA_DeleteOnClose);
  // The viewer closes the window when its object leaves the tree.
  form->setProperty("ov_scene_object",
                    QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(static_cast<const T3DBase*>(&object))));
  open[&object] = form;
  const Object* key = &object;
  QObject::connect(form, &QObject::destroyed, [key] { open.erase(key); });
  TDockForm* site = frame.DockSite();
  QObject::connect(form, &QObject::destroyed, site, [site, form] { site->RemoveFromDockList(form); });
  site->AddDockForm(form);
  return form;
}
