/*
 * Runs the modal dialog around a frame that edits the project's output dimensions, and hooks it up
 * to the option trees, a command and the datasheet. The constructor keeps a copy of the axes in
 * OldFo, renewed whenever the frame reports stored dimensions; accept() saves the live object and
 * reject() writes the copy back. Closing by the title bar goes through reject() too, with a flag
 * that holds the write-back off.
 */
#include "options/ui/project_dimensions_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "commands/command_run.h"
#include "commands/command_services.h"
#include "commands/special_menu_node.h"
#include "core/ui/form_style.h"
#include "database/outfo.h"
#include "datasheet_tools/engine/datasheet_engine_services.h"
#include "options/ui/output_info_frame.h"

namespace {

// The option trees' node: the dialog has no command-script lines of its
// own; the DIMENSIONS line of a script sets the dimensions.
class TDimensionsNodeForm : public ISpecialOptionsForm {
 public:
  void Show_Modal() override { Show_Output_Dimensions_Dialog(); }
  void save_ocl_commands(std::vector<std::string>&, bool) override {}
};

void show_dialog(bool for_scan, bool datasheet) {
  TProjectDimensionsForm form(QApplication::activeWindow());
  // The constructor has already initialized the frame, so these limits go on after it and before
  // exec() blocks. With datasheet true the call is Enable_Scans(true, false), otherwise
  // Enable_Scans(false, true): exactly one scan is on.
  if (for_scan) {
    form.OutputInfoFrame->Enable_Action_Menus(false);
    form.OutputInfoFrame->Enable_Scans(datasheet, !datasheet);
  }
  form.exec();
}

}  // namespace

TProjectDimensionsForm::TProjectDimensionsForm(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("ProjectDimensionsForm"));
  setWindowTitle(QStringLiteral("Output Units & Dimensions"));
  auto* layout = new QVBoxLayout(this);
  auto* main_panel = new QWidget(this);
  main_panel->setObjectName(QStringLiteral("MainPanel"));
  auto* main_layout = new QVBoxLayout(main_panel);
  main_layout->setContentsMargins(0, 0, 0, 0);
  OutputInfoFrame = new TOutputInfoFrame(main_panel);
  main_layout->addWidget(OutputInfoFrame);
  layout->addWidget(main_panel, 1);
  auto* base_panel = new QWidget(this);
  base_panel->setObjectName(QStringLiteral("BasePanel"));
  auto* buttons = new QHBoxLayout(base_panel);
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->addStretch(1);
  OkButton = new QPushButton(QStringLiteral("O&K"), base_panel);
  OkButton->setObjectName(QStringLiteral("OkButton"));
  OkButton->setDefault(true);
  CancelButton = new QPushButton(QStringLiteral("Cancel"), base_panel);
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  layout->addWidget(base_panel);
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  Apply_Form_Style(this);
  // Set before Initialize(), so that the frame has the flag while it sets itself up.
  OutputInfoFrame->Dynamic_Editing_Enabled = true;
  OutputInfoFrame->Initialize();
  // Copied after Initialize(), so Cancel returns to the axes as they stood once the frame was
  // ready.
  if (Outfo) OldFo = Axes_Of(*Outfo);
  // What a scan stored is in effect; Cancel does not take it back.
  connect(OutputInfoFrame, &TOutputInfoFrame::Dimensions_Stored, this, [this] {
    if (Outfo) OldFo = Axes_Of(*Outfo);
  });
  resize(sizeHint().expandedTo(QSize(860, 150)));
}

void TProjectDimensionsForm::accept() {
  // Saved whatever the frame holds: its status line has shown any problem.
  if (Outfo) Outfo->Save();
  if (const auto& refresh = Command_Services().Refresh_Dimensions_Frame) refresh();
  QDialog::accept();
}

void TProjectDimensionsForm::reject() {
  // Cancel and Escape come with the flag down and restore the copy.
  if (!m_closing_by_title && Outfo) Store_Axes(OldFo, *Outfo);
  QDialog::reject();
}

// QDialog::closeEvent() calls the virtual reject() for a visible dialog. The flag must therefore
// be up before the base call and down after it, or a title bar close would restore the axes as
// Cancel does.
void TProjectDimensionsForm::closeEvent(QCloseEvent* event) {
  m_closing_by_title = true;
  QDialog::closeEvent(event);
  m_closing_by_title = false;
}

void Show_Output_Dimensions_Dialog() { show_dialog(false, false); }

void Show_Output_Dimensions_For_Scan(bool datasheet) { show_dialog(true, datasheet); }

void Install_Output_Dimensions_Dialog() {
  Register_Special_Options_Form("PROJECT_DIMENSIONS", [](const TSpecialFormRequest&) {
    return std::unique_ptr<ISpecialOptionsForm>(new TDimensionsNodeForm);
  });
  Register_Command(project_dimensions_command, [](TCommandContext&) {
    Show_Output_Dimensions_Dialog();
    return TCommandResult{};
  });
  // The grid is not used: this hook always asks for the datasheet's scan.
  Datasheet_Engine_Services().Show_Output_Dimensions_For_Scan = [](TSuperGrid&) {
    Show_Output_Dimensions_For_Scan(true);
  };
}
