#include "panels/layers/LayerController.h"

#include "core/app/GlobalAppComponent.h"
#include "framework/app/GenericAppComponent.h"
#include "toolkit/base/SxLabel.h"

LayerController::LayerController()
{
    colour = makeSxPixel (255, 65, 65, 65);
    setOpaque (true);
    setWantsKeyboardFocus (true);

    if (auto* app = getGlobalAppComponent())
        maxLayerCount = app->getMaxLayerCount();
}

LayerController::~LayerController()
{
    for (int id : { 100, 150, 1000 })
        stopTimer (id);

    deleteAllChildren();
}

void LayerController::update()
{
    if (! built)
    {
        built = true;
        buildInterface();
    }

    rebuildRows();
}

void LayerController::buildInterface()
{
    titleBar = new SxColorComponent();
    titleBar->setComponentID ("titleBar");
    titleBar->colour = makeSxPixel (255, 65, 65, 65);
    addAndMakeVisible (titleBar);
    titleBar->setBounds ("0,0,parent.width,30");

    titleLabel = new SxLabel ({}, "LAYERS");
    titleLabel->setFont (juce::Font (15.0f, juce::Font::plain));
    titleLabel->setJustificationType (juce::Justification::centredLeft);
    titleLabel->setColour (juce::Label::textColourId, juce::Colours::white);
    addAndMakeVisible (titleLabel);
    titleLabel->setBounds ("4, 1, 95, top + 30");

    rowBackground = new SxColorComponent();
    rowBackground->setName ("layerColorComponent");
    rowBackground->colour = makeSxPixel (255, 77, 77, 77);
    addAndMakeVisible (rowBackground);
    rowBackground->setBounds ("1, titleBar.bottom, parent.width-1, parent.height-1");
}

void LayerController::addSelectionListener (LayerChangedDelegate* listener)
{
    if (listener == nullptr)
        return;

    selectionListeners.removeAllInstancesOf (listener);
    selectionListeners.add (listener);
}

void LayerController::removeSelectionListener (LayerChangedDelegate* listener)
{
    selectionListeners.removeAllInstancesOf (listener);
}
