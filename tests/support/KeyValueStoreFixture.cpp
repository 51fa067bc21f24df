/*
 * Opens a database, creates its one table and inserts a row for each put. The ok flag links the
 * steps: the first failure clears it, and later inserts then return without touching the database.
 */
#include "tests/support/KeyValueStoreFixture.h"

#include <sqlite3.h>

KeyValueStoreFixture::KeyValueStoreFixture (const juce::File& file, const juce::String& tableName, std::uint8_t scramble)
    : table (tableName), scrambleByte (scramble)
{
    ok = sqlite3_open_v2 (file.getFullPathName().toRawUTF8(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;

    if (ok)
    {
        auto sql = "CREATE TABLE \"" + table + "\"(key TEXT PRIMARY KEY, value BLOB)";
        ok = sqlite3_exec (db, sql.toRawUTF8(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
}

KeyValueStoreFixture::~KeyValueStoreFixture()
{
    // SQLite can hand out a handle even when opening fails, so closing does not depend on ok; a
    // null handle is ignored.
    sqlite3_close (db);
}

KeyValueStoreFixture& KeyValueStoreFixture::put (const juce::String& key, const juce::MemoryBlock& bytes, bool scrambled)
{
    juce::MemoryBlock stored (bytes);

    if (scrambled)
        for (size_t i = 0; i < stored.getSize(); ++i)
            stored[i] = (char) ((std::uint8_t) stored[i] ^ scrambleByte);

    insert (&key, stored);
    return *this;
}

KeyValueStoreFixture& KeyValueStoreFixture::putNullKey (const juce::MemoryBlock& bytes)
{
    // SQLite lets a TEXT primary key be NULL, in more than one row too. These bytes are stored
    // without scrambling.
    insert (nullptr, bytes);
    return *this;
}

void KeyValueStoreFixture::insert (const juce::String* key, const juce::MemoryBlock& bytes)
{
    if (! ok)
        return;

    // A table name can't be a bound parameter, so it is joined into the text as a quoted
    // identifier; key and value are bound.
    auto sql = "INSERT INTO \"" + table + "\"(key, value) VALUES (?, ?)";
    sqlite3_stmt* statement = nullptr;
    ok = sqlite3_prepare_v2 (db, sql.toRawUTF8(), -1, &statement, nullptr) == SQLITE_OK;

    if (ok)
    {
        if (key != nullptr)
            sqlite3_bind_text (statement, 1, key->toRawUTF8(), -1, SQLITE_TRANSIENT);
        else
            sqlite3_bind_null (statement, 1);

        // A zero-length blob, not NULL, so "an empty value" is what the row holds.
        sqlite3_bind_blob (statement, 2, bytes.isEmpty() ? "" : bytes.getData(), (int) bytes.getSize(), SQLITE_TRANSIENT);
        // A key that is already present breaks the primary key, so the step fails and ok turns
        // false.
        ok = sqlite3_step (statement) == SQLITE_DONE;
    }

    sqlite3_finalize (statement);
}

juce::MemoryBlock KeyValueStoreFixture::encodeJpeg (const juce::Image& image)
{
    juce::MemoryOutputStream out;
    juce::JPEGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}
