#include "toolkit/controls/ImageListModalContainer.h"

#include "framework/app/GenericAppComponent.h"
#include "toolkit/controls/GenericImageList.h"

ImageListModalContainer::ImageListModalContainer (GenericImageList* ownerToTell)
    : SxDeleteChildrenComponent ("slideComponent"), owner (ownerToTell)
{
}

ImageListModalContainer::~ImageListModalContainer() = default;

void ImageListModalContainer::dismiss()
{
    if (auto* app = getGlobalAppComponent(); app != nullptr && app->quitRequested)
        return;

    if (owner != nullptr)
        owner->closeListHook();
}
