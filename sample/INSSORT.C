/* INSSORT.C - insertion sort for short or nearly sorted arrays.
 *
 * Insertion sort does O(n*n) work in general but only O(n + d) on input
 * with d inversions, and its inner loop is tiny.  That makes it the right
 * tool below a dozen or so elements, and the usual finishing pass of a
 * faster sort that leaves the array almost in order.
 */
#include <stddef.h>

void insertion_sort(int *a, size_t n)
{
    size_t i;

    for (i = 1; i < n; i++) {
        int key = a[i];
        size_t j = i;

        /* Shift larger elements one place right instead of swapping:
         * one store per step rather than three. */
        while (j > 0 && a[j - 1] > key) {
            a[j] = a[j - 1];
            j--;
        }
        a[j] = key;
    }
}
