#pragma once

#include <QDialog>

#include <array>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QTabWidget;
class TAssistFrame;
class TSuperGridFrame;
class IViewer2DFrame;
class IViewer3DFrame;

// "Gyrolane (Vantorel Geosteering Utility)": the workspace of a geosteering
// job on one set of pages: instructions, the planned and actual surveys,
// downhole geophysics and mud gas as datasheets, the well's collar, depths
// and pay zone (kept in GEOSTEER_1, where the geosteering section tools
// read them), a 2D profile viewer, a 3D viewer and the start-up settings.
class TGyrolaneForm : public QDialog {
  Q_OBJECT

 public:
  explicit TGyrolaneForm(QWidget* parent = nullptr);

  QTabWidget* Main_Page_Control = nullptr;
  QWidget *Instructions_Page = nullptr, *Data_Page = nullptr, *Profile_Page = nullptr, *Diagram_Page = nullptr,
          *Configuration_Page = nullptr;
  std::array<QGroupBox*, 4> Data_Groups{};
  std::array<TSuperGridFrame*, 4> Grids{};
  QLineEdit *Collar_X = nullptr, *Collar_Y = nullptr, *Collar_Z = nullptr;
  QLineEdit *Planned_TD = nullptr, *Current_TD = nullptr, *Well_ID = nullptr;
  QLineEdit *Payzone_Top = nullptr, *Payzone_Base = nullptr;
  QTabWidget *Profile_Pages = nullptr, *Diagram_Pages = nullptr;
  IViewer2DFrame* Scenaro2D = nullptr;
  IViewer3DFrame* Scenaro3D = nullptr;
  QCheckBox* Start_In_Full_Screen_Mode = nullptr;
  QComboBox* Selected_Tab = nullptr;
  std::string Master_File_Name;

  // "New ..." and "Open ...": a master file chosen in the project folder
  // becomes the window's; nothing is read or written.
  void File_New_Action_Execute();
  void File_Open_Action_Execute();
  void Set_Master_File(const std::string& file_name);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void done(int result) override;

 private:
  TAssistFrame* help_frame(QWidget* host, const char* topic);
  QWidget* m_location = nullptr;
};

void Show_Geosteering_Form(QWidget* parent = nullptr);
void Register_Gyrolane_Command();
