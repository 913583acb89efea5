// libxlsxwriter (with libminizip and the crypto library under it) only for
// the workbook form of an error list.

#include <xlsxwriter.h>

#include "base/ondemand/OnDemandLibrary.h"
#include "base/ondemand/OnDemandProbes.h"

#define XLSXWRITER(result, name, params, args)                                                               \
    TOLVANE_ON_DEMAND(TOLVANE_XLSXWRITER_SONAME, result, name, params, args)

XLSXWRITER(lxw_workbook*, workbook_new, (const char* filename), (filename))
XLSXWRITER(lxw_workbook*, workbook_new_opt, (const char* filename, lxw_workbook_options* options),
    (filename, options))
XLSXWRITER(lxw_worksheet*, workbook_add_worksheet, (lxw_workbook * workbook, const char* sheetname),
    (workbook, sheetname))
XLSXWRITER(lxw_format*, workbook_add_format, (lxw_workbook * workbook), (workbook))
XLSXWRITER(lxw_error, workbook_close, (lxw_workbook * workbook), (workbook))
XLSXWRITER(void, format_set_bold, (lxw_format * format), (format))
XLSXWRITER(void, format_set_bg_color, (lxw_format * format, lxw_color_t color), (format, color))
XLSXWRITER(lxw_error, worksheet_write_string,
    (lxw_worksheet * worksheet, lxw_row_t row, lxw_col_t col, const char* string, lxw_format* format),
    (worksheet, row, col, string, format))
XLSXWRITER(void, format_set_num_format, (lxw_format * format, const char* num_format), (format, num_format))
XLSXWRITER(lxw_error, worksheet_write_number,
    (lxw_worksheet * worksheet, lxw_row_t row, lxw_col_t col, double number, lxw_format* format),
    (worksheet, row, col, number, format))
XLSXWRITER(lxw_error, worksheet_set_column,
    (lxw_worksheet * worksheet, lxw_col_t first_col, lxw_col_t last_col, double width, lxw_format* format),
    (worksheet, first_col, last_col, width, format))
XLSXWRITER(void, worksheet_freeze_panes, (lxw_worksheet * worksheet, lxw_row_t row, lxw_col_t col),
    (worksheet, row, col))

bool tolvane::XlsxWriterLoads()
{
    // Opening it opens the libraries under it too: one missing fails this.
    return tolvane::OptionalSymbol(TOLVANE_XLSXWRITER_SONAME, "workbook_new") != nullptr;
}
