// The stock-preset installer over a fixture archive in a temporary data root, with the log captured: the
// first start, updates that never touch a preset the user changed, restoring missing files, left-over
// working folders, earlier folders, failed renames, retired placeholders, hostile names, and a second
// pass that changes nothing. Headless.
#include "card/presets/StockPresetInstaller.h"
#include "core/archive/ContentArchive.h"
#include "core/archive/ContentArchiveFormat.h"
#include "core/archive/ScopedContentArchiveOverride.h"
#include "tests/core/archive/ContentArchiveTestSupport.h"
#include "tests/support/ContentArchiveFixture.h"

#include <juce_cryptography/juce_cryptography.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <unistd.h>

namespace
{
    using Items = std::vector<std::pair<juce::String, juce::MemoryBlock>>;

    // The archive fixture takes its items as raw bytes, so this conversion is used both for the
    // stored items and as the input of md5().
    juce::MemoryBlock bytes (const char* text)            { return ContentArchiveFixture::bytesOf (text); }
    // toHexString gives lower-case digits. The installer compares list values with a file's hash
    // exactly, so every hash written into a fixture list has to come from here.
    juce::String md5 (const char* text)                   { return juce::MD5 (bytes (text)).toHexString(); }

    /** The log lines of the pass. */
    struct CapturedLog : public juce::Logger
    {
        // JUCE keeps a bare pointer to the current logger and takes no ownership, so this object
        // has to live for as long as the pass that it listens to.
        CapturedLog()   { juce::Logger::setCurrentLogger (this); }
        // Taking the pointer back is required before the object goes, or the next log message
        // would reach a destroyed logger. It resets to none, not to the logger that was current
        // earlier.
        ~CapturedLog() override { juce::Logger::setCurrentLogger (nullptr); }
        void logMessage (const juce::String& message) override  { lines.add (message); }
        juce::StringArray lines;
    };

    /** What the fixture archive holds. The stock files are short byte strings: "a1" is version 1 of
        "a.pre", and so on.
    */
    struct Stock
    {
        juce::String a = "a1", b = "b1";
        // Appended as they stand after the line of b.pre, so each must end with its own newline
        // and carry seven tab-separated fields, the last two being the earlier folder and the
        // earlier file name.
        juce::String renameLines;           // extra lines of StockPresets14.tsv
        // Comma-separated MD5s of former contents. A file on disk that matches one of them counts
        // as unchanged and may be updated.
        juce::String earlierOfA;            // field 4 of a.pre's line
        // One archive path per line, such as "EffectPresets/Cards/b.pre". While it is empty, the
        // pass leaves no marker for this list.
        juce::String additions5;            // StockPresets5Additions.txt
        // Four tab-separated fields per line: the folder, the preset, the preset's MD5 and its
        // side picture's MD5.
        juce::String retired;               // RetiredPlaceholders.tsv
        // Put into the Cards category without a line in any list, which is how items with unusual
        // names get into the archive.
        Items extraCardsItems;
    };

    // Builds the lists from the same strings that it stores as items, so a list hash can't drift
    // away from the archive's bytes. Only a.pre gets former hashes and a side picture; its line
    // reads Cards, a.pre, MD5 of "a1", former MD5s, MD5 of "a side", "-" and an empty last field.
    std::unique_ptr<ContentArchive> makeStockArchive (const Stock& stock)
    {
        auto md5Of = [] (const juce::String& text) { return md5 (text.toRawUTF8()); };
        const juce::String list14 = "Cards\ta.pre\t" + md5Of (stock.a) + "\t" + stock.earlierOfA + "\t" + md5Of ("a side")
                                      + "\t-\t\n"
                                    "Cards\tb.pre\t" + md5Of (stock.b) + "\t\t\t-\t\n" + stock.renameLines;
        Items cards { { "a.jpg", bytes ("a side") }, { "a.pre", bytes (stock.a.toRawUTF8()) },
                      { "b.pre", bytes (stock.b.toRawUTF8()) } };
        cards.insert (cards.end(), stock.extraCardsItems.begin(), stock.extraCardsItems.end());

        ContentArchiveFixture fixture (1, ContentArchiveFormat::scrambleByte);
        // All six lists are always present, even when they have no text: the 12 and 13 additions
        // stay empty in every case, so the tests can check that an empty list leaves no marker.
        fixture.addCategory ("EffectPresets", { { "StockPresets14.tsv", bytes (list14.toRawUTF8()) },
                                                { "StockPresets2.txt", bytes ("EffectPresets/Cards/a.pre\nEffectPresets/Cards/b.pre\n"
                                                                              "EffectPresets/Wide/w.pre\n") },
                                                { "StockPresets5Additions.txt", bytes (stock.additions5.toRawUTF8()) },
                                                { "StockPresets12Additions.txt", {} },
                                                { "StockPresets13Additions.txt", {} },
                                                { "RetiredPlaceholders.tsv", bytes (stock.retired.toRawUTF8()) } })
               .addCategory ("EffectPresets/Wide", { { "w.pre", bytes ("w1") } })
               .addCategory ("EffectPresets/Cards", cards);
        return std::make_unique<ContentArchive> (memorySource (fixture.build (true)));
    }

    /** Every file and folder below the root (hidden ones too) with its bytes; folders map to "/". */
    std::map<juce::String, juce::String> snapshotFiles (const juce::File& root)
    {
        // Keys are paths relative to the root and the map is sorted, so two snapshots of the same
        // root can be compared with == whatever order the directory was read in.
        std::map<juce::String, juce::String> files;

        for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*", juce::File::findFilesAndDirectories))
        {
            const auto& file = entry.getFile();
            files[file.getRelativePathFrom (root)] = file.isDirectory() ? juce::String ("/") : file.loadFileAsString();
        }

        return files;
    }

    // A data root of its own for each case, created on construction and deleted with everything in
    // it on destruction.
    struct Root
    {
        Root()
        {
            folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("stock-presets", "");
            folder.createDirectory();
        }

        ~Root()
        {
            // Write permission is given back to the whole tree first, because one case makes the
            // preset folder read-only and entries of such a folder can't be deleted.
            folder.setReadOnly (false, true);
            folder.deleteRecursively();
        }

        // Describes two sibling folders below the root: "Glintwood", where an earlier version kept
        // its EffectPresets, and "Quil Glintwood", which receives the retired and the previous
        // folders.
        StockPresetPlaces places() const
        {
            StockPresetPlaces p;
            p.applicationFolder = folder.getChildFile ("Glintwood");
            p.dataFolder = folder.getChildFile ("Quil Glintwood");
            p.productName = "Glintwood";
            // Read from the archive that is current at the moment of the call. runPass therefore
            // calls places() only after its override is in force; otherwise the fixture's
            // categories would not be the ones passed on.
            p.categoryEntries = getStockCategoryEntries();
            return p;
        }

        // The checks call this after the pass, when the fixture archive is no longer current. That
        // does no harm, as only the folder of the places is used here.
        juce::File presets() const                          { return places().getPresetFolder(); }
        juce::File at (const juce::String& path) const      { return presets().getChildFile (path); }

        // The path is relative to the preset folder. Missing parent folders are made first, an
        // existing file is replaced, and an empty text leaves a 0-byte file, which the refresh
        // cases depend on.
        void write (const juce::String& path, const char* text) const
        {
            at (path).getParentDirectory().createDirectory();
            at (path).replaceWithText (text);
        }

        juce::File folder;
    };

    // One row of the table: a state on disk, the pass run over it and what must hold afterwards.
    struct Case
    {
        const char* what;
        // The archive of the pass under test. A first start, when asked for, uses the default
        // stock instead, so the two passes can differ like two versions of the product.
        Stock stock;
        std::function<void (Root&)> before;                 // after a first start of the plain stock when set
        bool firstStart;
        bool refresh;
        // Gets the log of the tested pass alone; messages of the first start are not in it.
        std::function<void (Root&, const juce::StringArray& log)> check;
    };

    // The order of the three lines matters: the override refers to the archive and is destroyed
    // before it, and root.places() needs the override to see the fixture's categories.
    void runPass (Root& root, const Stock& stock, bool refresh)
    {
        const auto archive = makeStockArchive (stock);
        const ScopedContentArchiveOverride scoped (*archive);
        installStockPresetLibrary (root.places(), refresh);
    }

    // Asks for the effective user, as that is the one whose permissions apply to the rename.
    bool isRoot()      { return geteuid() == 0; }
}

TEST (StockPresetInstaller, Passes)
{
    Stock plain;

    Stock withA5Addition;
    withA5Addition.additions5 = "EffectPresets/Cards/b.pre\n";

    // Version "a2" with "a1" and "a0" as former contents. A file holding "a1" on disk no longer
    // has the current hash, so it is recognised only through field 4.
    Stock updated;
    updated.a = "a2";
    updated.earlierOfA = md5 ("a1") + "," + md5 ("a0");

    // c.pre has a list line but no item in the archive, so the pass can get it only from the
    // earlier folder.
    Stock renamed;
    renamed.renameLines = "Cards\tc.pre\t" + md5 ("c1") + "\t\t\tOld Cards\told-c.pre\n"
                          "Wide\tw.pre\t" + md5 ("w1") + "\t\t\tOld Cards\tw.pre\n";   // the same earlier folder: ignored

    // The hash is that of "a1", the very content the case writes to x.pre. The slash in field 1 is
    // thus the only thing that keeps these lines from applying.
    Stock slashes;
    slashes.renameLines = "Ca/rds\ta.pre\t" + md5 ("a1") + "\t\t\tOld Cards\tx.pre\n"
                          "Ca\\rds\ta.pre\t" + md5 ("a1") + "\t\t\tOld Cards\tx.pre\n";

    Stock placeholders;
    placeholders.retired = "Tall\tp.pre\t" + md5 ("p") + "\t" + md5 ("p side") + "\n"
                           "Wide\tq.pre\t" + md5 ("q") + "\t" + md5 ("q side") + "\n";

    // Joined to the category's folder, the first name would land beside it and the second would be
    // the parent folder itself.
    Stock hostile;
    hostile.extraCardsItems = { { "../x.pre", bytes ("outside") }, { "..", bytes ("dots") } };

    // Fields of a row in order: title, stock, preparation, first start, refresh, check. An empty
    // preparation means that the pass starts on an empty root.
    const Case cases[] = {
        { "first start: every category in place, no working folder left, markers for lists with lines", plain, {}, false, false,
          [] (Root& root, const juce::StringArray& log)
          {
              EXPECT_TRUE (log.isEmpty()) << log.joinIntoString ("\n");
              EXPECT_EQ (root.at ("Cards/a.pre").loadFileAsString(), "a1");
              EXPECT_EQ (root.at ("Cards/b.pre").loadFileAsString(), "b1");
              EXPECT_EQ (root.at ("Wide/w.pre").loadFileAsString(), "w1");
              EXPECT_FALSE (root.at ("Cards/a.jpg").exists()) << "a listed, unchanged preset loses its side picture";
              EXPECT_TRUE (root.at ("User Presets").isDirectory());
              // A marker holds the number of its list and a newline. It is compared byte for byte,
              // so a change of format shows here.
              EXPECT_EQ (root.at (".stock-presets-14").loadFileAsString(), "14\n");
              EXPECT_EQ (root.at (".stock-presets-2").loadFileAsString(), "2\n");
              EXPECT_FALSE (root.at (".stock-presets-5-additions").exists());
              EXPECT_FALSE (root.at (".stock-presets-12-additions").exists());
              EXPECT_FALSE (root.at (".stock-presets-13-additions").exists());

              // The snapshot covers the whole root with hidden entries, so a working folder left
              // in any place, not just beside the categories, is found.
              for (const auto& [path, content] : snapshotFiles (root.folder))
                  EXPECT_FALSE (path.contains ("-installing")) << path;
          } },

        { "an unchanged stock preset is updated, one the user changed stays byte for byte", updated,
          [] (Root& root)
          {
              // No first start ran here, so no marker exists; the file is judged by its hash
              // alone. "a1" is a former content and becomes "a2", while "my own b" matches nothing
              // and stays.
              root.write ("Cards/a.pre", "a1");
              root.write ("Cards/b.pre", "my own b");
          }, false, false,
          [] (Root& root, const juce::StringArray&)
          {
              EXPECT_EQ (root.at ("Cards/a.pre").loadFileAsString(), "a2");
              EXPECT_EQ (root.at ("Cards/b.pre").loadFileAsString(), "my own b");
          } },

        { "a changed preset under an earlier name stays byte for byte when its folder takes the new name", renamed,
          [] (Root& root)
          {
              root.write ("Old Cards/old-c.pre", "my own c");
              // Matches the hash in the line for Wide, which names the same earlier folder as the
              // Cards line. The folder can be renamed only once, and the Cards line comes first.
              root.write ("Old Cards/w.pre", "w1");
          }, false, false,
          [] (Root& root, const juce::StringArray&)
          {
              // "Old Cards" became "Cards"; the user's file kept its name and bytes.
              EXPECT_FALSE (root.at ("Old Cards").exists());
              EXPECT_EQ (root.at ("Cards/old-c.pre").loadFileAsString(), "my own c");
              // The user's file was not given the listed new name either; a rename of the folder
              // must not turn into a rename of a changed file.
              EXPECT_FALSE (root.at ("Cards/c.pre").exists());
          } },

        { "a missing b.pre: not restored with refresh off when no additions list names it", plain,
          [] (Root& root) { root.at ("Cards/b.pre").deleteFile(); }, true, false,
          [] (Root& root, const juce::StringArray&) { EXPECT_FALSE (root.at ("Cards/b.pre").exists()); } },

        { "a 0-byte b.pre: not restored with refresh off when no additions list names it", plain,
          [] (Root& root) { root.write ("Cards/b.pre", ""); }, true, false,
          [] (Root& root, const juce::StringArray&) { EXPECT_EQ (root.at ("Cards/b.pre").getSize(), 0); } },

        { "a missing b.pre comes back with refresh off when an additions list names it", withA5Addition,
          [] (Root& root) { root.at ("Cards/b.pre").deleteFile(); }, true, false,
          [] (Root& root, const juce::StringArray& log)
          {
              EXPECT_TRUE (log.isEmpty()) << log.joinIntoString ("\n");
              EXPECT_EQ (root.at ("Cards/b.pre").loadFileAsString(), "b1");
              // The first start had an empty list 5 and left no marker for it. Now the list has a
              // line, so its file returns and the marker appears.
              EXPECT_EQ (root.at (".stock-presets-5-additions").loadFileAsString(), "5\n");
          } },

        { "a missing and a 0-byte file come back with refresh on; a changed one is kept", plain,
          [] (Root& root)
          {
              // Three states side by side: missing, emptied and changed. Refresh may fill the
              // first two, but a file with the user's content is never overwritten.
              root.at ("Cards/b.pre").deleteFile();
              root.write ("Wide/w.pre", "");
              root.write ("Cards/a.pre", "my own a");
          }, true, true,
          [] (Root& root, const juce::StringArray&)
          {
              EXPECT_EQ (root.at ("Cards/b.pre").loadFileAsString(), "b1");
              EXPECT_EQ (root.at ("Wide/w.pre").loadFileAsString(), "w1");
              EXPECT_EQ (root.at ("Cards/a.pre").loadFileAsString(), "my own a");
          } },

        { "a working folder left behind does not block the install", plain,
          [] (Root& root) { root.write (".Cards-installing/half.pre", "half"); }, false, false,
          [] (Root& root, const juce::StringArray& log)
          {
              EXPECT_TRUE (log.isEmpty()) << log.joinIntoString ("\n");
              EXPECT_EQ (root.at ("Cards/a.pre").loadFileAsString(), "a1");
              EXPECT_FALSE (root.at ("Cards/half.pre").exists());
              // The left-over folder is neither reused nor cleared, since its content could be
              // half written: half.pre stays here and does not show up in Cards.
              EXPECT_EQ (root.at (".Cards-installing/half.pre").loadFileAsString(), "half");
              EXPECT_FALSE (root.at (".Cards-installing(2)").exists());
          } },

        { "an earlier version's EffectPresets goes to the first free \"Previous\" name", plain,
          [] (Root& root)
          {
              // create() also makes the parent folders, so this one call sets up the whole earlier
              // EffectPresets with a file that can be traced through the move.
              root.folder.getChildFile ("Glintwood/EffectPresets/Mine/m.pre").create();
              root.folder.getChildFile ("Quil Glintwood/EffectPresets").createDirectory();
              // With "Previous EffectPresets" taken, the next free name is "Previous
              // EffectPresets(2)". Moving onto the existing folder would mix two sets of presets.
              root.folder.getChildFile ("Quil Glintwood/Previous EffectPresets").createDirectory();
          }, false, false,
          [] (Root& root, const juce::StringArray&)
          {
              EXPECT_FALSE (root.folder.getChildFile ("Glintwood/EffectPresets").exists());
              EXPECT_TRUE (root.folder.getChildFile ("Quil Glintwood/Previous EffectPresets(2)/Mine/m.pre").existsAsFile());
              EXPECT_TRUE (root.at ("Cards/a.pre").existsAsFile());
          } },

        { "a folder that cannot be renamed stops the pass: logged, nothing installed, no marker", renamed,
          [] (Root& root)
          {
              root.write ("Old Cards/old-c.pre", "c1");
              // Not recursive: renaming "Old Cards" needs write permission on the folder that
              // contains it, so locking that one folder is enough to make the rename fail.
              root.presets().setReadOnly (true, false);
          }, false, false,
          [] (Root& root, const juce::StringArray& log)
          {
              // Given back before anything can return from the check, so the folder doesn't stay
              // locked for the super-user either.
              root.presets().setReadOnly (false, false);

              if (isRoot())
                  return;   // the folder's permissions do not hold for the super-user

              ASSERT_EQ (log.size(), 1);
              // One message with the full path and nothing after it, which shows that the pass
              // stopped there rather than trying the remaining steps.
              EXPECT_EQ (log[0], "Could not move the bundled preset folder: " + root.at ("Old Cards").getFullPathName());
              EXPECT_FALSE (root.at ("Cards").exists());
              EXPECT_FALSE (root.at ("User Presets").exists());
              // Without the markers a later start can't take the lists for applied, so the pass
              // can be tried again once the folder can be moved.
              EXPECT_FALSE (root.at (".stock-presets-14").exists());
              EXPECT_FALSE (root.at (".stock-presets-2").exists());
          } },

        { "a placeholder is retired only with both its files unchanged", placeholders,
          [] (Root& root)
          {
              root.write ("Cards/Tall/p.pre", "p");
              root.write ("Cards/Tall/p.jpg", "p side");
              root.write ("Cards/Wide/q.pre", "q");          // its side picture is missing
          }, false, false,
          [] (Root& root, const juce::StringArray&)
          {
              // Retired files go below the data folder and keep their category and subfolder, so
              // they stay available to the user.
              const auto retired = root.folder.getChildFile ("Quil Glintwood/Retired Presets/Cards");
              EXPECT_EQ (retired.getChildFile ("Tall/p.pre").loadFileAsString(), "p");
              EXPECT_EQ (retired.getChildFile ("Tall/p.jpg").loadFileAsString(), "p side");
              // The subfolder goes too once both its files have moved out.
              EXPECT_FALSE (root.at ("Cards/Tall").exists());
              EXPECT_EQ (root.at ("Cards/Wide/q.pre").loadFileAsString(), "q");
          } },

        { "a field 1 with a slash or backslash is ignored everywhere", slashes,
          [] (Root& root) { root.write ("Old Cards/x.pre", "a1"); }, false, false,
          [] (Root& root, const juce::StringArray& log)
          {
              EXPECT_TRUE (log.isEmpty()) << log.joinIntoString ("\n");
              EXPECT_EQ (root.at ("Old Cards/x.pre").loadFileAsString(), "a1");
              // "Ca" would exist if "Ca/rds" had been used as a path, with the slash making a
              // folder inside a folder.
              EXPECT_FALSE (root.at ("Ca").exists());
          } },

        { "the earlier edition's folder stays while it holds a hidden file", plain,
          [] (Root& root) { root.write ("Frostmere/.hidden", "x"); }, false, false,
          [] (Root& root, const juce::StringArray&) { EXPECT_TRUE (root.at ("Frostmere/.hidden").existsAsFile()); } },

        { "an empty earlier edition's folder goes", plain,
          [] (Root& root) { root.at ("Frostmere").createDirectory(); }, false, false,
          [] (Root& root, const juce::StringArray&) { EXPECT_FALSE (root.at ("Frostmere").exists()); } },

        { "unchanged copies in the earlier edition's folder go when their category is installed", plain,
          [] (Root& root)
          {
              root.write ("Frostmere/a.pre", "a1");
              root.write ("Frostmere/a.jpg", "a side");
              root.write ("Frostmere/b.pre", "my own b");
          }, false, false,
          [] (Root& root, const juce::StringArray&)
          {
              // "a1" and "a side" equal fields 3 and 5 of a.pre's line, so both copies are known
              // as stock. b.pre has other bytes and is left to the user.
              EXPECT_FALSE (root.at ("Frostmere/a.pre").exists());
              EXPECT_FALSE (root.at ("Frostmere/a.jpg").exists());
              EXPECT_EQ (root.at ("Frostmere/b.pre").loadFileAsString(), "my own b");
          } },

        { "archive items named \"../x.pre\" or \"..\" write nothing outside the category", hostile, {}, false, false,
          [] (Root& root, const juce::StringArray& log)
          {
              // From Cards, "../x.pre" points into the preset folder; the next check looks one
              // level higher.
              EXPECT_FALSE (root.at ("x.pre").exists());
              EXPECT_FALSE (root.presets().getParentDirectory().getChildFile ("x.pre").exists());
              EXPECT_EQ (root.at ("Cards/a.pre").loadFileAsString(), "a1");
              EXPECT_TRUE (log.contains ("Could not install Glintwood presets from EffectPresets/Cards"));
              // A category that could not be installed in full keeps this marker from being
              // written, although a.pre did arrive.
              EXPECT_FALSE (root.at (".stock-presets-2").exists());

              // Searches by content, so the item is found even if it was written under a name that
              // the checks above don't expect.
              for (const auto& [path, content] : snapshotFiles (root.folder))
                  EXPECT_NE (content, "outside") << path;
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new root for every row, so no row sees the files or markers of another.
        Root root;

        // A first start of the version before: the plain stock, its lists applied.
        if (c.firstStart)
        {
            // Runs before the log is captured, so its messages can't be mistaken for those of the
            // tested pass.
            runPass (root, {}, false);
            // The rows that delete or empty b.pre prove nothing unless it was there first. A
            // failure here ends the whole test, not just this row.
            ASSERT_TRUE (root.at ("Cards/b.pre").existsAsFile());
        }

        // An empty std::function throws when called, hence the test for rows without preparation.
        if (c.before)
            c.before (root);

        CapturedLog log;
        runPass (root, c.stock, c.refresh);
        c.check (root, log.lines);
    }
}

TEST (StockPresetInstaller, ASecondPassChangesNoByteAndLogsNothing)
{
    Root root;
    Stock stock;
    stock.additions5 = "EffectPresets/Cards/b.pre\n";
    runPass (root, stock, false);
    // Includes the markers and folders, so a second pass that rewrites a marker with other bytes
    // or adds an empty folder is noticed as well.
    const auto first = snapshotFiles (root.folder);

    CapturedLog log;
    runPass (root, stock, false);

    EXPECT_TRUE (snapshotFiles (root.folder) == first);
    EXPECT_TRUE (log.lines.isEmpty()) << log.lines.joinIntoString ("\n");
}

TEST (StockPresetInstaller, ListsAndTheirFieldsAreReadAsTheyStand)
{
    Root root;
    const auto archive = makeStockArchive ({});
    const ScopedContentArchiveOverride scoped (*archive);

    EXPECT_EQ (getStockCategoryEntries(), juce::StringArray ({ "EffectPresets/Cards", "EffectPresets/Wide" }));
    // A list that is present but empty and a list that the archive lacks both read as no lines, so
    // callers need not tell them apart.
    EXPECT_TRUE (readStockPresetList ("StockPresets12Additions.txt").isEmpty());
    EXPECT_TRUE (readStockPresetList ("Missing.txt").isEmpty());
    EXPECT_EQ (readStockPresetList ("StockPresets2.txt")[2], "EffectPresets/Wide/w.pre");

    // MD5 comparisons are exact: an upper-case list value never matches.
    root.write ("Cards/a.pre", "a1");
    // Just the middle hash is filled in, and the two values differ in letter case alone.
    StockPresetHashes lower { {}, md5 ("a1"), {} }, upper { {}, md5 ("a1").toUpperCase(), {} };
    EXPECT_TRUE (isUnchangedStockPreset (lower, root.at ("Cards/a.pre")));
    EXPECT_FALSE (isUnchangedStockPreset (upper, root.at ("Cards/a.pre")));

    // Separators make a name unfit wherever they stand, but dots only when they are the whole
    // name: ".." fails and "..a.pre" passes.
    struct Name { const char* name; bool plain; };
    const Name names[] = { { "a.pre", true }, { "", false }, { ".", false }, { "..", false }, { "../x.pre", false },
                           { "a\\b.pre", false }, { "..a.pre", true } };

    for (const auto& n : names)
        EXPECT_EQ (isPlainStockFileName (n.name), n.plain) << n.name;
}
