#pragma once

// The process-wide pointer to the one application component. Any thread may read it; the component sets it
// on the message thread when it is constructed and clears it when it is destroyed.

class GenericAppComponent;

/** The one application component, or null before it exists (and in tests and tools that run without a
    window). Callers fetch it each time they need it and do not keep it.
*/
GenericAppComponent* getGlobalAppComponent() noexcept;

/** Called by GenericAppComponent's constructor (with itself) and destructor (with null). */
void setGlobalAppComponent (GenericAppComponent* component) noexcept;
