/*
 * Edits the grid file and line look of one surface profile, and lists the same settings as script
 * lines. The registered node carries just a section name; each request to show or list builds a
 * fresh dialog and assigns Primary, which must happen before anything else is called on it.
 * Editing then goes through FormShow, which fills the controls from that section, and accept,
 * which writes them back. Listing calls Save_OCL straight after Primary is set, so it works by
 * section and key and cannot count on filled controls.
 */
#include "options/ui/surface_profile_form.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSplitter>
#include <QVBoxLayout>

#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/ui/assist_frame.h"
#include "options/ui/file_open_edit.h"
#include "options/ui/polyline_frame.h"

namespace {

const char* const grid_filter = "Grid Models (*.OvGrd)|*.OvGrd|Orvane 15 Grid (*.grd)|*.grd";

}  // namespace

TSurfaceProfileOptionsForm::TSurfaceProfileOptionsForm(QWidget* owner)
    : TOptionDialog(owner, QStringLiteral("Surface Profile Options"), QStringLiteral("SurfaceProfileOptionsForm"),
                    0) {
  auto* layout = new QVBoxLayout(this);
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  auto* left = new QWidget(splitter);
  auto* left_layout = new QVBoxLayout(left);
  auto* grid_group = new QGroupBox(QStringLiteral("Grid Model"), left);
  Grid_Edit = new TFileOpenEdit(grid_group);
  (new QVBoxLayout(grid_group))->addWidget(Grid_Edit);
  left_layout->addWidget(grid_group);
  Attributes_Panel = new QWidget(left);
  // Left empty here: FormShow adds the attributes frame to this layout, so the layout has to exist
  // by then.
  new QVBoxLayout(Attributes_Panel);
  left_layout->addWidget(Attributes_Panel);
  left_layout->addStretch();
  InstructionsFrame = new TAssistFrame(splitter);
  splitter->addWidget(left);
  splitter->addWidget(InstructionsFrame);
  layout->addWidget(splitter);
  Finish_Layout();
}

void TSurfaceProfileOptionsForm::FormShow() {
  Setup_File_Open_Edit_From_Var(QStringLiteral("Surface Grid"), Grid_Edit, Primary, QString::fromLatin1(grid_filter),
                                "GRID_NAME");
  if (DNA)
    DNA->SetAssist(InstructionsFrame->Batch_Mode, InstructionsFrame->Tables_Folder,
                   InstructionsFrame->Help_File_Path, InstructionsFrame->Help_URL);
  InstructionsFrame->RefreshAction->setVisible(false);
  InstructionsFrame->IndexAction->setVisible(false);
  InstructionsFrame->Load("profile_grid_options.htm");
  // Built on the first call and kept for later ones, so showing again just reloads the values from
  // Primary; Initialize runs once, ahead of the first Load.
  if (!Attributes) {
    Attributes = new TPolyline_Frame(Attributes_Panel);
    Attributes_Panel->layout()->addWidget(Attributes);
    Attributes->Initialize();
  }
  Attributes->Load(Primary);
}

void TSurfaceProfileOptionsForm::accept() {
  SetVarFileName(Primary, "GRID_NAME", Grid_Edit->FileName().toStdString());
  if (Attributes) Attributes->Save(Primary);
  TOptionDialog::accept();
}

void TSurfaceProfileOptionsForm::Save_OCL(std::vector<std::string>& list, bool include_all) const {
  TDefineLines line(list, Primary, include_all);
  line("GRID_NAME");
  // Called on the class and not through Attributes, which is still null in a dialog made for
  // listing alone.
  TPolyline_Frame::Save_OCL(Primary, list, include_all);
}

namespace {

// The node's form: shown, or only listing its lines.
struct TSurfaceProfileNodeForm : ISpecialOptionsForm {
  std::string section;
  void Show_Modal() override {
    TSurfaceProfileOptionsForm dialog(nullptr);
    dialog.Primary = section;
    dialog.FormShow();
    dialog.exec();
  }
  void save_ocl_commands(std::vector<std::string>& list, bool include_all) override {
    TSurfaceProfileOptionsForm dialog(nullptr);
    dialog.Primary = section;
    dialog.Save_OCL(list, include_all);
  }
};

}  // namespace

void Install_Surface_Profile_Options_Dialog() {
  // A Key of PROFILE_B, say, gives a form working on section PROFILE_B, so several nodes can keep
  // separate profiles through one dialog class.
  Register_Special_Options_Form("SURFACE_PROFILE_OPTIONS", [](const TSpecialFormRequest& request) {
    auto form = std::make_unique<TSurfaceProfileNodeForm>();
    // A node without a section in its line serves the profiles' own one.
    form->section = request.Key.empty() ? std::string("SURFACE_PROFILE") : request.Key;
    return std::unique_ptr<ISpecialOptionsForm>(std::move(form));
  });
}
