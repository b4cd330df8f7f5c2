#pragma once

// Folders for the files a test makes.
//
// Every folder lives under one root per test program, made under $TMPDIR
// before main() and removed when the program that made it exits. A death
// test's child (forked, or run again by the "threadsafe" style) finds the
// root in its environment and works inside it: whatever the child leaves,
// by exit() or by a crash, goes with its parent's root. A root left by a
// killed program goes at the next start of a test program beside it.

#include <string>

namespace scratch {

// The program's root folder.
const std::string& root();

// A fresh, empty folder under the root, named after `what`.
std::string make_dir(const std::string& what);

} // namespace scratch
