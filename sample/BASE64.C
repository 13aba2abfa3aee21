/* BASE64.C - Base64 encoding and decoding (the standard alphabet).
 *
 * Every three bytes of input become four characters of output, six bits
 * each.  A last group of one or two bytes is padded with '=' so that the
 * encoded length is always a multiple of four.
 */
#include <stddef.h>

static const char alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

/* Writes the encoding of in[0..n-1] and a terminating NUL to out, which
 * must hold 4 * ((n + 2) / 3) + 1 characters.  Returns the length. */
size_t base64_encode(const unsigned char *in, size_t n, char *out)
{
    size_t i, len = 0;

    for (i = 0; i + 2 < n; i += 3) {
        unsigned long v = ((unsigned long)in[i] << 16) | (in[i + 1] << 8) | in[i + 2];
        out[len++] = alphabet[(v >> 18) & 63];
        out[len++] = alphabet[(v >> 12) & 63];
        out[len++] = alphabet[(v >> 6) & 63];
        out[len++] = alphabet[v & 63];
    }
    if (i < n) {
        unsigned long v = (unsigned long)in[i] << 16;
        if (i + 1 < n)
            v |= (unsigned long)in[i + 1] << 8;
        out[len++] = alphabet[(v >> 18) & 63];
        out[len++] = alphabet[(v >> 12) & 63];
        out[len++] = (i + 1 < n) ? alphabet[(v >> 6) & 63] : '=';
        out[len++] = '=';
    }
    out[len] = '\0';
    return len;
}

static int sextet(char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

/* Decodes n characters (a multiple of four) into out, which must hold
 * 3 * n / 4 bytes.  Returns the number of bytes, or -1 for bad input. */
long base64_decode(const char *in, size_t n, unsigned char *out)
{
    size_t i;
    long len = 0;

    if (n % 4 != 0)
        return -1;
    for (i = 0; i < n; i += 4) {
        int a = sextet(in[i]), b = sextet(in[i + 1]);
        int last = (i + 4 == n);
        int pad2 = last && in[i + 2] == '=' && in[i + 3] == '=';
        int pad1 = last && !pad2 && in[i + 3] == '=';
        int c = pad2 ? 0 : sextet(in[i + 2]);
        int d = (pad1 || pad2) ? 0 : sextet(in[i + 3]);
        unsigned long v;

        if (a < 0 || b < 0 || c < 0 || d < 0)
            return -1;
        v = ((unsigned long)a << 18) | ((unsigned long)b << 12) | ((unsigned long)c << 6) | (unsigned long)d;
        out[len++] = (unsigned char)(v >> 16);
        if (!pad2)
            out[len++] = (unsigned char)(v >> 8);
        if (!pad1 && !pad2)
            out[len++] = (unsigned char)v;
    }
    return len;
}
