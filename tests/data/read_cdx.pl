#!/usr/bin/perl
# Prints one tag of a .cdx file as Perl's XBase module reads it: the key
# expression, the descending flag and the record numbers in stored order
# (one "record<TAB>key in hex" line each).
# Usage: read_cdx.pl <file.cdx> <tag> <char|date>
use strict;
use warnings;
use XBase::Index;

my ($file, $tag, $type) = @ARGV;
my $index = XBase::Index->new($file, 'tag' => $tag, 'type' => $type)
    or die 'cannot open: ' . XBase::Index->errstr . "\n";
print "expression\t$index->{key_string}\n";
print "descending\t$index->{sort_order}\n";
$index->prepare_select;
while (my ($key, $rec) = $index->fetch) {
    print "$rec\t", unpack('H*', $key), "\n";
}
