/*
 * Repaints whichever document is current when the posted message arrives.
 */
#include "panels/layers/RepaintDocumentCallback.h"

#include "framework/document/GenericAppDocument.h"

void RepaintDocumentCallback::messageCallback()
{
    if (gAppDocument != nullptr)
        gAppDocument->repaint();
}
