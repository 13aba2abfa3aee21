/* CRC32.C - the CRC-32 checksum used by zip, gzip and PNG.
 *
 * The checksum is the remainder of a polynomial division over GF(2).  A
 * table of 256 remainders, built once, lets the loop handle a whole byte
 * per step instead of a bit.  The reflected polynomial 0xEDB88320 and the
 * inversions at both ends are what make the result match those formats:
 * crc32 of the nine bytes "123456789" is 0xCBF43926.
 */
#include <stddef.h>

static unsigned long crc_table[256];
static int table_ready = 0;

static void make_table(void)
{
    unsigned long n;
    for (n = 0; n < 256; n++) {
        unsigned long c = n;
        int k;
        for (k = 0; k < 8; k++)
            c = (c & 1) ? 0xEDB88320ul ^ (c >> 1) : c >> 1;
        crc_table[n] = c;
    }
    table_ready = 1;
}

/* Continues a running checksum: start with crc = 0, and pass the result
 * back in with the next block to checksum data that arrives in pieces. */
unsigned long crc32_update(unsigned long crc, const unsigned char *data, size_t n)
{
    size_t i;

    if (!table_ready)
        make_table();
    crc = ~crc & 0xFFFFFFFFul;
    for (i = 0; i < n; i++)
        crc = crc_table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc & 0xFFFFFFFFul;
}
