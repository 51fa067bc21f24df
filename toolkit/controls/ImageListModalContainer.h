#pragma once

#include "toolkit/controls/SxDeleteChildrenComponent.h"

class GenericImageList;

//==============================================================================
/**
    The image list's sliding panel while it is modal: a press outside it (or a file drop) dismisses it,
    which closes the list. Owns its children. Message thread.
    While the application is quitting a dismissal does nothing: the list is being torn down anyway.
*/
class ImageListModalContainer : public SxDeleteChildrenComponent
{
public:
    explicit ImageListModalContainer (GenericImageList* owner);
    ~ImageListModalContainer() override;

    /** Asks the owner to close its list (GenericImageList::closeListHook). */
    void dismiss() override;

    /** The list that made the panel; not owned. */
    GenericImageList* owner = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageListModalContainer)
};
