/*
 * Sends a sign-up as one web request on its own thread and reads the answer to its end without
 * keeping it. The strings are copied before the thread starts and stay constant, so run reads them
 * without a lock.
 */
#include "framework/services/SubmitEmailThread.h"

SubmitEmailThread::SubmitEmailThread (const juce::String& serverToUse, const juce::String& emailToSend,
                                      const juce::String& messageToSend)
    : juce::Thread ("SubmitEmailThread"), server (serverToUse), email (emailToSend), message (messageToSend)
{
}

SubmitEmailThread::~SubmitEmailThread()
{
    stopThread (timeoutMs);
}

juce::URL SubmitEmailThread::getRequestUrl() const
{
    return juce::URL (server.trimCharactersAtEnd ("/") + "/style/js/newsletterparams.php")
               .withParameter ("email", email)
               .withParameter ("message", message);
}

void SubmitEmailThread::run()
{
    const auto options = juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
                             .withConnectionTimeoutMs (timeoutMs)
                             .withProgressCallback ([this] (int, int) { return ! threadShouldExit(); });

    // An unknown length is reported as -1 and still gets read; only a length of 0 skips the loop.
    // Each turn checks for a stop request.
    if (auto stream = getRequestUrl().createInputStream (options))
        while (! threadShouldExit() && ! stream->isExhausted() && stream->getTotalLength() != 0)
        {
            char buffer[1024];

            if (stream->read (buffer, (int) sizeof (buffer)) <= 0)
                break;
        }
}
