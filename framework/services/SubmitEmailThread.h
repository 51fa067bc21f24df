#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    Sends one newsletter sign-up: a GET request for <server>/style/js/newsletterparams.php with the
    parameters "email" and "message", the answer read and ignored. Runs on its own thread so the window
    keeps working while the service answers; made and destroyed on the message thread. Stopping it ends
    the request early.
*/
class SubmitEmailThread : public juce::Thread
{
public:
    SubmitEmailThread (const juce::String& server, const juce::String& email, const juce::String& message);
    ~SubmitEmailThread() override;

    void run() override;

    /** The address the request goes to, with its parameters. */
    juce::URL getRequestUrl() const;

    /** How long the request may take. */
    static constexpr int timeoutMs = 10000;

private:
    const juce::String server, email, message;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SubmitEmailThread)
};
