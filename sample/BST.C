/* BST.C - an unbalanced binary search tree of ints.
 *
 * Smaller keys go left, larger keys go right, so an in-order walk visits
 * the keys sorted.  Without balancing, keys inserted in sorted order make
 * the tree a list; shuffle them first, or use a balanced tree, when that
 * can happen.
 */
#include <stdio.h>
#include <stdlib.h>

struct tree {
    int key;
    struct tree *left;
    struct tree *right;
};

/* Inserts key unless it is present.  Returns 0, or -1 if memory runs out.
 * Walking with a pointer to the link to change avoids a special case for
 * the empty tree. */
int tree_insert(struct tree **link, int key)
{
    while (*link != NULL) {
        if (key == (*link)->key)
            return 0;
        link = key < (*link)->key ? &(*link)->left : &(*link)->right;
    }
    *link = (struct tree *)malloc(sizeof **link);
    if (*link == NULL)
        return -1;
    (*link)->key = key;
    (*link)->left = (*link)->right = NULL;
    return 0;
}

int tree_contains(const struct tree *t, int key)
{
    while (t != NULL && t->key != key)
        t = key < t->key ? t->left : t->right;
    return t != NULL;
}

void tree_print_in_order(const struct tree *t, FILE *out)
{
    if (t == NULL)
        return;
    tree_print_in_order(t->left, out);
    fprintf(out, "%d\n", t->key);
    tree_print_in_order(t->right, out);
}

void tree_free(struct tree *t)
{
    if (t == NULL)
        return;
    tree_free(t->left);
    tree_free(t->right);
    free(t);
}
