#pragma once

#include "import_export/exchange/error_obj.h"

// The window face of the import report dialog: a message box of the
// request's kind and buttons that may carry the "Hide warnings." check box.
int Show_Hide_Option_Dialog(THideOptionRequest& request);
