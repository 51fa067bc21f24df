#pragma once

//==============================================================================
/**
    What the source wizard tells the layer row that opened it. Both operations do nothing unless a row
    overrides them. The wizard holds its delegate, not owned. Message thread.
*/
class SelectSourceDelegate
{
public:
    virtual ~SelectSourceDelegate() = default;

    /** The wizard was closed. */
    virtual void sourceWizardFinished()             {}

    /** The user loaded a source picture into the wizard. */
    virtual void sourceImageLoaded()                {}
};
