int main(void)
{
	return 0;	/* a tab before this comment, which runs on far past the right edge of any view window that a user would open on it */
}
