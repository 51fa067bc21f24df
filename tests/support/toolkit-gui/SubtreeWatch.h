#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** A component and everything below it, each piece watched for its deletion: once the component is gone, a
    piece still alive outlived the parent that built it, which only a leak can do. Message thread.
*/
class SubtreeWatch
{
public:
    explicit SubtreeWatch (juce::Component& root)       { watch (root); }

    /** The number of pieces watched, the root included. */
    size_t size() const noexcept                        { return pieces.size(); }

    /** The names of the pieces still alive ("unnamed" for a piece without one). */
    juce::StringArray survivors() const
    {
        juce::StringArray names;

        for (const auto& piece : pieces)
            if (auto* component = piece.getComponent())
                names.add (component->getName().isNotEmpty() ? component->getName() : juce::String ("unnamed"));

        return names;
    }

private:
    void watch (juce::Component& component)
    {
        pieces.emplace_back (&component);

        for (auto* child : component.getChildren())
            watch (*child);
    }

    std::vector<juce::Component::SafePointer<juce::Component>> pieces;
};
