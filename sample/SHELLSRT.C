/* SHELLSRT.C - Shell sort with a 3x+1 gap sequence.
 *
 * Shell sort is insertion sort done first on elements far apart, then on
 * closer ones.  Early passes move elements long distances cheaply, so the
 * final pass with gap 1 finds the array nearly sorted.  No recursion and
 * no extra memory: useful where the stack is small.
 */
#include <stddef.h>

void shell_sort(int *a, size_t n)
{
    size_t gap = 1;

    /* Gaps 1, 4, 13, 40, 121, ... up to about a third of n. */
    while (gap < n / 3)
        gap = 3 * gap + 1;

    for (; gap > 0; gap /= 3) {
        size_t i;
        for (i = gap; i < n; i++) {
            int key = a[i];
            size_t j = i;
            while (j >= gap && a[j - gap] > key) {
                a[j] = a[j - gap];
                j -= gap;
            }
            a[j] = key;
        }
    }
}
