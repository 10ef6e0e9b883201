# Holds apt's and dpkg's lock files the way a package manager does (fcntl write locks on
# the whole file) for some seconds, as automatic upgrades after boot do.
#   perl hold-apt-lock.pl SECONDS LOCKFILE...
# Prints "held" once every lock is taken.
use strict;
use Fcntl;
$| = 1;
my ($seconds, @paths) = @ARGV;
my @handles;
for my $path (@paths) {
    open(my $file, '>>', $path) or die "cannot open $path: $!\n";
    my $lock = pack('s s x4 q q l x4', F_WRLCK, 0, 0, 0, 0);
    fcntl($file, F_SETLK, $lock) or die "cannot lock $path: $!\n";
    push @handles, $file;
}
print "held\n";
sleep $seconds;
