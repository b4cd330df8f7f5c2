#pragma once

// Small pieces every part of the headless benchmark uses: its clock, its way
// to give up, the statistics it prints, and its steps over the headless
// runner. A step sets the input itself, at the present that asks it.

#include "Runner.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace bench {

using runner::Runner;
using Step = runner::BasicStep<Runner>;

// A step asked at every present until it returns true.
Step until(std::function<bool(Runner&)> f);
// A step that sets input once, for the next frame.
Step act(std::function<void(Runner&)> f);
// Walks with these keys held until a screen entry has replaced the overlay.
Step walk_to_next_screen(std::initializer_list<int> keys);
// Every root menu that started a game by the mouse finishes that pass,
// present included, when the game returns, before it sees the end flag:
// the steps for those presents, then the game's end.
std::vector<Step> unwinding(int menus);

// The level's overlay: replaced at each screen entry.
BITMAP* overlay(Runner& game);

// Runs the game through the steps, the pointer in no zone and no key held
// at the start; dies if the game and the steps do not end together.
void play(runner::ScriptedRunner& game, std::vector<Step> steps);

// CLOCK_MONOTONIC, ns.
long long now_ns();

// Ends the program with status 2 and the reason on stderr.
[[noreturn]] void die(const std::string& why);

double median(std::vector<double> v);

// Least-squares slope of ys against xs.
double slope(const std::vector<double>& xs, const std::vector<double>& ys);

} // namespace bench
