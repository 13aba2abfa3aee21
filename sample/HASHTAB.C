/* HASHTAB.C - a hash table from strings to ints, with separate chaining.
 *
 * Each bucket holds a linked list of the entries whose hash falls there.
 * The hash is FNV-1a: short, fast and good enough for text keys.  The
 * table doubles when it averages more than one entry per bucket, which
 * keeps lookups close to constant time.
 */
#include <stdlib.h>
#include <string.h>

struct entry {
    char *key;
    int value;
    struct entry *next;
};

struct table {
    struct entry **buckets;
    size_t bucket_count;               /* always a power of two */
    size_t size;
};

static unsigned long hash_string(const char *s)
{
    unsigned long h = 2166136261u;
    while (*s != '\0') {
        h ^= (unsigned char)*s++;
        h = (h * 16777619u) & 0xffffffffu;
    }
    return h;
}

int table_init(struct table *t)
{
    t->bucket_count = 16;
    t->size = 0;
    t->buckets = (struct entry **)calloc(t->bucket_count, sizeof *t->buckets);
    return t->buckets != NULL ? 0 : -1;
}

static struct entry **find_slot(struct table *t, const char *key)
{
    struct entry **slot = &t->buckets[hash_string(key) & (t->bucket_count - 1)];
    while (*slot != NULL && strcmp((*slot)->key, key) != 0)
        slot = &(*slot)->next;
    return slot;
}

/* Moves every entry into a table twice the size.  On failure the table
 * simply stays as it is: it still works, only more slowly. */
static void grow(struct table *t)
{
    size_t count = t->bucket_count * 2, i;
    struct entry **buckets = (struct entry **)calloc(count, sizeof *buckets);
    if (buckets == NULL)
        return;
    for (i = 0; i < t->bucket_count; i++) {
        struct entry *e = t->buckets[i];
        while (e != NULL) {
            struct entry *next = e->next;
            size_t b = hash_string(e->key) & (count - 1);
            e->next = buckets[b];
            buckets[b] = e;
            e = next;
        }
    }
    free(t->buckets);
    t->buckets = buckets;
    t->bucket_count = count;
}

/* Sets key to value, adding the key if it is new.  Returns 0, or -1 if
 * memory runs out. */
int table_set(struct table *t, const char *key, int value)
{
    struct entry **slot = find_slot(t, key);
    struct entry *e;
    size_t len;

    if (*slot != NULL) {
        (*slot)->value = value;
        return 0;
    }
    len = strlen(key) + 1;
    e = (struct entry *)malloc(sizeof *e);
    if (e == NULL)
        return -1;
    e->key = (char *)malloc(len);
    if (e->key == NULL) {
        free(e);
        return -1;
    }
    memcpy(e->key, key, len);
    e->value = value;
    e->next = NULL;
    *slot = e;
    if (++t->size > t->bucket_count)
        grow(t);
    return 0;
}

/* Returns a pointer to the value of key, or NULL if it is not there. */
int *table_get(struct table *t, const char *key)
{
    struct entry *e = *find_slot(t, key);
    return e != NULL ? &e->value : NULL;
}

void table_free(struct table *t)
{
    size_t i;
    for (i = 0; i < t->bucket_count; i++) {
        struct entry *e = t->buckets[i];
        while (e != NULL) {
            struct entry *next = e->next;
            free(e->key);
            free(e);
            e = next;
        }
    }
    free(t->buckets);
    t->buckets = NULL;
    t->bucket_count = t->size = 0;
}
