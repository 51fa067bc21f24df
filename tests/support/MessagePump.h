// Running the JUCE message loop from a test, without a window. Message thread (tests).
#pragma once

#include <functional>

/** Runs the message loop for a while. */
void pumpMessagesFor (int milliseconds);

/** Runs the message loop until the condition holds or the time is up; the condition's last answer. */
bool pumpMessagesUntil (const std::function<bool()>& condition, int timeoutMilliseconds = 3000);
