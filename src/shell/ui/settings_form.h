#pragma once

#include <QDialog>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QListWidget;
class QStackedWidget;
class QWidget;
class TAssistFrame;

// "Preferences: General Program Settings": the program-wide settings, page
// by page. Every control is loaded from its variable when the dialog is
// made and stored when it closes with OK; Cancel stores nothing (except a
// colour theme, which applies at once).
class TSettingsForm : public QDialog {
  Q_OBJECT

 public:
  explicit TSettingsForm(QWidget* owner = nullptr);
  ~TSettingsForm() override;

  // The stored settings as "DEFINE:" lines, in the dialog's order; a line
  // whose control's condition is off is left out unless include_all.
  std::vector<std::string> OCL_Commands(bool Include_All) const;
  // Asks the include-all question and writes the lines to the file.
  void Create_OCL_File(const std::string& File_Name);
  // The level filter of the Visible Features page (0 to 5).
  void Apply_Filter(int level);
  // Runs the enabling rules.
  void Update_Form();
  // Stores every variable (what OK does).
  void Save_Variables();

  // The control of a variable, by "SECTION/NAME" (radio groups: their box).
  QWidget* Control(const std::string& section, const std::string& name) const;
  QCheckBox* Check(const std::string& name) const;
  // The page names in order.
  QListWidget* Pages = nullptr;
  QStackedWidget* Page_Stack = nullptr;
  QComboBox* Filter_Combo = nullptr;
  TAssistFrame* InstructionsFrame = nullptr;
  bool Recommend_Restart = false;
  std::string Datasheet_Font_String;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  struct TBinding {
    std::string Section, Name;
    std::function<void()> Load;
    std::function<void()> Save;
    QWidget* Control = nullptr;
  };
  QWidget* Add_Page(const QString& caption);
  QCheckBox* Add_Check(QWidget* page, const char* name, const char* caption, bool restart = false,
                       const char* section = "SYS");
  QWidget* Add_Radio_Pair(QWidget* page, const char* name, const char* title, const char* true_caption,
                          const char* false_caption, bool default_value, const char* section = "SYS");
  QWidget* Add_Radio_Group(QWidget* page, const char* name, const char* title,
                           const std::vector<std::pair<const char*, int>>& buttons, int default_value);
  QWidget* Add_Spin(QWidget* page, const char* name, const char* caption, int minimum, int maximum, int step,
                    int default_value);
  QWidget* Add_Real(QWidget* page, const char* name, const char* caption, double default_value, int decimals = 6,
                    const char* section = "SYS");
  QWidget* Add_Text(QWidget* page, const char* name, const char* caption, const char* section = "SYS",
                    bool password = false);
  QGroupBox* Add_Visibility_Group(QWidget* page, const char* name, const char* caption,
                                  const std::vector<std::pair<const char*, const char*>>& items);
  void Build_Pages();
  void Build_Start_Pages();
  void Build_Data_Pages();
  void Build_Output_Pages();
  void Build_Other_Pages();
  void Finish_OK();
  bool checked(const char* name) const;

  std::vector<TBinding> m_bindings;
  std::map<std::string, QWidget*> m_controls;
  std::map<std::string, QWidget*> m_pages;
  bool m_loading = false;
};

// Shows the dialog modally; true when it was closed with OK.
bool Show_Settings_Dialog();
