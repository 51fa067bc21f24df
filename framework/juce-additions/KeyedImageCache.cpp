/*
 * Keeps images in a list owned by one lazily created store, to which the static functions forward.
 * Adding an entry starts a two-second timer that drops stale entries and stops itself once the
 * list is empty. Lookups renew an entry's time stamp, which the purge compares with the timeout.
 */
#include "framework/juce-additions/KeyedImageCache.h"

namespace
{
    //==============================================================================
    // The entries, newest last, and the purge timer. Message thread.
    class KeyedImageStore : private juce::Timer,
                            private juce::DeletedAtShutdown
    {
    public:
        ~KeyedImageStore() override
        {
            stopTimer();
            // Resets the singleton pointer, which would otherwise dangle after JUCE deletes the
            // store at shutdown.
            clearSingletonInstance();
        }

        void add (const juce::String& key, const juce::Image& image)
        {
            if (key.isEmpty() || image.isNull())
                return;

            // An existing entry with the same key is not replaced; it stays behind the new one and
            // ages by itself.
            entries.push_back ({ key, image, juce::Time::getApproximateMillisecondCounter() });

            if (! isTimerRunning())
                startTimer (2000);
        }

        juce::Image get (const juce::String& key)
        {
            if (key.isEmpty())
                return {};

            // Searching from the back finds the newest duplicate first, and only that one has its
            // time renewed.
            for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            {
                if (it->key == key)
                {
                    it->lastUseTime = juce::Time::getApproximateMillisecondCounter();
                    return it->image;
                }
            }

            return {};
        }

        void remove (const juce::String& key)
        {
            // The timer is left running even if this empties the list; its next tick stops it.
            entries.erase (std::remove_if (entries.begin(), entries.end(),
                                           [&key] (const Entry& e) { return e.key == key; }),
                           entries.end());
        }

        void clear()
        {
            entries.clear();
            stopTimer();
        }

        void setTimeout (int milliseconds)
        {
            // Clamped before the cast, since a negative value would become a huge unsigned
            // timeout.
            timeoutMs = (juce::uint32) juce::jmax (0, milliseconds);
        }

        JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (KeyedImageStore)

    private:
        struct Entry
        {
            juce::String key;
            juce::Image image;
            juce::uint32 lastUseTime;
        };

        void timerCallback() override
        {
            const auto now = juce::Time::getApproximateMillisecondCounter();

            // An entry that someone else still holds stays; one only this cache holds goes after the timeout.
            entries.erase (std::remove_if (entries.begin(), entries.end(),
                                           [now, this] (const Entry& e)
                                           {
                                               // The unsigned subtraction stays correct when the
                                               // counter wraps. With a 5000 ms timeout, an entry
                                               // last used at 1000 survives a tick at 6000 and goes
                                               // at the next one. Being held elsewhere does not
                                               // renew the time, so an entry released long after
                                               // its last lookup can go at the very next tick.
                                               return e.image.getReferenceCount() <= 1
                                                   && now - e.lastUseTime > timeoutMs;
                                           }),
                           entries.end());

            if (entries.empty())
                stopTimer();
        }

        std::vector<Entry> entries;
        juce::uint32 timeoutMs = 5000;      // JUCE's ImageCache default
    };

    JUCE_IMPLEMENT_SINGLETON (KeyedImageStore)
}

void KeyedImageCache::add (const juce::String& key, const juce::Image& image)
{
    JUCE_ASSERT_MESSAGE_THREAD
    KeyedImageStore::getInstance()->add (key, image);
}

juce::Image KeyedImageCache::get (const juce::String& key)
{
    JUCE_ASSERT_MESSAGE_THREAD
    return KeyedImageStore::getInstance()->get (key);
}

void KeyedImageCache::remove (const juce::String& key)
{
    JUCE_ASSERT_MESSAGE_THREAD
    KeyedImageStore::getInstance()->remove (key);
}

void KeyedImageCache::setCacheTimeout (int milliseconds)
{
    KeyedImageStore::getInstance()->setTimeout (milliseconds);
}

void KeyedImageCache::clear()
{
    KeyedImageStore::getInstance()->clear();
}
