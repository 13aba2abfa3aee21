/* PRIMES.C - the sieve of Eratosthenes, printing the primes below a limit.
 *
 * Crossing out the multiples of each prime p can start at p * p: smaller
 * multiples have a smaller prime factor and are crossed out already.  The
 * sieve keeps one byte per number, which is clear and fast up to a few
 * million.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Prints the primes below limit, ten to a line.  Returns the number of
 * primes, or -1 if memory runs out. */
long print_primes(FILE *out, unsigned long limit)
{
    unsigned char *composite;
    unsigned long p, m;
    long count = 0;

    if (limit < 3)
        return 0;
    composite = (unsigned char *)malloc(limit);
    if (composite == NULL)
        return -1;
    memset(composite, 0, limit);

    for (p = 2; p < limit; p++) {
        if (composite[p])
            continue;
        fprintf(out, "%lu%c", p, ++count % 10 == 0 ? '\n' : ' ');
        if (p <= (limit - 1) / p)
            for (m = p * p; m < limit; m += p)
                composite[m] = 1;
    }
    if (count % 10 != 0)
        fputc('\n', out);
    free(composite);
    return count;
}
