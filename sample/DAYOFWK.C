/* DAYOFWK.C - the day of the week of a Gregorian date.
 *
 * Count the days from 1 March of year 0, which (in the Gregorian calendar
 * run backwards) was a Wednesday, and take the count modulo 7.  Starting
 * the year in March puts the leap day at its very end, so the table of
 * month starts is the same for every year.
 */

static const char *const day_names[7] = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"
};

/* Days from 1 March to the first of each month, March first. */
static const int month_start[12] = {0, 31, 61, 92, 122, 153, 184, 214, 245, 275, 306, 337};

/* Returns 0 for Sunday through 6 for Saturday; year >= 1, month 1..12. */
int day_of_week(long year, int month, int day)
{
    long y = month > 2 ? year : year - 1;         /* Jan and Feb close the year before */
    int m = month > 2 ? month - 3 : month + 9;
    long days = 365 * y + y / 4 - y / 100 + y / 400 + month_start[m] + (day - 1);

    return (int)((days + 3) % 7);                 /* + 3: day 0 was a Wednesday */
}

const char *day_name(long year, int month, int day)
{
    return day_names[day_of_week(year, month, day)];
}
