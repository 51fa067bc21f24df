/*
 * Accepts connections on a background thread and serves them one after another, so a delayed
 * answer also holds up the requests behind it. Tests set answers and read the records from their
 * own threads; the mutex guards the answer map, the request lines and the sent count. A request is
 * recorded before its delay and counted as sent only after its connection is closed.
 */
#include "tests/support/LoopbackHttpServer.h"

namespace
{
    // A request head larger than this is not one the program sends.
    constexpr int maxHeadBytes = 64 * 1024;
}

LoopbackHttpServer::LoopbackHttpServer()
    : juce::Thread ("LoopbackHttpServer")
{
    // When no port can be bound, port stays 0 and the thread is never started.
    if (listener.createListener (0, "127.0.0.1"))
    {
        port = listener.getBoundPort();
        startThread();
    }
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    stop();
}

void LoopbackHttpServer::stop()
{
    // The flag is set before the listener closes: closing ends the wait for a connection in run,
    // and the flag ends the loops in serve. Only then is the thread given up to 10 seconds to
    // finish.
    signalThreadShouldExit();
    listener.close();
    stopThread (10000);
}

juce::String LoopbackHttpServer::getBaseUrl() const
{
    return "http://127.0.0.1:" + juce::String (port);
}

void LoopbackHttpServer::setAnswer (const juce::String& path, Answer answer)
{
    const std::lock_guard<std::mutex> guard (lock);
    // Replaces an earlier answer for the path; a request already being served keeps the copy it
    // took.
    answers[path] = std::move (answer);
}

void LoopbackHttpServer::setTextAnswer (const juce::String& path, const juce::String& text, int delayMs)
{
    Answer answer;
    answer.body.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
    answer.contentType = "text/xml";
    answer.delayMs = delayMs;
    setAnswer (path, std::move (answer));
}

juce::StringArray LoopbackHttpServer::getRequestLines() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return requestLines;
}

int LoopbackHttpServer::getNumAnswersSent() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return answersSent;
}

bool LoopbackHttpServer::waitForRequests (int count, int timeoutMs) const
{
    for (auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
         juce::Time::getMillisecondCounter() < end; juce::Thread::sleep (5))
        if (getRequestLines().size() >= count)
            return true;

    // One last look counts a request that came in during the final sleep, and gives a zero timeout
    // a real answer.
    return getRequestLines().size() >= count;
}

void LoopbackHttpServer::run()
{
    while (! threadShouldExit())
    {
        std::unique_ptr<juce::StreamingSocket> connection (listener.waitForNextConnection());

        if (connection == nullptr)
            break;

        serve (*connection);
    }
}

void LoopbackHttpServer::serve (juce::StreamingSocket& connection)
{
    juce::MemoryBlock head;
    char buffer[1024];

    // The head ends at the first blank line; GET requests carry no body.
    while (head.getSize() < (size_t) maxHeadBytes && ! threadShouldExit())
    {
        // Waiting in slices of 100 ms lets a silent client delay a stop only briefly.
        if (connection.waitUntilReady (true, 100) <= 0)
        {
            if (! connection.isConnected())
                return;

            continue;
        }

        const int got = connection.read (buffer, (int) sizeof (buffer), false);

        if (got <= 0)
            return;

        head.append (buffer, (size_t) got);

        // The whole head is searched, not just the latest read, because the blank line may be
        // split between two reads.
        if (head.toString().contains ("\r\n\r\n"))
            break;
    }

    // From "GET /feed?id=1 HTTP/1.1" the target is "/feed?id=1" and the path "/feed"; the record
    // keeps the full line.
    const auto requestLine = head.toString().upToFirstOccurrenceOf ("\r\n", false, false);
    const auto target = requestLine.fromFirstOccurrenceOf (" ", false, false).upToFirstOccurrenceOf (" ", false, false);
    const auto path = target.upToFirstOccurrenceOf ("?", false, false);

    Answer answer;
    bool known = false;
    {
        // The lock covers only the recording and the copy of the answer, so tests can call in
        // while the delay and the writes run.
        const std::lock_guard<std::mutex> guard (lock);
        requestLines.add (requestLine);

        if (auto it = answers.find (path); it != answers.end())
        {
            answer = it->second;
            known = true;
        }
    }

    if (! known)
        answer.status = 404;

    // Sleeps in steps of 10 ms, so a delay of 25 waits about 30; a stop cuts the wait short.
    for (int waited = 0; waited < answer.delayMs && ! threadShouldExit(); waited += 10)
        juce::Thread::sleep (10);

    const juce::String statusText = answer.status == 200 ? "OK" : "Not Found";
    const auto reply = "HTTP/1.1 " + juce::String (answer.status) + " " + statusText + "\r\n"
                       "Content-Type: " + answer.contentType + "\r\n"
                       "Content-Length: " + juce::String ((juce::int64) answer.body.getSize()) + "\r\n"
                       "Connection: close\r\n\r\n";

    connection.write (reply.toRawUTF8(), (int) reply.getNumBytesAsUTF8());

    if (answer.body.getSize() > 0)
        connection.write (answer.body.getData(), (int) answer.body.getSize());

    connection.close();

    const std::lock_guard<std::mutex> guard (lock);
    ++answersSent;
}
