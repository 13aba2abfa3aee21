/* LLIST.C - a singly linked list of ints: push, reverse, free.
 *
 * Reversal is the routine worth reading: it walks the list once, turning
 * each next pointer round, and needs no memory beyond three pointers.
 */
#include <stdlib.h>

struct node {
    int value;
    struct node *next;
};

/* Adds value at the front.  Returns the new head, or NULL (with the list
 * unchanged) if memory runs out. */
struct node *list_push(struct node *head, int value)
{
    struct node *n = (struct node *)malloc(sizeof *n);
    if (n == NULL)
        return NULL;
    n->value = value;
    n->next = head;
    return n;
}

struct node *list_reverse(struct node *head)
{
    struct node *done = NULL;   /* the part already reversed */

    while (head != NULL) {
        struct node *rest = head->next;
        head->next = done;
        done = head;
        head = rest;
    }
    return done;
}

void list_free(struct node *head)
{
    while (head != NULL) {
        struct node *next = head->next;   /* read before the node is gone */
        free(head);
        head = next;
    }
}
