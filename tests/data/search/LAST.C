int a;
int b;
/* needle */