/*
 * Reads keys, raw values and pictures out of one SQLite table. Each read passes through the same
 * steps: openStore checks both names and opens the file, ensureTable creates the table if needed,
 * and prepare compiles one SELECT whose result is copied into JUCE objects. The connection is held
 * in a local declared before the statement, so the statement is finalized first; sqlite3_close
 * refuses to close a connection that still has open statements. The picture reader builds on the
 * blob reader, which undoes the byte scrambling.
 */
#include "core/archive/KeyValueStore.h"

#include "core/archive/ContentArchiveFormat.h"
#include "core/platform/AppSupport.h"
#include "core/platform/ImageFormatLookup.h"
#include "core/platform/PlainFileName.h"
#include "core/platform/PictureReader.h"

#include <sqlite3.h>

#include <memory>

namespace
{
    constexpr int maximumTableNameLength = 64;

    struct DatabaseCloser
    {
        void operator() (sqlite3* db) const noexcept       { sqlite3_close (db); }
    };

    struct StatementFinalizer
    {
        void operator() (sqlite3_stmt* s) const noexcept   { sqlite3_finalize (s); }
    };

    using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    // Plain ASCII ranges, so an accented letter is refused, and so is the double quote; that is
    // why quotedTable needs no escaping.
    bool isIdentifierStart (juce::juce_wchar c) noexcept
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    }

    bool isIdentifierChar (juce::juce_wchar c) noexcept
    {
        return isIdentifierStart (c) || (c >= '0' && c <= '9');
    }

    /** The store's file, opened read-write and created when missing (its folder is not); null when the
        names are refused or SQLite cannot open it.
    */
    Database openStore (const juce::String& tableName, const juce::String& fileName)
    {
        // Both names are checked before the open call, because SQLITE_OPEN_CREATE would otherwise
        // leave a new file behind for a refused name.
        if (! isValidKeyValueStoreTableName (tableName))
            return {};

        auto path = keyValueStorePath (fileName);

        if (path.isEmpty())
            return {};

        sqlite3* raw = nullptr;
        const int result = sqlite3_open_v2 (path.toRawUTF8(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        Database db (raw);  // sqlite3_open_v2 may hand out a handle even on failure; it must be closed

        if (result != SQLITE_OK)
            return {};

        return db;
    }

    /** The table name as an SQL identifier. Only checked names arrive here, so the quotes merely keep
        names that happen to be SQL keywords working.
    */
    juce::String quotedTable (const juce::String& tableName)
    {
        return "\"" + tableName + "\"";
    }

    /** Creates the table when missing. Failure is left to the following statement: on a file that is not
        a database it fails too, and nothing is written.
    */
    void ensureTable (sqlite3* db, const juce::String& tableName)
    {
        // An existing table is left as it is, whatever its columns are.
        auto sql = "CREATE TABLE IF NOT EXISTS " + quotedTable (tableName) + "(key TEXT PRIMARY KEY, value BLOB)";
        sqlite3_exec (db, sql.toRawUTF8(), nullptr, nullptr, nullptr);
    }

    // Returns null when the SQL does not compile. The statement belongs to the caller and must be
    // released before db is closed.
    Statement prepare (sqlite3* db, const juce::String& sql)
    {
        sqlite3_stmt* raw = nullptr;

        // sqlite3_prepare_v2 statements re-prepare themselves after a schema change, so no retry loop.
        if (sqlite3_prepare_v2 (db, sql.toRawUTF8(), -1, &raw, nullptr) != SQLITE_OK)
        {
            sqlite3_finalize (raw);
            return {};
        }

        return Statement (raw);
    }
}

bool isValidKeyValueStoreTableName (const juce::String& tableName)
{
    // The empty test also protects the read of the first character below. "a1" passes, "1a" fails
    // on its first character and "a-b" fails in the loop.
    if (tableName.isEmpty() || tableName.length() > maximumTableNameLength)
        return false;

    auto p = tableName.getCharPointer();

    if (! isIdentifierStart (p.getAndAdvance()))
        return false;

    while (! p.isEmpty())
        if (! isIdentifierChar (p.getAndAdvance()))
            return false;

    return true;
}

bool isValidKeyValueStoreFileName (const juce::String& fileName)
{
    return isPlainFileName (fileName);
}

juce::String keyValueStorePath (const juce::String& fileName)
{
    if (! isValidKeyValueStoreFileName (fileName))
        return {};

    return getAppDataFolder().getChildFile (fileName).getFullPathName();
}

juce::StringArray readKeyValueStoreKeys (const juce::String& tableName, const juce::String& fileName)
{
    juce::StringArray keys;
    auto db = openStore (tableName, fileName);

    if (db == nullptr)
        return keys;

    ensureTable (db.get(), tableName);
    // Column 0 is the key in a table made by ensureTable, as it is declared first there.
    auto statement = prepare (db.get(), "SELECT * FROM " + quotedTable (tableName));

    if (statement == nullptr)
        return keys;

    while (sqlite3_step (statement.get()) == SQLITE_ROW)
    {
        if (sqlite3_column_count (statement.get()) < 1 || sqlite3_column_type (statement.get(), 0) == SQLITE_NULL)
            continue;

        // The text is fetched before its length: sqlite3_column_text may convert the value, and
        // sqlite3_column_bytes then gives the size of the converted UTF-8. The pointer lasts only
        // until the next step, so the key is copied into a String at once.
        const auto* text = reinterpret_cast<const char*> (sqlite3_column_text (statement.get(), 0));
        const int size = sqlite3_column_bytes (statement.get(), 0);

        if (text != nullptr)
            keys.add (juce::String::fromUTF8 (text, size));
    }

    return keys;
}

juce::MemoryBlock readKeyValueStoreBlob (const juce::String& key, const juce::String& tableName,
                                         const juce::String& fileName)
{
    juce::MemoryBlock value;
    auto db = openStore (tableName, fileName);

    if (db == nullptr)
        return value;

    ensureTable (db.get(), tableName);
    auto statement = prepare (db.get(), "SELECT value FROM " + quotedTable (tableName) + " WHERE key = ?");

    if (statement == nullptr)
        return value;

    // The length bound is in UTF-8 bytes, not characters. SQLITE_TRANSIENT makes SQLite take its
    // own copy of the key.
    auto utf8 = key.toStdString();

    if (sqlite3_bind_text (statement.get(), 1, utf8.data(), (int) utf8.size(), SQLITE_TRANSIENT) != SQLITE_OK)
        return value;

    // The key is the primary key of a table made here, so one step is enough; no row leaves the
    // value empty.
    if (sqlite3_step (statement.get()) == SQLITE_ROW)
    {
        const void* bytes = sqlite3_column_blob (statement.get(), 0);
        const int size = sqlite3_column_bytes (statement.get(), 0);

        // SQLite returns a null pointer for a NULL or zero-length blob. The bytes belong to the
        // statement, so they are copied before it is finalized.
        if (bytes != nullptr && size > 0)
            value.append (bytes, (size_t) size);
    }

    auto* data = static_cast<std::uint8_t*> (value.getData());

    // Applying the same exclusive-or again restores the byte: 0xff is stored as 0x58, and 0x58 ^
    // 0xa7 is 0xff. Only the copy in memory changes, and an empty value never enters the loop.
    for (size_t i = 0; i < value.getSize(); ++i)
        data[i] ^= ContentArchiveFormat::scrambleByte;

    return value;
}

juce::Image readKeyValueStoreImage (const juce::String& key, const juce::String& tableName,
                                    const juce::String& fileName)
{
    auto bytes = readKeyValueStoreBlob (key, tableName, fileName);

    if (bytes.isEmpty())
        return {};

    auto picture = decodePictureData (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());

    if (! picture.isDecoded())
        return {};

    return createJuceImageFromPicture (picture);
}
