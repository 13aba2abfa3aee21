void merge(void);
