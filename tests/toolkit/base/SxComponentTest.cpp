/*
 * Checks how toolkit panels refresh, notify and free the components they hold, and how a
 * self-closing modal box ends its life. The helper types play owners, model-bound controls and
 * delegates, and keep counters, lists and shown values for the tests to read. Panel tests build a
 * tree of heap-allocated children, call update or destroy the panel, then look at those records. A
 * box deletes itself on dismiss, so its tests watch it through a SafePointer and leave the raw
 * pointer alone afterwards.
 */
#include "core/image/SxImageRgbaBytes.h"
#include "toolkit/base/SxInputCloseComponent.h"
#include "toolkit/base/SxUIComponent.h"
#include "tests/support/toolkit-gui/ToolkitGuiFixture.h"

namespace
{
    // The owner of a panel: a layer in the program.
    struct Owner : public SxUIComponentCallback,
                   public SxControlChangedCallback
    {
        void controlChanged (juce::Component* sender) override      { changes.add (sender); }
        juce::Array<juce::Component*> changes;
    };

    // A control bound to a float of the model: update reads it; a user change writes it and reports.
    struct BoundControl : public SxComponent
    {
        BoundControl (float* value, SxControlChangedCallback* owner, int* deletions = nullptr)
            : SxComponent ("bound"), model (value), callback (owner), deleted (deletions) {}

        // Deletes the children before counting itself, so nested controls that share one counter
        // are each counted. The counter must outlive the control; a null one switches counting
        // off.
        ~BoundControl() override
        {
            deleteAllChildren();

            if (deleted != nullptr)
                ++*deleted;
        }

        // Copies the model into shown and leaves both the model and the owner alone. With a null
        // model only the counter moves.
        void update() override
        {
            ++updates;

            if (model != nullptr)
                shown = *model;
        }

        // Writes the model before calling the owner, so the owner already finds the new value
        // there. Both pointers are used unchecked: call this only on a control built with a model
        // and an owner.
        void userChanges (float v)
        {
            *model = v;
            shown = v;
            callback->controlChanged (this);
        }

        float* model;
        SxControlChangedCallback* callback;
        int* deleted;
        float shown = -1.0f;
        int updates = 0;
    };

    // A plain JUCE component (not an SxUpdateComponent) that owns its children.
    struct OwningPlainComponent : public juce::Component
    {
        // A juce::Component only detaches its children when destroyed, so without this the nested
        // control would leak.
        ~OwningPlainComponent() override    { deleteAllChildren(); }
    };

    // A panel whose update deletes and rebuilds its rows, as the layers panel does.
    struct RebuildingPanel : public SxUIComponent
    {
        explicit RebuildingPanel (float* value) : SxUIComponent ("rows"), model (value)  { rebuild(); }

        void update() override
        {
            rebuild();
            // Must follow the rebuild: the new rows start with shown at -1 and get the model's
            // value from this call.
            SxUIComponent::update();
        }

        void rebuild()
        {
            deleteAllChildren();

            for (int i = 0; i < 3; ++i)
                addAndMakeVisible (new BoundControl (model, nullptr));
        }

        float* model;
    };

    struct Delegate : public SxModelInputCallback
    {
        explicit Delegate (juce::StringArray* l = nullptr) : log (l) {}

        void inputDismissed (SxComponent* sender) override
        {
            senders.add (sender);

            if (log != nullptr)
                log->add ("inputDismissed");
        }

        juce::Array<SxComponent*> senders;
        juce::StringArray* log;
    };
}

//==============================================================================
TEST (SxUIComponentTest, UpdateRefreshesEveryBoundControlAtAnyDepthWithoutReporting)
{
    float value = 0.25f;
    Owner owner;

    SxUIComponent panel ("panel");
    panel.callback = &owner;

    auto* direct = new BoundControl (&value, &owner);
    auto* container = new SxComponent ("container");
    auto* label = new juce::Label ("label", "not updatable");
    auto* plain = new OwningPlainComponent();
    auto* deep = new BoundControl (&value, &owner);

    panel.addAndMakeVisible (direct);
    panel.addAndMakeVisible (container);
    panel.addAndMakeVisible (label);
    container->addAndMakeVisible (plain);
    plain->addAndMakeVisible (deep);

    // Changed after the controls were built, so 0.75 in shown can come only from update.
    value = 0.75f;
    panel.update();

    EXPECT_EQ (direct->shown, 0.75f);
    EXPECT_EQ (deep->shown, 0.75f) << "reached through a component that is not an SxUpdateComponent";
    EXPECT_EQ (direct->updates, 1);
    EXPECT_EQ (deep->updates, 1);
    EXPECT_TRUE (owner.changes.isEmpty()) << "update never reports a change";
    EXPECT_EQ (value, 0.75f) << "update never writes the model";

    // The change protocol, for contrast: the user's change writes the model and reports the control.
    deep->userChanges (0.5f);
    EXPECT_EQ (value, 0.5f);
    EXPECT_EQ (owner.changes, juce::Array<juce::Component*> ({ deep }));
}

TEST (SxUIComponentTest, PanelWithoutChildrenUpdatesNothing)
{
    SxUIComponent panel ("empty");
    panel.update();
    EXPECT_EQ (panel.getNumChildComponents(), 0);
}

TEST (SxUIComponentTest, DeletingAPanelDeletesControlsAtEveryDepth)
{
    int deletions = 0;
    float value = 0.0f;

    {
        SxUIComponent panel ("panel");
        auto* level1 = new BoundControl (&value, nullptr, &deletions);
        auto* level2 = new BoundControl (&value, nullptr, &deletions);
        auto* level3 = new BoundControl (&value, nullptr, &deletions);
        panel.addAndMakeVisible (level1);
        level1->addAndMakeVisible (level2);
        level2->addAndMakeVisible (level3);
        // The panel deletes level1 and this control, level1's destructor deletes level2, and
        // level2's deletes level3, which makes 4.
        panel.addAndMakeVisible (new BoundControl (&value, nullptr, &deletions));
    }

    EXPECT_EQ (deletions, 4);
}

TEST (SxUIComponentTest, ControlRemovedBeforehandOutlivesThePanel)
{
    int deletions = 0;
    float value = 0.0f;
    auto kept = std::make_unique<BoundControl> (&value, nullptr, &deletions);

    {
        SxUIComponent panel ("panel");
        panel.addAndMakeVisible (kept.get());
        // The panel deletes the children it still holds, so leaving kept attached would free it
        // twice: once by the panel and once by the unique_ptr.
        panel.removeChildComponent (kept.get());
    }

    EXPECT_EQ (deletions, 0);
    kept.reset();
    EXPECT_EQ (deletions, 1);
}

TEST (SxUIComponentTest, UpdateThatRebuildsRowsSkipsTheDeletedOnes)
{
    float value = 3.0f;
    SxUIComponent outer ("outer");
    auto* rows = new RebuildingPanel (&value);
    auto* after = new BoundControl (&value, nullptr);

    // Collected order: after, rows, then rows' old children. The rows panel deletes those old children while
    // being updated, before the walk reaches them.
    outer.addAndMakeVisible (rows);
    outer.addAndMakeVisible (after);

    outer.update();

    EXPECT_EQ (rows->getNumChildComponents(), 3);
    EXPECT_EQ (after->shown, 3.0f);

    for (auto* row : rows->getChildren())
        EXPECT_EQ (static_cast<BoundControl*> (row)->shown, 3.0f);
}

//==============================================================================
TEST (SxComponentTest, DismissTellsTheDelegateAndLeavesTheComponentInPlace)
{
    juce::Component parent;
    auto* component = new SxComponent ("bubble");
    parent.addAndMakeVisible (component);

    component->dismiss();   // no delegate: nothing

    Delegate delegate;
    component->delegate = &delegate;
    component->dismiss();

    EXPECT_EQ (delegate.senders, juce::Array<SxComponent*> ({ component }));
    // On a plain SxComponent dismiss only notifies: the component keeps its parent and stays
    // alive, unlike an SxInputCloseComponent.
    EXPECT_EQ (component->getParentComponent(), &parent);
    EXPECT_EQ (component->getName(), "bubble");

    parent.deleteAllChildren();
}

TEST (SxComponentTest, AnSxComponentCanServeAsAnotherComponentsDelegate)
{
    struct Watcher : public SxComponent
    {
        void inputDismissed (SxComponent* sender) override     { last = sender; }
        SxComponent* last = nullptr;
    };

    // Declared before watched so that it is destroyed after it, and the raw delegate pointer stays
    // valid throughout.
    Watcher watcher;
    SxComponent watched ("watched");
    watched.delegate = &watcher;
    watched.dismiss();
    EXPECT_EQ (watcher.last, &watched);
}

//==============================================================================
namespace
{
    // Records the order of the application's overlay calls.
    struct RecordingAppServices : public TestAppServices
    {
        void hideModalOverlay (juce::Component* c) override
        {
            // The base call still has to run after logging, because the tests also read the state
            // behind it, such as controlsEnabled.
            log.add ("hideModalOverlay");
            TestAppServices::hideModalOverlay (c);
        }

        void showModalOverlay (juce::Component* c, bool alertSound) override
        {
            log.add (alertSound ? "showModalOverlay beep" : "showModalOverlay quiet");
            TestAppServices::showModalOverlay (c, alertSound);
        }

        juce::StringArray log;
    };
}

class SxInputCloseComponentTest : public ToolkitGuiFixture
{
protected:
    std::unique_ptr<TestAppServices> createServices() override  { return std::make_unique<RecordingAppServices>(); }

    RecordingAppServices& recorder()   { return static_cast<RecordingAppServices&> (services()); }

    // The fixture keeps ownership and the services get a raw pointer. The tests that read
    // controlsEnabled call this first.
    void openPicture()
    {
        picture = std::make_unique<SxImageRgbaBytes> (2, 2);
        services().workingImage = picture.get();
    }

    void TearDown() override
    {
        // The picture is a member of this class and is destroyed before the base part of the
        // fixture, so the raw pointer is cleared first.
        services().workingImage = nullptr;
        ToolkitGuiFixture::TearDown();
    }

    std::unique_ptr<SxImageRgbaBytes> picture;
};

TEST_F (SxInputCloseComponentTest, IsModalFromConstructionThenHidesTellsAndDeletesItself)
{
    openPicture();

    // Allocated with new because dismiss ends in the box deleting itself; a stack object would be
    // destroyed twice.
    auto* box = new SxInputCloseComponent ("aboutBox");
    windowContent().addAndMakeVisible (box);
    box->setBounds (100, 100, 200, 100);

    EXPECT_EQ (box->getName(), "aboutBox");
    EXPECT_EQ (box->delegate, nullptr);
    EXPECT_TRUE (box->isCurrentlyModal (false));
    EXPECT_EQ (recorder().log, juce::StringArray ({ "showModalOverlay quiet" }));
    EXPECT_FALSE (recorder().controlsEnabled);

    // Writes to the recorder's own list, which puts the delegate call and the overlay calls in one
    // sequence.
    Delegate delegate (&recorder().log);
    box->delegate = &delegate;
    juce::Component::SafePointer<SxInputCloseComponent> safe (box);

    box->dismiss();

    EXPECT_EQ (safe.getComponent(), nullptr);
    // The overlay is hidden before the delegate is told, so a delegate that opens another modal
    // component from inputDismissed does so after this one is down.
    EXPECT_EQ (recorder().log, juce::StringArray ({ "showModalOverlay quiet", "hideModalOverlay", "inputDismissed" }));
    // Only the count is compared, as the stored pointer now refers to a deleted box.
    EXPECT_EQ (delegate.senders.size(), 1);
    EXPECT_TRUE (recorder().controlsEnabled) << "no modal component is left";
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
}

TEST_F (SxInputCloseComponentTest, ControlsStayDisabledWhileASecondModalIsUp)
{
    openPicture();

    juce::Component dialog;
    windowContent().addAndMakeVisible (dialog);
    services().showModalOverlay (&dialog, true);

    auto* box = new SxInputCloseComponent ("bubble");
    windowContent().addAndMakeVisible (box);
    juce::Component::SafePointer<SxInputCloseComponent> safe (box);

    box->dismiss();

    EXPECT_EQ (safe.getComponent(), nullptr);
    // The dialog is still modal, so closing the box must not enable the controls. They come back
    // when the dialog, the last modal component, is hidden below.
    EXPECT_FALSE (recorder().controlsEnabled);
    EXPECT_FALSE (recorder().alertSoundAllowed);
    EXPECT_TRUE (dialog.isCurrentlyModal (false));

    services().hideModalOverlay (&dialog);
    EXPECT_TRUE (recorder().controlsEnabled);
}

TEST_F (SxInputCloseComponentTest, AClickOutsideClosesIt)
{
    showOnDesktop();

    auto* box = new SxInputCloseComponent ("bubble");
    windowContent().addAndMakeVisible (box);
    box->setBounds (600, 300, 200, 100);
    auto* child = new juce::Label ("inside", "text");
    box->addAndMakeVisible (child);

    Delegate delegate;
    box->delegate = &delegate;
    juce::Component::SafePointer<SxInputCloseComponent> safe (box);
    juce::Component::SafePointer<juce::Component> safeChild (child);

    clickAt (*box, { 10.0f, 10.0f });     // inside: stays
    EXPECT_NE (safe.getComponent(), nullptr);

    // The box covers x 600 to 800 and y 300 to 400 of the window, so this point falls outside it.
    clickAt (windowContent(), { 50.0f, 50.0f });
    EXPECT_EQ (safe.getComponent(), nullptr);
    EXPECT_EQ (safeChild.getComponent(), nullptr) << "deleted with its children";
    EXPECT_EQ (delegate.senders.size(), 1);
}

TEST_F (SxInputCloseComponentTest, ADelegateThatDeletesTheComponentIsSafe)
{
    struct Deleter : public SxModelInputCallback
    {
        // Deletes the box while dismiss is still running. After the callback dismiss must not
        // delete or touch the box again.
        void inputDismissed (SxComponent* sender) override   { delete sender; }
    };

    auto* box = new SxInputCloseComponent ("bubble");
    windowContent().addAndMakeVisible (box);
    Deleter deleter;
    box->delegate = &deleter;
    juce::Component::SafePointer<SxInputCloseComponent> safe (box);

    box->dismiss();
    EXPECT_EQ (safe.getComponent(), nullptr);
}

// Uses TEST rather than TEST_F, so no fixture installs services. The box has to enter and leave
// the modal state without them.
TEST (SxInputCloseComponentWithoutApplicationTest, IsModalAndClosesAllTheSame)
{
    ASSERT_EQ (getAppServices(), nullptr);

    auto* box = new SxInputCloseComponent ("bubble");
    juce::Component::SafePointer<SxInputCloseComponent> safe (box);
    EXPECT_TRUE (box->isCurrentlyModal (false));

    box->dismiss();
    EXPECT_EQ (safe.getComponent(), nullptr);
    // JUCE keeps one modal stack for the whole process, so an entry left behind could affect later
    // tests.
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
}
