#pragma once

#include <functional>

class QWidget;

// The frames of later subsystems that the main window hosts: the Borehole
// Manager on its page and the output units and dimensions frame under the
// pages. Each registers how its frame is made; until it has, the main window
// shows a plain page that names what is not built yet, and the calls below
// do nothing (those a user asks for say that the frame is not available).

class IBoreholeManagerFrame {
 public:
  virtual ~IBoreholeManagerFrame() = default;
  virtual QWidget* Widget() = 0;
  virtual void UpdateOnOpenDatabase() = 0;
  virtual void SaveAllTabSettings() = 0;
  virtual void ClearOptionalFields() = 0;
  virtual void FormCloseQuery(bool& CanClose) = 0;
  virtual void SetMenusAndButtons() = 0;
  virtual void ReSetFloatDisplay() = 0;
  // Makes the Location page current; focuses it when asked.
  virtual void Show_Location_Page(bool focus) = 0;
  virtual void ImportLASFiles() = 0;
  virtual void Set_Show_Buttons(bool shown) = 0;
};

class IOutputInfoFrame {
 public:
  virtual ~IOutputInfoFrame() = default;
  virtual QWidget* Widget() = 0;
  virtual void Initialize() = 0;
  virtual void Set_Dynamic_Editing_Enabled(bool enabled) = 0;
  // The scan actions: of the datasheet and of the boreholes.
  virtual void Enable_Scans(bool datasheet, bool boreholes) = 0;
};

// The factories get the parent page; the frame is owned by its widget's
// parent. nullptr removes a registration.
using TBoreholeManagerFactory = std::function<IBoreholeManagerFrame*(QWidget* parent)>;
using TOutputInfoFactory = std::function<IOutputInfoFrame*(QWidget* parent)>;
void Register_Borehole_Manager_Frame(TBoreholeManagerFactory factory);
void Register_Output_Info_Frame(TOutputInfoFactory factory);
const TBoreholeManagerFactory& Borehole_Manager_Factory();
const TOutputInfoFactory& Output_Info_Factory();
