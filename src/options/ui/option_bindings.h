#pragma once

#include <QDialog>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "commands/special_menu_node.h"
#include "core/drawing_attributes.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TOptionRealEdit;
class TTabSheet;
class TovColorButton;

// The settings an option dialog shows, each bound once to its control: the
// control is loaded from the store when it is bound (dialogs read their
// settings when they are made), and Store writes every one back (on OK).
// Reads pass false, 0, 0.0 or an empty text as their own default, so that a
// missing variable takes the default of the menu and variable table.
class TSettingBindings {
 public:
  void Check(QCheckBox* box, const std::string& section, const std::string& key);
  // A group box with a check box in its caption.
  void Group(QGroupBox* box, const std::string& section, const std::string& key);
  // A pair of radio buttons stored as one Boolean: the first button's state.
  void Radio_Pair(QRadioButton* first, QRadioButton* second, const std::string& section, const std::string& key);
  // Radio buttons that each stand for a number: a stored number that none
  // stands for checks none, and then Store leaves the stored number alone.
  void Choice(std::vector<std::pair<QRadioButton*, int>> buttons, const std::string& section,
              const std::string& key);
  void Spin(QSpinBox* spin, const std::string& section, const std::string& key);
  void Real(TOptionRealEdit* edit, const std::string& section, const std::string& key);
  void Text(QLineEdit* edit, const std::string& section, const std::string& key);
  void Color(TovColorButton* button, const std::string& section, const std::string& key);
  // A column list of the datasheet's data columns: item i stands for the
  // stored column number i + offset; a number outside the list selects
  // nothing, and no selection stores offset - 1.
  void Column(QComboBox* list, const std::string& section, const std::string& key, int offset);
  // A check tab's option: its flag and its tab's image.
  void Check_Tab(TTabSheet* sheet, bool& option, const std::string& section, const std::string& key);
  // Anything else: load now, store on OK.
  void Custom(const std::function<void()>& load, std::function<void()> store);

  void Store() const;

 private:
  std::vector<std::function<void()>> m_store;
};

// The common frame of the option dialogs: a caption, the "&Ok", "&Cancel"
// and help buttons under the content, and the bindings stored on OK only.
class TOptionDialog : public QDialog {
  Q_OBJECT
 public:
  TOptionDialog(QWidget* owner, const QString& caption, const QString& object_name, int help_context);

  void accept() override;

  QPushButton *OkButton, *CancelButton, *HelpButton;

 protected:
  // Adds the button row below everything the dialog has laid out.
  void Finish_Layout();
  // Runs after the settings are stored on OK (a dialog's own extra writes).
  virtual void After_Store() {}

  TSettingBindings Bindings;

 private:
  int m_help_context;
};

// Appends the "DEFINE:" lines of stored settings to a list, each key only
// when its condition holds (include_all always holds).
class TDefineLines {
 public:
  TDefineLines(std::vector<std::string>& list, std::string section, bool include_all)
      : m_list(list), m_section(std::move(section)), m_all(include_all) {}
  void operator()(const std::string& key);
  void operator()(const std::string& key, bool when);
  void Keys(std::initializer_list<const char*> keys, bool when = true);
  void In(const std::string& section, const std::string& key, bool when = true);
  bool All() const { return m_all; }

 private:
  std::vector<std::string>& m_list;
  std::string m_section;
  bool m_all;
};

// The line type's stored text bound to the dialog's record of it.
void Bind_Line_Type(TSettingBindings& bindings, LType& line, const std::string& section, const std::string& key);

// The titles of the Utilities datasheet's data columns (column 2 on), for
// the column lists of option dialogs; none without a datasheet.
std::vector<std::string> Utilities_Column_Titles();

// The number of a data-set group such as IDATA_3 (1 to 4) when the group is
// the prefix, an underscore and that number: the dialogs that serve several
// data sets name it in their captions ("I-Data #3").
bool Numbered_Data_Group(const std::string& group, const std::string& prefix, int& number);

// A group box whose caption is shown only while it is enabled.
void Enable_Captioned_Group(QGroupBox* box, const QString& caption, bool enabled);

// The option tree's special node served by a dialog: the editor shows the
// dialog made for it, the writer lists the lines of one made and not shown.
template <class TDialog>
void Register_Option_Dialog(const std::string& special_name,
                            std::function<std::unique_ptr<TDialog>(const TSpecialFormRequest&, bool shown)> make) {
  struct TNodeForm : ISpecialOptionsForm {
    TSpecialFormRequest request;
    std::function<std::unique_ptr<TDialog>(const TSpecialFormRequest&, bool)> make;
    void Show_Modal() override { make(request, true)->exec(); }
    void save_ocl_commands(std::vector<std::string>& list, bool include_all) override {
      make(request, false)->save_ocl_commands(list, include_all);
    }
  };
  Register_Special_Options_Form(special_name, [make](const TSpecialFormRequest& request) {
    auto form = std::make_unique<TNodeForm>();
    form->request = request;
    form->make = make;
    return std::unique_ptr<ISpecialOptionsForm>(std::move(form));
  });
}
