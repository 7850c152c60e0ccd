// Dates: the day-number scale from 30 December 1899 (time of day as the fraction) and the
// program's date patterns.
#pragma once

#include <cstdint>
#include <string>

#include "util/SysFacts.h"

struct DateTimeParts {
  int year = 1899, month = 12, day = 30;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};

// False (and 0) for fields outside the calendar of years 1 to 9999.
bool TryEncodeDateTime(const DateTimeParts& parts, double& dateTime);
// False for values outside years 1 to 9999 and for NaN or infinity.
bool DecodeDateTime(double dateTime, DateTimeParts& parts);
// Patterns: dd mm yy yyyy hh nn ss mmmm (any case), '/' and ':' for the locale's separators;
// other characters are copied. An undecodable date-time gives an empty text.
std::string FormatDateTime(const std::string& pattern, double dateTime,
                           const SysFacts::DateLocale& locale);
std::string FormatDateTime(const std::string& pattern, double dateTime);
std::string DateDMonY(double dateTime);
std::string DateTimeDMonY(double dateTime);
std::string DateTimeStamp(bool fourDigitYear, double dateTime);
// The local clock (system fact) as a date-time, and as whole seconds on the same scale.
double NowDateTime();
std::int64_t NowSeconds();
