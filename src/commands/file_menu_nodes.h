#pragma once

#include <string>

#include "commands/menu_value_nodes.h"

// The option nodes that hold file and folder names: INPUT and INPICT (files
// to read), OUTPUT and OUTPICT (files to write) and FOLDER. Files inside the
// project folder are stored by their bare names. The nodes say which file
// dialog they need (TNodeFileRequest); the window side runs it and hands the
// choice back.

// The filter and default extension of a file-type key of an INPUT or OUTPUT
// line (matched exactly); false, both empty, for a key not in the table.
bool File_Type_Of_Key(const std::string& key, std::string& filter, std::string& default_extension);

// The filter of picture dialogs (INPICT, OUTPICT).
extern const char* const Picture_File_Filter;

// A file dialog as a node asks for it.
struct TNodeFileRequest {
  bool Save = false;  // a save dialog (asks before replacing); else an open dialog for an existing file
  std::string Title;
  std::string Filter;       // "Description|masks|Description|masks"
  std::string Default_Ext;  // without the dot; empty for none
  std::string Folder;       // where the dialog starts
  std::string File_Name;    // the name it proposes
  int Help_Context = 0;     // 0: no help button
  bool Picture = false;     // a picture dialog (with a preview)
};

// The value's folder part (up to the last "/" or "\"), empty for none.
std::string Value_Folder_Part(const std::string& value);
// The value's extension in lower case, without the dot; empty for none.
std::string Value_Extension(const std::string& value);

// What the file kinds share: the file type of the menu line with its dialog
// filter and default extension, and whether the last dialog was cancelled.
class TFileMenuNode : public TStringMenuNode {
 public:
  TFileMenuNode(const TMenuNodeLine& line, int icon);
  // The last file dialog was not cancelled.
  bool OK = true;
  std::string FileType;
  std::string Filter;
  std::string DefaultExt;

  TNodeEditKind Edit_Kind() const override { return TNodeEditKind::Button_Edit; }
  void Begin_Edit() override;
  // The dialog was cancelled: the value stays and a typed name is not taken.
  void Dialog_Cancelled() { OK = false; }
};

// A file to read.
class TInputMenuNode : public TFileMenuNode {
 public:
  explicit TInputMenuNode(const TMenuNodeLine& line);
  // Stores a typed name only while no dialog was cancelled.
  bool Accept_Edit(const std::string& text) override;
  // The file must exist: "No file was specified." or "The file <path> does
  // not exist.".
  bool CheckNode() override;

  virtual TNodeFileRequest File_Request() const;
  // The chosen file, stored by its bare name when it lies in the project
  // folder; false when it was refused (the value stays).
  virtual bool Take_Dialog_File(std::string file_name);

 protected:
  // The path the value names: as given with a folder, else in the project folder.
  std::string Full_Path() const;
};

// A picture to read: the picture filter, no default extension; a file whose
// extension the filter does not offer is refused with a warning.
class TInPictMenuNode : public TInputMenuNode {
 public:
  explicit TInPictMenuNode(const TMenuNodeLine& line);
  TNodeFileRequest File_Request() const override;
  bool Take_Dialog_File(std::string file_name) override;
};

// A file to write.
class TOutputMenuNode : public TFileMenuNode {
 public:
  explicit TOutputMenuNode(const TMenuNodeLine& line);
  // A typed name without extension gets the default extension.
  bool Accept_Edit(const std::string& text) override;
  // Passes after a cancelled dialog. Otherwise the value's folder must exist
  // or be made now (one level), and the name may hold no "*".
  bool CheckNode() override;

  virtual TNodeFileRequest File_Request() const;
  virtual bool Take_Dialog_File(std::string file_name);
};

class TOutPictMenuNode : public TOutputMenuNode {
 public:
  explicit TOutPictMenuNode(const TMenuNodeLine& line);
  TNodeFileRequest File_Request() const override;
};

// A folder; its default is the project folder when the node is made.
class TFolderMenuNode : public TStringMenuNode {
 public:
  explicit TFolderMenuNode(const TMenuNodeLine& line);
  TNodeEditKind Edit_Kind() const override { return TNodeEditKind::Button_Edit; }
  // The folder browser of the program environment with the node's caption,
  // starting at the value or the project folder.
  bool EditValue() override;
};

void Register_File_Node_Classes();
