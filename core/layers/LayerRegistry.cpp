/*
 * Keeps two lists of default layer instances and rebuilds a saved layer by cloning the prototype
 * whose run-time class name equals the stored one. Registration has to come before lookup, since a
 * class with no prototype yields null. The list getters return references, so whatever a caller
 * changes there changes the shared registry.
 */
#include "core/layers/LayerRegistry.h"

#include "core/layers/Layer.h"
#include "core/util/SxTypeName.h"

#include <memory>
#include <typeinfo>

namespace
{
    /** Owns the prototypes for the life of the process. */
    struct Registry
    {
        ~Registry()
        {
            // Each entry is deleted here, so a prototype must come from new and be registered only
            // once.
            for (auto* prototype : prototypes)
                delete prototype;
        }

        std::vector<Layer*> prototypes;
    };

    Registry& layerEffects()
    {
        // Built on the first call, so a registration made by a static initialiser in another file
        // still finds a constructed list.
        static Registry registry;
        return registry;
    }

    Registry& subLayerEffects()
    {
        static Registry registry;
        return registry;
    }

    [[maybe_unused]] bool isPlainIdentifier (const juce::String& name)     // checked by debug builds only
    {
        if (name.isEmpty() || juce::CharacterFunctions::isDigit (name[0]))
            return false;

        for (auto c : name)
            if (! (juce::CharacterFunctions::isLetterOrDigit (c) || c == '_'))
                return false;

        return true;
    }

    void addPrototype (Registry& registry, Layer* prototype)
    {
        // A null prototype is dropped here, because the lookup dereferences each entry.
        if (prototype == nullptr)
            return;

        // A class inside a namespace gets a name that no saved stack can match.
        jassert (isPlainIdentifier (getLayerClassName (*prototype)));
        registry.prototypes.push_back (prototype);
    }
}

std::vector<Layer*>& getLayerEffectRegistry()       { return layerEffects().prototypes; }
std::vector<Layer*>& getSubLayerEffectRegistry()    { return subLayerEffects().prototypes; }

void registerLayerEffect (Layer* prototype)         { addPrototype (layerEffects(), prototype); }
void registerSubLayerEffect (Layer* prototype)      { addPrototype (subLayerEffects(), prototype); }

juce::String getLayerClassName (const Layer& layer)
{
    // Layer is polymorphic, so typeid gives the class of the actual object, not Layer itself.
    return getClassNameFromTypeName (typeid (layer).name());
}

//==============================================================================
Layer* Layer::createFromClassName (const juce::String& className)
{
    auto name = className;

    // Stacks saved under the two V4 names load as the classes without V4:
    // "StylizedColorV4SubLayer" is searched as "StylizedColorSubLayer".
    if (name == "StylizedColorV4Effect")
        name = "StylizedColorEffect";
    else if (name == "StylizedColorV4SubLayer")
        name = "StylizedColorSubLayer";

    // The first match wins, layer effects before sub-layer effects. The prototype stays in the
    // list and the caller owns the clone.
    for (auto* registry : { &getLayerEffectRegistry(), &getSubLayerEffectRegistry() })
        for (auto* prototype : *registry)
            if (getLayerClassName (*prototype) == name)
                return prototype->clone();

    // The stack loaders take null as a sign to skip the entry and go on with the next one.
    return nullptr;
}
