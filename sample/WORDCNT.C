/* WORDCNT.C - counts lines, words and characters of a stream, like wc.
 *
 * A word is a maximal run of characters that are not white space.  The
 * count is driven by one flag, "inside a word", which changes only at the
 * edges of words; no buffer is needed however long the lines are.
 */
#include <ctype.h>
#include <stdio.h>

struct text_counts {
    unsigned long lines;
    unsigned long words;
    unsigned long chars;
};

struct text_counts count_text(FILE *in)
{
    struct text_counts c = {0, 0, 0};
    int in_word = 0;
    int ch;

    while ((ch = getc(in)) != EOF) {
        c.chars++;
        if (ch == '\n')
            c.lines++;
        if (isspace(ch)) {
            in_word = 0;
        } else if (!in_word) {
            in_word = 1;   /* first character of a new word */
            c.words++;
        }
    }
    return c;
}
