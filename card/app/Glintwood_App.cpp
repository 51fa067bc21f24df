/*
 * Builds both image caches at construction and hands the framework a new card component on
 * request.
 */
#include "card/app/Glintwood_App.h"

#include "card/app/GlintwoodAppComponent.h"
#include "card/app/SxImageCache.h"

Glintwood_App::Glintwood_App()
{
    getColorImageCache();
    getGrayImageCache();
}

GenericAppComponent* Glintwood_App::createAppComponent()
{
    return new GlintwoodAppComponent();
}
