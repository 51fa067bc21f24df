#include "framework/document/GenericAppDocument.h"

GenericAppDocument::GenericAppDocument (bool isMain)
    : WithComponentHooks<juce::Component> ("GenericAppDocument"), isMainDocument (isMain)
{
    if (isMainDocument)
        gAppDocument = this;
}

GenericAppDocument::~GenericAppDocument()
{
    deleteAllChildren();

    if (isMainDocument && gAppDocument == this)
        gAppDocument = nullptr;
}

void GenericAppDocument::paint (juce::Graphics&)
{
}

// While an intercept callback is installed every mouse event goes to it alone; the tools' routing comes
// with the tool framework.
void GenericAppDocument::mouseMove (const juce::MouseEvent& e)
{
    if (mouseInterceptCallback != nullptr)
        mouseInterceptCallback->documentMouseMove (e);
}

void GenericAppDocument::mouseEnter (const juce::MouseEvent& e)
{
    if (mouseInterceptCallback != nullptr)
        mouseInterceptCallback->documentMouseEnter (e);
}

void GenericAppDocument::mouseExit (const juce::MouseEvent& e)
{
    if (mouseInterceptCallback != nullptr)
        mouseInterceptCallback->documentMouseExit (e);
}

void GenericAppDocument::mouseDown (const juce::MouseEvent& e)
{
    if (mouseInterceptCallback != nullptr)
        mouseInterceptCallback->documentMouseDown (e);
}

void GenericAppDocument::mouseDrag (const juce::MouseEvent& e)
{
    if (mouseInterceptCallback != nullptr)
        mouseInterceptCallback->documentMouseDrag (e);
}

void GenericAppDocument::mouseUp (const juce::MouseEvent& e)
{
    if (mouseInterceptCallback != nullptr)
        mouseInterceptCallback->documentMouseUp (e);
}
