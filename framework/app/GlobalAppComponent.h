#pragma once

#include "core/app/GlobalAppComponent.h"

// The process-wide pointer to the one application component, for the framework, the panels, the tools and the
// product. Any thread may read the pointer; the component sets it on the message thread when it is constructed
// and clears it when it is destroyed. Code below the framework asks getAppServices() instead, which the same
// calls set.

class GenericAppComponent;

/** The one application component, or null before it exists (and in tests and tools that run without a
    window). Callers fetch it each time they need it and do not keep it.
*/
GenericAppComponent* getGlobalAppComponent() noexcept;

/** Called by GenericAppComponent's constructor (with itself) and destructor (with null); makes the component
    the application's services (getAppServices()) too.
*/
void setGlobalAppComponent (GenericAppComponent* component) noexcept;
