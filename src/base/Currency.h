#pragma once
// Money inside the library: a signed 64-bit count of 1/10,000 euro.
// Guarantees: conversion from a stored float rounds value x 10,000 to the nearest count,
// halves to even; sums, differences and comparisons are exact; any result outside the
// 64-bit range raises IntegerOverflowError instead of wrapping.

#include <compare>
#include <cstdint>

namespace scholing {

class Currency {
public:
    static constexpr std::int64_t CountsPerEuro = 10000;

    constexpr Currency() = default;

    static constexpr Currency FromCount(std::int64_t count) { return Currency(count); }
    static Currency FromEuros(std::int64_t euros);
    // The stored form of a money field: a float amount of euros.
    static Currency FromDouble(double euros);

    constexpr std::int64_t Count() const { return count_; }
    double ToDouble() const { return static_cast<double>(count_) / CountsPerEuro; }
    long double ToEuros() const { return static_cast<long double>(count_) / CountsPerEuro; }

    Currency operator+(Currency other) const;
    Currency operator-(Currency other) const;
    Currency operator-() const;
    Currency& operator+=(Currency other) { return *this = *this + other; }
    Currency& operator-=(Currency other) { return *this = *this - other; }

    constexpr auto operator<=>(const Currency&) const = default;

private:
    constexpr explicit Currency(std::int64_t count) : count_(count) {}

    std::int64_t count_ = 0;  // 1/10,000 euro
};

}  // namespace scholing
