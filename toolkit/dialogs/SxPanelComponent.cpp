/*
 * Assembles a panel's frame from pictures placed by layout expressions, so the pieces follow the
 * panel's size. createFrame adds one container that fills the panel, calls createTitleBar for the
 * strip and the label, and then adds body, footer, insets and backing to the container. Later
 * pieces lie above earlier ones, so the order of the calls is part of the look. The two
 * constructor flags choose between the expressions.
 */
#include "toolkit/dialogs/SxPanelComponent.h"

#include "resources/pictures/InterfacePictures.h"
#include "toolkit/base/ColorComponent.h"
#include "toolkit/base/HorizontalTileComponent.h"
#include "toolkit/base/SxLabel.h"
#include "toolkit/controls/SxDeleteChildrenComponent.h"
#include "toolkit/controls/SxImageComponent.h"

namespace
{
    // Joins the prefix with the three suffixes: "panel_body" uses "panel_body_left",
    // "panel_body_centre" and "panel_body_right".
    HorizontalTileComponent* makeStrip (const juce::String& prefix)
    {
        return new HorizontalTileComponent (InterfacePictures::get (prefix + "_left"),
                                            InterfacePictures::get (prefix + "_centre"),
                                            InterfacePictures::get (prefix + "_right"));
    }

    // The parent's own addAndMakeVisible, which a hooked parent may override.
    template <typename ParentType, typename ChildType>
    ChildType* addWithLayout (ParentType& parent, ChildType* child, const juce::String& expression)
    {
        // The child is added before it is laid out, because the expressions refer to its parent.
        parent.addAndMakeVisible (child);
        setLayoutExpression (*child, expression);
        return child;
    }

    SxImageComponent* makeInset (const juce::String& name, const juce::String& picture)
    {
        auto* inset = new SxImageComponent (name);
        inset->setImage (InterfacePictures::get (picture), juce::RectanglePlacement::stretchToFit);
        return inset;
    }
}

SxPanelComponent::SxPanelComponent (bool hideTitle, bool extraBottom)
    : SxComponent (juce::String()),
      hideTitleBar (hideTitle),
      extraBottomSpace (extraBottom)
{
}

SxPanelComponent::~SxPanelComponent()
{
    deleteAllChildren();
}

void SxPanelComponent::setTitle (const juce::String& newTitle)
{
    title = newTitle;

    if (titleLabel != nullptr)
        titleLabel->setText (title, juce::sendNotification);
}

// A null parent leaves out only the strip; the label is still made.
void SxPanelComponent::createTitleBar (juce::Component* parent)
{
    if (! hideTitleBar && parent != nullptr)
        addWithLayout (*parent, makeStrip ("panel_title"), "0, 0, left+parent.width, top+27");

    auto* label = new SxLabel ("SxPanelComponentTitleLabel", title);
    label->setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
    label->setJustificationType (juce::Justification::centred);
    titleLabel = label;

    if (hideTitleBar)
    {
        // This label never enters the child list that the destructor empties, so it needs an owner
        // of its own. titleLabel still points to it, and setTitle keeps working.
        unshownTitleLabel.reset (label);
        return;
    }

    // The expression reads the label's own width, so it is sized first.
    label->setSize (190, 23);
    // In a panel 400 wide the label starts at 200 - 95 = 105. It ends at 3 + 23 = 26, inside the
    // 27 px strip.
    addWithLayout (*this, label, "(parent.width / 2) - (width / 2), 3, left + 190, top + 23");
}

void SxPanelComponent::createFrame()
{
    // The container owns the frame's pieces: the panel deletes only its own children.
    auto* mainContainer = addWithLayout (*this, new SxDeleteChildrenComponent ("mainContainer"),
                                         "0,0, left + parent.width, top + parent.height");
    // The label goes into the panel after the container and therefore lies above the whole frame.
    createTitleBar (mainContainer);

    // The body ends where the footer begins. In a panel 150 high with a title bar it runs from 27
    // to 27 + 150 - 54 = 123, and the footer starts at 150 - 27 = 123.
    auto* body = addWithLayout (*mainContainer, makeStrip ("panel_body"),
                                hideTitleBar ? "0, 0, left + parent.width, top + parent.height - 27"
                                             : "0, 27, left + parent.width, top + parent.height - 27 - 27");
    // JUCE does not paint what lies behind an opaque component, so the strip has to fill its whole
    // area.
    body->setOpaque (true);

    auto* footer = addWithLayout (*mainContainer, makeStrip ("panel_footer"),
                                  "0, parent.height - 27, left + parent.width, top+27");
    footer->setOpaque (true);

    addWithLayout (*mainContainer, makeInset ("topInsetImgComp", "panel_top_inset"),
                   hideTitleBar ? "3, 23, left+parent.width - 6, top+27" : "3, 30, left+parent.width - 6, top+27");

    // Despite its name this is a height, added to the top edge below. With a title bar and a panel
    // 150 high it is 96, ending at 123, or 86 with extraBottomSpace, ending at 113. That flag has
    // no effect when the title bar is hidden.
    const auto insetBottom = juce::String (hideTitleBar ? "parent.height - 27"
                                                        : extraBottomSpace ? "parent.height - 27 - 27 - 10"
                                                                           : "parent.height - 27 - 27");
    const auto insetTop = juce::String (hideTitleBar ? "23" : "27");

    addWithLayout (*mainContainer, makeInset ("centerInsetImgComp", "panel_centre_inset"),
                   "3, " + insetTop + ", left+parent.width - 6, top+" + insetBottom);

    // Added last, it covers the centre inset over the same height but starts at 5 instead of 3 and
    // ends 5 px before the right edge instead of 3. A 2 px border of the inset stays visible on
    // the left and right.
    auto* backing = new ColorComponent();
    backing->colour = juce::Colour (32, 32, 32);
    backing->setOpaque (true);
    addWithLayout (*mainContainer, backing, "5, " + insetTop + ", left+parent.width - 10, top+" + insetBottom);
}
