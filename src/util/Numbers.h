// Numbers: padding, number and size formatting, hexadecimal, random numbers and the millisecond
// clock. Pure functions unless a system fact is noted.
#pragma once

#include <cstdint>
#include <string>

std::string PadLeft(const std::string& text, int width, char pad);
std::string ZeroPad(const std::string& text, int width);
std::string IntToZeroPad(std::int64_t value, int width);
std::string GroupThousands(const std::string& numberText);
std::string SizeText(std::int64_t bytes, std::int64_t unit, int fractional, bool group);
std::string SizeInKB(std::int64_t bytes, int fractional, bool group);
std::string SizeInMB(std::int64_t bytes, int fractional, bool group);
// Fixed notation with the locale's decimal separator (system fact) and no thousands separators.
std::string FixedText(double value, int decimals);
std::string FixedTextWith(double value, int decimals, const std::string& decimalSeparator);
std::string BoolToText(bool value);
std::int64_t ParseNumber(const std::string& text, int base);
std::int64_t HexToInt64(const std::string& text);
std::string HexDump(const std::string& text, bool spaced, bool withPrefix);
std::string HexDecode(const std::string& text);
std::int64_t Min64(std::int64_t a, std::int64_t b);
std::int64_t Max64(std::int64_t a, std::int64_t b);
std::int64_t Clamp64(std::int64_t value, std::int64_t low, std::int64_t high);
// The number RandomInRange draws for one seed: equal seeds give equal numbers.
std::int64_t RandomFromSeed(std::uint64_t seed, std::int64_t low, std::int64_t high);
// Reseeds from the clock tick (system fact) on every call.
std::int64_t RandomInRange(std::int64_t low, std::int64_t high);
std::string RandomText(std::int64_t low, std::int64_t high);
// The performance counter in milliseconds (system fact).
std::int64_t MillisecondClock();
