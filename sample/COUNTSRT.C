/* COUNTSRT.C - counting sort for small non-negative integer keys.
 *
 * When every key lies in 0..max_key and max_key is small, counting how
 * often each key occurs and writing them back in order beats any
 * comparison sort: O(n + max_key) time, no comparisons at all.
 */
#include <stdlib.h>
#include <string.h>

/* Returns 0 on success, -1 if the count table cannot be allocated or a key
 * is out of range (the array is then left unchanged). */
int counting_sort(unsigned *a, size_t n, unsigned max_key)
{
    size_t *count;
    size_t i, out = 0;
    unsigned key;

    for (i = 0; i < n; i++)
        if (a[i] > max_key)
            return -1;

    count = (size_t *)calloc((size_t)max_key + 1, sizeof *count);
    if (count == NULL)
        return -1;

    for (i = 0; i < n; i++)
        count[a[i]]++;

    for (key = 0; key <= max_key; key++) {
        size_t c;
        for (c = count[key]; c > 0; c--)
            a[out++] = key;
        if (key == max_key)   /* avoid wrapping when max_key is UINT_MAX */
            break;
    }

    free(count);
    return 0;
}
