/* BITSET.C - a set of small integers kept as bits.
 *
 * One bit per possible member: 1000 members cost 125 bytes, and union or
 * intersection of two sets is a loop of word-wide ORs or ANDs.  The
 * population count uses the "clear the lowest set bit" trick, which loops
 * once per member rather than once per bit.
 */
#include <limits.h>
#include <stddef.h>

#define WORD_BITS (sizeof(unsigned long) * CHAR_BIT)
#define BITSET_WORDS(n) (((n) + WORD_BITS - 1) / WORD_BITS)

void bit_set(unsigned long *set, size_t i)
{
    set[i / WORD_BITS] |= 1ul << (i % WORD_BITS);
}

void bit_clear(unsigned long *set, size_t i)
{
    set[i / WORD_BITS] &= ~(1ul << (i % WORD_BITS));
}

int bit_test(const unsigned long *set, size_t i)
{
    return (set[i / WORD_BITS] >> (i % WORD_BITS)) & 1ul;
}

/* Number of members of a set of nbits possible members. */
size_t bit_count(const unsigned long *set, size_t nbits)
{
    size_t i, count = 0;
    for (i = 0; i < BITSET_WORDS(nbits); i++) {
        unsigned long w = set[i];
        while (w != 0) {
            w &= w - 1;      /* drops the lowest 1 bit */
            count++;
        }
    }
    return count;
}

/* a becomes the union of a and b; both hold nbits possible members. */
void bit_union(unsigned long *a, const unsigned long *b, size_t nbits)
{
    size_t i;
    for (i = 0; i < BITSET_WORDS(nbits); i++)
        a[i] |= b[i];
}
