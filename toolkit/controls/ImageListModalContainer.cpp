/*
 * Passes a dismissal on to the owning list and does nothing else to the panel; without application
 * services the quit check is skipped and the request still goes out.
 */
#include "toolkit/controls/ImageListModalContainer.h"

#include "core/app/AppServices.h"
#include "toolkit/controls/GenericImageList.h"

ImageListModalContainer::ImageListModalContainer (GenericImageList* ownerToTell)
    : SxDeleteChildrenComponent ("slideComponent"), owner (ownerToTell)
{
}

ImageListModalContainer::~ImageListModalContainer() = default;

void ImageListModalContainer::dismiss()
{
    if (auto* app = getAppServices(); app != nullptr && app->isQuitRequested())
        return;

    if (owner != nullptr)
        owner->closeListHook();
}
