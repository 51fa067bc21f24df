#pragma once

// The card's two paper choosers (the background's and the photo mat's) look alike. Message thread.

#include "toolkit/controls/GenericImageList.h"

/** Names the list, titles its grid and shows the paper thumbnails in three columns, unnumbered and inset,
    in a panel that opens from the chip. The chosen index is the owner's to check against the papers.
*/
inline void setUpCardPaperList (GenericImageList& list, const juce::String& name, const juce::String& title,
                                GenericImageListCallback* callback)
{
    list.setName (name);
    list.setComponentID (name);
    list.title = title;
    list.opensPanel = true;
    list.columns = 3;
    list.showNumbers = false;
    list.insetThumbnails = true;
    list.callback = callback;
    list.setSource ("Thumbnail_Glintwood_Papers", "");
}
