// Content databases written for tests straight through the SQLite C API, independent of the store's reader:
// one key/value table, rows in the order they are put. Test thread.
#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <cstdint>

struct sqlite3;

class KeyValueStoreFixture
{
public:
    /** Opens (creating) the file and creates the table "key TEXT PRIMARY KEY, value BLOB". */
    KeyValueStoreFixture (const juce::File& file, const juce::String& tableName, std::uint8_t scrambleByte);
    ~KeyValueStoreFixture();

    /** Stores the bytes under the key, exclusive-or'ed with the scramble byte unless scrambled is false. */
    KeyValueStoreFixture& put (const juce::String& key, const juce::MemoryBlock& bytes, bool scrambled = true);

    /** Stores a row whose key is NULL. */
    KeyValueStoreFixture& putNullKey (const juce::MemoryBlock& bytes);

    /** False once any statement failed. */
    bool isOk() const noexcept  { return ok; }

    /** The picture as JPEG file bytes. */
    static juce::MemoryBlock encodeJpeg (const juce::Image& image);

private:
    void insert (const juce::String* key, const juce::MemoryBlock& bytes);

    sqlite3* db = nullptr;
    juce::String table;
    std::uint8_t scrambleByte;
    bool ok = true;

    JUCE_DECLARE_NON_COPYABLE (KeyValueStoreFixture)
};
