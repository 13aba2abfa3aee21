/* quick sort */
static int needle;
void swap(int *a, int *b);
int main(void) { return needle; }