/* TRIM.C - removes white space from both ends of a string, in place.
 *
 * The characters are cast to unsigned char before isspace() sees them: a
 * plain char holding an accented letter is negative on most compilers, and
 * passing a negative value to isspace() is undefined behaviour.
 */
#include <ctype.h>
#include <string.h>

/* Returns s, now without leading and trailing white space. */
char *trim(char *s)
{
    char *start = s;
    size_t len;

    while (*start != '\0' && isspace((unsigned char)*start))
        start++;

    len = strlen(start);
    while (len > 0 && isspace((unsigned char)start[len - 1]))
        len--;

    /* memmove, not strcpy: the two ranges overlap. */
    memmove(s, start, len);
    s[len] = '\0';
    return s;
}
