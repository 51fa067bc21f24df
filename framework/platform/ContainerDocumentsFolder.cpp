/*
 * Builds a container's documents path one child folder at a time, without touching the disk.
 */
#include "framework/platform/ContainerDocumentsFolder.h"

#include "core/platform/AppSupport.h"
#include "core/platform/PlainFileName.h"

juce::File getContainerDocumentsFolder (const juce::String& containerIdentifier)
{
    // Checked first because getChildFile resolves "..", which would turn Containers/../Data into
    // Data beside Containers.
    if (! isPlainFileName (containerIdentifier))
        return {};

    return getApplicationSupportFolder().getChildFile ("Containers")
                                        .getChildFile (containerIdentifier)
                                        .getChildFile ("Data")
                                        .getChildFile ("Documents");
}
