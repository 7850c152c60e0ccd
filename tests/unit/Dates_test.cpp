// Tests for the date scale and date patterns (native system facts).
#include "util/Dates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CaseTable.h"
#include "util/Numbers.h"

namespace {

using namespace std::string_literals;

// Encodes a date and time with zero milliseconds; a date the encoder refuses fails the calling
// test through EXPECT_TRUE and yields 0.
double Day(int y, int m, int d, int hh = 0, int nn = 0, int ss = 0) {
  double dt = 0;
  EXPECT_TRUE(TryEncodeDateTime(DateTimeParts{y, m, d, hh, nn, ss, 0}, dt));
  return dt;
}

TEST(Dates, DateScale) {
  // Day 0 is 30 Dec 1899, so 1 Jan 1970 falls 25569 days later and dates before day 0 are
  // negative, down to -693593 for 1 Jan 0001; the scale ends at day 2958465.
  Check<std::int64_t>({
      {"day 0", static_cast<std::int64_t>(Day(1899, 12, 30)), 0},
      {"unix epoch", static_cast<std::int64_t>(Day(1970, 1, 1)), 25569},
      {"leap day", static_cast<std::int64_t>(Day(2000, 2, 29)), 36585},
      {"first day", static_cast<std::int64_t>(Day(1, 1, 1)), -693593},
      {"last day", static_cast<std::int64_t>(Day(9999, 12, 31)), 2958465},
  });
  // Starts at 1 so that each refused encode is seen to reset the result to 0.
  double dt = 1;
  // Refused in turn: 29 Feb in a year that is not a leap year, month 13, year 0, year 10000, hour
  // 24 and day 0.
  const DateTimeParts bad[] = {{2001, 2, 29}, {2000, 13, 1},    {0, 1, 1},
                               {10000, 1, 1}, {2000, 1, 1, 24}, {2000, 1, 0}};
  for (const auto& p : bad) {
    EXPECT_FALSE(TryEncodeDateTime(p, dt)) << p.year << "-" << p.month << "-" << p.day;
    EXPECT_EQ(dt, 0);
  }
  DateTimeParts p;
  ASSERT_TRUE(DecodeDateTime(Day(2026, 12, 9, 8, 3, 57), p));
  // Packs the parts into one number so a mismatch shows whole: 2026*10000 + 12*100 + 9 = 20261209.
  EXPECT_EQ(p.year * 10000 + p.month * 100 + p.day, 20261209);
  EXPECT_EQ(p.hour * 10000 + p.minute * 100 + p.second, 80357);
}

TEST(Dates, DateFormats) {
  const double dec9 = Day(2026, 12, 9, 8, 3, 57);
  // The fields in order are the date separator, the time separator and the twelve month names, as
  // the expected "09.12.26 08-03-57" shows.
  const SysFacts::DateLocale german{".",
                                    "-",
                                    {"Januar", "Februar", "Marz", "April", "Mai", "Juni", "Juli",
                                     "August", "September", "Oktober", "November", "Dezember"}};
  // -1.25 is day -1 (29 Dec) with its fraction read as 0.25 of a day, 06:00, not 18:00;
  // 0.9999999999 of a day is 86399.99999 s, which rounds to midnight and so into 29 Feb; values
  // outside 0001 to 9999, NaN and infinity give an empty string; a lone d or a third y is copied
  // as it stands.
  Check<std::string>({
      {"DateDMonY", DateDMonY(dec9), "09-DEC-2026"},
      {"DateTimeDMonY", DateTimeDMonY(dec9), "09-DEC-2026 08:03:57"},
      {"stamp", DateTimeStamp(false, dec9), "09/12/26 08:03:57"},
      {"stamp four digits", DateTimeStamp(true, dec9), "09/12/2026 08:03:57"},
      {"day 0", DateTimeDMonY(0), "30-DEC-1899 00:00:00"},
      {"before day 0", DateTimeDMonY(-1.25), "29-DEC-1899 06:00:00"},
      {"January", DateDMonY(Day(2024, 1, 5)), "05-JAN-2024"},
      {"first year", DateDMonY(-693593), "01-JAN-0001"},
      {"last second", DateTimeDMonY(Day(9999, 12, 31, 23, 59, 59)), "31-DEC-9999 23:59:59"},
      {"rounds into next day", DateTimeDMonY(Day(2000, 2, 28) + 0.9999999999),
       "29-FEB-2000 00:00:00"},
      {"after the calendar", DateTimeDMonY(2958466.5), ""},
      {"before the calendar", DateDMonY(-700000), ""},
      {"NaN", DateTimeStamp(false, std::nan("")), ""},
      {"infinity", DateTimeStamp(true, HUGE_VAL), ""},
      {"huge", DateDMonY(1e300), ""},
      {"month name", FormatDateTime("mmmm yyyy", dec9), "December 2026"},
      {"locale separators", FormatDateTime("dd/mm/yy hh:nn:ss", dec9, german), "09.12.26 08-03-57"},
      {"locale month name", FormatDateTime("d MMMM", dec9, german), "d Dezember"},
      {"other characters copied", FormatDateTime("[yyyy] x", dec9), "[2026] x"},
      {"odd letters", FormatDateTime("yyy", dec9), "26y"},
  });
}

TEST(Dates, Now) {
  const double now = NowDateTime();
  DateTimeParts p;
  ASSERT_TRUE(DecodeDateTime(now, p));
  EXPECT_GE(p.year, 2020);
  const std::int64_t secs = NowSeconds();
  // now * 86400 turns days since day 0 into seconds, so NowSeconds is held to the same origin; 2
  // seconds allow for the time between the two calls and for rounding.
  EXPECT_LE(std::llabs(secs - std::llround(now * 86400.0)), 2);
}

}  // namespace
