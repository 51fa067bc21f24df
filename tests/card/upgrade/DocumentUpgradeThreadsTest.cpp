// The opaque-box cache of the document upgrade under threads: eight threads measuring one new shape at
// once all get, and leave in the cache, the same box.
#include "card/upgrade/DocumentUpgrade.h"
#include "core/archive/ContentArchive.h"
#include "core/archive/ContentArchiveFormat.h"
#include "core/archive/ScopedContentArchiveOverride.h"
#include "tests/core/archive/ContentArchiveTestSupport.h"
#include "tests/support/ContentArchiveFixture.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST (DocumentUpgradeThreads, EightThreadsMeasuringOneShapeStoreEqualBoxes)
{
    // 100 x 50, opaque over x 20..59 and y 10..29: the box 0.2, 0.2, 0.4, 0.4.
    juce::Image shape (juce::Image::ARGB, 100, 50, true, juce::SoftwareImageType());
    shape.clear ({ 20, 10, 40, 20 }, juce::Colours::gold);
    // Faint pixels (alpha below 25) do not count.
    shape.setPixelAt (2, 2, juce::Colours::gold.withAlpha ((juce::uint8) 20));

    ContentArchiveFixture fixture (1, ContentArchiveFormat::scrambleByte);
    fixture.addCategory ("Shapes/Threads", { { "Measured Box.png", ContentArchiveFixture::encodePng (shape) } });
    const ContentArchive archive (memorySource (fixture.build (true)));
    const ScopedContentArchiveOverride scoped (archive);

    const juce::String name ("Shapes/Threads/Measured Box");
    std::vector<DocumentUpgrade::OpaqueBox> boxes (8);
    std::vector<std::thread> threads;

    for (size_t i = 0; i < boxes.size(); ++i)
        threads.emplace_back ([&boxes, &name, i] { boxes[i] = DocumentUpgrade::measureShapeOpaqueBox (name); });

    for (auto& thread : threads)
        thread.join();

    const DocumentUpgrade::OpaqueBox expected { 0.2f, 0.2f, 0.4f, 0.4f };

    for (const auto& box : boxes)
        EXPECT_TRUE (box == expected) << box.left << " " << box.top << " " << box.width << " " << box.height;

    EXPECT_TRUE (DocumentUpgrade::measureShapeOpaqueBox (name) == expected);

    // A shape the archive lacks counts as wholly opaque.
    EXPECT_TRUE (DocumentUpgrade::measureShapeOpaqueBox ("Shapes/Threads/Missing") == DocumentUpgrade::OpaqueBox());
}
