#!/usr/bin/perl
# Writes the .xls fixtures of the xls reader tests into this folder.
# Run from anywhere: perl tests/data/xls/make_fixtures.pl
# Every formula is written with its cached result, since that result is all
# the reader sees of a formula.
use strict;
use warnings;
use utf8;
use File::Basename qw(dirname);
use Spreadsheet::WriteExcel;

my $here = dirname(__FILE__);

sub new_workbook {
    my ($name) = @_;
    my $workbook = Spreadsheet::WriteExcel->new("$here/$name") or die "cannot write $name: $!";
    return $workbook;
}

# The payroll workbook that the end-to-end tests read (the same content as payroll.xlsx).
{
    my $workbook = new_workbook('payroll.xls');
    my $twoDecimals = $workbook->add_format(num_format => '0.00');

    my $sheet = $workbook->add_worksheet('Sheet1');
    $sheet->write_string(0, 0, '账号');
    $sheet->write_string(0, 1, '户名');
    $sheet->write_string(0, 2, '金额');
    $sheet->write_string(1, 0, '6228480012345678');
    $sheet->write_string(1, 1, '张三');
    $sheet->write_number(1, 2, 1500.5);
    $sheet->write_string(2, 0, '6228480012345679');
    $sheet->write_string(2, 1, '李四');
    $sheet->write_formula(2, 2, '=1000+234.56', undef, 1234.56);
    $sheet->write_number(3, 0, 1234567890123);
    $sheet->write_string(3, 1, '王五');
    $sheet->write_string(3, 2, '88.80');
    $sheet->write_number(4, 2, 99);
    $sheet->write_string(5, 0, '6228480012345680');
    $sheet->write_string(5, 1, '赵六');
    $sheet->write_number(5, 2, 0.5, $twoDecimals);
    $sheet->write_number(6, 0, 6228480012345681);
    $sheet->write_string(6, 1, '周九');
    $sheet->write_number(6, 2, 100);

    my $wages = $workbook->add_worksheet('工资表');
    $wages->write_string(2, 1, '6228480099990001');
    $wages->write_string(2, 2, '钱七');
    $wages->write_formula(2, 3, '=SUM(100,200)', undef, 300);
    $wages->write_string(3, 1, '6228480099990002');
    $wages->write_string(3, 2, '孙八');
    $wages->write_number(3, 3, 2000);

    $workbook->add_worksheet('Empty');
    my $one = $workbook->add_worksheet('One');
    $one->write_string(0, 0, 'x');
    $workbook->close();
}

# Formula results of every kind, number formats that do and do not show
# dates, a hidden worksheet and a chart sheet that is not a worksheet.
{
    my $workbook = new_workbook('kinds.xls');
    my $sheet = $workbook->add_worksheet('Kinds');
    $sheet->write_formula(0, 0, '="ab"&"c"', undef, 'abc');
    $sheet->write_formula(0, 1, '=1=1', undef, 'TRUE');
    $sheet->write_formula(0, 2, '=1=2', undef, 'FALSE');
    $sheet->write_formula(0, 3, '=1/0', undef, '#DIV/0!');
    $sheet->write_formula(0, 4, '=NA()', undef, '#N/A');
    $sheet->write_formula(0, 5, '=""', undef, '');
    $sheet->write_formula(0, 6, '=2*21', undef, 42);
    $sheet->write_string(0, 7, '');

    my @formats = (
        [14,                  1],  # built-in short date
        ['yyyy-mm-dd',        1],
        ['hh:mm:ss',          1],
        ['[$-804]yyyy"年"m"月"d"日"', 1],
        ['0.00',              0],
        ['"day "0',           0],  # the d is quoted text
        ['\d0',               0],  # the d is escaped
        ['[Red]0.0',          0],  # the d is a colour name
        ['#,##0.00_);(#,##0.00)', 0],
    );
    for my $i (0 .. $#formats) {
        my $format = $workbook->add_format(num_format => $formats[$i][0]);
        $sheet->write_number($i + 1, 0, 45000.25, $format);
        $sheet->write_formula($i + 1, 1, '=45000+0.25', $format, 45000.25);
    }

    my $hidden = $workbook->add_worksheet('Hidden');
    $hidden->write_string(0, 0, 'h');
    $hidden->hide();

    my $chart = $workbook->add_chart(type => 'column', name => 'Chart');
    $chart->add_series(values => '=Kinds!$A$2:$A$4');
    $workbook->close();
}

# A workbook in the 1904 date system.
{
    my $workbook = new_workbook('dates1904.xls');
    $workbook->set_1904();
    my $sheet = $workbook->add_worksheet('Dates');
    $sheet->write_number(0, 0, 43538, $workbook->add_format(num_format => 'yyyy-mm-dd'));
    $sheet->write_number(0, 1, 43538);
    $workbook->close();
}

# 3,000 payroll rows for the read benchmark; its shared-string table spans
# several CONTINUE records, as large tables from a real writer do.
{
    my $workbook = new_workbook('payroll_3000.xls');
    my $sheet = $workbook->add_worksheet('Sheet1');
    my @family = qw(张 李 王 赵 钱 孙 周 吴 郑 冯);
    my @given = qw(伟 芳 娜 敏 静 丽 强 磊 军 洋);
    for my $row (0 .. 2999) {
        $sheet->write_string($row, 0, sprintf('62284800%08d', $row));
        $sheet->write_string($row, 1, $family[$row % 10] . $given[int($row / 10) % 10] . $given[$row % 7]);
        $sheet->write_number($row, 2, ($row * 3719 % 500000) / 100);
    }
    $workbook->close();
}
