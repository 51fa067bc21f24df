#include "core/image/SxImageRgbaBytes.h"
#include "framework/document/GenericAppDocument.h"
#include "framework/render/ThreadedActivityWindow.h"
#include "tests/support/gui/GuiAppFixture.h"
#include "toolkit/dialogs/SxActivityContainer.h"

#include <atomic>

namespace
{
    // Long enough never to run out on a loaded machine; a failing test ends by it instead of hanging.
    constexpr int activityPatienceMs = 10000;

    // A job that holds until the test lets it go, then writes its output.
    struct HeldJob : public ThreadedActivityWindow
    {
        explicit HeldJob (const juce::String& text) : ThreadedActivityWindow (text, activityPatienceMs) {}
        ~HeldJob() override                 { stopThread (activityPatienceMs); }

        void run() override
        {
            started.signal();
            release.wait (activityPatienceMs);
            output = 42;
        }

        juce::WaitableEvent started, release;
        int output = 0;
    };

    // A job that has already ended when the first tick comes: the tick waits for the thread to be gone, so
    // the test does not depend on how fast a thread starts.
    struct QuickJob : public ThreadedActivityWindow
    {
        QuickJob() : ThreadedActivityWindow ("Saving...", activityPatienceMs) {}
        ~QuickJob() override                { stopThread (activityPatienceMs); }

        void run() override                 { output = 7; }

        void timerCallback() override
        {
            if (++ticks == 1)
                waitForThreadToExit (activityPatienceMs);

            ThreadedActivityWindow::timerCallback();
        }

        int output = 0;
        int ticks = 0;
    };

    // Runs until it is asked to stop. Its run touches nothing of the object: the base destructor is what
    // stops it, after this class's part is gone.
    std::atomic<bool> endlessJobStarted { false };
    std::atomic<bool> endlessJobStopped { false };
    std::atomic<juce::Thread::Priority> endlessJobPriority { juce::Thread::Priority::background };

    struct EndlessJob : public ThreadedActivityWindow
    {
        EndlessJob() : ThreadedActivityWindow ("Saving...", activityPatienceMs) {}

        void run() override
        {
            // The object is whole until the test has seen the start.
            endlessJobPriority = getPriority();
            endlessJobStarted = true;

            while (! juce::Thread::currentThreadShouldExit())
                juce::Thread::sleep (1);

            endlessJobStopped = true;
        }
    };

    // What the card and the controls looked like at one moment.
    struct Snapshot
    {
        juce::String title;
        bool containerModal = false;
        bool onDocument = false;
        bool controlsEnabled = true;
        bool saveButtonEnabled = true;
        int cardsOnDocument = 0;
    };
}

class ThreadedActivityWindowTest : public GuiAppFixture
{
protected:
    void SetUp() override
    {
        GuiAppFixture::SetUp();

        // The controls are enabled only while a picture is open.
        picture = std::make_unique<SxImageRgbaBytes> (8, 8);
        appComponent().workingImage = picture.get();

        // The window's own save button, one of the controls that the activity window switches.
        saveButton = appComponent().savePhotoButton;
        ASSERT_NE (saveButton, nullptr);
        appComponent().enableControls();
        ASSERT_TRUE (saveButton->isEnabled());
    }

    void TearDown() override
    {
        saveButton = nullptr;
        appComponent().workingImage = nullptr;
        GuiAppFixture::TearDown();
    }

    int countCardsOnDocument()
    {
        int n = 0;

        for (auto* child : appComponent().document->getChildren())
            if (dynamic_cast<SxActivityContainer*> (child) != nullptr && child->isVisible())
                ++n;

        return n;
    }

    Snapshot takeSnapshot (ThreadedActivityWindow& window)
    {
        Snapshot s;
        s.title = window.container->getTitleLabel().getText();
        s.containerModal = window.container->isCurrentlyModal (false);
        s.onDocument = window.container->getParentComponent() == appComponent().document;
        s.controlsEnabled = appComponent().controlsEnabled;
        s.saveButtonEnabled = saveButton->isEnabled();
        s.cardsOnDocument = countCardsOnDocument();
        return s;
    }

    std::unique_ptr<SxImageRgbaBytes> picture;
    juce::Button* saveButton = nullptr;
};

TEST_F (ThreadedActivityWindowTest, JobEndedByTheFirstTickReturnsAtThatTick)
{
    QuickJob job;
    job.runThread (5);

    EXPECT_EQ (job.ticks, 1);
    EXPECT_EQ (job.output, 7) << "outputs are readable once runThread has returned";
    EXPECT_FALSE (job.isThreadRunning());
    EXPECT_FALSE (job.isTimerRunning());
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
}

TEST_F (ThreadedActivityWindowTest, StatusSetBeforeRunShowsFromTheStartAndControlsWaitForTheJob)
{
    HeldJob job ("Rendering...");
    EXPECT_EQ (job.getThreadName(), "Activity Window");
    EXPECT_TRUE (job.container->isCurrentlyModal (false)) << "modal from construction on";
    EXPECT_FALSE (appComponent().controlsEnabled);

    job.setStatusMessage ("Saving...");

    // The first message the modal loop delivers; the job holds until it has been looked at.
    Snapshot during;
    juce::MessageManager::callAsync ([&]
    {
        during = takeSnapshot (job);
        job.release.signal();
    });

    job.runThread (5);

    EXPECT_EQ (during.title, "Saving...");
    EXPECT_TRUE (during.containerModal);
    EXPECT_TRUE (during.onDocument);
    EXPECT_EQ (during.cardsOnDocument, 1);
    EXPECT_FALSE (during.controlsEnabled);
    EXPECT_FALSE (during.saveButtonEnabled);

    EXPECT_EQ (job.output, 42);
    EXPECT_FALSE (job.container->isVisible());
    EXPECT_FALSE (job.container->isCurrentlyModal (false));
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
    EXPECT_TRUE (appComponent().controlsEnabled);
    EXPECT_TRUE (saveButton->isEnabled());
}

TEST_F (ThreadedActivityWindowTest, DestructorStopsTheThreadAndGivesTheControlsBack)
{
    endlessJobStarted = false;
    endlessJobStopped = false;

    auto job = std::make_unique<EndlessJob>();
    ASSERT_TRUE (job->startThreadWithPriority (5));
    ASSERT_TRUE (pumpUntil ([] { return endlessJobStarted.load(); }, activityPatienceMs));
    EXPECT_EQ (endlessJobPriority.load(), juce::Thread::Priority::normal);
    EXPECT_FALSE (endlessJobStopped.load());

    // Destroyed without runThread: the job is asked to stop and waited for, and the card's modal state ends.
    juce::Component::SafePointer<juce::Component> card (job->container);
    job.reset();

    EXPECT_TRUE (endlessJobStopped.load()) << "the job ran to its end before the window went";
    EXPECT_EQ (card.getComponent(), nullptr) << "the card is deleted";
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
    EXPECT_TRUE (appComponent().controlsEnabled);
    EXPECT_EQ (countCardsOnDocument(), 0);
}

TEST (ThreadedActivityWindowPriority, LevelsMapToTheNearestJucePriority)
{
    using P = juce::Thread::Priority;

    struct Row { int level; P expected; };

    const Row rows[] = {
        { -3, P::background }, { 0, P::background }, { 1, P::background },
        {  2, P::low },        { 3, P::low },
        {  4, P::normal },     { 5, P::normal },     { 6, P::normal },
        {  7, P::high },       { 8, P::high },
        {  9, P::highest },    { 10, P::highest },   { 13, P::highest },
    };

    for (const auto& row : rows)
        EXPECT_EQ (ThreadedActivityWindow::priorityForLevel (row.level), row.expected) << "level " << row.level;
}

TEST_F (ThreadedActivityWindowTest, MadeOverThePreviewOverlayLeavesOnlyItsOwnCard)
{
    auto& app = appComponent();

    // The "Rendering..." card as a preview render puts it up: shown and modal.
    app.showActivityMessage ("Rendering...", true, true);
    ASSERT_NE (app.activityOverlay, nullptr);
    app.showModalOverlay (app.activityOverlay, true);
    ASSERT_EQ (countCardsOnDocument(), 1);

    HeldJob job ("Saving...");

    EXPECT_EQ (app.activityOverlay, nullptr);
    EXPECT_EQ (countCardsOnDocument(), 1);
    EXPECT_EQ (job.container->getParentComponent(), app.document);
    EXPECT_EQ (job.container->getTitleLabel().getText(), "Saving...");
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), job.container);

    job.release.signal();
    job.runThread (5);

    EXPECT_EQ (job.output, 42);
    EXPECT_EQ (countCardsOnDocument(), 0);
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
    EXPECT_TRUE (app.controlsEnabled);
}
