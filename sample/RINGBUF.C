/* RINGBUF.C - a fixed-size ring buffer of bytes.
 *
 * The classic producer/consumer queue: a writer adds at the head, a reader
 * takes from the tail, and both wrap around the end of the array.  The
 * capacity is a power of two so that wrapping is a mask, and the two
 * indexes run freely; head - tail is then the fill level even after the
 * counters themselves wrap around.
 */
#include <stddef.h>

#define RING_SIZE 256u                 /* must be a power of two */
#define RING_MASK (RING_SIZE - 1u)

struct ring {
    unsigned char data[RING_SIZE];
    unsigned head;                     /* next slot to write */
    unsigned tail;                     /* next slot to read */
};

void ring_init(struct ring *r)
{
    r->head = r->tail = 0;
}

size_t ring_count(const struct ring *r)
{
    return (size_t)(r->head - r->tail);
}

/* Returns 1 if the byte was stored, 0 if the buffer is full. */
int ring_put(struct ring *r, unsigned char byte)
{
    if (ring_count(r) == RING_SIZE)
        return 0;
    r->data[r->head++ & RING_MASK] = byte;
    return 1;
}

/* Returns the oldest byte, or -1 if the buffer is empty. */
int ring_get(struct ring *r)
{
    if (r->head == r->tail)
        return -1;
    return r->data[r->tail++ & RING_MASK];
}
