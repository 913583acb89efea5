/* Writes the .xlsx sample of demo.zip from the table of records (UTF-8, tab
 * separated: account, name, amount). Usage: make_demo_xlsx records.tsv out.xlsx */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <xlsxwriter.h>

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: %s records.tsv out.xlsx\n", argv[0]);
        return 2;
    }
    FILE* in = fopen(argv[1], "r");
    if (in == NULL) {
        perror(argv[1]);
        return 1;
    }

    lxw_workbook* book = workbook_new(argv[2]);
    if (book == NULL) {
        fprintf(stderr, "%s: cannot create\n", argv[2]);
        fclose(in);
        return 1;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Sheet1");
    lxw_format* money = workbook_add_format(book);
    format_set_num_format(money, "0.00");
    worksheet_set_column(sheet, 0, 0, 22, NULL);
    worksheet_set_column(sheet, 1, 2, 12, NULL);

    char line[1024];
    lxw_row_t row = 0;
    int status = 0;
    while (fgets(line, sizeof line, in) != NULL) {
        line[strcspn(line, "\r\n")] = '\0';
        if (line[0] == '\0')
            continue;
        char* account = strtok(line, "\t");
        char* name = strtok(NULL, "\t");
        char* amount = strtok(NULL, "\t");
        if (account == NULL || name == NULL || amount == NULL) {
            fprintf(stderr, "%s: a line without account, name and amount\n", argv[1]);
            status = 1;
            break;
        }
        /* Accounts stay text: as numbers, Excel would round long ones. */
        worksheet_write_string(sheet, row, 0, account, NULL);
        worksheet_write_string(sheet, row, 1, name, NULL);
        worksheet_write_number(sheet, row, 2, strtod(amount, NULL), money);
        ++row;
    }
    fclose(in);
    if (workbook_close(book) != LXW_NO_ERROR) {
        fprintf(stderr, "%s: cannot write\n", argv[2]);
        status = 1;
    }
    if (status != 0)
        remove(argv[2]);
    return status;
}
