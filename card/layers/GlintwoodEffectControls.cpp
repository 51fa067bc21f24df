// The card and artwork layers' page in the ADJUST area: building it from the side panels, binding the
// panels to the layer's fields, answering their reports, refreshing and tearing it down. Message thread.

#include "card/layers/GlintwoodEffect.h"

#include "card/mats/HolidayMatPanel.h"
#include "card/panels/BackgroundMainUI.h"
#include "card/panels/HolidayShadowControls.h"
#include "card/panels/Holiday_Main_Tab.h"
#include "card/panels/Holiday_Object_Tab.h"
#include "core/app/GlobalAppComponent.h"
#include "core/archive/ContentArchive.h"
#include "core/layers/LayerCallback.h"
#include "framework/app/GenericAppComponent.h"
#include "resources/pictures/InterfacePictures.h"
#include "tools/SxFunStuffPlacementTool.h"
#include "toolkit/base/SxLabel.h"
#include "toolkit/controls/GenericImageList.h"
#include "toolkit/controls/SxImageButton.h"
#include "toolkit/controls/SxLabelSegmentController.h"
#include "toolkit/controls/SxLabelSlider.h"
#include "toolkit/controls/SxLabelTwoSliders.h"
#include "toolkit/controls/SxMainTabComponent.h"
#include "toolkit/controls/SxTabSegmentButton.h"

namespace
{
    constexpr const char* snowListName = "snowImageList";
    constexpr const char* paperListName = "backgroundPaperImageList";
    constexpr const char* snowCategory = "SnowContent";
    constexpr const char* papersCategory = "Glintwood_Papers";

    /** The item at index of a content category, named without folder or extension; empty when the category
        has no such index. The lists show the thumbnail categories, which need not match their picture
        categories entry for entry.
    */
    juce::String itemNameAt (const char* category, int index)
    {
        const auto names = getContentArchiveItemNames (category, false);
        return juce::isPositiveAndBelow (index, names.size()) ? names[index] : juce::String();
    }

    /** Names the page and gives it a tab button without a title from the three pictures "<stem>_normal",
        "_over" and "_down": the over picture shows while the button is pressed, the down picture while its page
        is the one shown. The page keeps its title, from which the tab controller names the pages it shows.
    */
    void namePage (SxMainTabComponent& page, const juce::String& name, const juce::String& stem)
    {
        page.setTabButtonImages (InterfacePictures::get (stem + "_normal"), InterfacePictures::get (stem + "_over"),
                                 InterfacePictures::get (stem + "_down"));
        page.setName (name);

        if (auto* button = page.tabButton.getComponent())
            button->title.clear();
    }

    void captionAdjustArea()
    {
        auto* app = getGlobalAppComponent();

        if (app == nullptr || app->effectTitleLabel == nullptr)
            return;

        app->effectTitleLabel->setText ("ADJUST", juce::dontSendNotification);
        setLayoutExpression (*app->effectTitleLabel, "2, 3, left + 60, top + 23");
    }
}

//==============================================================================
void GlintwoodEffect::buildControls()
{
    // A page built before and never torn down would stay in panels with its panels still bound to this
    // layer, while the pointers lead into the new page.
    if (! panels.isEmpty())
        destroyControls();

    // The base deletes the layer's tools; the photo tool is one of them when the layer made it.
    const bool photoToolOwned = photoTool != nullptr && tools.contains (photoTool);
    Layer::buildControls();

    if (photoToolOwned)
        photoTool = nullptr;

    captionAdjustArea();

    if (auto* page = panels.getFirst())
    {
        if (isArtworkLayer())
            buildArtworkPage (*page);
        else
            buildScenePage (*page);

        page->layoutControls();
    }

    initialPanelIndex = 0;
    updateControls();
}

void GlintwoodEffect::buildScenePage (SxMainTabComponent& page)
{
    page.createLayout (5, 3);
    namePage (page, "Scene", "scene_tab");
    page.createLayout (-10, 3);

    mainTab = new Holiday_Main_Tab();
    mainTab->callback = this;
    mainTab->textureTint->setValuePointer (&paperStrength);
    mainTab->textureTint->setSecondValuePointer (&toneColorStrength);
    mainTab->saturationExposure->setValuePointer (&saturationStrength);
    mainTab->saturationExposure->setSecondValuePointer (&contrastStrength);
    mainTab->imageTintColorPicker->setShowAlpha (false);
    mainTab->imageTintColorPicker->boundColour = &toneColor;
    mainTab->snowStrengthSlider->setValuePointer (&snowStrength);
    mainTab->snowImageList->selectItemByName (snowFileName);
    page.appendControl (mainTab);

    shadowControls = new HolidayShadowControls (this, &shadowOpacity, &shadowSoftness, &shadowDistance);
    page.appendControl (shadowControls);

    matPanel = new HolidayMatPanel (*this);
    page.appendControl (matPanel);

    backgroundPanel = new BackgroundMainUI();
    backgroundPanel->callback = this;
    backgroundPanel->boundStyle = &backgroundStyle;
    backgroundPanel->imageStyleSegmentController->setValuePointer (&backgroundStyle);
    backgroundPanel->backgroundColorStrengthSlider->setValuePointer (&backgroundStrength);
    backgroundPanel->imageBackgroundColorSlider->setValuePointer (&backgroundPaperTintStrength);
    backgroundPanel->tileBackgroundColorPicker2->boundColour = &backgroundColor;
    backgroundPanel->paperTintColorPicker->boundColour = &backgroundPaperColor;
    page.appendControl (backgroundPanel);
}

void GlintwoodEffect::buildArtworkPage (SxMainTabComponent& page)
{
    page.createLayout (5, 3);
    namePage (page, "Artwork", "artwork_tab");

    // One item per artwork layer, ordered by the layers panel: only the flips apply.
    objectTab = new Holiday_Object_Tab();
    objectTab->callback = this;
    objectTab->bringToFrontButton->setVisible (false);
    objectTab->sendToBackButton->setVisible (false);
    page.appendControl (objectTab);

    shadowControls = new HolidayShadowControls (this, &shadowOpacity, &shadowSoftness, &shadowDistance);
    page.appendControl (shadowControls);
}

//==============================================================================
void GlintwoodEffect::controlChanged (juce::Component* sender)
{
    Layer::controlChanged (sender);

    const auto name = sender != nullptr ? sender->getName() : juce::String();

    // The reorder renders the whole picture and records its own undo state.
    if (name == "bringToFrontButton" || name == "sendToBackButton")
    {
        if (name == "bringToFrontButton")
            bringSelectedItemsToFront();
        else
            sendSelectedItemsToBack();

        return;
    }

    // Before the shadow style's fields change: a running render reads them.
    passRenderGate (false);

    if (name == "flipHButton" || name == "flipVButton")
    {
        flipSelectedItems (name == "flipHButton");
    }
    else if (shadowControls != nullptr && sender == shadowControls->shadowStyle)
    {
        // Off keeps the direction, so turning the shadow on again brings it back where it was.
        const auto style = shadowControls->shadowStyle->selectedIndex;
        renderShadows = style != 0;

        if (renderShadows)
            shadowDirection = juce::jlimit (0, 2, style - 1);
    }

    finishControlChange();
}

void GlintwoodEffect::finishControlChange()
{
    passRenderGate (false);
    updateControls();

    if (layerCallback != nullptr)
        layerCallback->addUndoState();

    layerChanged (nullptr);
}

void GlintwoodEffect::imageListItemChosen (GenericImageList* list, int index)
{
    Layer::imageListItemChosen (list, index);

    const auto listName = list != nullptr ? list->getName() : juce::String();
    const bool snow = listName == snowListName;
    const bool paper = listName == paperListName;

    const auto chosen = snow || paper ? itemNameAt (snow ? snowCategory : papersCategory, index) : juce::String();

    if ((snow || paper) && chosen.isEmpty())
        return;

    passRenderGate (false);

    if (snow)
        snowFileName = chosen;
    else if (paper)
        backgroundPaper = chosen;

    if (layerCallback != nullptr)
        layerCallback->addUndoState();

    layerChanged (nullptr);
}

//==============================================================================
void GlintwoodEffect::updateControls()
{
    Layer::updateControls();

    if (mainTab != nullptr)
    {
        mainTab->update();
        mainTab->snowImageList->selectItemByName (snowFileName);
    }

    if (shadowControls != nullptr)
        shadowControls->setShadowMode (renderShadows ? shadowDirection + 1 : 0);

    if (matPanel != nullptr)
        matPanel->update();

    if (backgroundPanel != nullptr)
    {
        backgroundPanel->update();
        backgroundPanel->backgroundPaperImageList->selectItemByName (backgroundPaper);
    }

    if (objectTab != nullptr)
        objectTab->update();
}

void GlintwoodEffect::destroyControls()
{
    // A colour still waiting in the mat panel is kept: committed now, before the panel goes.
    if (matPanel != nullptr && matPanel->isTimerRunning())
    {
        matPanel->stopTimer();
        matSpecChanged();
    }

    // The panels go with their page. Unhooked and forgotten first: a report a dying control still sends
    // reaches neither the layer nor a freed panel.
    for (auto* panel : { static_cast<SxUIComponent*> (mainTab), static_cast<SxUIComponent*> (objectTab),
                         static_cast<SxUIComponent*> (shadowControls),
                         static_cast<SxUIComponent*> (backgroundPanel) })
        if (panel != nullptr)
            panel->callback = nullptr;

    photoTool = nullptr;
    shadowControls = nullptr;
    matPanel = nullptr;
    mainTab = nullptr;
    objectTab = nullptr;
    backgroundPanel = nullptr;

    Layer::destroyControls();
}
