/* QSORT3.C - three-way quicksort for arrays of int.
 *
 * Plain quicksort slows to a crawl when the array holds many equal keys,
 * because every equal key lands on one side of the pivot.  Splitting the
 * range into three parts (less than, equal to, greater than the pivot)
 * removes the whole run of equal keys from further work at once.
 */
#include <stddef.h>

static void swap_ints(int *a, int *b)
{
    int t = *a;
    *a = *b;
    *b = t;
}

/* Sorts a[lo..hi] inclusive.  The pivot is the middle element, which keeps
 * already sorted input from becoming the worst case. */
static void qsort3_range(int *a, ptrdiff_t lo, ptrdiff_t hi)
{
    while (lo < hi) {
        int pivot = a[lo + (hi - lo) / 2];
        ptrdiff_t lt = lo;   /* a[lo..lt-1]   < pivot */
        ptrdiff_t gt = hi;   /* a[gt+1..hi]   > pivot */
        ptrdiff_t i = lo;    /* a[lt..i-1]   == pivot */

        while (i <= gt) {
            if (a[i] < pivot)
                swap_ints(&a[lt++], &a[i++]);
            else if (a[i] > pivot)
                swap_ints(&a[i], &a[gt--]);
            else
                i++;
        }

        /* Recurse into the smaller side and loop on the larger one, so the
         * stack never grows beyond about log2(n) frames. */
        if (lt - lo < hi - gt) {
            qsort3_range(a, lo, lt - 1);
            lo = gt + 1;
        } else {
            qsort3_range(a, gt + 1, hi);
            hi = lt - 1;
        }
    }
}

void qsort3(int *a, size_t n)
{
    if (n > 1)
        qsort3_range(a, 0, (ptrdiff_t)n - 1);
}
