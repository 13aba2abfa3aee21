/* DAYNUM.C - dates to day numbers and back, for date arithmetic.
 *
 * "What date is 90 days after 14 November?" is awkward in years, months
 * and days and easy with a single count of days: convert, add, convert
 * back.  Day 0 is 1 January 1970, so day numbers agree with Unix time
 * divided by 86400.  Valid for Gregorian dates from 1 March of year 1 on.
 */

int is_leap_year(long year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

/* Days from 1 March to the first of each month, March first: with the
 * year starting in March, the leap day is its last day and needs no
 * special case. */
static const int month_start[12] = {0, 31, 61, 92, 122, 153, 184, 214, 245, 275, 306, 337};

/* Days from 1 March of year 0 to 1 March of year y. */
static long march_years(long y)
{
    return 365 * y + y / 4 - y / 100 + y / 400;
}

#define EPOCH 719468L   /* days from 1 March of year 0 to 1 January 1970 */

long days_from_date(long year, int month, int day)
{
    long y = month > 2 ? year : year - 1;
    int m = month > 2 ? month - 3 : month + 9;

    return march_years(y) + month_start[m] + (day - 1) - EPOCH;
}

void date_from_days(long days, long *year, int *month, int *day)
{
    long z = days + EPOCH;
    long y = z * 400 / 146097;    /* 146097 days in 400 years: a close guess */
    long d;
    int m = 11;

    /* The guess is off by at most one year either way. */
    while (march_years(y + 1) <= z)
        y++;
    while (march_years(y) > z)
        y--;

    d = z - march_years(y);
    while (month_start[m] > d)
        m--;
    *day = (int)(d - month_start[m]) + 1;
    *month = m < 10 ? m + 3 : m - 9;
    *year = *month <= 2 ? y + 1 : y;
}
