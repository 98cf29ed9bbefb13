#pragma once

#include <functional>
#include <string>

#include <QDialog>

#include "core/drawing_attributes.h"
#include "graphics_tables/ui/dialog_services.h"

class QAction;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSplitter;
class TAssistFrame;
class g_object;

// "AGL Editor: <file>": a text editor for plot-command files with the
// language's help beside it and an Add menu that appends a template line for
// every command. Modal; Exit ends it with OK.
class TOGLEditFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TOGLEditFrm(QWidget* parent = nullptr);

  std::string FileName;
  const std::string Title = "AGL Editor: ";
  const std::string Filter = "Ascii Graphics Language (*.agl)|*.agl|All files (*.*)|*.*";
  const std::string FExt = "agl";
  const std::string HBase = "ref_agl.htm";
  TColor CurrColor = 0;
  TPenStyle CurrLineStyle = psSolid;
  std::int32_t CurrLineWidth = 0;
  std::int32_t sym_num = 2;
  TColor sym_color = 0;

  QPlainTextEdit* Editor = nullptr;
  TAssistFrame* Assist = nullptr;
  QWidget* HelpPanel = nullptr;
  QMenu* AddMenu = nullptr;

  // What the editor asks the user beyond its own text: replaceable so that
  // tests and scripts can answer.
  TFileDialogFace File_Dialog;
  std::function<bool(TColor start, TColor& chosen)> Pick_Color;
  std::function<bool(LType& line)> Pick_Line_Type;
  std::function<bool(std::string& symbol_file, int& number, TColor& color)> Pick_Symbol;
  // "Do you want to save the modified file?": Yes, No or Cancel.
  std::function<int()> Ask_Save;
  enum { Save_Yes, Save_No, Save_Cancel };

  // Loads FileName (an empty text when the file does not exist yet) or
  // starts a new text, and starts the help panel.
  void Start();
  void New();
  void Open();
  // False when the text could not be written or the user cancelled.
  bool Save();
  bool Save_As();
  // The menu item of the Add menu whose caption (ampersands included) is
  // given; null when there is none.
  QAction* Add_Item(const QString& caption) const;
  // Appends lines to the end of the text, whatever the caret position.
  void Append_Template(const std::string& lines);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The save prompt when the text is modified; false when the action is to stop.
  bool save_prompt();
  bool write_text(const std::string& name);
  void load_text(const std::string& name);
  void update_caption();
  void help_topic(const std::string& anchor);
  void build_add_menu();
};

// Opens the editor on the file (a new text when the name is empty); true,
// with the name replaced, when the user ended it on another file (compared
// without regard to case) that exists. The hook lets a caller configure the
// editor before it starts (tests answer its questions so).
bool Edit_AGL_File(std::string& file_name, const std::function<void(TOGLEditFrm&)>& prepare = {});

// "AGL Compiler": asks for the plot-command file and whether its graphics go
// into the current diagram or a new one.
class TOLGCompFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TOLGCompFrm(QWidget* parent = nullptr);

  QLineEdit* FileName = nullptr;
  QPushButton* EditButton = nullptr;
  QPushButton* BrowseButton = nullptr;
  QRadioButton* AppendRb = nullptr;
  QRadioButton* CreateNewRb = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;
  TFileDialogFace File_Dialog;
  std::function<bool(std::string& file_name)> Edit_File;
};

// Asks for the file, remembers it in AGL2ORV INPUT_FILE_NAME and compiles it
// into the document; append comes back as the user's choice. True when the
// user confirmed and the file compiled without a fault. The hook lets a
// caller configure the dialog before it is shown.
bool Run_AGL_Compiler_Dialog(g_object& document, bool& append,
                             const std::function<void(TOLGCompFrm&)>& prepare = {});
