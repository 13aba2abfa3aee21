/* TOKEN.C - splits a command line into words.
 *
 * Words are separated by blanks or tabs.  A double-quoted stretch keeps its
 * blanks, so  copy "my file.txt" backup  gives three words.  Unlike
 * strtok(), the splitter keeps no hidden state, so two lines can be split
 * at the same time, and it tells you when a quote was left open.
 */
#include <stddef.h>

/* Splits line in place: ends each word with a NUL and stores a pointer to
 * it in words[], at most max_words of them.  Returns the number of words,
 * or -1 if a quote is not closed.  Quote marks are removed from the words. */
int split_words(char *line, char **words, int max_words)
{
    int count = 0;
    char *in = line;

    for (;;) {
        char *out;
        int quoted = 0;

        while (*in == ' ' || *in == '\t')
            in++;
        if (*in == '\0' || *in == '\n')
            return count;
        if (count == max_words)
            return count;

        /* Copy the word onto itself, dropping quote marks; out never runs
         * ahead of in, so the copy is safe. */
        words[count++] = out = in;
        while (*in != '\0' && *in != '\n' &&
               (quoted || (*in != ' ' && *in != '\t'))) {
            if (*in == '"')
                quoted = !quoted;
            else
                *out++ = *in;
            in++;
        }
        if (quoted)
            return -1;
        if (*in == '\0' || *in == '\n') {
            *out = '\0';
            return count;
        }
        in++;              /* step over the separator before out may overwrite it */
        *out = '\0';
    }
}
