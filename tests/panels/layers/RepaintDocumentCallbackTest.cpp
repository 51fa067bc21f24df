// The posted canvas repaint, delivered when the program has no document (before one is made, or after it
// went): nothing happens.
#include "framework/document/GenericAppDocument.h"
#include "panels/layers/RepaintDocumentCallback.h"

#include <gtest/gtest.h>

TEST (RepaintDocumentCallback, WithoutADocumentNothingHappens)
{
    auto* saved = gAppDocument;
    gAppDocument = nullptr;
    RepaintDocumentCallback().messageCallback();
    gAppDocument = saved;
}
