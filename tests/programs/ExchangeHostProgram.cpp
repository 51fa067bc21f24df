// The framework's application in an exchange-file host session, for the process tests: its component turns
// the host detection on, so the word "Photoshop" on the command line makes it the editing stage of a host
// that hands the picture over in exchange files. It knows one layer, ReplayFillLayer.
#include "core/layers/LayerRegistry.h"
#include "framework/app/GenericAppComponent.h"
#include "framework/app/GenericApplication.h"
#include "tests/programs/ReplayFillLayer.h"

namespace
{
    struct ExchangeHostComponent : public GenericAppComponent
    {
        bool detectsHostFromParentProcess() override        { return true; }
        bool usesLayers() override                          { return true; }
        juce::String getAppName() override                  { return "Exchange Host Test"; }
        juce::Rectangle<float> getPreviewImageBounds() override { return { 0.0f, 0.0f, 200.0f, 200.0f }; }

        void registerLayerTypes() override
        {
            static ReplayFillLayer* const prototype = []
            {
                auto* layer = new ReplayFillLayer();
                registerLayerEffect (layer);
                return layer;
            }();

            if (getAppCategories().isEmpty())
                addEffectPrototype (prototype);
        }
    };

    struct ExchangeHostApplication : public GenericApplication
    {
        const juce::String getApplicationName() override    { return "Exchange Host Test"; }
        GenericAppComponent* createAppComponent() override
        {
            if (appComponent == nullptr)
                appComponent = new ExchangeHostComponent();

            return appComponent;
        }
    };

    juce::JUCEApplicationBase* createApplication()
    {
        return new ExchangeHostApplication();
    }
}

int main (int argc, char* argv[])
{
    juce::JUCEApplicationBase::createInstance = &createApplication;
    return juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));
}
