// Scramble: the "Scrambled=01" text form (prefix, key character, body), optionally as
// hexadecimal digits.
#pragma once

#include <string>

std::string Scramble(const std::string& text, bool encode, bool hexadecimal);
// The per-character transform of the scrambled form; applying it twice with one key restores the
// text.
std::string ScrambleBody(const std::string& text, unsigned char key);
