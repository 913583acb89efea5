/* Writes the .xlsx test workbooks of this folder with libxlsxwriter.
 * Build and run from this folder:
 *   cc -o /tmp/make_fixtures make_fixtures.c $(pkg-config --cflags --libs xlsxwriter) && /tmp/make_fixtures
 * Document properties carry a fixed creation time so reruns give the same parts. */
#include <stdio.h>
#include <stdlib.h>
#include <xlsxwriter.h>

static lxw_workbook *open_workbook(const char *path) {
    lxw_workbook *workbook = workbook_new(path);
    if (!workbook) {
        fprintf(stderr, "cannot create %s\n", path);
        exit(1);
    }
    lxw_doc_properties properties = {0};
    properties.title = "Tolvane test workbook";
    properties.author = "Tolvane";
    properties.created = 1719705600; /* 2024-06-30 00:00:00 UTC */
    workbook_set_properties(workbook, &properties);
    return workbook;
}

static void close_workbook(lxw_workbook *workbook, const char *path) {
    if (workbook_close(workbook) != LXW_NO_ERROR) {
        fprintf(stderr, "cannot write %s\n", path);
        exit(1);
    }
}

/* The payroll workbook the end-to-end tests read: a header row, accounts as
 * text and as numbers, a formula amount, an amount-only row, a formatted
 * amount, a second sheet whose data starts at B3, an empty sheet and a
 * one-cell sheet. */
static void make_payroll(void) {
    const char *path = "payroll.xlsx";
    lxw_workbook *workbook = open_workbook(path);
    lxw_format *two_places = workbook_add_format(workbook);
    format_set_num_format(two_places, "0.00");

    lxw_worksheet *sheet = workbook_add_worksheet(workbook, "Sheet1");
    worksheet_write_string(sheet, 0, 0, "账号", NULL);
    worksheet_write_string(sheet, 0, 1, "户名", NULL);
    worksheet_write_string(sheet, 0, 2, "金额", NULL);
    worksheet_write_string(sheet, 1, 0, "6228480012345678", NULL);
    worksheet_write_string(sheet, 1, 1, "张三", NULL);
    worksheet_write_number(sheet, 1, 2, 1500.5, NULL);
    worksheet_write_string(sheet, 2, 0, "6228480012345679", NULL);
    worksheet_write_string(sheet, 2, 1, "李四", NULL);
    worksheet_write_formula_num(sheet, 2, 2, "=1000+234.56", NULL, 1234.56);
    worksheet_write_number(sheet, 3, 0, 1234567890123.0, NULL);
    worksheet_write_string(sheet, 3, 1, "王五", NULL);
    worksheet_write_string(sheet, 3, 2, "88.80", NULL);
    worksheet_write_number(sheet, 4, 2, 99, NULL);
    worksheet_write_string(sheet, 5, 0, "6228480012345680", NULL);
    worksheet_write_string(sheet, 5, 1, "赵六", NULL);
    worksheet_write_number(sheet, 5, 2, 0.5, two_places);
    /* A 16-digit account typed as a number keeps only 15 significant digits in
     * a spreadsheet; the double stored here is what such a cell holds. */
    worksheet_write_number(sheet, 6, 0, 6228480012345681.0, NULL);
    worksheet_write_string(sheet, 6, 1, "周九", NULL);
    worksheet_write_number(sheet, 6, 2, 100, NULL);

    lxw_worksheet *wages = workbook_add_worksheet(workbook, "工资表");
    worksheet_write_string(wages, 2, 1, "6228480099990001", NULL);
    worksheet_write_string(wages, 2, 2, "钱七", NULL);
    worksheet_write_formula_num(wages, 2, 3, "=SUM(100,200)", NULL, 300);
    worksheet_write_string(wages, 3, 1, "6228480099990002", NULL);
    worksheet_write_string(wages, 3, 2, "孙八", NULL);
    worksheet_write_number(wages, 3, 3, 2000, NULL);

    workbook_add_worksheet(workbook, "Empty");
    lxw_worksheet *one = workbook_add_worksheet(workbook, "One");
    worksheet_write_string(one, 0, 0, "x", NULL);
    close_workbook(workbook, path);
}

/* Number formats that do and do not show dates, booleans and a rich string,
 * one per row: column A says what column B holds. */
static void make_formats(void) {
    const char *path = "formats.xlsx";
    lxw_workbook *workbook = open_workbook(path);
    lxw_format *builtin_date = workbook_add_format(workbook);
    format_set_num_format_index(builtin_date, 14);
    lxw_format *chinese_date = workbook_add_format(workbook);
    format_set_num_format(chinese_date, "yyyy\"年\"m\"月\"d\"日\"");
    lxw_format *clock = workbook_add_format(workbook);
    format_set_num_format(clock, "[h]:mm");
    lxw_format *yuan = workbook_add_format(workbook);
    format_set_num_format(yuan, "#,##0.00\" 元\";[Red]-#,##0.00\" 元\"");
    lxw_format *percent = workbook_add_format(workbook);
    format_set_num_format_index(percent, 10);
    lxw_format *bold = workbook_add_format(workbook);
    format_set_bold(bold);

    lxw_worksheet *sheet = workbook_add_worksheet(workbook, "Formats");
    lxw_datetime day = {2024, 6, 30, 0, 0, 0};
    worksheet_write_string(sheet, 0, 0, "built-in date", NULL);
    worksheet_write_datetime(sheet, 0, 1, &day, builtin_date);
    worksheet_write_string(sheet, 1, 0, "custom date", NULL);
    worksheet_write_datetime(sheet, 1, 1, &day, chinese_date);
    worksheet_write_string(sheet, 2, 0, "elapsed time", NULL);
    worksheet_write_number(sheet, 2, 1, 1.5208333333333333, clock);
    worksheet_write_string(sheet, 3, 0, "quoted text", NULL);
    worksheet_write_number(sheet, 3, 1, 1234.5, yuan);
    worksheet_write_string(sheet, 4, 0, "percent", NULL);
    worksheet_write_number(sheet, 4, 1, 0.25, percent);
    worksheet_write_string(sheet, 5, 0, "true", NULL);
    worksheet_write_boolean(sheet, 5, 1, 1, NULL);
    worksheet_write_string(sheet, 6, 0, "false", NULL);
    worksheet_write_boolean(sheet, 6, 1, 0, NULL);
    lxw_rich_string_tuple first = {bold, "工资"};
    lxw_rich_string_tuple second = {NULL, " June"};
    lxw_rich_string_tuple *runs[] = {&first, &second, NULL};
    worksheet_write_string(sheet, 7, 0, "rich text", NULL);
    worksheet_write_rich_string(sheet, 7, 1, runs, NULL);
    close_workbook(workbook, path);
}

int main(void) {
    make_payroll();
    make_formats();
    return 0;
}
