needle first
NEEDLE shouts

x = -x;
