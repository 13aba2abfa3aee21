/* HEAP.C - a binary min-heap of ints, the usual priority queue.
 *
 * The heap lives in a plain array: the children of slot i are slots 2i+1
 * and 2i+2.  Insertion lets the new value rise, removal lets the last value
 * sink from the top; both touch one path of the tree, O(log n) steps.
 */
#include <stddef.h>

struct heap {
    int *items;
    size_t size;
    size_t capacity;
};

/* Returns 1 if value was added, 0 if the heap is full. */
int heap_push(struct heap *h, int value)
{
    size_t i;

    if (h->size == h->capacity)
        return 0;
    i = h->size++;
    /* Move parents down until value fits, instead of swapping at each step. */
    while (i > 0 && h->items[(i - 1) / 2] > value) {
        h->items[i] = h->items[(i - 1) / 2];
        i = (i - 1) / 2;
    }
    h->items[i] = value;
    return 1;
}

/* Removes the smallest value into *out.  Returns 0 if the heap is empty. */
int heap_pop(struct heap *h, int *out)
{
    size_t i = 0;
    int last;

    if (h->size == 0)
        return 0;
    *out = h->items[0];
    last = h->items[--h->size];

    for (;;) {
        size_t child = 2 * i + 1;
        if (child >= h->size)
            break;
        if (child + 1 < h->size && h->items[child + 1] < h->items[child])
            child++;                      /* take the smaller child */
        if (h->items[child] >= last)
            break;
        h->items[i] = h->items[child];
        i = child;
    }
    if (h->size > 0)
        h->items[i] = last;
    return 1;
}
