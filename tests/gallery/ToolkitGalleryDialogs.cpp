// The gallery's section of the drop-in dialogs: the naming dialog, both alerts and the preferences panel, each at rest in a
// stand-in for the top of the main window, its top edge hidden above the window as in the application.

#include "tests/gallery/ToolkitGalleryComponent.h"

#include "tests/gallery/GalleryHelpers.h"

#include "toolkit/base/SxColorComponent.h"
#include "toolkit/dialogs/SxAlertComponent.h"
#include "toolkit/dialogs/SxNamingDialog.h"
#include "toolkit/dialogs/SxPluginAlertComponent.h"
#include "toolkit/dialogs/SxPreferenceComponent.h"

namespace
{
    using gallery::place;
    using gallery::makeNote;

    // The dialogs' top lies this far above the window edge at rest.
    constexpr int hiddenTop = 25;

    /** The top of a main window: the application component's grey below a dark line for the window edge. */
    SxColorComponent* makeWindowTop()
    {
        auto* window = new SxColorComponent();
        window->colour = makeSxPixel (255, 120, 120, 120);
        return window;
    }

    /** Takes a dialog that has just added itself to the page and shows it at rest in the window stand-in:
        the slide and the modal state are the application's, not the gallery's.
    */
    void showAtRest (GenericAppComponent& page, juce::Component& dialog, EaseComponentAnimator& animator,
                     juce::Component& window)
    {
        animator.cancelAllAnimations (false);
        page.hideModalOverlay (&dialog);
        page.removeChildComponent (&dialog);
        dialog.setPositioner (nullptr);
        window.addAndMakeVisible (dialog);
        dialog.setBounds ((window.getWidth() - dialog.getWidth()) / 2, -hiddenTop, dialog.getWidth(), dialog.getHeight());
    }

    struct NoNames : public SxNamingDialogCallback {};
    NoNames noNames;
}

int ToolkitGalleryComponent::buildDialogSection (int x, int y)
{
    const int top = y;
    y += addCaption ("SxNamingDialog at rest, the box empty (top 25 px above the window edge)", x, y, 900);

    auto* namingWindow = place (*this, makeWindowTop(), { x, y, 460, 150 - hiddenTop + 16 });
    auto* naming = new SxNamingDialog ("PresetSaveDialog", &noNames, "Save Preset");
    showAtRest (*this, *naming, naming->animator, *namingWindow);
    y += namingWindow->getHeight() + 14;

    y += addCaption ("SxAlertComponent: a title and a two-line message", x, y, 900);
    auto* alertWindow = place (*this, makeWindowTop(), { x, y, 660, 200 - hiddenTop + 16 });
    auto* alert = new SxAlertComponent ("ExceededLayers", "Too Many Layers",
                                        "Cannot add this as it will exceed the maximum number of layers.\n"
                                        "Remove a layer first, or save the card as a preset.", nullptr);
    alert->stopTimer (1);
    showAtRest (*this, *alert, alert->animator, *alertWindow);
    y += alertWindow->getHeight() + 14;

    y += addCaption ("SxPluginAlertComponent: Apply, Quit or Cancel", x, y, 900);
    auto* pluginWindow = place (*this, makeWindowTop(), { x, y, 660, 200 - hiddenTop + 16 });
    auto* plugin = new SxPluginAlertComponent ("pluginQuitAlert", "Quit or Apply?",
                                               "Plugin is active, would you like to Quit or Apply?", nullptr);
    plugin->stopTimer (1);
    showAtRest (*this, *plugin, plugin->animator, *pluginWindow);
    y += pluginWindow->getHeight() + 14;

    y += addCaption ("SxPreferenceComponent with the default settings (the application slides it in)", x, y, 900);
    auto* preferencesWindow = place (*this, makeWindowTop(), { x, y, 500, 235 - (hiddenTop + 1) + 16 });
    auto* preferences = new SxPreferenceComponent();
    preferences->setName ("preferenceDialog");
    preferencesWindow->addAndMakeVisible (preferences);
    preferences->setBounds ((preferencesWindow->getWidth() - 450) / 2, -(hiddenTop + 1), 450, 235);
    y += preferencesWindow->getHeight() + 14;

    place (*this, makeNote ("each dialog drops in from above the window and is modal in the application"),
           { x, y, 660, 16 });
    y += 24;
    return y - top + 10;
}
