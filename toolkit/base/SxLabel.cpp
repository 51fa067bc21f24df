#include "toolkit/base/SxLabel.h"

SxLabel::SxLabel (const juce::String& componentName, const juce::String& text)
    : WithComponentHooks<juce::Label> (componentName, text)
{
}

SxLabel::~SxLabel()
{
    // JUCE's label owns its open text editor and deletes it itself; taking it out of the children first keeps
    // deleteAllChildren from freeing it a second time.
    if (auto* editor = getCurrentTextEditor())
        removeChildComponent (editor);

    deleteAllChildren();
}

void SxLabel::labelHook()
{
}

int SxLabel::getTextWidth()
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (getFont(), getText(), 0.0f, 0.0f);

    return (int) glyphs.getBoundingBox (0, -1, true).getWidth() + getBorderSize().getLeft();
}
