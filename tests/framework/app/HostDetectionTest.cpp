/*
 * Feeds host detection made-up process names and command lines, then checks the number left in
 * hostKind and what remains of the application's command line. A table drives one parameterised
 * test, and a second test covers the switches that keep detection from running. The component is
 * not handed the application, so both tests create the data folder and the application with its
 * command line before they call setupAndDetectHost.
 */
#include "framework/app/GenericAppComponent.h"
#include "framework/app/GenericApplication.h"
#include "framework/platform/ContainerDocumentsFolder.h"
#include "core/platform/AppSupport.h"
#include "tests/support/FakeHostProcessInfo.h"
#include "tests/support/HostImageFileBuilder.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace
{
    // Turns the two virtual switches into plain fields, which a test sets before
    // setupAndDetectHost. The defaults let detection run.
    struct DetectingComponent : public GenericAppComponent
    {
        bool detectsHostFromParentProcess() override    { return detects; }
        bool skipsHostDetection() override              { return skips; }

        bool detects = true, skips = false;
    };

    struct DetectionCase
    {
        const char* name;
        const char* commandLine;
        const char* parent;
        const char* running;            // one executable name, or empty
        bool exchangeFiles;             // the running Affinity's container holds both files
        int kind;
        const char* commandLineAfter;

        // GoogleTest prints a parameter through this operator; without it a failing case would
        // show as raw bytes.
        friend std::ostream& operator<< (std::ostream& os, const DetectionCase& c)  { return os << c.name; }
    };
}

class HostDetection : public ::testing::TestWithParam<DetectionCase> {};

TEST_P (HostDetection, FindsTheHostFromTheProcessAndTheCommandLine)
{
    const auto& c = GetParam();
    TempDataFolder data;
    GenericApplication app;
    app.commandLine = c.commandLine;

    FakeHostProcessInfo processes;
    processes.parentExecutableName = c.parent;
    if (juce::String (c.running).isNotEmpty())
        processes.runningExecutables.add (c.running);

    // An exchange-file session whose files cannot be used ends the process: each folder a kind may look in
    // holds a usable pair.
    const auto picture = HostImageFileBuilder().build();
    auto folders = juce::Array<juce::File> { getApplicationSupportFolder().getChildFile ("CorvaneCommon") };

    // The container pair is what decides an Affinity case: with com.seriflabs.affinityphoto
    // running the result is 10 when the folder holds both files and 0 when it does not.
    if (c.exchangeFiles)
        folders.add (getContainerDocumentsFolder (c.running));

    for (const auto& folder : folders)
    {
        ASSERT_TRUE (folder.createDirectory());
        ASSERT_TRUE (folder.getChildFile (".QuilImg.dat").replaceWithData (picture.getData(), picture.getSize()));
        ASSERT_TRUE (folder.getChildFile (".QuilFlag.dat").create());
    }

    DetectingComponent component;
    component.hostProcessInfo = &processes;
    component.setupAndDetectHost();

    EXPECT_EQ (component.hostKind, c.kind);
    // A recognised word is cut out together with one of the spaces beside it, so "x Photoshop y"
    // becomes "x y"; "a.jpg" is no such word and stays.
    EXPECT_EQ (app.commandLine, juce::String (c.commandLineAfter));
}

// PHOTOS shows that removing a word and finding a kind are separate outcomes: the command line
// ends up empty although the kind stays 0. The name of a case becomes part of the test's name, so
// it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P (Facts, HostDetection, ::testing::Values (
    DetectionCase { "PhotoshopWord",        "x Photoshop y", "bash",                "",                              false, 2,  "x y" },
    DetectionCase { "PhotosWordHasNoKind",  "PHOTOS",        "bash",                "",                              false, 0,  "" },
    DetectionCase { "LightroomParent",      "",              "com.adobe.Lightroom", "",                              false, 4,  "" },
    DetectionCase { "WordOverAffinity",     "Photoshop",     "bash",                "com.seriflabs.affinityphoto",   true,  2,  "" },
    // The word names the host, then the session check makes a session under Lightroom a Lightroom one.
    DetectionCase { "LightroomParentOverTheWord", "Photoshop", "com.adobe.lightroom", "",                              false, 4,  "" },
    DetectionCase { "AffinityFiles",        "",              "bash",                "com.seriflabs.affinityphoto",   true,  10, "" },
    DetectionCase { "Affinity2Files",       "",              "bash",                "com.seriflabs.affinityphoto2",  true,  11, "" },
    DetectionCase { "AffinityWithoutFiles", "",              "bash",                "com.seriflabs.affinityphoto",   false, 0,  "" },
    DetectionCase { "NothingFound",         "a.jpg",         "bash",                "",                              false, 0,  "a.jpg" }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (HostDetectionSwitches, OffOrSkippedLeavesTheSessionStandalone)
{
    // The first round has both switches false, the second both true. The word and the parent would
    // give a kind if detection ran, so a 0 with the word still in place shows that it did not.
    for (bool skip : { false, true })
    {
        TempDataFolder data;
        GenericApplication app;
        app.commandLine = "Photoshop";

        FakeHostProcessInfo processes;
        processes.parentExecutableName = "com.adobe.lightroom";

        DetectingComponent component;
        component.detects = skip;       // on but skipped, or off
        component.skips = skip;
        component.hostProcessInfo = &processes;
        component.setupAndDetectHost();

        EXPECT_EQ (component.hostKind, 0) << skip;
        EXPECT_EQ (app.commandLine, "Photoshop") << skip;
    }
}
