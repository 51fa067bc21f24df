#pragma once

#include "toolkit/base/SxComponent.h"

class ActivityIndicator;

//==============================================================================
/**
    The small dark card with a spinner and one line of text ("Rendering...", "Saving...") that the
    application shows while it works. 236 x 169; complete after construction. Message thread.

    The title label is 300 px wide, wider than the card, and overhangs it equally on both sides, so long
    titles are cut by the label rather than by the card.
*/
class SxActivityContainer : public SxComponent
{
public:
    SxActivityContainer();
    ~SxActivityContainer() override;

    /** The spinner from its first frame, turning every 50 ms. */
    void startActivity();

    /** The spinner stops where it is. */
    void stopActivity();

    /** The spinner's finished picture (it stays visible), or turning again. */
    void setActivityFinished (bool isFinished);

    /** The title, with a change notification. */
    void setTitle (const juce::String& text);

    juce::Label& getTitleLabel() const noexcept                 { return *titleLabel; }
    ActivityIndicator& getActivityIndicator() const noexcept    { return *spinner; }

private:
    juce::Label* titleLabel = nullptr;
    ActivityIndicator* spinner = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxActivityContainer)
};
