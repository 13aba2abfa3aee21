/* HEXDUMP.C - prints bytes as offset, hexadecimal and printable text.
 *
 *   00000000  48 65 6c 6c 6f 2c 20 77  6f 72 6c 64 21 0a        |Hello, world!.|
 *
 * Sixteen bytes a line, with an extra gap after the eighth so the eye can
 * find a column.  Bytes outside printable ASCII show as '.' on the right.
 */
#include <stdio.h>

void hex_dump(FILE *out, const unsigned char *data, unsigned long n)
{
    unsigned long line, i;

    for (line = 0; line < n; line += 16) {
        fprintf(out, "%08lx ", line);
        for (i = line; i < line + 16; i++) {
            if (i % 16 == 8)
                fputc(' ', out);
            if (i < n)
                fprintf(out, " %02x", data[i]);
            else
                fputs("   ", out);   /* keep the text column aligned */
        }
        fputs("  |", out);
        for (i = line; i < line + 16 && i < n; i++)
            fputc(data[i] >= 0x20 && data[i] < 0x7f ? data[i] : '.', out);
        fputs("|\n", out);
    }
}
