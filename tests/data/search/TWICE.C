needle needle
noneedles
