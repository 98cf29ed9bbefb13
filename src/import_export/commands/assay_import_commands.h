#pragma once

// The assay imports: text files and workbooks with one column per data type
// into the point, interval, time-interval, text and stratigraphy tables
// (csv_2_pdata ... xls_2_strat), the column map and file taken from the
// BM_EXCHANGE, EXPORT_TXT and GENERAL variables, from the menu, scripts
// (stratigraphy: not in scripts) and automation.
void Register_Assay_Import_Commands();
