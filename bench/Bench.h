#pragma once

// Small pieces every part of the headless benchmark uses: its clock, its way
// to give up, and the statistics it prints.

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace bench {

// CLOCK_MONOTONIC, ns.
long long now_ns();

// Ends the program with status 2 and the reason on stderr.
[[noreturn]] void die(const std::string& why);

double median(std::vector<double> v);

// Least-squares slope of ys against xs.
double slope(const std::vector<double>& xs, const std::vector<double>& ys);

} // namespace bench
