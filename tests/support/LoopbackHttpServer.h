// A small HTTP server on 127.0.0.1 for tests of the program's web requests: it listens on a port the system
// picks, answers each request with the canned answer of its path (404 for other paths) and records every
// request line. JUCE's URL reaches it through the real libcurl. One connection at a time, on a thread of
// its own; answers may be made to wait. Any thread.
#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <mutex>

class LoopbackHttpServer : private juce::Thread
{
public:
    struct Answer
    {
        int status = 200;
        juce::MemoryBlock body;
        juce::String contentType { "text/plain" };

        /** How long the server waits before it answers. */
        int delayMs = 0;
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer() override;

    /** True when the listener is up. */
    bool isListening() const noexcept                      { return port > 0; }

    /** "http://127.0.0.1:<port>". */
    juce::String getBaseUrl() const;

    /** The answer to requests for the path (without the query). */
    void setAnswer (const juce::String& path, Answer answer);
    void setTextAnswer (const juce::String& path, const juce::String& text, int delayMs = 0);

    /** Every request line received so far ("GET /path?query HTTP/1.1"), in order. */
    juce::StringArray getRequestLines() const;

    /** How many answers have been sent in full. */
    int getNumAnswersSent() const;

    /** Waits until at least count requests have come in; false when the time ran out. */
    bool waitForRequests (int count, int timeoutMs = 20000) const;

    /** Stops answering: the listener closes and later requests fail to connect. */
    void stop();

private:
    void run() override;
    void serve (juce::StreamingSocket& connection);

    juce::StreamingSocket listener;
    int port = 0;

    mutable std::mutex lock;
    std::map<juce::String, Answer> answers;
    juce::StringArray requestLines;
    int answersSent = 0;

    JUCE_DECLARE_NON_COPYABLE (LoopbackHttpServer)
};
