#pragma once

#include <juce_events/juce_events.h>

//==============================================================================
/** Repaints the application's document (gAppDocument) when delivered, so a panel that goes away can ask for
    the canvas to be drawn without it later; nothing when there is no document then. Message thread.
*/
class RepaintDocumentCallback : public juce::CallbackMessage
{
public:
    void messageCallback() override;
};
