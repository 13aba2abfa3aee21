/* GCD.C - greatest common divisor and least common multiple.
 *
 * Euclid's algorithm: gcd(a, b) = gcd(b, a mod b), and gcd(a, 0) = a.
 * Each step at least halves the larger number every two steps, so even
 * 64-bit values take fewer than a hundred iterations.
 */

unsigned long gcd(unsigned long a, unsigned long b)
{
    while (b != 0) {
        unsigned long r = a % b;
        a = b;
        b = r;
    }
    return a;
}

/* Divides before multiplying so that the result overflows only when the
 * least common multiple itself does not fit. */
unsigned long lcm(unsigned long a, unsigned long b)
{
    if (a == 0 || b == 0)
        return 0;
    return a / gcd(a, b) * b;
}
