#pragma once

#include "core/app/AppServices.h"

#include <juce_core/juce_core.h>

#include <memory>

// The lookups that core code makes through the application's services (core/app/AppServices.h), each with its
// answer for a process without an application component.
//
// This file is the one place where the pure parts of core (image, canvas, propertyset, platform, archive)
// reach the application: they call the lookups below and include no framework header.

class SxTool;

/** The application's getAppName(), or fallback while there is no application component. */
juce::String getGlobalAppName (const juce::String& fallback);

/** The application's getResourceArchiveName(), or fallback while there is no application component. */
juce::String getGlobalResourceArchiveName (const juce::String& fallback);

/** The application's createResourceArchiveStream(): a stream on the content archive owned by the caller, or
    null (also without an application component) to have the bundled resource opened instead.
*/
std::unique_ptr<juce::InputStream> createGlobalResourceArchiveStream();

/** Asks the application to make the tool current (null: no tool); nothing without an application component. */
void setGlobalCurrentTool (SxTool* tool);
