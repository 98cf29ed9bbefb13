#pragma once

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;
class QAction;

// The colour systems a filter keeps.
using TFilterList = std::vector<int>;

// "Filter by Color System": one ticked item per colour system of the system
// database, "<name> (<system>=<count> values)", the name from the Global INI
// section COLORSYSTEM (1 and 2 have default names); Select All, Clear All and
// Rename. When the dialog goes, every known system name is written into
// COLORSYSTEM of the Global INI, whether it ended with OK or Cancel.
class TdlgColorFilter : public QDialog {
  Q_OBJECT
 public:
  explicit TdlgColorFilter(QWidget* parent = nullptr);
  ~TdlgColorFilter() override;

  // Empty: every item ticked. Otherwise only the systems listed.
  void SetFilter(const TFilterList& Value);
  // 0 and an empty filter when every item is ticked (or there is none), -1
  // and an empty filter when none is; otherwise the ticked systems in list
  // order and their count.
  int GetFilter(TFilterList& filt) const;

  void Select_All();
  void Clear_All();
  // Renames every selected (highlighted) item after asking for its name;
  // "None selected" when no item is selected.
  void Rename_Selected();

  // The input box of a rename: caption, prompt, the name in and out; true on
  // OK. Replaceable so that the renaming can run without a user.
  std::function<bool(const std::string& caption, const std::string& prompt, std::string& name)> Ask_Name;

  QListWidget* clbSystems = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;
  QPushButton* SelectAllButton = nullptr;
  QPushButton* ClearAllButton = nullptr;
  QPushButton* RenameButton = nullptr;
  QAction* RenameItem = nullptr;

  // The COLORSYSTEM lines, "number=name".
  std::vector<std::string> List;

 private:
  std::string list_value(const std::string& key) const;
  void set_list_value(const std::string& key, const std::string& value);
};
