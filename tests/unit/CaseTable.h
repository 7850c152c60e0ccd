// CaseTable: a table of named cases, each checked with its name in the failure message.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

template <typename T>
struct Case {
  const char* what;
  T got, want;
};

template <typename T>
void Check(std::initializer_list<Case<T>> cases) {
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}
