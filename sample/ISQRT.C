/* ISQRT.C - integer square root by Newton's method.
 *
 * Returns the largest r with r * r <= n, exactly, with no floating point:
 * a double has only 53 bits of mantissa, so sqrt() can be off by one for
 * large 64-bit values.  Starting above the root, Newton's steps decrease
 * steadily and stop at the floor of the root.
 */

unsigned long long isqrt(unsigned long long n)
{
    unsigned long long x, y;

    if (n < 2)
        return n;
    x = n;
    y = n / 2 + n % 2;      /* (x + n / x) / 2 for x = n, without overflow */
    while (y < x) {
        x = y;
        y = (x + n / x) / 2;
    }
    return x;
}
