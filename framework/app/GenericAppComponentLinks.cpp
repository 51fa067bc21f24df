#include "framework/app/GenericAppComponent.h"

#include "framework/platform/DesktopLauncher.h"

void GenericAppComponent::openAdvertisementURL (const juce::String& url)
{
    // Through the launcher, never a shell: addresses come from the notification feed too.
    if (url.isEmpty())
        return;

    // A bare mail address opens the mail program.
    if (url.containsChar ('@') && ! url.containsChar (':'))
        openDesktopTarget ("mailto:" + url);
    else
        openDesktopTarget (url);
}
