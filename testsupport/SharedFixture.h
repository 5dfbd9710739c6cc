#pragma once

// Fixture files made once per build tree and shared by every test process.
// CTest runs each test in a process of its own, many at once: a file that
// every test of a suite needs is made by the first process that asks for it,
// while the others wait for it, and is then read by all.
//
// Contract: `sharedFixture(name, recipe, make)` answers the path of a file
// named after `name` (its stem, a digest of `recipe`, its extension) in the
// build tree's "test-fixtures" folder. When no such file exists, `make` is
// called with a temporary path in that folder, under an exclusive lock of
// that name, and its file is renamed into place once `make` returns; a
// `make` that throws leaves nothing, and the next caller tries again.
// `recipe` must change whenever the file's content would: the file is kept
// across test runs. Threads and processes: any number at once.

#include <filesystem>
#include <functional>
#include <string>

namespace testsupport {

std::filesystem::path sharedFixture(const std::string& name, const std::string& recipe,
                                    const std::function<void(const std::filesystem::path&)>& make);

}  // namespace testsupport
