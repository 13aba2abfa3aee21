/* ROT13.C - rotates letters thirteen places, a filter from stdin to stdout.
 *
 * Thirteen is half the alphabet, so the same program both hides and shows
 * a text.  Only the 26 ASCII letters move; everything else passes through.
 */
#include <stdio.h>

static int rot13(int c)
{
    if (c >= 'a' && c <= 'z')
        return 'a' + (c - 'a' + 13) % 26;
    if (c >= 'A' && c <= 'Z')
        return 'A' + (c - 'A' + 13) % 26;
    return c;
}

int main(void)
{
    int c;
    while ((c = getchar()) != EOF)
        putchar(rot13(c));
    return 0;
}
