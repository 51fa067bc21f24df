// The main window's content: building it, laying out the right-hand column, the column's slide in and out,
// modal overlays and panel dialogs. Message thread.
#include "framework/app/GenericAppComponent.h"
#include "framework/services/SxAdvertisementClass.h"
#include "toolkit/controls/SxCheckbox.h"
#include "toolkit/controls/SxCheckboxImageButton.h"

#include "framework/app/GenericAppComponentStretchableLayoutResizerBar.h"
#include "framework/document/GenericAppDocument.h"
#include "panels/layers/LayerController.h"
#include "panels/presets/PresetManager.h"
#include "panels/presets/PresetManagerCategory.h"
#include "resources/pictures/InterfacePictures.h"
#include "toolkit/base/SxColorComponent.h"
#include "toolkit/base/SxLabel.h"
#include "toolkit/controls/SxImageButton.h"
#include "toolkit/controls/SxMainMenuButton.h"
#include "toolkit/controls/SxMainTabController.h"
#include "toolkit/controls/SxRoundRectangleButton.h"
#include "toolkit/controls/SxTabSegmentController.h"
#include "toolkit/controls/SxToolTabController.h"
#include "tools/SxPanTool.h"

namespace
{
    // Both the slide and the timers started with it use this time, so the timer that marks the end
    // of a slide falls due as the slide finishes.
    constexpr int slideMs = 150;
    // The same 8 px are written into the starting expressions, which leave 4 px on each side of
    // the column's middle.
    constexpr int splitterThickness = 8;

    // The ids share one number space with the component's other timers, 304 for the Photos side
    // file among them, so a new one must not repeat any.
    enum
    {
        columnOutTimer      = 100,
        columnInTimer       = 101,
        documentFocusTimer  = 9000
    };

    // Edges are left, top, right, bottom. In a window 1024 wide the column spans 768 to 1024 when
    // shown and 1024 to 1280 when hidden, just past the edge. Its bottom follows the top of the
    // preset browser.
    const char* const columnInExpression  = "parent.width - 256, topBar.height, left + 256, presetControlComponent.top";
    const char* const columnOutExpression = "parent.width, topBar.height, left + 256, presetControlComponent.top";
    // At 1024 wide the hide arrow spans 735 to 776, reaching 8 px into a column that starts at
    // 768. The show arrow starts at 989, by the window's edge.
    const char* const arrowRightExpression = "parent.width - 256 - 33, 33, left + 41, top + 30";
    const char* const leftArrowExpression  = "parent.width - 35, 33, left + 41, top + 30";

    // A picture that is not drawn yet shows as nothing rather than stopping a debug build.
    juce::Image picture (const juce::String& name)
    {
        int size = 0;
        return InterfacePictures::getData (name, size) != nullptr ? InterfacePictures::get (name) : juce::Image();
    }

    // The top bar's host buttons take these colours (SxPixel constants, bytes alpha, red, green, blue).
    SxRoundRectangleButton* makeHostButton (const juce::String& name, const juce::String& caption, int style)
    {
        return new SxRoundRectangleButton (name, caption, {}, style, 0xd4c34fff, 0x818181ff, 0x272727ff, 0x313131ff);
    }

    // An image button with its pictures rescaled to the button, proportions kept, at full opacity.
    SxImageButton* makeImageButton (const juce::String& name, const juce::Image& normal, const juce::Image& over,
                                    const juce::Image& down)
    {
        auto* button = new SxImageButton (name);
        button->setImages (false, true, true,
                           normal, 1.0f, juce::Colours::transparentBlack,
                           over, 1.0f, juce::Colours::transparentBlack,
                           down, 1.0f, juce::Colours::transparentBlack);
        return button;
    }

    // Searches depth first: a child is tested before its own children, and the first match in
    // child order wins. A null parent gives null, so it can be asked before a preset manager
    // exists.
    juce::Component* findChildNamed (juce::Component* parent, const juce::String& name)
    {
        if (parent == nullptr)
            return nullptr;

        for (auto* child : parent->getChildren())
        {
            if (child->getName() == name)
                return child;

            if (auto* found = findChildNamed (child, name))
                return found;
        }

        return nullptr;
    }
}

//==============================================================================
PresetManager* GenericAppComponent::createPresetManager()
{
    // buildInterface tells the two apart by a dynamic_cast, and offers the projects category only
    // to this one.
    if (usesCategoryPresetManager())
        return new PresetManagerCategory();

    return new PresetManager();
}

//==============================================================================
void GenericAppComponent::buildInterface()
{
    // Built once: the switches are asked here and never again.
    if (topBar != nullptr)
        return;

    // Kinds 0 and 7 open their own photos; only they show the get-photo button and can have a crop
    // button.
    const bool standalone = isHost (0) || isHost (7);
    const bool toolPanel = hasToolPanel();
    const bool manualRender = hasManualRenderMode();

    // 1. The size the expressions are first resolved against; the window sizes the component afterwards.
    setSize (1024, 768);

    if (settings != nullptr)
    {
        settings->setValue ("freshProject", true);
        settings->saveIfNeeded();
    }

    // 2.
    if (settings == nullptr || settings->getBoolValue ("showToolTips", true))
        updateTooltipWindow();
    else
        closeTooltipWindow();

    // 3.-4. The top bar and its shadow below it.
    // The strips carry their ID as their name as well, for code that looks them up by name.
    topBar = new SxColorComponent();
    topBar->setName ("topBar");
    // Layout expressions find other components by this ID, so a changed ID must be changed in
    // every expression that names it.
    topBar->setComponentID ("topBar");
    topBar->colour = 0x414141ff;
    addAndMakeVisible (topBar);
    // Sized before the shadow and the tool strip are built, because both read the bar's height as
    // a plain number, 33.
    topBar->setBounds ("0, 0, left+parent.width, top+33");

    topBarShadow = new juce::ImageComponent();
    topBarShadow->setComponentID ("topBarShadow");
    topBarShadow->setImage (picture ("header_shadow"), juce::RectanglePlacement::stretchToFit);
    addAndMakeVisible (topBarShadow);
    // With the bar 33 px high this becomes "0, 33, topBar.width, top+8", a strip from 33 to 41.
    // The height is fixed here while the width keeps following the bar.
    setLayoutExpression (*topBarShadow, "0, " + juce::String (topBar->getHeight()) + ", topBar.width, top+8");
    topBarShadow->toBehind (topBar);
    topBarShadow->setEnabled (false);

    // 5.
    const bool emptyRandomizeCaption = getRandomizeButtonText().isEmpty();

    // 6. The get-photo button; outside standalone sessions it exists but never shows.
    getPhotoButton = new SxMainMenuButton ("getPhotoButton", picture ("topbar_get_photo"), "Click to get your photo!");

    if (standalone)
    {
        addAndMakeVisible (getPhotoButton);
        setLayoutExpression (*getPhotoButton, "16, 1, left + 50, top + 30");
        getPhotoButton->addListener (this);
        getPhotoButton->setTooltip ("Load a photo from your hard drive. ");
    }
    else
    {
        addChildComponent (getPhotoButton);
    }

    // 7. The save button, or the host's apply button.
    if (isHost (2) || isHost (9) || isHost (10) || isHost (11) || isHost (4) || isHost (3) || isHost (8))
    {
        // The exchange-file kinds. Here they differ from the file hosts only in the button's style
        // and tooltip; both kinds of button end up in savePhotoButton.
        const bool photoshopKind = isHost (2) || isHost (9) || isHost (10) || isHost (11);
        auto* apply = makeHostButton ("savePhotoButton", "Apply to Photo", photoshopKind ? 0 : 1);

        // The last text is reached by kind 8 alone, since the outer test lets no other kind
        // through.
        apply->setTooltip (photoshopKind ? "Apply your image back to Host."
                           : isHost (4) ? "Apply your image back to Lightroom."
                           : isHost (3) ? "Apply your image back to Aperture."
                                        : "Apply your image back to Photos.");
        savePhotoButton = apply;
        addAndMakeVisible (savePhotoButton);
        setLayoutExpression (*savePhotoButton, "15, 5, left + 130, top + 24");
    }
    else
    {
        savePhotoButton = new SxMainMenuButton ("savePhotoButton", picture ("topbar_save"), "Click to save your photo!");
        savePhotoButton->setComponentID ("savePhotoButton");
        addAndMakeVisible (savePhotoButton);
        setLayoutExpression (*savePhotoButton, "82, 1, left + 50, top + 30");
        savePhotoButton->setTooltip ("Save your image to your hard drive.");
    }

    // Whichever button was made reports to the same listener under the same name, so the click
    // handler need not know which one it is.
    savePhotoButton->addListener (this);

    // 8. Manual render mode (a switch products may turn on): the checkbox and the render button beside the
    //    save button; the button shows only while rendering waits for it.
    if (manualRender)
    {
        // Without settings or a stored value, rendering starts out automatic.
        const bool manualRedraw = settings != nullptr && settings->getBoolValue ("manualRedraw", false);

        auto* modeBox = new SxCheckbox ("renderingModeCheckbox", "Manual", this);
        // The render button's expression below takes its left edge from this ID.
        modeBox->setComponentID ("renderingModeCheckbox");
        modeBox->setChecked (manualRedraw);
        modeBox->label->setColour (juce::Label::textColourId, juce::Colour (154, 155, 157));
        modeBox->button->setTooltip ("Controls how rendering is handled. Automatically render when you make a change or "
                             "manual updating by hitting the 'Render' button.");
        addAndMakeVisible (modeBox);
        setLayoutExpression (*modeBox, "savePhotoButton.right + 20, 4, left + 30, top + 24");

        auto* renderButton = makeHostButton ("renderButton", "Render", 3);
        renderButton->setTooltip ("Render the project. (Ctrl/Cmd R)");
        addChildComponent (renderButton);
        setLayoutExpression (*renderButton, "renderingModeCheckbox.right + 5, 6, left + 75, top + 20");
        renderButton->setVisible (manualRedraw);
        renderButton->addListener (this);
    }

    // 9.-14. The middle buttons of the top bar.
    const auto addMenuButton = [this] (const juce::String& name, const juce::String& pictureName,
                                       const juce::String& text, const juce::String& bounds,
                                       juce::Button::Listener* listener, const juce::String& tooltip)
    {
        auto* button = new SxMainMenuButton (name, picture (pictureName), text);
        // Becomes a child before its expression is set, since parent.width means nothing without a
        // parent.
        addAndMakeVisible (button);
        setLayoutExpression (*button, bounds);

        // The zoom buttons pass the document as listener, and that may be null.
        if (listener != nullptr)
            button->addListener (listener);

        button->setTooltip (tooltip);
        return button;
    };

    // Elsewhere cropButton stays null, which the tool-row layout further down has to allow for.
    if (standalone && hasCropButton())
    {
        // The top bar's middle row steps by 62 px. At 1024 wide the shared part is (1024 - 256 -
        // 130) / 2 = 319, which puts crop at 296, undo at 358, zoom in at 420, zoom out at 544,
        // redo at 606 and original at 668. The free place at 482 is for the pan tool, added near
        // the end.
        cropButton = addMenuButton ("cropButton", "topbar_crop", "Click to Crop your Image!",
                                    "(parent.width - 256 - 130)/2 - 188 + 165, 1, left + 50, top + 30", this,
                                    "Cut off unwanted areas around the image.");
        cropButton->setEnabled (false);
    }

    undoButton = addMenuButton ("undoButton", "topbar_undo", "Click to undo your last change!",
                                "(parent.width - 256 - 130)/2 - 146 + 165 + 20, 1, left + 50, top + 30", this,
                                "Undo the last edit");
    zoomInButton = addMenuButton ("zoomInButton", "topbar_zoom_in", "Click to zoom in!",
                                  "(parent.width - 256 - 130)/2 - 104 + 165 + 40, 1, left + 50, top + 30", document,
                                  "Zoom in to examine small details.");
    zoomOutButton = addMenuButton ("zoomOutButton", "topbar_zoom_out", "Click to zoom out!",
                                   "(parent.width - 256 - 130)/2 - 20 + 165 + 80, 1, left + 50, top + 30", document,
                                   "Zoom Out to view a larger proportion of your image.");
    redoButton = addMenuButton ("redoButton", "topbar_redo", "Click to redo your last change!",
                                "(parent.width - 256 - 130)/2 + 22 + 165 + 100, 1, left + 50, top + 30", this,
                                "Redo the last edit that was undone.");

    if (hasOriginalButton())
    {
        auto* original = addMenuButton ("originalButton", "topbar_original", "Click to go to the website!",
                                        "(parent.width - 256 - 130)/2 + 64 + 165 + 120, 1, left + 50, top + 30", this,
                                        "Hold down to view the original image for a quick comparison.");
        // The original shows while the button is held down, so the listener has to hear of the
        // press and not just of the finished click.
        original->reportsPress = true;
        originalButton = original;
    }

    // 15.-17. Info, products and randomize at the right end.
    infoButton = addMenuButton ("infoButton", "topbar_info", "Click to go to the website!",
                                emptyRandomizeCaption ? "parent.width - 180, 1, left + 50, top + 30"
                                                      : "parent.width - 126, 1, left + 50, top + 30", this,
                                "Opens the Info Page for this product. Internet connection required to view Info Page "
                                "using web browser.");
    productsButton = addMenuButton ("productsButton", "topbar_products", "Click to go to the website!",
                                    emptyRandomizeCaption ? "parent.width - 126, 1, left + 50, top + 30"
                                                          : "parent.width - 68, 1, left + 50, top + 30", this,
                                    "Takes you to our website.");

    // With no caption the randomize button is a picture at the far right, and info and products
    // have moved one place left to make room: the three start 180, 126 and 68 px from the edge.
    if (emptyRandomizeCaption)
    {
        randomizeButton = addMenuButton ("randomizeButton", "topbar_randomize", {},
                                         "parent.width - 68, 1, left + 50, top + 30", this, {});
    }
    else
    {
        randomizeButton = new SxRoundRectangleButton ("randomizeButton", getRandomizeButtonText(), {}, 8,
                                                      0xd4c34fff, 0x818181ff, 0x272727ff, 0x313131ff);
        addAndMakeVisible (randomizeButton);
        // Ends 140 px from the right edge, 14 px short of the info button, which starts at 126
        // when there is a caption.
        setLayoutExpression (*randomizeButton, "parent.width - 310, 5, left + 170, top + 24");
        randomizeButton->addListener (this);
    }

    randomizeButton->setTooltip ("Randomizes the Styles. This feature creates thousands of variations by switching "
                                 "'Styles' and adjusting their settings.");

    // 18. The new-recipe and special randomize buttons of products that have them (switched off here).
    if (hasNewRecipeButton())
    {
        auto* newRecipeButton = makeHostButton ("newRecipeButton", "New", 8);
        newRecipeButton->setTooltip ("Mixes a base and an overlay with fresh stroke seeds, keeping the overlay's "
                                     "assigned blend amount.");
        addAndMakeVisible (newRecipeButton);
        // The wide buttons line up with 6 px between them: this one ends 492 px from the right
        // edge, the special button runs from 486 to 316, and the captioned randomize button starts
        // at 310. Widening one means moving those to its left.
        setLayoutExpression (*newRecipeButton, "parent.width - 562, 5, left + 70, top + 24");
        newRecipeButton->addListener (this);
    }

    if (getRandomizeSpecialButtonText().isNotEmpty())
    {
        auto* specialButton = makeHostButton ("randomizeSpecialButton", getRandomizeSpecialButtonText(), 8);
        specialButton->setTooltip ("Randomly combines bottom and top recipes using their saved stroke seeds.");
        addAndMakeVisible (specialButton);
        setLayoutExpression (*specialButton, "parent.width - 486, 5, left + 170, top + 24");
        specialButton->addListener (this);
    }

    // 19.
    if (usesLayers() && ! keepsRandomizeButtonWithLayers())
        randomizeButton->setVisible (false);

    // 20. With a tool row the six middle buttons sit on one centred row, 60 px apart.
    if (toolPanel)
    {
        // Replaces the expressions set above and changes the order to zoom in, undo, redo, zoom
        // out. At 1024 wide crop starts at 512 - 25 - 320 + 140 = 307, or at 367 in manual render
        // mode, where the checkbox and render button take room on the left.
        const auto offset = juce::String (manualRender ? 200 : 140);
        const auto place = [&offset] (juce::Button* button, const char* prefix)
        {
            // The crop and original buttons are missing in some products and sessions; their
            // places in the row then stay empty.
            if (button != nullptr)
                setLayoutExpression (*button, juce::String (prefix) + offset + ", 1, left + 50, top + 30");
        };

        place (cropButton,      "(parent.width / 2 - 25) - 320 + ");
        place (zoomInButton,    "(parent.width / 2 - 25) - 260 + ");
        place (undoButton,      "(parent.width / 2 - 25) - 200 + ");
        place (redoButton,      "(parent.width / 2 - 25) - 140 + ");
        place (zoomOutButton,   "(parent.width / 2 - 25) - 80 + ");
        place (originalButton,  "(parent.width / 2 - 25) - 20 + ");
    }

    // 21. The preset browser, parked just below the window until the start-up slides it in.
    presetManager = createPresetManager();
    juce::Component* browserDock = nullptr;

    if (presetManager != nullptr)
    {
        addAndMakeVisible (presetManager);
        // Set before the dock and the interface are built, so both can already reach this
        // component.
        presetManager->owner = this;

        if (auto* categories = dynamic_cast<PresetManagerCategory*> (presetManager); categories != nullptr && hasProjectsCategory())
            categories->setShowsProjectsCategory (true);

        // Made before getDockedComponent is asked, because the ID and bounds below go to whatever
        // that returns.
        if (hasDockedPresetBar())
            presetManager->createDock();

        browserDock = presetManager->getDockedComponent();
        // The column and the canvas take their bottom edge from presetControlComponent.top, so
        // whichever component is docked must carry this ID.
        browserDock->setComponentID ("presetControlComponent");

        // Exchange-file hosts get the lower browser even with several categories: the base height
        // is 155 for them or for a single category, and 185 otherwise.
        const bool hostWithoutCategories = isHost (2) || isHost (9) || isHost (10) || isHost (11);
        const int height = presetManager->isLibraryShelf()
                         + ((appCategories.size() <= 1 || hostWithoutCategories) ? 155 : 185);

        // The top edge is the parent's height, so the whole browser lies below the window. With a
        // full-height side panel it is 256 px narrower, leaving the column's width free.
        setLayoutExpression (*browserDock, (hasFullHeightSidePanel() ? "0, parent.height, left + parent.width - 256, top + "
                                                                     : "0, parent.height, left + parent.width, top + ")
                                               + juce::String (height));
        presetManager->buildInterface();

        // A single category needs neither a title nor a tab to choose it by.
        if (appCategories.size() > 1)
        {
            presetManager->setTitle (getCurrentAppName());
            presetManager->selectAppTab (currentAppCategoryIndex);
        }
    }

    // 22. The right-hand column, just beyond the right edge until it is shown.
    auto* column = new SxColorComponent();
    column->setName ("effectControlComponent");
    // The tool strips, the canvas and componentMovedOrResized all know the column by this ID.
    column->setComponentID ("effectControlComponent");
    column->colour = 0x343434ff;
    addAndMakeVisible (column);
    // Starts at parent.width, the same place as columnOutExpression. With a full-height side panel
    // it runs to the window's bottom instead of stopping at the browser.
    column->setBounds (hasFullHeightSidePanel() ? "parent.width, topBar.height, left + 256, parent.height"
                                                : "parent.width, topBar.height, left + 256, presetControlComponent.top");
    effectControlComponent = column;

    columnHeader = new SxColorComponent();
    columnHeader->colour = 0x4d4d4dff;
    column->addAndMakeVisible (columnHeader);
    columnHeader->setBounds ("0,0,parent.width, 30");

    auto* tabPages = new SxMainTabController();
    tabSegmentController = new SxTabSegmentController();
    // The strip and the pages point at each other, so replacing either means setting both links
    // again.
    tabPages->tabStrip = tabSegmentController;
    tabSegmentController->owner = tabPages;
    mainTabController = tabPages;

    if (usesLayers())
    {
        // 23. The layers panel over the effect panel, with the splitter between them.
        column->addComponentListener (this);

        layerController = new LayerController();
        layerController->delegate = this;
        // Set before update() below, which fills the panel from the stack.
        layerController->layerManager = layerManager;
        layerController->setComponentID ("layerContainer");
        column->addAndMakeVisible (layerController);
        // A starting place only. Once layOutColumn runs it takes this expression away, along with
        // those of the effect panel and the splitter.
        layerController->setBounds ("0, 0, parent.width, parent.height/2 - 4");
        layerController->update();

        effectPanel = new SxComponent();
        // The same ID as the column around it. Expressions look among siblings, so those on this
        // component's own children still find the column. Only the column is listened to, so the
        // ID test in componentMovedOrResized is not confused either.
        effectPanel->setComponentID ("effectControlComponent");
        column->addAndMakeVisible (effectPanel);
        effectPanel->setBounds ("0, parent.height/2 + 4, left + parent.width, parent.height");

        effectTitleBar = new SxColorComponent();
        effectTitleBar->setComponentID ("effectTabSegmentTitleBar");
        effectTitleBar->colour = 0x4d4d4dff;
        effectPanel->addAndMakeVisible (effectTitleBar);
        effectTitleBar->setBounds ("0,0,parent.width,30");

        effectPanel->addAndMakeVisible (tabSegmentController);
        // The right edge works out to the parent's width: in a column of 256 the strip runs from
        // 62 to 256, leaving the start of the bar to the title.
        tabSegmentController->setBounds ("62, 0, left + parent.width - 62, 30");

        effectTitleLabel = new SxLabel ({}, "ADJUST");
        effectTitleLabel->setFont (juce::Font (14.0f, juce::Font::plain));
        effectTitleLabel->setJustificationType (juce::Justification::centredLeft);
        effectTitleLabel->setColour (juce::Label::textColourId, juce::Colours::white);
        // The label is added after the strip and its bounds reach across it, so it would otherwise
        // take clicks meant for the tabs.
        effectTitleLabel->setInterceptsMouseClicks (false, false);
        effectPanel->addAndMakeVisible (effectTitleLabel);
        effectTitleLabel->setBounds ("2,3, 300, top + 23");

        randomizeEffectButton = makeImageButton ("randomizeEffectButton", picture ("effect_randomize_normal"),
                                                 picture ("effect_randomize_over"), picture ("effect_randomize_down"));
        effectPanel->addAndMakeVisible (randomizeEffectButton);
        setLayoutExpression (*randomizeEffectButton, "parent.width - 50, -7, left + 44, top + 44");
        randomizeEffectButton->setTooltip ("Randomizes the settings. This feature keeps the chosen 'Style' and varies "
                                           "the adjust settings.");
        randomizeEffectButton->addListener (this);
        // The button reaches from -7 to 37 while the pages, added after it, start at 35; without
        // this they would cover its lower edge.
        randomizeEffectButton->setAlwaysOnTop (true);

        // A category of one effect has nothing to vary between; before any category exists it shows.
        auto* category = appCategories[currentAppCategoryIndex];
        randomizeEffectButton->setVisible (category == nullptr || category->prototypes.size() != 1);

        effectPanel->addAndMakeVisible (tabPages);
        tabPages->setBounds ("0, 35, left + parent.width, parent.height");

        // The 1 is the bar's own place in columnLayout, between the layers (0) and the effect
        // panel (2). The false makes it a horizontal bar, dragged up and down.
        auto* splitter = new GenericAppComponentStretchableLayoutResizerBar (&columnLayout, 1, false);
        splitter->owner = this;
        column->addAndMakeVisible (splitter);
        setLayoutExpression (*splitter, "0, parent.height / 2 -4, parent.width, top + 8");
        columnSplitter = splitter;

        // The layout manager reads negative sizes as shares of the whole, so on a first run the
        // layers ask for a quarter of the column and the controls for the rest.
        const double layersSize = settings != nullptr ? settings->getDoubleValue ("layerSplitterBarSize", -0.25) : -0.25;
        const double controlsSize = settings != nullptr ? settings->getDoubleValue ("controlSplitterBarSize", -0.75) : -0.75;

        // The shares are minimum, maximum and preferred size. In a column 600 high either part may
        // take from 150 to 480 px, while the splitter keeps its fixed 8.
        columnLayout.setItemLayout (0, -0.25, -0.8, layersSize);
        columnLayout.setItemLayout (1, splitterThickness, splitterThickness, splitterThickness);
        columnLayout.setItemLayout (2, -0.25, -0.8, controlsSize);
    }
    else
    {
        // 24. One effect at a time: the title, the tab strip and the pages straight in the column.
        effectTitleLabel = new SxLabel ({}, {});
        effectTitleLabel->setFont (juce::Font (13.0f, juce::Font::plain));
        effectTitleLabel->setJustificationType (juce::Justification::centred);
        effectTitleLabel->setColour (juce::Label::textColourId, juce::Colours::white);
        effectTitleLabel->setInterceptsMouseClicks (false, false);
        columnHeader->addAndMakeVisible (effectTitleLabel);
        effectTitleLabel->setBounds ("0,5, parent.width, top + 23");

        column->addAndMakeVisible (tabSegmentController);
        tabSegmentController->setBounds ("40, 0, parent.width, parent.height");
        column->addAndMakeVisible (tabPages);
        // Starts at 30, right below the column header, which is 30 px high.
        tabPages->setBounds ("0, 30, left + parent.width, parent.height");
    }

    // 25. The column's hide and show arrows, invisible until the column has moved.
    arrowRightButton = makeImageButton ("arrowRightButton", picture ("column_arrow_hide"), picture ("column_arrow_hide"),
                                        picture ("column_arrow_hide"));
    // Transparent as well as hidden, so that its first appearance can be a fade rather than a
    // jump.
    arrowRightButton->setAlpha (0.0f);
    addChildComponent (arrowRightButton);
    arrowRightButton->addListener (this);
    setLayoutExpression (*arrowRightButton, arrowRightExpression);
    arrowRightButton->setTooltip ("Click to hide the Adjust Tab.");

    leftArrowButton = makeImageButton ("leftArrowButton", picture ("column_arrow_show"), picture ("column_arrow_show"),
                                       picture ("column_arrow_show"));
    leftArrowButton->setAlpha (0.0f);
    // Added hidden: the fadeIn in effectPanelSlidOut is what makes it visible, once the column has
    // gone.
    addChildComponent (leftArrowButton);
    leftArrowButton->setEnabled (true);
    leftArrowButton->addListener (this);
    setLayoutExpression (*leftArrowButton, leftArrowExpression);
    leftArrowButton->setTooltip ("Click to show the Adjust Tab.");

    // 26.
    if (presetManager != nullptr)
        presetManager->toFront (false);

    // 27.-28. The tool strip under the top bar and the tool row inside it.
    subToolBar = new SxColorComponent();
    subToolBar->setName ("subToolBarComp");
    subToolBar->setComponentID ("subToolBarComp");
    subToolBar->colour = 0x4d4d4dff;
    addChildComponent (subToolBar);
    subToolBar->toBehind (topBar);
    // The right edge is the column's left edge, so the strip grows and shrinks as the column
    // slides. Even while hidden it keeps a height of 30, which the canvas's expression counts on.
    subToolBar->setBounds ("0, 0, effectControlComponent.left, top+30");

    subToolInsideControl = new SxComponent();
    subToolInsideControl->setName ("subToolInsideControlComponent");
    addChildComponent (subToolInsideControl);
    subToolInsideControl->toBehind (topBar);
    // With the bar at 33 the row runs from 34 to 63. In the right edge the two "left" terms cancel
    // out, so it ends where the column begins.
    setLayoutExpression (*subToolInsideControl, "0, 1+" + juce::String (topBar->getHeight())
                                                    + ", left + effectControlComponent.left - left, top+29");

    if (toolPanel)
    {
        const auto topBarHeight = juce::String (topBar->getHeight());
        // Moves the strip from the top of the window to below the top bar. The canvas adds this
        // top and the height, so it moves down with it.
        subToolBar->setBounds ("0, " + topBarHeight + ", effectControlComponent.left, top+30");
        subToolBar->setVisible (true);
        subToolInsideControl->setVisible (true);
        setLayoutExpression (*subToolInsideControl, "50, " + topBarHeight
                                                        + ", left + effectControlComponent.left - left, top+30");

        auto* toolRow = new SxToolTabController (layerManager);
        subToolInsideControl->addAndMakeVisible (toolRow);
        toolRow->setBounds ("4, 0, left + parent.width, top + parent.height");
        toolTabController = toolRow;
    }

    // 29. The canvas: under the tool strip, left of the column, down to the browser.
    if (document != nullptr)
    {
        // The top is the strip's top plus its height: 0 + 30 without a tool panel, 33 + 30 = 63
        // with one. Right and bottom go 1 px past the column's and the browser's edges, so no gap
        // shows between them.
        setLayoutExpression (*document, "0, subToolBarComp.height + subToolBarComp.top, left + effectControlComponent.left - left + 1, "
                                        "top + presetControlComponent.top - top + 1");
    }

    // 30.
    topBarShadow->toFront (false);

    if (presetManager != nullptr)
        presetManager->showExpandTab();

    // 31. The notification overlay: a zero-size child that shows its bubble when a check finds something.
    advertisement = new SxAdvertisementClass (*this);
    addAndMakeVisible (advertisement);
    advertisement->setBounds (0, 0, 0, 0);

    // 32. The pan tool: in the tool row with a tool panel, else in the top bar.
    ownedPanTool = std::make_unique<SxPanTool> ("panTool", picture ("pan_tool_normal"), picture ("pan_tool_over"),
                                                picture ("pan_tool_down"));
    // ownedPanTool keeps the tool alive; this is the plain pointer the rest of the code uses, so
    // it must not outlive the owner.
    panTool = ownedPanTool.get();

    if (! toolPanel)
    {
        topBar->addAndMakeVisible (panTool);
        // Fills the place left in the middle row: at 1024 wide it starts at 319 - 62 + 165 + 60 =
        // 482, between zoom in at 420 and zoom out at 544.
        setLayoutExpression (*panTool, "(parent.width - 256 - 130)/2 - 62 + 165 + 60, 1, left + 50, top + 30");
    }

    // Joins the list before buildToolButtons is called on the tool row below.
    tools.add (panTool);
    panTool->addListener (this);
    panTool->setTooltip ("Use this to move the image within the app.");

    if (auto* toolRow = dynamic_cast<SxToolTabController*> (toolTabController))
        toolRow->buildToolButtons (false, true);

    // 33. Nothing but opening a photo is possible before a photo is open.
    setCurrentTool (panTool);
    disableControls();

    // This component asks for the focus first and the document after it, so with a document the
    // canvas is the one meant to keep it.
    setWantsKeyboardFocus (true);
    grabKeyboardFocus();

    if (document != nullptr)
    {
        // It can take the focus when given; a click on it leaves the focus where it is (a call-out's Escape).
        document->setWantsKeyboardFocus (true);
        document->setMouseClickGrabsKeyboardFocus (false);
        document->grabKeyboardFocus();
    }

    // A component that is not on screen yet cannot take the focus, so the request above may come
    // too early. The timer gives a later chance, for which focusDocument exists.
    startTimer (documentFocusTimer, 600);
}

//==============================================================================
void GenericAppComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour::fromRGB (120, 120, 120));
}

// Only a resize of this whole component stores the split. During buildInterface's first setSize
// the column does not exist yet, and layOutColumn returns at once.
void GenericAppComponent::resized()
{
    juce::Component::resized();

    if (usesLayers())
        layOutColumn (true);
}

// A slide only moves the column, so it is ignored here. A change of the column's own size divides
// it again without storing, which leaves the saved split alone.
void GenericAppComponent::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    if (component.getComponentID() != "effectControlComponent" || ! wasResized)
        return;

    if (usesLayers())
        layOutColumn (false);
}

// Does nothing until all four parts exist, so it can be called while the interface is still being
// built. From its first full run the layout manager, not the expressions, decides the heights.
void GenericAppComponent::layOutColumn (bool store)
{
    if (effectControlComponent == nullptr || effectPanel == nullptr || layerController == nullptr
        || columnSplitter == nullptr)
        return;

    // The layout manager places the three from here on; their expressions would pull them back.
    for (juce::Component* part : { static_cast<juce::Component*> (columnSplitter),
                                   static_cast<juce::Component*> (effectPanel),
                                   static_cast<juce::Component*> (layerController) })
        part->setPositioner (nullptr);

    // The order must match the item numbers given to columnLayout: layers 0, splitter 1, effect
    // panel 2.
    juce::Component* parts[] = { layerController, columnSplitter, effectPanel };
    const int height = effectControlComponent->getHeight();
    // Stacks the three from top to bottom. The last argument leaves their widths as they are, so
    // only positions and heights change.
    columnLayout.layOutComponents (parts, 3, 0, 0, effectControlComponent->getWidth(), height, true, false);

    // A column without height yet has no proportions to keep.
    if (store && settings != nullptr && height > 0)
    {
        // buildInterface reads these two back as the preferred sizes when the program next starts.
        settings->setValue ("layerSplitterBarSize", columnLayout.getItemCurrentRelativeSize (0));
        settings->setValue ("controlSplitterBarSize", columnLayout.getItemCurrentRelativeSize (2));
    }
}

//==============================================================================
void GenericAppComponent::showEffectColumn()
{
    auto* column = effectControlComponent;

    // A call during a slide is dropped. The target is measured from the present bounds, so a
    // second call with the column at 900 on its way from 1024 to 768 would send it to 644.
    if (column == nullptr || linkedAnimator.isAnimating (column) || animator.isAnimating (column))
        return;

    // The expression would pull the column back to its hidden place during the slide.
    // effectPanelSlidIn gives it a new one afterwards.
    column->setPositioner (nullptr);
    // Moves left by exactly its own width, from 1024 to 768 in a window 1024 wide. The docked
    // browser is passed as the linked component.
    linkedAnimator.animateComponentLinked (column, column->getBounds().translated (-column->getWidth(), 0), 1.0f,
                                           slideMs, false, 1, 1.0, 1.0,
                                           presetManager != nullptr ? presetManager->getDockedComponent() : nullptr);

    if (settings != nullptr)
    {
        // Saved as the slide starts, so quitting in the middle of it still remembers the choice.
        settings->setValue ("effectControlComponentOpened", true);
        settings->saveIfNeeded();
    }

    if (arrowRightButton != nullptr)
        setLayoutExpression (*arrowRightButton, arrowRightExpression);

    // Falls due as the slide ends, the moment from which the column needs an expression again.
    startTimer (columnInTimer, slideMs);

    setComponentEnabled (arrowRightButton, true);

    if (leftArrowButton != nullptr)
    {
        // Goes at once rather than fading, because the column is about to slide into its corner.
        // Alpha 0 also lets the next fade-in start from nothing.
        leftArrowButton->setAlpha (0.0f);
        setComponentEnabled (leftArrowButton, false);
        setLayoutExpression (*leftArrowButton, leftArrowExpression);
    }
}

// The mirror of showEffectColumn: the column moves right by its own width, and effectPanelSlidOut
// is the step that pins it there and brings up the show arrow.
void GenericAppComponent::hideEffectColumn()
{
    auto* column = effectControlComponent;

    if (column == nullptr || linkedAnimator.isAnimating (column) || animator.isAnimating (column))
        return;

    // As in showEffectColumn, the expression must not hold the column in place while it is
    // animated.
    column->setPositioner (nullptr);
    linkedAnimator.animateComponentLinked (column, column->getBounds().translated (column->getWidth(), 0), 1.0f,
                                           slideMs, false, 0, 1.0, 1.0,
                                           presetManager != nullptr ? presetManager->getDockedComponent() : nullptr);

    if (arrowRightButton != nullptr)
    {
        animator.fadeOut (arrowRightButton, slideMs);
        setLayoutExpression (*arrowRightButton, arrowRightExpression);
    }

    startTimer (columnOutTimer, slideMs);
    // Disabled right away although it is still fading, so a click on the fading arrow starts
    // nothing.
    setComponentEnabled (arrowRightButton, false);

    if (settings != nullptr)
    {
        settings->setValue ("effectControlComponentOpened", false);
        settings->saveIfNeeded();
    }
}

// Swaps the bounds the animation left for an expression, so the column stays just outside when the
// window is resized: going from 1024 to 1200 wide moves its left edge to 1200. Only then does the
// show arrow fade in.
void GenericAppComponent::effectPanelSlidOut()
{
    if (effectControlComponent != nullptr)
        setLayoutExpression (*effectControlComponent, columnOutExpression);

    if (leftArrowButton != nullptr)
    {
        animator.fadeIn (leftArrowButton, 300);
        setComponentEnabled (leftArrowButton, true);
        setLayoutExpression (*leftArrowButton, leftArrowExpression);
    }
}

// Ties the shown column to the window's right edge and the browser's top again. Without it the
// column would stay at the pixels where the slide ended.
void GenericAppComponent::effectPanelSlidIn()
{
    if (effectControlComponent != nullptr)
        setLayoutExpression (*effectControlComponent, columnInExpression);
}

void GenericAppComponent::focusDocument()
{
    if (document != nullptr)
        document->grabKeyboardFocus();
}

//==============================================================================
void GenericAppComponent::showModalOverlay (juce::Component* component, bool alertSound)
{
    alertSoundAllowed = alertSound;

    if (presetManager != nullptr)
        presetManager->collapseOnOutsideClick (component);

    // The overlay is not given the keyboard focus and is not deleted when its modal state ends, so
    // the caller still has to dispose of it. With a null component the controls are disabled all
    // the same.
    if (component != nullptr)
        component->enterModalState (false, nullptr, false);

    disableControls();
}

// Overlays may be stacked. Only the close that leaves none modal gets true back, and that one
// result both allows the sound and enables the controls.
void GenericAppComponent::hideModalOverlay (juce::Component* component)
{
    // While another overlay stays modal, the controls stay disabled and the alert sound stays off.
    alertSoundAllowed = endOverlayModalState (component);

    if (alertSoundAllowed)
        enableControls();
}

// Enters no modal state itself: the controls, the tool row and the preset list are switched off
// one by one. Whatever is added here needs its counterpart in panelDialogClosed.
void GenericAppComponent::panelDialogOpened (juce::Component* dialog)
{
    if (presetManager != nullptr)
        presetManager->collapseOnOutsideClick (dialog);

    disableControls();
    alertSoundAllowed = false;
    panelDialogOpen = true;
    panelDialog = dialog;

    if (hasToolPanel())
        setComponentEnabled (toolTabController, false);

    // Looked up by name on each call instead of being kept, so no pointer can go stale if the
    // browser rebuilds its list.
    setComponentEnabled (findChildNamed (presetManager, "presetImageList"), false);
}

// The argument is not looked at: whichever dialog reports closing, the one remembered is forgotten
// and everything is switched on again. A second dialog opened over the first would therefore lose
// its hold.
void GenericAppComponent::panelDialogClosed (juce::Component*)
{
    // The mark goes first: enableControls does nothing while a panel dialog is open.
    alertSoundAllowed = false;
    panelDialogOpen = false;
    panelDialog = nullptr;

    enableControls();
    setComponentEnabled (toolTabController, true);
    setComponentEnabled (findChildNamed (presetManager, "presetImageList"), true);
}
