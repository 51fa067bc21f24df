#include "card/app/Glintwood_App.h"

#include "card/app/GlintwoodAppComponent.h"

GenericAppComponent* Glintwood_App::createAppComponent()
{
    return new GlintwoodAppComponent();
}
