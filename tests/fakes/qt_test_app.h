#pragma once

#include <QCoreApplication>
#include <functional>

namespace orvenda::test {

// The process's QCoreApplication, created on first use, for tests that need an event loop.
QCoreApplication& CoreApp();

// Runs the event loop until done() is true or timeoutMs passes; returns done().
bool ProcessEventsUntil(const std::function<bool()>& done, int timeoutMs);

} // namespace orvenda::test
