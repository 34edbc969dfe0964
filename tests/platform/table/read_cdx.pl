#!/usr/bin/perl
# Reads one tag of a .cdx file with Perl's XBase module and prints its header
# facts and its keys in stored order, one "key<TAB>record" line each.
# Character keys are printed in hex; numeric and date keys (8 bytes, IEEE
# double with the sign handling of the format) as numbers.
# Usage: read_cdx.pl <file.cdx> <tag> <char|numeric|date>
use strict;
use warnings;
use XBase::Index;

my ($file, $tag, $type) = @ARGV;
my $index = XBase::Index->new($file, 'tag' => $tag, 'type' => $type)
    or die 'cannot open: ' . XBase::Index->errstr . "\n";
print "expression\t$index->{key_string}\n";
print "descending\t$index->{sort_order}\n";
print "keylength\t$index->{key_length}\n";
$index->prepare_select;
while (my ($key, $rec) = $index->fetch) {
    if ($type eq 'char') {
        print unpack('H*', $key), "\t$rec\n";
    } else {
        my @b = unpack('C8', $key);
        if ($b[0] & 0x80) { $b[0] &= 0x7F } else { @b = map { ~$_ & 0xFF } @b }
        my $v = unpack('d>', pack('C8', @b));
        printf "%.6f\t%d\n", $v, $rec;
    }
}
