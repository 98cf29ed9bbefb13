#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/drawing_attributes.h"
#include "plot2d/ui/plot_item_form.h"

class QCheckBox;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TOvGraphic;
class TovColorButton;
class TSCRaster;

// "Raster (Bitmap) Attributes": the picture of a raster item, the part of it
// shown, its transparency, border and corners. The dialog works on its own
// copy of the picture, which Apply hands to the item; Apply refuses while
// the dialog holds no picture.
class TModBitmapForm : public TPlotItemForm {
  Q_OBJECT
 public:
  TModBitmapForm(TSCRaster& item, const std::vector<std::string>& layers, QWidget* owner);
  ~TModBitmapForm() override;

  TSCRaster& raster;
  LType border_ltype;
  QTabWidget* Pages = nullptr;
  QCheckBox* BorderCb = nullptr;
  TLineSample* LineImage = nullptr;
  QCheckBox* ClipImageCb = nullptr;
  QSpinBox *ClipXminEd = nullptr, *ClipYMinEd = nullptr, *ClipXMaxEd = nullptr, *ClipYMaxEd = nullptr;
  QCheckBox* StretchCb = nullptr;
  QPushButton* LoadImageBtn = nullptr;
  QRadioButton* TransparentColorRb = nullptr;
  TovColorButton* TransparentColorBtn = nullptr;
  QRadioButton* OpacityRb = nullptr;
  QSpinBox* OpacityEd = nullptr;
  TPlotNumberEdit *XMinEd = nullptr, *YMinEd = nullptr, *XMaxEd = nullptr, *YMaxEd = nullptr;

  // The picture file chosen last (the item's own name until then).
  const std::string& File_Name() const { return m_file_name; }
  const TOvGraphic* Image() const { return m_image.get(); }
  // Reads a picture file into the dialog's copy and shows the whole of it
  // in the clip boxes; false, with the reason shown, when it cannot be read.
  bool Load_Image_File(const std::string& file_name);

 protected:
  bool Write_Item() override;

 private:
  void Choose_Image();
  void Enable_Transparency();
  std::unique_ptr<TOvGraphic> m_image;
  std::string m_file_name;
};
