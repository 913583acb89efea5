#!/usr/bin/perl
# Writes the sample payroll sources of demo.zip from one table of records
# (UTF-8, tab separated): both text layouts in GBK and an .xls workbook.
# Usage: make-demo-sources.pl records.tsv output-folder
use strict;
use utf8;
use warnings;
use Encode qw(decode encode);
use Spreadsheet::WriteExcel;

my ($records_path, $out) = @ARGV;
die "usage: $0 records.tsv output-folder\n" unless defined $out;

open(my $in, '<:encoding(UTF-8)', $records_path) or die "$records_path: $!\n";
my @records;
while (my $line = <$in>) {
    $line =~ s/\r?\n\z//;
    next if $line eq '';
    my @fields = split /\t/, $line;
    die "$records_path: a line without account, name and amount\n" unless @fields == 3;
    push @records, \@fields;
}
close $in;

sub write_gbk {
    my ($name, $text) = @_;
    open(my $fh, '>:raw', "$out/$name") or die "$out/$name: $!\n";
    print $fh encode('gbk', $text, Encode::FB_CROAK);
    close $fh or die "$out/$name: $!\n";
}

# "~|" with Windows line ends, "~#" with a remark as optional fourth field.
write_gbk('payroll-tilde-bar.txt', join('', map { join('~|', @$_) . "\r\n" } @records));
write_gbk('payroll-tilde-hash.txt', join('', map { join('~#', @$_, "六月工资") . "\n" } @records));

my $book = Spreadsheet::WriteExcel->new("$out/payroll.xls") or die "$out/payroll.xls: $!\n";
my $sheet = $book->add_worksheet('Sheet1');
my $money = $book->add_format(num_format => '0.00');
$sheet->set_column(0, 0, 22);
$sheet->set_column(1, 1, 12);
$sheet->set_column(2, 2, 12);
for my $row (0 .. $#records) {
    my ($account, $name, $amount) = @{$records[$row]};
    # Accounts stay text: as numbers, Excel would round long ones.
    $sheet->write_string($row, 0, $account);
    $sheet->write_string($row, 1, $name);
    $sheet->write_number($row, 2, $amount, $money);
}
$book->close() or die "$out/payroll.xls: $!\n";
