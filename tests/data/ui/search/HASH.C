int hash;
/* needle */
int lookup;
