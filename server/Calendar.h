// Days of the calendar in universal time, as the ranking boards and rules count them.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

using Day = std::chrono::year_month_day;

// A day as the number YYYYMMDD, the form the store keeps and compares.
inline int DayKey(const Day& day) {
    return static_cast<int>(day.year()) * 10000 + static_cast<int>(unsigned(day.month())) * 100 +
           static_cast<int>(unsigned(day.day()));
}

inline Day DayOfKey(int key) {
    return Day{std::chrono::year{key / 10000}, std::chrono::month{unsigned(key / 100 % 100)},
               std::chrono::day{unsigned(key % 100)}};
}

inline Day DayOf(std::chrono::system_clock::time_point when) {
    return Day{std::chrono::floor<std::chrono::days>(when)};
}

inline Day AddDays(const Day& day, int count) {
    return Day{std::chrono::sys_days{day} + std::chrono::days{count}};
}

// "2026-12-18".
inline std::string DayText(const Day& day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                  unsigned(day.month()), unsigned(day.day()));
    return text;
}

inline std::string DayKeyText(int key) {
    return DayText(DayOfKey(key));
}
