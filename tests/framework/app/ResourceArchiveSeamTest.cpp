// The content archive reached through the application component: createResourceArchiveStream gives a new
// stream for every opening, and without one the bundle resource named by getResourceArchiveName is used.

#include "core/archive/ContentArchive.h"
#include "core/archive/ContentArchiveFormat.h"
#include "framework/app/GenericAppComponent.h"
#include "tests/support/ContentArchiveFixture.h"

#include <gtest/gtest.h>

namespace
{
    class ArchiveComponent : public GenericAppComponent
    {
    public:
        ArchiveComponent (juce::MemoryBlock archiveBytes, juce::String archiveName)
            : bytes (std::move (archiveBytes)), name (std::move (archiveName)) {}

        juce::String getResourceArchiveName() override      { return name; }

        std::unique_ptr<juce::InputStream> createResourceArchiveStream() override
        {
            if (bytes.isEmpty())
                return nullptr;

            ++streamsMade;
            return std::make_unique<juce::MemoryInputStream> (bytes, false);
        }

        juce::MemoryBlock bytes;
        juce::String name;
        int streamsMade = 0;
    };

    juce::MemoryBlock fixtureArchive()
    {
        ContentArchiveFixture fixture (1, ContentArchiveFormat::scrambleByte);
        fixture.addCategory ("Papers", { { "01_t.png", ContentArchiveFixture::bytesOf ("paper") },
                                         { "02_t.png", ContentArchiveFixture::bytesOf ("other paper") } });
        return fixture.build (true);
    }

    TEST (ResourceArchiveSeam, EveryOpeningGetsANewStreamFromTheComponent)
    {
        ArchiveComponent component (fixtureArchive(), "Unused");
        ASSERT_EQ (getGlobalAppComponent(), &component);

        auto first = openContentArchiveStream();
        auto second = openContentArchiveStream();
        ASSERT_NE (first, nullptr);
        ASSERT_NE (second, nullptr);
        EXPECT_NE (first.get(), second.get());

        // Reading one does not move the other.
        char header[8];
        EXPECT_EQ (first->read (header, 8), 8);
        EXPECT_EQ (second->getPosition(), 0);

        const ContentArchive archive (openContentArchiveStream);
        component.streamsMade = 0;

        EXPECT_EQ (archive.getItemNames ("Papers", false), juce::StringArray ({ "01_t", "02_t" }));

        juce::MemoryBlock paper, other;
        ASSERT_TRUE (archive.readItemBlock ("Papers", "01_t", paper));
        ASSERT_TRUE (archive.readItemBlock ("Papers", "02_t", other));
        EXPECT_EQ (paper, ContentArchiveFixture::bytesOf ("paper"));
        EXPECT_EQ (other, ContentArchiveFixture::bytesOf ("other paper"));

        // One stream for the index, one for each item read.
        EXPECT_EQ (component.streamsMade, 3);
    }

    TEST (ResourceArchiveSeam, WithoutAStreamTheNamedBundleResourceIsOpened)
    {
        // No resource of this name lies beside the test program, so there is no archive at all.
        ArchiveComponent component ({}, "NoSuchArchive");
        EXPECT_EQ (openContentArchiveStream(), nullptr);

        const ContentArchive archive (openContentArchiveStream);
        EXPECT_TRUE (archive.getCategories().isEmpty());
    }
}
