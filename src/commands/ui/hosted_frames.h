#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class IPlotDocument2D;
class IReportGrid;
class IScene3D;
class TSuperGrid;

// The frames of other subsystems that the options form puts on its pages:
// the rules and filters frame, the strip-log designers, the location maps,
// the 2D and 3D viewer frames and the report grid. Each module registers a
// factory for the frames it builds; the frame is a widget made on the given
// page (which owns it) and implements IFrameEvents when it wants the form's
// events. Until a factory is registered the form puts a plain label on the
// page that says the frame is not available yet.

// Strat rules, date filter and spatial filter settings of a command.
class IRulesFrame {
 public:
  virtual ~IRulesFrame() = default;
  virtual QWidget* Widget() = 0;
  // Shows the asked groups and loads their settings.
  virtual void Initialize(bool strat_rules, bool date_filter, bool spatial_filter) = 0;
  // The visible groups' settings as script lines.
  virtual std::vector<std::string> OCL_Commands(bool include_all) = 0;
};

// The 2D or 3D strip-log designer.
class ILogDesignerFrame {
 public:
  virtual ~ILogDesignerFrame() = default;
  virtual QWidget* Widget() = 0;
  virtual void Initialize() = 0;
  virtual void Set_Reference_Grid(TSuperGrid* datasheet) = 0;
  // The 3D designer marks itself loaded and draws its preview.
  virtual void FormShow() {}
  // The 3D designer stores its settings before a run.
  virtual void save_settings() {}
};

enum class TLocationMapKind { Fence, Profile, Section, Projected_Section };

// A borehole location map on which the user picks a traverse.
class ILocationMapFrame {
 public:
  virtual ~ILocationMapFrame() = default;
  virtual QWidget* Widget() = 0;
  // The outlines to include (empty names: none) and forced snapping, set
  // before Initialize.
  virtual void Set_Outlines(const std::string& grid_name, const std::string& solid_name) = 0;
  virtual void Set_Force_Snap(bool force_snap) = 0;
  virtual void Initialize() = 0;
  // Stores the picked points; false (after its own message) when the
  // command must not run.
  virtual bool save_data() = 0;
};

class IViewer2DFrame {
 public:
  virtual ~IViewer2DFrame() = default;
  virtual QWidget* Widget() = 0;
  // Shows the document (the frame keeps its own copy) with the exaggeration.
  virtual void display_graphic(std::unique_ptr<IPlotDocument2D> document, double exaggeration) = 0;
  // Fits the picture to the frame again after the window was sized.
  virtual void ResizeImage() = 0;
  // "Switch to Data Window" is offered only on a modeless form.
  virtual void Update_Data_Window_Actions(bool modal) = 0;
  // A zoom step is pending; Process waits for it.
  virtual bool Zoom_Pending() const { return false; }
};

class IViewer3DFrame {
 public:
  virtual ~IViewer3DFrame() = default;
  virtual QWidget* Widget() = 0;
  virtual void display_graphic(std::unique_ptr<IScene3D> scene) = 0;
};

class IReportGridFrame {
 public:
  virtual ~IReportGridFrame() = default;
  virtual QWidget* Widget() = 0;
  virtual void Show_Grid(std::unique_ptr<IReportGrid> grid) = 0;
};

struct TOptionsFormFrames {
  std::function<IRulesFrame*(QWidget* page)> Create_Rules_Frame;
  std::function<ILogDesignerFrame*(QWidget* page, bool two_d)> Create_Log_Designer;
  std::function<ILocationMapFrame*(QWidget* page, TLocationMapKind kind)> Create_Location_Map;
  std::function<IViewer2DFrame*(QWidget* page)> Create_2D_Viewer_Frame;
  std::function<IViewer3DFrame*(QWidget* page)> Create_3D_Viewer_Frame;
  std::function<IReportGridFrame*(QWidget* page)> Create_Report_Grid_Frame;
  // The download list of the main window, given the item to offer.
  std::function<void(const std::string& item)> Show_Download_List;
};

// The one set of factories.
TOptionsFormFrames& Options_Form_Frames();
