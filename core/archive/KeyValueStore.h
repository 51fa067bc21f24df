#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

// The content database: an SQLite file in the application's folder holding one key/value table per use,
// "key TEXT PRIMARY KEY, value BLOB", whose values are picture files with every byte exclusive-or'ed with
// ContentArchiveFormat::scrambleByte. The program only reads it. Each call opens and closes its own
// connection, so any thread may call; the image lists call on the message thread.
//
// Bad input reads as nothing: a table name that is not [A-Za-z_][A-Za-z0-9_]* of at most 64 characters, a
// file name that is empty, "." or ".." or holds a path separator, a file that is not a database, a folder
// that does not exist. Then no statement runs and no file is made. Outside text never becomes SQL: names
// are checked before they are quoted into a statement, keys are bound as parameters.

/** True when the text may name a table of the store. */
bool isValidKeyValueStoreTableName (const juce::String& tableName);

/** True when the text may name a store file inside the application's folder. */
bool isValidKeyValueStoreFileName (const juce::String& fileName);

/** getAppDataFolder() / fileName, as a full path; empty when the file name is refused. */
juce::String keyValueStorePath (const juce::String& fileName);

/** Every key of the table, in the order a plain "select" returns the rows. A missing file is created with
    an empty table (its folder is not). Rows whose key is NULL are skipped. Empty on any failure.
*/
juce::StringArray readKeyValueStoreKeys (const juce::String& tableName, const juce::String& fileName);

/** The unscrambled value stored under the key; empty when the key is missing, the value is empty or the
    store cannot be read.
*/
juce::MemoryBlock readKeyValueStoreBlob (const juce::String& key, const juce::String& tableName,
                                         const juce::String& fileName);

/** The value decoded by the program's own picture decoders (damaged bytes cannot crash them); the null
    image when there is no value or it is not a picture.
*/
juce::Image readKeyValueStoreImage (const juce::String& key, const juce::String& tableName,
                                    const juce::String& fileName);
