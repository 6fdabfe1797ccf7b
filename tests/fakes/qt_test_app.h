#pragma once

#include <QCoreApplication>
#include <functional>

namespace orvenda::test {

// The process's QCoreApplication, created on first use, for tests that need an event loop.
QCoreApplication& CoreApp();

// Runs the event loop until done() is true or timeoutMs passes; returns done().
bool ProcessEventsUntil(const std::function<bool()>& done, int timeoutMs);

// Like ProcessEventsUntil, for checks that cost something (each may start a process): check is
// asked at most every 100 ms. True once it holds, false when timeoutMs passed first.
bool Eventually(const std::function<bool()>& check, int timeoutMs = 15000);

} // namespace orvenda::test
