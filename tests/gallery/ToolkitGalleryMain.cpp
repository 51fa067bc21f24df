// toolkit_gallery: the toolkit's widgets on one page.
//
//   toolkit_gallery                        a window showing the gallery, the indicators turning
//   toolkit_gallery --screenshot out.png   the same page drawn into a PNG, then exit (0 on success)
//
// Message thread only. Runs under Xvfb; nothing here uses OpenGL.

#include "tests/gallery/ToolkitGalleryComponent.h"

#include <iostream>

namespace
{
    // JUCE installs its X error handler only when it believes an application exists; the creator makes
    // nothing but lets JUCE believe it.
    juce::JUCEApplicationBase* createNoApplication()   { return nullptr; }

    class GalleryWindow : public juce::DocumentWindow
    {
    public:
        GalleryWindow()
            : juce::DocumentWindow ("Toolkit gallery", juce::Colour (40, 40, 40), juce::DocumentWindow::closeButton)
        {
            setUsingNativeTitleBar (true);
            setContentOwned (new ToolkitGalleryComponent(), true);
            centreWithSize (getWidth(), getHeight());
        }

        ToolkitGalleryComponent& getGallery()   { return *static_cast<ToolkitGalleryComponent*> (getContentComponent()); }

        void closeButtonPressed() override      { juce::MessageManager::getInstance()->stopDispatchLoop(); }
    };

    int writeScreenshot (const juce::File& file)
    {
        GalleryWindow window;
        window.setVisible (true);

        const auto end = juce::Time::getMillisecondCounter() + 3000;
        while (! window.isShowing() && juce::Time::getMillisecondCounter() < end)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

        auto& gallery = window.getGallery();
        gallery.showSlideInPanel();
        gallery.showImageListPanel();

        // The panel waits 100 ms, then slides in over 300 ms.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (600);

        const auto image = gallery.createComponentSnapshot (gallery.getLocalBounds(), true, 1.0f);

        juce::MemoryOutputStream png;
        if (! juce::PNGImageFormat().writeImageToStream (image, png) || ! file.replaceWithData (png.getData(), png.getDataSize()))
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            return 1;
        }

        return 0;
    }
}

int main (int argc, char** argv)
{
    juce::JUCEApplicationBase::createInstance = &createNoApplication;
    juce::ScopedJuceInitialiser_GUI juce;

    // The same face on every machine, as in the GUI tests (fonts-dejavu-core).
    juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypefaceName ("DejaVu Sans");

    if (argc == 3 && juce::String (argv[1]) == "--screenshot")
        return writeScreenshot (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));

    if (argc != 1)
    {
        std::cerr << "usage: toolkit_gallery [--screenshot file.png]\n";
        return 2;
    }

    GalleryWindow window;
    window.setVisible (true);
    window.getGallery().startAnimations();
    window.getGallery().showSlideInPanel();
    juce::MessageManager::getInstance()->runDispatchLoop();
    return 0;
}
