/* BSEARCH.C - binary search for the first element not less than a key.
 *
 * The C library's bsearch() returns any matching element, which is no help
 * when the array holds duplicates or when you need the place to insert a
 * missing key.  This "lower bound" form answers both questions.
 */
#include <stddef.h>

typedef int (*compare_fn)(const void *a, const void *b);

/* Returns the index of the first element that does not compare less than
 * key, or n if every element is less.  The array must be sorted by cmp. */
size_t lower_bound(const void *base, size_t n, size_t size,
                   const void *key, compare_fn cmp)
{
    const unsigned char *bytes = (const unsigned char *)base;
    size_t lo = 0;
    size_t hi = n;

    /* Invariant: everything before lo is less than key, everything from hi
     * on is not.  lo + (hi - lo) / 2 cannot overflow, unlike (lo + hi) / 2. */
    while (lo < hi) {
        size_t mid = lo + (hi - lo) / 2;
        if (cmp(bytes + mid * size, key) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

/* A comparison for arrays of int, written without subtraction so that
 * large values of opposite sign cannot overflow. */
int compare_ints(const void *a, const void *b)
{
    int x = *(const int *)a;
    int y = *(const int *)b;
    return (x > y) - (x < y);
}
