#pragma once

// How a canvas tool tells the tool row that it became active or inactive. Message thread.

namespace juce { class Component; }
class SxTool;

//==============================================================================
/** Implemented by the tool row (and, with the defaults, by tab pages). Never deleted through this
    interface.
*/
class SxToolCallback
{
public:
    virtual void controlChanged (juce::Component* sender)                 { (void) sender; }

    /** The tool became (active true) or stopped being the document's active tool. */
    virtual void toolActivationChanged (SxTool* tool, bool active)        { (void) tool; (void) active; }

protected:
    ~SxToolCallback() = default;
};
