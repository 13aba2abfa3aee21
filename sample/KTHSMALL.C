/* KTHSMALL.C - quickselect: the k-th smallest element of an array.
 *
 * Sorting just to read one element wastes work.  Quickselect partitions
 * like quicksort but follows only the side that holds position k, so it
 * runs in linear time on average.  The array is reordered in the process.
 */
#include <stddef.h>

static void swap_ints(int *a, int *b)
{
    int t = *a;
    *a = *b;
    *b = t;
}

/* Returns the element that would stand at index k (counting from 0) if the
 * array were sorted.  k must be less than n. */
int kth_smallest(int *a, size_t n, size_t k)
{
    size_t lo = 0;
    size_t hi = n - 1;

    while (lo < hi) {
        int pivot = a[lo + (hi - lo) / 2];
        size_t i = lo;
        size_t j = hi;

        /* Hoare partition: afterwards a[lo..j] <= pivot <= a[i..hi]. */
        while (i <= j) {
            while (a[i] < pivot)
                i++;
            while (a[j] > pivot)
                j--;
            if (i <= j) {
                swap_ints(&a[i], &a[j]);
                i++;
                if (j == 0)
                    break;
                j--;
            }
        }

        if (k <= j)
            hi = j;
        else if (k >= i)
            lo = i;
        else
            return a[k];   /* k fell between the two parts: it equals pivot */
    }
    return a[k];
}
