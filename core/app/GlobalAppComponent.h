#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// The process-wide pointer to the one application component, and the lookups that core code makes through
// it. Any thread may read the pointer; the component sets it on the message thread when it is constructed
// and clears it when it is destroyed.
//
// This file is the one place where the pure parts of core (image, canvas, propertyset, platform, archive)
// reach the application component: they call the lookups below and include no framework header.

class GenericAppComponent;
class SxTool;

/** The one application component, or null before it exists (and in tests and tools that run without a
    window). Callers fetch it each time they need it and do not keep it.
*/
GenericAppComponent* getGlobalAppComponent() noexcept;

/** Called by GenericAppComponent's constructor (with itself) and destructor (with null). */
void setGlobalAppComponent (GenericAppComponent* component) noexcept;

//==============================================================================
/** The application component's getAppName(), or fallback while there is no component. */
juce::String getGlobalAppName (const juce::String& fallback);

/** The application component's getResourceArchiveName(), or fallback while there is no component. */
juce::String getGlobalResourceArchiveName (const juce::String& fallback);

/** The application component's createResourceArchiveStream(): a stream on the content archive owned by the
    caller, or null (also without a component) to have the bundled resource opened instead.
*/
std::unique_ptr<juce::InputStream> createGlobalResourceArchiveStream();

/** Asks the application component to make the tool current (null: no tool); nothing without a component. */
void setGlobalCurrentTool (SxTool* tool);
