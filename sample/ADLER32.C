/* ADLER32.C - the Adler-32 checksum of zlib streams.
 *
 * Two running sums modulo 65521, the largest prime below 65536: a is the
 * sum of the bytes, b the sum of the a's.  Cheaper than a CRC, and weaker
 * on short inputs.  Taking the remainder only every 5552 bytes is safe:
 * that is the longest run for which b cannot overflow 32 bits.
 */
#include <stddef.h>

#define ADLER_MOD 65521ul
#define ADLER_RUN 5552

/* Start with adler = 1; feed the result back in for the next block. */
unsigned long adler32_update(unsigned long adler, const unsigned char *data, size_t n)
{
    unsigned long a = adler & 0xFFFF;
    unsigned long b = (adler >> 16) & 0xFFFF;

    while (n > 0) {
        size_t run = n < ADLER_RUN ? n : ADLER_RUN;
        n -= run;
        while (run-- > 0) {
            a += *data++;
            b += a;
        }
        a %= ADLER_MOD;
        b %= ADLER_MOD;
    }
    return (b << 16) | a;
}
