#include "maps/ui/agl_editor.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QSplitter>
#include <QTextCursor>
#include <QToolBar>
#include <QVBoxLayout>

#include <filesystem>

#include "core/message_boxes.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/text_utilities.h"
#include "core/ui/assist_frame.h"
#include "core/ui/form_style.h"
#include "core/zardoz.h"
#include "graphics_tables/color_helpers.h"
#include "graphics_tables/ui/color_dialog.h"
#include "graphics_tables/ui/line_type_dialog.h"
#include "graphics_tables/ui/symbol_picker.h"
#include "maps/agl_compiler.h"
#include "maps/commands/plot_legend_reader.h"
#include "plot2d/g_object.h"

namespace {

QString agl_q(const std::string& text) { return QString::fromStdString(text); }

// One item of the Add menu: caption, help anchor and the lines it appends
// (empty for the three items that ask first).
struct TAglTemplate {
  const char* caption;
  const char* anchor;
  const char* lines;
};

// The templates name each field in the order the compiler reads them.
const TAglTemplate agl_templates[] = {
    {"C&ircle", "#CIRCLE", "CIRCLE: x y radius"},
    {"&Grid", "#GRID", "GRID: x_min y_min x_max y_max major_x_spacing major_y_spacing minor_x_spacing minor_y_spacing"},
    {"&Label", "#LABEL", "LABEL: x y size caption"},
    {"Lin&e", "#LINE", "LINE: x1 y1 x2 y2"},
    {"Poly&fill", "#POLYFILL", "POLYFILL: pattern density\n"},
    {"&Polygon", "#POLYGON", "POLYGON:\n"},
    {"Pol&yline", "#POLYLINE", "POLYLINE:\n"},
    {"&Quadfill", "#QUADFILL", "QUADFILL: x1 y1 x2 y2 x3 y3 x4 y4"},
    {"Ras&ter", "#RASTER", "RASTER: x_min y_min x_max y_max file_name"},
    {"Scale&bar", "#SCALEBAR", "SCALEBAR: x1 y1 x2 y2 min max character_size caption"},
    {nullptr, nullptr, nullptr},  // "&Symbol" asks for the symbol first
    {"Tric&olor", "#TRICOLOR", "TRICOLOR: z_min z_max contour_interval\nx1 y1 z1 x2 y2 z2 x3 y3 z3"},
    {"Tri&fill", "#TRIFILL", "TRIFILL: x1 y1 x2 y2 x3 y3"},
};

const TAglTemplate agl_legend_templates[] = {
    {"Colo&r Legend", "#COLOR_LEGEND", "COLOR_LEGEND: x_min y_min x_max y_max z_min z_max contour_interval title"},
    {"Lit&hology Legend", "#LITH_LEGEND", "LITH_LEGEND: x_min y_min x_max y_max"},
    {"Str&atigraphy Legend", "#STRAT_LEGEND", "STRAT_LEGEND: x_min y_min x_max y_max"},
    {"Te&xt Table", "#TEXT_TABLE", "TEXT_TABLE: x_min y_min x_max y_max title\ncaption_1 value_1\ncaption_2 value_2\n"
                                   "caption_3 value_3"},
};

std::string agl_folder_of(const std::string& file) {
  return file.empty() ? std::string() : std::filesystem::path(file).parent_path().string();
}

}  // namespace

TOGLEditFrm::TOGLEditFrm(QWidget* parent) : QDialog(parent) {
  Apply_Form_Style(this);
  auto* layout = new QVBoxLayout(this);
  auto* menu_bar = new QMenuBar(this);
  layout->setMenuBar(menu_bar);
  auto* body = new QHBoxLayout;
  layout->addLayout(body);
  auto* tools = new QToolBar(this);
  tools->setOrientation(Qt::Vertical);
  body->addWidget(tools);
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  body->addWidget(splitter, 1);
  Editor = new QPlainTextEdit(splitter);
  Editor->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont mono(QStringLiteral("Liberation Mono"));
  mono.setStyleHint(QFont::Monospace);
  Editor->setFont(mono);
  Editor->setTabStopDistance(QFontMetricsF(mono).horizontalAdvance(QLatin1Char(' ')) * 2);
  HelpPanel = new QWidget(splitter);
  auto* help_layout = new QVBoxLayout(HelpPanel);
  help_layout->setContentsMargins(0, 0, 0, 0);
  Assist = new TAssistFrame(HelpPanel);
  help_layout->addWidget(Assist);

  File_Dialog = &Run_File_Dialog;
  Pick_Color = [this](TColor start, TColor& chosen) {
    TCustomColors custom{};
    return Show_Color_Dialog(this, start, custom, chosen);
  };
  Pick_Line_Type = [](LType& line) { return Line_Type_Dialog(line, true); };
  Pick_Symbol = [](std::string& file, int& number, TColor& color) {
    return Select_Symbol_Dialog(file, number, color, true);
  };
  Ask_Save = [] {
    TMessageRequest request;
    request.kind = TMessageKind::Question;
    request.title = "AGL Editor";
    request.text = "Do you want to save the modified file?";
    request.yes_no = true;
    request.with_cancel = true;
    request.default_answer = TMessageAnswer::Cancel;
    switch (Show_Message_Request(request)) {
      case TMessageAnswer::Yes:
        return static_cast<int>(Save_Yes);
      case TMessageAnswer::No:
        return static_cast<int>(Save_No);
      default:
        return static_cast<int>(Save_Cancel);
    }
  };

  QMenu* file_menu = menu_bar->addMenu(tr("&File"));
  QAction* new_action = file_menu->addAction(tr("&New"), this, &TOGLEditFrm::New);
  QAction* open_action = file_menu->addAction(tr("&Open"), this, &TOGLEditFrm::Open);
  QAction* save_action = file_menu->addAction(tr("&Save"), this, [this] { Save(); });
  QAction* save_as_action = file_menu->addAction(tr("Save &As"), this, [this] { Save_As(); });
  QAction* exit_action = file_menu->addAction(tr("&Exit"), this, [this] { accept(); });
  QMenu* edit_menu = menu_bar->addMenu(tr("&Edit"));
  edit_menu->addAction(tr("&Undo"), QKeySequence::Undo, Editor, &QPlainTextEdit::undo);
  QAction* cut_action = edit_menu->addAction(tr("Cu&t"), QKeySequence::Cut, Editor, &QPlainTextEdit::cut);
  QAction* copy_action = edit_menu->addAction(tr("&Copy"), QKeySequence::Copy, Editor, &QPlainTextEdit::copy);
  QAction* paste_action = edit_menu->addAction(tr("&Paste"), QKeySequence::Paste, Editor, &QPlainTextEdit::paste);
  edit_menu->addAction(tr("&Select All"), Editor, &QPlainTextEdit::selectAll);
  AddMenu = menu_bar->addMenu(tr("&Add"));
  build_add_menu();
  menu_bar->addAction(tr("&Help"), this, [this] { Assist->Load(HBase); });
  for (QAction* action : {new_action, open_action, save_action, save_as_action, cut_action, copy_action,
                          paste_action, exit_action})
    tools->addAction(action);
  resize(900, 600);
}

void TOGLEditFrm::build_add_menu() {
  AddMenu->addAction(tr("&Color..."), this, [this] {
    help_topic("#COLOR");
    TColor chosen = CurrColor;
    if (!Pick_Color || !Pick_Color(CurrColor, chosen)) return;
    CurrColor = chosen;
    Append_Template("COLOR: " + std::to_string(chosen & 0xFF) + " " + std::to_string((chosen >> 8) & 0xFF) + " " +
                    std::to_string((chosen >> 16) & 0xFF));
  });
  AddMenu->addAction(tr("Li&ne Width + Style..."), this, [this] {
    help_topic("#LINESTYLE");
    LType line = Make_LType(CurrColor, CurrLineWidth, CurrLineStyle);
    if (!Pick_Line_Type || !Pick_Line_Type(line)) return;
    CurrLineStyle = line.style;
    CurrLineWidth = line.width;
    CurrColor = line.color;
    const int style = static_cast<int>(line.style);
    // The language gives dashed and dotted pens as negative widths.
    const std::int32_t width = style == 0 ? line.width : (style >= 1 && style <= 4 ? -style : 0);
    Append_Template("LINESTYLE: " + std::to_string(width));
  });
  AddMenu->addSeparator();
  for (const TAglTemplate& item : agl_templates) {
    if (!item.caption) {
      AddMenu->addAction(tr("&Symbol"), this, [this] {
        help_topic("#SYMBOL");
        std::string file = GetVarString("SYS", "SYMBOL_TABLE", "");
        int number = sym_num;
        TColor color = sym_color;
        if (!Pick_Symbol || !Pick_Symbol(file, number, color)) return;
        SetVarString("SYS", "SYMBOL_TABLE", file);
        sym_num = number;
        sym_color = color;
        Append_Template("SYMBOL: X Y Size " + std::to_string(number));
      });
      continue;
    }
    AddMenu->addAction(tr(item.caption), this, [this, item] {
      help_topic(item.anchor);
      Append_Template(item.lines);
    });
  }
  AddMenu->addSeparator();
  for (const TAglTemplate& item : agl_legend_templates)
    AddMenu->addAction(tr(item.caption), this, [this, item] {
      help_topic(item.anchor);
      Append_Template(item.lines);
    });
}

QAction* TOGLEditFrm::Add_Item(const QString& caption) const {
  for (QAction* action : AddMenu->actions())
    if (action->text() == caption) return action;
  return nullptr;
}

void TOGLEditFrm::help_topic(const std::string& anchor) { Assist->Load(HBase + anchor); }

void TOGLEditFrm::Append_Template(const std::string& lines) {
  QTextCursor cursor(Editor->document());
  cursor.movePosition(QTextCursor::End);
  const QString text = Editor->toPlainText();
  if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n'))) cursor.insertText(QStringLiteral("\n"));
  cursor.insertText(agl_q(lines) + QStringLiteral("\n"));
  Editor->setTextCursor(cursor);
  activateWindow();
  Editor->setFocus();
}

void TOGLEditFrm::Start() {
  if (!FileName.empty()) {
    load_text(FileName);
  } else {
    Editor->clear();
    Editor->document()->setModified(false);
  }
  update_caption();
  if (DNA) DNA->SetAssist(Assist->Batch_Mode, Assist->Tables_Folder, Assist->Help_File_Path, Assist->Help_URL);
  Assist->Init_Assist("welcome.htm", false);
  Assist->Load(HBase);
}

void TOGLEditFrm::load_text(const std::string& name) {
  QFile file(agl_q(name));
  // A file that does not exist yet is no fault: it is written on Save.
  if (file.open(QIODevice::ReadOnly)) {
    Editor->setPlainText(QString::fromUtf8(file.readAll()));
  } else {
    Editor->clear();
  }
  Editor->document()->setModified(false);
}

void TOGLEditFrm::update_caption() {
  // The title ends in its own blank.
  setWindowTitle(agl_q(Title +
                       (FileName.empty() ? std::string("untitled")
                                         : std::filesystem::path(FileName).filename().string())));
}

bool TOGLEditFrm::save_prompt() {
  if (!Editor->document()->isModified()) return true;
  switch (Ask_Save ? Ask_Save() : Save_No) {
    case Save_Yes:
      return Save();
    case Save_No:
      return true;
    default:
      return false;
  }
}

void TOGLEditFrm::New() {
  if (!save_prompt()) return;
  Editor->clear();
  Editor->document()->setModified(false);
  FileName.clear();
  update_caption();
}

void TOGLEditFrm::Open() {
  if (!save_prompt()) return;
  TFileDialogRequest request;
  request.Title = "Open";
  request.Filter = Filter;
  request.Default_Extension = FExt;
  request.Initial = agl_folder_of(FileName);
  request.Must_Exist = true;
  std::string chosen;
  if (!File_Dialog || !File_Dialog(request, chosen)) return;
  FileName = chosen;
  load_text(FileName);
  update_caption();
}

bool TOGLEditFrm::write_text(const std::string& name) {
  // Written whole to a temporary file and renamed over the old one, so a
  // failed save never leaves half a file.
  QSaveFile file(agl_q(name));
  if (!file.open(QIODevice::WriteOnly) || file.write(Editor->toPlainText().toUtf8()) < 0 || !file.commit()) {
    ShowError("AGL Editor", "Unable to save " + name + ".");
    return false;
  }
  Editor->document()->setModified(false);
  return true;
}

bool TOGLEditFrm::Save() {
  if (FileName.empty()) return Save_As();
  return write_text(FileName);
}

bool TOGLEditFrm::Save_As() {
  TFileDialogRequest request;
  request.Title = "Save As";
  request.Filter = Filter;
  request.Default_Extension = FExt;
  request.Initial = FileName.empty() ? "Untitled." + FExt : FileName;
  request.Save = true;
  request.Overwrite_Prompt = true;
  std::string chosen;
  if (!File_Dialog || !File_Dialog(request, chosen)) return false;
  if (!write_text(chosen)) return false;
  FileName = chosen;
  update_caption();
  return true;
}

void TOGLEditFrm::closeEvent(QCloseEvent* event) {
  if (save_prompt())
    event->accept();
  else
    event->ignore();
}

void TOGLEditFrm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (!HelpPanel->isVisible()) return;
  auto* splitter = static_cast<QSplitter*>(Editor->parentWidget());
  const int help = qRound(width() * 0.33);
  splitter->setSizes({std::max(1, splitter->width() - help), help});
}

bool Edit_AGL_File(std::string& file_name, const std::function<void(TOGLEditFrm&)>& prepare) {
  TOGLEditFrm editor(QApplication::activeWindow());
  editor.FileName = file_name;
  if (prepare) prepare(editor);
  editor.Start();
  editor.exec();
  const std::string ended_on = editor.FileName;
  if (ended_on.empty() || Texts_Equal(ended_on, file_name, false) || !std::filesystem::is_regular_file(ended_on))
    return false;
  file_name = ended_on;
  return true;
}

TOLGCompFrm::TOLGCompFrm(QWidget* parent) : QDialog(parent) {
  Apply_Form_Style(this);
  setWindowTitle(QStringLiteral("AGL Compiler"));
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral("AGL (ASCII Graphics Language) File Name"), this);
  layout->addWidget(group);
  auto* group_layout = new QHBoxLayout(group);
  FileName = new QLineEdit(group);
  FileName->setToolTip(QStringLiteral("The name of the file containing the Ascii Graphics Language commands."));
  EditButton = new QPushButton(QStringLiteral("&Edit/Create"), group);
  EditButton->setToolTip(QStringLiteral("Edit or create a new AGL file."));
  BrowseButton = new QPushButton(QStringLiteral("&Browse"), group);
  BrowseButton->setToolTip(QStringLiteral("Search for an AGL file."));
  group_layout->addWidget(FileName, 1);
  group_layout->addWidget(EditButton);
  group_layout->addWidget(BrowseButton);
  const QString radio_hint =
      QStringLiteral("Appends the compiled graphics to the graphics to the currently displayed graphic in a new window.");
  AppendRb = new QRadioButton(QStringLiteral("&Append to the currently displayed diagram."), this);
  CreateNewRb = new QRadioButton(QStringLiteral("&Create new diagram."), this);
  AppendRb->setToolTip(radio_hint);
  CreateNewRb->setToolTip(radio_hint);
  layout->addWidget(AppendRb);
  layout->addWidget(CreateNewRb);
  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  buttons->addStretch(1);
  OkButton = new QPushButton(QStringLiteral("O&k"), this);
  OkButton->setToolTip(QStringLiteral("Compile the currently selected Ascii Graphics Language file."));
  OkButton->setDefault(true);
  CancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
  CancelButton->setToolTip(QStringLiteral("Escape."));
  auto* help = new QPushButton(QStringLiteral("&Help"), this);
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  buttons->addWidget(help);

  File_Dialog = &Run_File_Dialog;
  Edit_File = [](std::string& name) { return Edit_AGL_File(name); };
  connect(FileName, &QLineEdit::textChanged, this,
          [this](const QString& text) { OkButton->setEnabled(!text.isEmpty()); });
  connect(FileName, &QLineEdit::editingFinished, this, [this] { FileName->end(false); });
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, [] { Show_Form_Help(0, "ref_agl.htm"); });
  connect(BrowseButton, &QPushButton::clicked, this, [this] {
    TFileDialogRequest request;
    request.Title = "Open";
    request.Filter = "Ascii Graphics Language (*.agl,*.txt)|*.agl;*.txt|All Files (*.*)|*.*";
    request.Default_Extension = "agl";
    request.Initial = std::filesystem::path(FileName->text().toStdString()).filename().string();
    request.Must_Exist = true;
    std::string chosen;
    if (File_Dialog && File_Dialog(request, chosen)) FileName->setText(agl_q(chosen));
  });
  connect(EditButton, &QPushButton::clicked, this, [this] {
    std::string name = FileName->text().toStdString();
    if (Edit_File && Edit_File(name)) FileName->setText(agl_q(name));
  });
  OkButton->setEnabled(false);
}

bool Run_AGL_Compiler_Dialog(g_object& document, bool& append, const std::function<void(TOLGCompFrm&)>& prepare) {
  try {
    TOLGCompFrm dialog(QApplication::activeWindow());
    dialog.FileName->setText(agl_q(GetVarFileName("AGL2ORV", "INPUT_FILE_NAME", "")));
    (append ? dialog.AppendRb : dialog.CreateNewRb)->setChecked(true);
    dialog.FileName->end(false);
    if (prepare) prepare(dialog);
    if (dialog.exec() != QDialog::Accepted) return false;
    const std::string name = dialog.FileName->text().toStdString();
    SetVarFileName("AGL2ORV", "INPUT_FILE_NAME", name);
    AGL_Compiler_Object compiler(&document, Read_Plot_Legends());
    const bool compiled = compiler.Process(name);
    append = dialog.AppendRb->isChecked();
    return compiled;
  } catch (const std::exception&) {
    Zardoz_Error("Failed to create or display the OGL Compiler dialog.");
    return false;
  }
}
