// A damaged or missing archive reads as an empty one, or loses only the damaged entries; it never crashes,
// reads past its data or allocates what the damage asks for. Run in the sanitizer build as well.

#include "core/archive/ContentArchive.h"
#include "core/archive/ContentArchiveFormat.h"
#include "core/image/SxImageAlphaByte.h"
#include "core/image/SxImageRgbaBytes.h"
#include "tests/core/archive/ContentArchiveTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
    /** A stream that does not know its length, as a stream from the application component may be. */
    class UnknownLengthStream : public juce::InputStream
    {
    public:
        // The inner stream reads straight from the shared block, as false tells it not to copy.
        // Members are initialised in the order of their declaration, so bytes is already set when
        // stream takes its address.
        explicit UnknownLengthStream (std::shared_ptr<const juce::MemoryBlock> b)
            : bytes (std::move (b)), stream (*bytes, false) {}

        juce::int64 getTotalLength() override                 { return -1; }
        bool isExhausted() override                           { return stream.isExhausted(); }
        int read (void* destination, int size) override       { return stream.read (destination, size); }
        juce::int64 getPosition() override                    { return stream.getPosition(); }
        bool setPosition (juce::int64 position) override      { return stream.setPosition (position); }

    private:
        // Has to stay declared before stream: it is then constructed first and destroyed last, and
        // the data outlives the stream that points into it.
        std::shared_ptr<const juce::MemoryBlock> bytes;
        juce::MemoryInputStream stream;
    };

    // Takes one copy of the bytes and shares it among all streams. Each call of the source makes a
    // new stream with its own position, so one reader cannot disturb another, and the caller's
    // block may go away.
    ContentArchive::StreamSource unknownLengthSource (const juce::MemoryBlock& bytes)
    {
        auto shared = std::make_shared<const juce::MemoryBlock> (bytes);
        return [shared] { return std::make_unique<UnknownLengthStream> (shared); };
    }

    // The undamaged archive the tests start from: "Papers" with a small white picture and a
    // five-byte text, and an option for the picture. It is small on purpose of use: some tests go
    // through it byte by byte.
    juce::MemoryBlock soundArchive()
    {
        juce::Image white (juce::Image::RGB, 2, 2, true);
        white.clear (white.getBounds(), juce::Colours::white);

        ContentArchiveFixture fixture (1, ContentArchiveFormat::scrambleByte);
        fixture.addCategory ("Papers", { { "01_t.png", ContentArchiveFixture::encodePng (white) },
                                         { "notes.txt", ContentArchiveFixture::bytesOf ("hello") } })
               .addText ("Papers_optionData", "01_t 100");
        return fixture.build (true);
    }

    /** Every lookup, with checks that hold for any archive, sound or not. */
    void exerciseEveryLookup (const ContentArchive& archive)
    {
        // The names come from the archive itself, so whatever categories and items a damaged index
        // still lists are the ones looked up.
        for (const auto& category : archive.getCategories())
        {
            // A category that is listed has at least one item; one left without usable entries
            // must not appear.
            EXPECT_GT (archive.getItemCount (category), 0);

            for (const auto& name : archive.getItemNames (category, true))
            {
                std::unique_ptr<char[]> data;
                int size = -1;

                // Either outcome is fine for a damaged item, but not a mixture: success comes with
                // a size of zero or more, failure leaves the pointer null.
                if (archive.readItem (category, name, data, size))
                    EXPECT_GE (size, 0);
                else
                    EXPECT_TRUE (data == nullptr);

                // The picture is not looked at, since damage may change it or make it invalid. The
                // call only has to return.
                archive.loadImage (category, name);

                // Null is allowed here. A buffer that does come back has to be released, or the
                // sanitizer build would report a leak.
                if (auto* rgba = archive.loadImageRgba (category, name))
                    rgba->release();

                if (auto* alpha = archive.loadImageAlpha (category, name))
                    alpha->release();

                archive.getItemOption (category, name);
            }
        }
    }

    // Asks for names that the sound archive does contain, so an archive that wrongly kept part of
    // its table would be noticed.
    void expectEmpty (const ContentArchive& archive, const char* what)
    {
        EXPECT_TRUE (archive.getCategories().isEmpty()) << what;
        EXPECT_EQ (archive.getItemCount ("Papers"), 0) << what;
        EXPECT_TRUE (archive.getItemNames ("Papers", true).isEmpty()) << what;

        std::unique_ptr<char[]> data;
        // A size no successful read could give. Finding it unchanged below shows that a failed
        // read leaves its output arguments alone.
        int size = -3;
        EXPECT_FALSE (archive.readItem ("Papers", "01_t", data, size)) << what;
        EXPECT_TRUE (data == nullptr) << what;
        EXPECT_EQ (size, -3) << what;

        juce::MemoryBlock block;
        EXPECT_FALSE (archive.readItemBlock ("Papers", "notes", block)) << what;
        EXPECT_EQ (block.getSize(), 0u) << what;

        EXPECT_FALSE (archive.loadImage ("Papers", "01_t").isValid()) << what;
        EXPECT_EQ (archive.loadImageRgba ("Papers", "01_t"), nullptr) << what;
        EXPECT_EQ (archive.loadImageAlpha ("Papers", "01_t"), nullptr) << what;
        EXPECT_EQ (archive.getItemOption ("Papers", "01_t"), juce::String()) << what;
    }

    // Writes the lowest byte first, whatever the byte order of the machine. The shift is done on
    // the unsigned value, so -1 becomes eight bytes of 0xff. The block must reach at least to
    // offset + 8, which is not checked.
    void writeInt64At (juce::MemoryBlock& block, size_t offset, juce::int64 value)
    {
        for (size_t i = 0; i < 8; ++i)
            block[offset + i] = (char) (((juce::uint64) value >> (8 * i)) & 0xff);
    }

    // Reads back what writeInt64At() writes, under the same condition on the offset.
    juce::int64 readInt64At (const juce::MemoryBlock& block, size_t offset)
    {
        return (juce::int64) juce::ByteOrder::littleEndianInt64 (static_cast<const char*> (block.getData()) + offset);
    }

    //==============================================================================
    TEST (ContentArchiveBadInput, MissingArchiveGivesEmptyListsAndNullPictures)
    {
        expectEmpty (ContentArchive ([] { return std::unique_ptr<juce::InputStream>(); }), "no stream");
        // Not the same as the case before: there a source exists and returns no stream, here there
        // is no source to call.
        expectEmpty (ContentArchive (nullptr), "no source");
        expectEmpty (ContentArchive (memorySource ({})), "empty stream");
        expectEmpty (ContentArchive ([] { return std::make_unique<juce::FileInputStream> (juce::File ("/nonexistent/Glintwood.bin")); }),
                     "file that cannot be opened");
    }

    TEST (ContentArchiveBadInput, IndexOffsetOrLengthOutsideTheFileGivesTheEmptyTable)
    {
        const auto sound = soundArchive();
        // The first eight bytes of the archive give the position of the index, and the index
        // begins with its own length, again in eight bytes. These two fields are the ones damaged
        // below.
        const auto indexOffset = (size_t) readInt64At (sound, 0);
        const auto indexLength = readInt64At (sound, indexOffset);

        // Each case overwrites one field: 0 is the index offset, indexOffset is the length. The
        // low 32 bits count as a signed number, so 0xfffffff0 stands for -16 and 0x80000000 for
        // -2147483648, though both are positive as 64-bit values. The index reaches to the end of
        // the file, so a length greater by one already runs past it.
        const struct { const char* what; size_t field; juce::int64 value; } cases[] = {
            { "offset negative",          0,           0xfffffff0 },
            { "offset past the end",      0,           (juce::int64) sound.getSize() + 100 },
            { "offset at the end",        0,           (juce::int64) sound.getSize() },
            { "length negative",          indexOffset, -1 },
            { "length low bits negative", indexOffset, 0x80000000 },
            { "length one past the end",  indexOffset, indexLength + 1 },
            { "length huge",              indexOffset, 0x7fffffff },
        };

        for (const auto& c : cases)
        {
            // A fresh copy for each case, so that the damage does not add up.
            auto bytes = sound;
            writeInt64At (bytes, c.field, c.value);
            expectEmpty (ContentArchive (memorySource (bytes)), c.what);
            // Without a total length the reader cannot compare the numbers with the file size
            // beforehand; it has to notice that the data ends too early, with the same result.
            expectEmpty (ContentArchive (unknownLengthSource (bytes)), c.what);
        }
    }

    TEST (ContentArchiveBadInput, OnlyTheLowHalfOfTheIndexOffsetCounts)
    {
        auto bytes = soundArchive();
        // Sets bit 40, which lies in the upper half, and leaves the lower 32 bits alone. Read as a
        // full 64-bit number the offset would lie far beyond the file, yet both items must still
        // be found.
        writeInt64At (bytes, 0, readInt64At (bytes, 0) | ((juce::int64) 1 << 40));

        EXPECT_EQ (ContentArchive (memorySource (bytes)).getItemCount ("Papers"), 2);
    }

    TEST (ContentArchiveBadInput, EveryTruncationGivesTheEmptyTable)
    {
        const auto sound = soundArchive();

        // Runs from the empty file to one that lacks only its last byte. As the index lies at the
        // end, even that last case cuts into it, and a partly read index must not give a partial
        // table.
        for (size_t size = 0; size < sound.getSize(); ++size)
        {
            const juce::MemoryBlock truncated (sound.getData(), size);
            const auto what = "truncated to " + std::to_string (size);
            expectEmpty (ContentArchive (memorySource (truncated)), what.c_str());
            expectEmpty (ContentArchive (unknownLengthSource (truncated)), what.c_str());
        }
    }

    TEST (ContentArchiveBadInput, AnyDamagedByteIsSurvived)
    {
        const auto sound = soundArchive();

        // The bytes of the offset, the items and the index are all damaged in turn, one at a time.
        // Nothing definite can be expected of the content, so only the rules in
        // exerciseEveryLookup() are checked.
        for (size_t position = 0; position < sound.getSize(); ++position)
        {
            // 0xff inverts the whole byte, 0x01 changes a number by one, and 0x80 flips the top
            // bit, which can turn a number negative or make it very large.
            for (const std::uint8_t flip : { 0xffu, 0x01u, 0x80u })
            {
                auto bytes = sound;
                bytes[position] = (char) ((std::uint8_t) bytes[position] ^ flip);
                exerciseEveryLookup (ContentArchive (memorySource (bytes)));
            }
        }
    }

    //==============================================================================
    TEST (ContentArchiveBadInput, EntriesOutsideTheArchiveAreMissing)
    {
        ContentArchiveFixture fixture (0, ContentArchiveFormat::scrambleByte);
        // The position at which these ten bytes will lie in the archive; the entries below use it
        // wherever their location is meant to be valid.
        const int location = fixture.appendItemBytes (ContentArchiveFixture::bytesOf ("0123456789"));
        const juce::String at (location);

        // Only the first entry is sound; each of the others breaks one rule. In "wrapsAround"
        // location and size add up to 4294967294, which is -2 in 32 bits, so an end computed in
        // int would seem to lie inside the file. "noSize" leaves out its size altogether.
        fixture.addText ("Mixed", ContentArchiveFixture::categoryXml ({
            { "Count", "8" },
            { "Name0", "sound" },              { "Location0", at },        { "Size0", "10" },
            { "Name1", "negativeLocation" },   { "Location1", "-5" },      { "Size1", "3" },
            { "Name2", "negativeSize" },       { "Location2", at },        { "Size2", "-1" },
            { "Name3", "pastTheEnd" },         { "Location3", at },        { "Size3", "100000" },
            { "Name4", "locationPastTheEnd" }, { "Location4", "100000" },  { "Size4", "1" },
            { "Name5", "hugeSize" },           { "Location5", at },        { "Size5", "2147483647" },
            { "Name6", "wrapsAround" },        { "Location6", "2147483647" }, { "Size6", "2147483647" },
            { "Name7", "noSize" },             { "Location7", at },
        }));
        const auto bytes = fixture.build (false);

        const char* const broken[] = { "negativeLocation", "negativeSize", "pastTheEnd", "locationPastTheEnd",
                                       "hugeSize", "wrapsAround", "noSize" };

        // Knowing the archive's length, the reader drops them from the table.
        const ContentArchive known (memorySource (bytes));
        EXPECT_EQ (known.getItemNames ("Mixed", true), juce::StringArray ({ "sound" }));
        EXPECT_EQ (known.getItemCount ("Mixed"), 1);

        // Without the length, a negative entry is still dropped and the others fail when read.
        const ContentArchive unknown (unknownLengthSource (bytes));

        // Whether an entry was dropped from the table or is still listed, reading it has to fail
        // in the same way.
        for (const auto* archive : { &known, &unknown })
        {
            juce::MemoryBlock block;
            ASSERT_TRUE (archive->readItemBlock ("Mixed", "sound", block));
            EXPECT_EQ (block, ContentArchiveFixture::bytesOf ("0123456789"));

            for (const auto* name : broken)
            {
                // The pointer is not null to begin with, so a failing read that clears or replaces
                // the caller's buffer would show.
                auto sentinel = std::make_unique<char[]> (1);
                auto* const before = sentinel.get();
                int size = 42;
                EXPECT_FALSE (archive->readItem ("Mixed", name, sentinel, size)) << name;
                EXPECT_EQ (sentinel.get(), before) << name;
                EXPECT_EQ (size, 42) << name;
            }
        }

        // These three can be rejected without knowing the length. Nothing is asked about the
        // listing of the other four, whose faults only show against the end of the data.
        EXPECT_FALSE (unknown.getItemNames ("Mixed", true).contains ("negativeLocation"));
        EXPECT_FALSE (unknown.getItemNames ("Mixed", true).contains ("negativeSize"));
        EXPECT_FALSE (unknown.getItemNames ("Mixed", true).contains ("noSize"));
    }

    TEST (ContentArchiveBadInput, CountIsBoundedByTheValuesOfTheCategory)
    {
        ContentArchiveFixture fixture (0, ContentArchiveFormat::scrambleByte);
        const juce::String at (fixture.appendItemBytes (ContentArchiveFixture::bytesOf ("abc")));

        // All three categories hold one complete entry. A count of 2147483647 is cut down to that
        // one, while a negative count gives none although the entry is there.
        const struct { const char* category; const char* count; int expected; } cases[] = {
            { "Huge",     "2147483647",  1 },
            { "Negative", "-3",          0 },
            { "Exact",    "1",           1 },
        };

        for (const auto& c : cases)
            fixture.addText (c.category, ContentArchiveFixture::categoryXml ({
                { "Count", c.count }, { "Name0", "item" }, { "Location0", at }, { "Size0", "3" } }));

        // Started before the archive is built and asked, so that the time limit below includes
        // loading the index.
        const auto started = std::chrono::steady_clock::now();
        const ContentArchive archive (memorySource (fixture.build (true)));

        for (const auto& c : cases)
            EXPECT_EQ (archive.getItemCount (c.category), c.expected) << c.category;

        // Unbounded, the huge count keeps the loading thread busy for minutes; entries without their values
        // are missing, not empty items.
        EXPECT_LT (std::chrono::steady_clock::now() - started, std::chrono::seconds (10));
    }

    //==============================================================================
    TEST (ContentArchiveConcurrency, ThreadsAskingFirstAtOnceAllSeeOneCompleteTable)
    {
        const auto bytes = soundArchive();
        // Taken from a separate archive object, so that the one under test has not loaded its
        // table when the threads arrive.
        const auto reference = ContentArchive (memorySource (bytes)).getItemNames ("Papers", true);
        ASSERT_EQ (reference.size(), 2);

        std::atomic<int> indexLoads { 0 };
        auto shared = std::make_shared<const juce::MemoryBlock> (bytes);

        // Counts how often a stream is opened. The threads only ask for names, which needs the
        // index and no item, so this equals the number of index loads. The bytes are captured
        // through a shared pointer and stay alive as long as the source does.
        const ContentArchive archive ([shared, &indexLoads]
        {
            // Slow enough that every thread arrives while the first load runs.
            ++indexLoads;
            std::this_thread::sleep_for (std::chrono::milliseconds (50));
            return std::make_unique<juce::MemoryInputStream> (*shared, false);
        });

        constexpr int numThreads = 16;
        // Holds the threads back until all have been created; otherwise the first could finish
        // loading before the last one starts.
        std::atomic<bool> start { false };
        std::vector<juce::StringArray> seen (numThreads);
        std::vector<std::thread> threads;

        for (int i = 0; i < numThreads; ++i)
        {
            threads.emplace_back ([&, i]
            {
                while (! start.load())
                    std::this_thread::yield();

                // Each thread writes only its own element, and the vector has its full size
                // beforehand, so no lock is needed.
                seen[(size_t) i] = archive.getItemNames ("Papers", true);
            });
        }

        start = true;

        for (auto& thread : threads)
            thread.join();

        // One opening for sixteen threads: the others waited for the first load instead of
        // starting their own or seeing an unfinished table.
        EXPECT_EQ (indexLoads.load(), 1);

        for (const auto& names : seen)
            EXPECT_EQ (names, reference);
    }

    TEST (ContentArchiveConcurrency, ThreadsReadItemsAtOnceWithTheirOwnStreams)
    {
        const auto bytes = soundArchive();
        const ContentArchive archive (memorySource (bytes));
        // Loads the index before the threads start, so that they compete only in reading items.
        archive.loadIndex();

        // The threads only count what goes wrong, and the single check follows once all have been
        // joined.
        std::atomic<int> failures { 0 };
        std::vector<std::thread> threads;

        for (int i = 0; i < 8; ++i)
        {
            threads.emplace_back ([&]
            {
                for (int k = 0; k < 50; ++k)
                {
                    juce::MemoryBlock block;

                    // A stream position shared between threads would show up here as wrong bytes
                    // or a failed read, as the picture is read from another place in between.
                    if (! archive.readItemBlock ("Papers", "notes", block) || block != ContentArchiveFixture::bytesOf ("hello"))
                        ++failures;

                    if (auto* mask = archive.loadImageAlpha ("Papers", "01_t"))
                        mask->release();
                    else
                        ++failures;
                }
            });
        }

        for (auto& thread : threads)
            thread.join();

        EXPECT_EQ (failures.load(), 0);
    }
}
