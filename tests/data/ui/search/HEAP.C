int needle_count;
void sift(void);
