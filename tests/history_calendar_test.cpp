// The schedule's dates: the worked examples, the old every-fourth-year rule up to its limit,
// the draw index of a date, month calendars and the selection texts.
#include <gtest/gtest.h>

#include <string>

#include "history/calendar.h"
#include "history/draw_history.h"
#include "tests/history_fixture.h"

namespace lumora {
namespace {

const DrawHistory& OnSchedule() {
  static const DrawHistory history = HistoryFromDraws(fixture::DrawsWith(kMaxDrawCount));
  return history;
}

struct DateCase {
  int k;
  std::string_view weekday;
  int day;
  int month;
  int year;
  std::string_view text;
};

TEST(DrawDate, WorkedExamples) {
  const DateCase cases[] = {
      {0, "Friday", 11, 10, 1991, "Friday October 11, 1991"},
      {1, "Tuesday", 15, 10, 1991, "Tuesday October 15, 1991"},
      {6, "Friday", 1, 11, 1991, "Friday November  1, 1991"},
      {234, "Friday", 7, 1, 1994, "Friday January  7, 1994"},
      {235, "Monday", 10, 1, 1994, "Monday January 10, 1994"},
      {239, "Friday", 14, 1, 1994, "Friday January 14, 1994"},
      {793, "Thursday", 29, 2, 1996, "Thursday February 29, 1996"},
      {1052, "Wednesday", 26, 2, 1997, "Wednesday February 26, 1997"},
      {1053, "Thursday", 27, 2, 1997, "Thursday February 27, 1997"},
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(c.k);
    const Date date = BuiltInDrawDate(c.k);
    EXPECT_EQ(WeekdayNames[static_cast<std::size_t>(date.weekday)], c.weekday);
    EXPECT_EQ(date.day, c.day);
    EXPECT_EQ(date.month, c.month);
    EXPECT_EQ(date.year, c.year);
    EXPECT_EQ(FormatDateText(date).view(), c.text);
    EXPECT_EQ(DateText(OnSchedule(), c.k), c.text);
  }
}

// The schedule as first written: a running day count folded into eight- and four-year blocks
// and months, with every fourth year a leap year. It is right up to February 28, 2100.
Date FourthYearRuleDate(int k) {
  std::array<int, 13> monthDays = MonthDays;
  int year, month, days, weekday;
  if (k < 235) {
    year = 1991;
    month = 10;
    days = (k / 2) * 7 + 11;
    weekday = 5;
    if (k % 2 == 1) {
      weekday = 2;
      days += 4;
    }
  } else {
    year = 1994;
    month = 1;
    days = ((k - 235) / 5) * 7 + 10 + (k % 5);
    weekday = (k % 5) + 1;
  }
  while (days > 2922) {
    days -= 2922;
    year += 8;
  }
  while (days > 1461) {
    days -= 1461;
    year += 4;
  }
  while (true) {
    monthDays[2] = (year - 1984) % 4 == 0 ? 29 : 28;
    if (days > monthDays[month]) {
      days -= monthDays[month];
      ++month;
    }
    if (month > 12) {
      month = 1;
      ++year;
    }
    monthDays[2] = (year - 1984) % 4 == 0 ? 29 : 28;
    if (days <= monthDays[month]) break;
  }
  return Date{weekday, days, month, year};
}

TEST(DrawDate, AgreesWithTheFourthYearRuleUntilMarch2100AndThenStaysGregorian) {
  int firstDifference = -1;
  for (int k = 0; k < kMaxDrawCount + 1; ++k) {
    const Date date = BuiltInDrawDate(k);
    const Date old = FourthYearRuleDate(k);
    const bool before2100March =
        old.year < 2100 || (old.year == 2100 && old.month <= 2 && old.day <= 28);
    if (before2100March) {
      ASSERT_EQ(date, old) << "draw " << k;
    } else if (firstDifference < 0 && !(date == old)) {
      firstDifference = k;
    }
    // The weekday agrees with the month calendar, and the day is a real day of its month.
    ASSERT_GE(date.day, 1);
    ASSERT_LE(date.day, MonthLength(date.year, date.month)) << "draw " << k;
    ASSERT_EQ(date.weekday, (MonthStartWeekday(date.year, date.month) - 1 + date.day - 1) % 7)
        << "draw " << k;
  }
  ASSERT_GE(firstDifference, 0);
  // 2100 is no leap year: the draw after Friday February 26, 2100 falls on Monday March 1.
  const Date date = BuiltInDrawDate(firstDifference);
  EXPECT_EQ(FourthYearRuleDate(firstDifference), (Date{1, 29, 2, 2100}));
  EXPECT_EQ(date, (Date{1, 1, 3, 2100}));
  EXPECT_EQ(BuiltInDrawDate(firstDifference - 1), (Date{5, 26, 2, 2100}));
}

TEST(DrawDate, TwiceWeeklyThenEveryWeekday) {
  for (int k = 1; k < 2000; ++k) {
    const Date date = BuiltInDrawDate(k);
    if (k < 235) {
      EXPECT_EQ(date.weekday, k % 2 == 1 ? 2 : 5) << k;  // Tuesday, Friday
    } else {
      EXPECT_EQ(date.weekday, k % 5 + 1) << k;  // Monday .. Friday
    }
  }
}

TEST(DrawIndexOf, InvertsDrawDateForEveryDraw) {
  for (int k = 0; k < kMaxDrawCount; ++k) {
    const Date date = BuiltInDrawDate(k);
    ASSERT_EQ(DrawIndexOf(date.year, date.month, date.day), k) << IsoDate(date);
  }
}

TEST(DrawIndexOf, DaysWithoutADraw) {
  struct Case {
    int year, month, day;
  };
  const Case cases[] = {
      {1991, 10, 8},                 // a Tuesday before the first draw
      {1991, 10, 12},                // Saturday
      {1991, 10, 14},                // Monday of the twice-weekly years
      {1994, 1, 8},   {1994, 1, 9},  // the weekend between the two schedules
      {1997, 2, 30},                 // no such day
      {1996, 13, 1},  {1997, 3, 1},  // Saturday
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
    EXPECT_FALSE(DrawIndexOf(c.year, c.month, c.day).has_value());
  }
  EXPECT_EQ(DrawIndexOf(1994, 1, 4), 233);   // the last Tuesday draw
  EXPECT_EQ(DrawIndexOf(1994, 1, 11), 236);  // a Tuesday of the weekday schedule
}

TEST(MonthStartWeekday, WorkedExamplesAndGregorianWeekdaysFrom1901To2299) {
  EXPECT_EQ(MonthStartWeekday(1991, 10), 3);
  EXPECT_EQ(MonthStartWeekday(1994, 1), 7);
  EXPECT_EQ(MonthStartWeekday(2000, 2), 3);
  // Against a day count: January 1, 1901 was a Tuesday (3).
  int weekday = 2;  // 0 = Sunday
  for (int year = 1901; year <= 2299; ++year) {
    for (int month = 1; month <= 12; ++month) {
      ASSERT_EQ(MonthStartWeekday(year, month), weekday + 1) << year << "-" << month;
      weekday = (weekday + MonthLength(year, month)) % 7;
    }
  }
}

TEST(MonthLength, LeapYears) {
  EXPECT_EQ(MonthLength(1996, 2), 29);
  EXPECT_EQ(MonthLength(1997, 2), 28);
  EXPECT_EQ(MonthLength(2000, 2), 29);
  EXPECT_EQ(MonthLength(2100, 2), 28);
  EXPECT_EQ(MonthLength(1991, 10), 31);
  EXPECT_EQ(MonthLength(1991, 11), 30);
}

TEST(CalendarTables, NamesAndDays) {
  EXPECT_EQ(WeekdayNames[0], "Sunday");
  EXPECT_EQ(WeekdayNames[6], "Saturday");
  EXPECT_EQ(MonthNames[1], "January");
  EXPECT_EQ(MonthNames[12], "December");
  int days = 0;
  for (int month = 1; month <= 12; ++month) days += MonthDays[static_cast<std::size_t>(month)];
  EXPECT_EQ(days, 365);
}

TEST(SelectionTexts, DateAndRange) {
  EXPECT_EQ(SelectedDateText(OnSchedule(), 0), "Friday October 11, 1991");
  EXPECT_EQ(SelectedRangeText(OnSchedule(), 0),
            "Friday October 11, 1991" + std::string(6, ' ') + " (1 Draw)");
  EXPECT_EQ(SelectedRangeText(OnSchedule(), 1052), "Wednesday February 26, 1997   (1053 Draws)");
  EXPECT_EQ(SelectedRangeText(OnSchedule(), 1), "Tuesday October 15, 1991      (2 Draws)");
  // The longest date texts, 28 characters ("Wednesday September 28, 1994"), still get one blank.
  int longest = 0;
  for (int k = 235; k < 2000; ++k) {
    if (SelectedDateText(OnSchedule(), k).size() == 28) {
      ++longest;
      EXPECT_EQ(SelectedRangeText(OnSchedule(), k),
                SelectedDateText(OnSchedule(), k) + "  (" + std::to_string(k + 1) + " Draws)");
    }
  }
  EXPECT_GT(longest, 0);
}

TEST(NextDrawDayAfter, TheNextDayOnADrawDay) {
  const WeekdaySet monWedSat = WeekdayBit(1) | WeekdayBit(3) | WeekdayBit(6);
  EXPECT_EQ(NextDrawDayAfter(DayNumber(2009, 1, 7), monWedSat), DayNumber(2009, 1, 10));
  EXPECT_EQ(NextDrawDayAfter(DayNumber(2009, 1, 10), monWedSat), DayNumber(2009, 1, 12));
  EXPECT_EQ(NextDrawDayAfter(DayNumber(2009, 1, 8), monWedSat), DayNumber(2009, 1, 10));
  // One draw day a week, across the end of a year and a leap day.
  EXPECT_EQ(NextDrawDayAfter(DayNumber(2009, 12, 30), WeekdayBit(3)), DayNumber(2010, 1, 6));
  EXPECT_EQ(NextDrawDayAfter(DayNumber(2012, 2, 28), kEveryWeekday), DayNumber(2012, 2, 29));
}

TEST(DayOfIsoDate, RealDaysOnly) {
  EXPECT_EQ(DayOfIsoDate("1991-10-11"), DayNumber(1991, 10, 11));
  EXPECT_EQ(DayOfIsoDate("2000-02-29"), DayNumber(2000, 2, 29));
  for (const char* bad : {"2100-02-29", "1997-13-01", "1997-00-10", "1997-2-26", "1997-02-26 ",
                          "1997/02/26", "19a7-02-26", "", "+997-02-26"}) {
    EXPECT_FALSE(DayOfIsoDate(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace lumora
