#pragma once

#include <juce_core/juce_core.h>

#include <vector>

//==============================================================================
/**
    One record of the content archive's category table: a category of items, or an option text.
    Filled once when the index loads and never changed afterwards, so any thread may read it.

    Only entries that lie wholly inside the archive are kept: itemNames, sizes and locations always hold
    itemCount values each, in index order.
*/
struct ContentArchiveCategory
{
    int itemCount = 0;              // 0 for a text-only category
    juce::String name;
    juce::StringArray itemNames;    // as stored, usually a file name with its extension
    std::vector<int> sizes;         // bytes
    std::vector<int> locations;     // absolute offsets in the archive
    juce::String text;              // the value of a category that is not XML (option text)
};
