// The placed item's model: its saved keys, the rescale to the current working picture, copies and the
// small operations the canvas tools call.

#include "core/items/SxFunItem.h"
#include "core/propertyset/SxPropertySet.h"
#include "tests/core/items/ItemTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    // Gives each pixel of a small picture its own colour, so a comparison notices shifted or
    // swapped pixels. The casts wrap above 255, which a 6 x 4 picture does not reach: its largest
    // values are 5 * 7 = 35 and 3 * 13 = 39. The caller receives the one reference and has to
    // release it or hand it to an item that owns its image.
    SxImageRgbaBytes* newGradientPicture (int width, int height)
    {
        auto* picture = new SxImageRgbaBytes (width, height);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                picture->setPixel (makeSxPixel (255, (std::uint8_t) (x * 7), (std::uint8_t) (y * 13), 99), x, y);

        return picture;
    }

    //==============================================================================
    TEST (SxFunItem, NewItemHasTheDefaults)
    {
        SxFunItem item;

        EXPECT_EQ (item.center.x, 0.0f);
        EXPECT_EQ (item.center.y, 0.0f);
        EXPECT_EQ (item.scale.x, 1.0f);
        EXPECT_EQ (item.scale.y, 1.0f);
        EXPECT_EQ (item.orientation, 0.0);
        EXPECT_FALSE (item.isSelected);
        EXPECT_EQ (item.corners[3].x, 0.5f);       // updateCorners ran for the 1 x 1 quad

        EXPECT_EQ (item.owner, nullptr);
        EXPECT_EQ (item.image, nullptr);
        EXPECT_TRUE (item.ownsImage);
        EXPECT_FALSE (item.hasEditPanel);
        EXPECT_TRUE (item.showsDeleteButton);
        // One check for four flags: it fails as soon as one of them is set.
        EXPECT_FALSE (item.showsEditButton || item.showsLockButton || item.showsDuplicateButton || item.showsResetButton);
        EXPECT_TRUE (item.showsPanelTitle);
        EXPECT_FALSE (item.isFreeFormAspect);
        EXPECT_FALSE (item.isCurrentlyLocked);

        EXPECT_EQ (item.getTypeName(), "FunItem");
        EXPECT_EQ (item.getEditPanelSize().x, 320.0f);
        EXPECT_EQ (item.getEditPanelSize().y, 320.0f);
        EXPECT_EQ (item.getRenderImage(), nullptr);
    }

    //==============================================================================
    TEST (SxFunItem, SavesItsKeysInOrder)
    {
        // Keys and values are compared as comma-joined lists, so a changed order fails just like a
        // changed value.
        struct Case
        {
            const char* fileName;
            int pictureWidth, pictureHeight;     // 0: no working picture
            const char* keys;
            const char* values;
        };

        // The file name is missing from this list because an empty name writes no key at all; the
        // second case puts the key in front.
        const char* allKeys = "imageSize.x,imageSize.y,scaleX,scaleY,centerX,centerY,orientation,"
                              "isCurrentlyLocked,isFreeFormAspect";

        const Case cases[] =
        {
            { "",          2000, 1000, allKeys,                                       "2000,1000,200,100.5,1000,500,0.25,1,0" },
            { "Star.png",  2000, 1000, "placementImageFileName,imageSize.x,imageSize.y,scaleX,scaleY,centerX,centerY,"
                                       "orientation,isCurrentlyLocked,isFreeFormAspect", "Star.png,2000,1000,200,100.5,1000,500,0.25,1,0" },
            // Without a picture the size is written as 0 instead of reading a missing picture.
            { "",          0,    0,    allKeys,                                       "0,0,200,100.5,1000,500,0.25,1,0" },
        };

        for (const auto& c : cases)
        {
            ItemTestAppComponent app;
            // The item below is given no document, so the size it saves comes from this
            // application component, which therefore has to exist before the save.
            app.setWorkingPicture (c.pictureWidth, c.pictureHeight);

            SxFunItem item;
            item.placementImageFileName = c.fileName;
            item.scale.x = 200.0f;
            // The fraction has to survive as 100.5, while the whole number above is written as 200
            // without a decimal point.
            item.scale.y = 100.5f;
            item.center.x = 1000.0f;
            item.center.y = 500.0f;
            item.orientation = 0.25;
            // The aspect flag keeps its default of false, so the list ends in 1,0 and would expose
            // the two flags being swapped.
            item.isCurrentlyLocked = true;

            SxPropertySet set;
            PropertySetFlags flags;
            item.saveToPropertySet (set, &flags);

            EXPECT_EQ (keysOf (set), c.keys) << c.fileName << " " << c.pictureWidth;
            EXPECT_EQ (valuesOf (set), c.values) << c.fileName << " " << c.pictureWidth;
        }
    }

    TEST (SxFunItem, LoadingReadsFlagsWithTheirDefaults)
    {
        // A missing aspect key reads as true although a new item starts with false, while a
        // missing lock key reads as false. Stored numbers other than 0, such as 7 and 5, count as
        // true.
        struct Case
        {
            const char* freeFormValue;   // null: key missing
            bool expectedFreeForm;
            const char* lockedValue;
            bool expectedLocked;
            const char* fileName;        // null: key missing
        };

        const Case cases[] =
        {
            { nullptr, true,  nullptr, false, nullptr },
            { "0",     false, "1",     true,  "Bells.png" },
            { "7",     true,  "0",     false, "" },
            { "1",     true,  "5",     true,  nullptr },
        };

        // One application component serves all cases here, as none of them sets a working picture
        // or stored sizes.
        ItemTestAppComponent app;

        for (const auto& c : cases)
        {
            SxPropertySet set;

            if (c.freeFormValue != nullptr)   set.setValue ("isFreeFormAspect", c.freeFormValue);
            if (c.lockedValue != nullptr)     set.setValue ("isCurrentlyLocked", c.lockedValue);
            if (c.fileName != nullptr)        set.setValue ("placementImageFileName", c.fileName);

            SxFunItem item;
            // Loading has to overwrite this name even when the key is missing; keeping it would
            // let an earlier state leak into the loaded item.
            item.placementImageFileName = "left over";
            item.restoreFromPropertySet (set);

            EXPECT_EQ (item.isFreeFormAspect, c.expectedFreeForm) << (c.freeFormValue ? c.freeFormValue : "missing");
            EXPECT_EQ (item.isCurrentlyLocked, c.expectedLocked);
            EXPECT_EQ (item.placementImageFileName, juce::String (c.fileName != nullptr ? c.fileName : ""));
        }
    }

    //==============================================================================
    TEST (SxFunItem, LoadingCarriesSizeAndCentreToTheCurrentPicture)
    {
        struct Case
        {
            const char* name;
            // Sizes are kept as text so that a case can store something that is no usable number,
            // such as "nan".
            const char* storedWidth;     // null: key missing
            const char* storedHeight;
            int currentWidth, currentHeight;   // 0: no working picture
            // Sizes are multiplied by the smaller of the two side ratios, and the centre keeps its
            // scaled offset from the middle of the picture. For "larger picture" the ratios are 3
            // and 2, so 200 x 100 becomes 400 x 200. The stored centre lies (500, 0) from the old
            // middle (500, 500); doubled to (1000, 0) and added to the new middle (1500, 1000) it
            // gives (2500, 1000).
            float width, height, x, y;
        };

        // The item is stored as 200 x 100 at (1000, 500).
        const Case cases[] =
        {
            { "smaller ratio, centred",  "2000", "1000", 1000, 1000,  100.0f,  50.0f,  500.0f,  500.0f },
            { "same picture",            "2000", "1000", 2000, 1000,  200.0f, 100.0f, 1000.0f,  500.0f },
            { "larger picture",          "1000", "1000", 3000, 2000,  400.0f, 200.0f, 2500.0f, 1000.0f },
            { "saved without picture",   "0",    "0",    1000, 1000,  200.0f, 100.0f, 1000.0f,  500.0f },
            { "sizes missing",           nullptr, nullptr, 1000, 1000, 200.0f, 100.0f, 1000.0f, 500.0f },
            { "one side 0",              "2000", "0",    1000, 1000,  200.0f, 100.0f, 1000.0f,  500.0f },
            { "not a number",            "nan",  "1000", 1000, 1000,  200.0f, 100.0f, 1000.0f,  500.0f },
            { "no picture now",          "2000", "1000", 0,    0,     200.0f, 100.0f, 1000.0f,  500.0f },
        };

        // The last five cases lack a usable stored size or a current picture. No ratio can be
        // formed then, so the placement has to come back exactly as stored.
        for (const auto& c : cases)
        {
            ItemTestAppComponent app;
            app.setWorkingPicture (c.currentWidth, c.currentHeight);

            // Size keys that a case leaves out stay absent from the set, which is a different
            // input from a stored 0.
            SxPropertySet set;
            if (c.storedWidth != nullptr)   set.setValue ("imageSize.x", c.storedWidth);
            if (c.storedHeight != nullptr)  set.setValue ("imageSize.y", c.storedHeight);
            set.setFloat ("scaleX", 200.0f);
            set.setFloat ("scaleY", 100.0f);
            set.setFloat ("centerX", 1000.0f);
            set.setFloat ("centerY", 500.0f);
            set.setFloat ("orientation", 1.5f);

            SxFunItem item;
            PropertySetFlags flags;
            item.loadFromPropertySet (set, &flags);

            EXPECT_FLOAT_EQ (item.scale.x, c.width) << c.name;
            EXPECT_FLOAT_EQ (item.scale.y, c.height) << c.name;
            EXPECT_FLOAT_EQ (item.center.x, c.x) << c.name;
            EXPECT_FLOAT_EQ (item.center.y, c.y) << c.name;
            // The third component stays 1 whatever the ratio is; scaled along with the others it
            // would be 2 in the "larger picture" case.
            EXPECT_EQ (item.scale.z, 1.0f) << c.name;
            EXPECT_EQ (item.center.z, 1.0f) << c.name;
            // The angle is not part of the rescale. It went into the set as a float, so it is
            // compared as one.
            EXPECT_FLOAT_EQ ((float) item.orientation, 1.5f) << c.name;
        }
    }

    TEST (SxFunItem, SaveAndLoadWithoutAPictureKeepTheItemWhereItWas)
    {
        ItemTestAppComponent app;

        SxFunItem item;
        item.scale.x = 320.0f;
        item.scale.y = 240.0f;
        item.center.x = 12.5f;
        item.center.y = -7.0f;

        SxPropertySet set;
        PropertySetFlags flags;
        // No working picture is set yet, so the set records a size of 0 x 0.
        item.saveToPropertySet (set, &flags);

        // The picture appears between saving and loading. Dividing 640 by the stored 0 would give
        // infinity, and infinity times a zero offset gives NaN, so the load has to leave the
        // placement alone.
        app.setWorkingPicture (640, 480);
        SxFunItem loaded;
        loaded.loadFromPropertySet (set, &flags);

        // Exact comparison is fine here: these values have exact binary forms and no ratio is
        // applied to them.
        EXPECT_EQ (loaded.scale.x, 320.0f);
        EXPECT_EQ (loaded.scale.y, 240.0f);
        EXPECT_EQ (loaded.center.x, 12.5f);
        EXPECT_EQ (loaded.center.y, -7.0f);
        EXPECT_FALSE (std::isnan (loaded.center.x) || std::isnan (loaded.scale.x));
    }

    //==============================================================================
    TEST (SxFunItem, CopyClonesAnOwnedPictureAndSharesAnUnownedOne)
    {
        // Ownership decides how the picture is copied: an owned one is duplicated, an unowned one
        // is shared by pointer.
        for (const bool owned : { true, false })
        {
            auto* picture = newGradientPicture (6, 4);

            SxFunItem original;
            original.image = picture;
            original.ownsImage = owned;

            std::unique_ptr<SxFunItem> copy (original.clone());
            // The clone starts without the picture; it is this call that duplicates or shares it.
            copy->copyFrom (original);

            ASSERT_NE (copy->image, nullptr);
            EXPECT_EQ (copy->ownsImage, owned);

            if (owned)
            {
                EXPECT_NE (copy->image, picture);
                // A new picture object around the same pixel memory would still be shared, so the
                // buffers are compared as well as the objects.
                EXPECT_NE (copy->image->pixels, picture->pixels);
                EXPECT_TRUE (samePixels (*copy->image, *picture));
            }
            else
            {
                EXPECT_EQ (copy->image, picture);
            }

            // Destroyed before the count is read, so that a copy which wrongly released the shared
            // picture would show up below.
            copy.reset();

            // The original's picture outlives the copy in both cases.
            EXPECT_EQ (picture->getReferenceCount(), 1);

            // An item that does not own its image leaves it alone on destruction, so the test
            // gives up the reference itself. In the owned case the original does that at the end
            // of the pass, and a release here would be one too many.
            if (! owned)
                picture->release();
        }
    }

    TEST (SxFunItem, CopyTakesPlacementFlagsAndOwnerButNotThePanel)
    {
        ItemTestAppComponent app;
        NullFunStuffDelegate delegate;

        SxFunItem original;
        original.owner = &delegate;
        original.document = app.document;
        original.placementImageFileName = "Wreath.png";
        original.center.x = 40.0f;
        original.center.y = 30.0f;
        original.scale.x = 80.0f;
        original.scale.y = 20.0f;
        original.orientation = 0.5;
        original.isSelected = true;
        // These flags are all set to the opposite of their defaults, here and in the next two
        // lines, so one that copyFrom forgets cannot pass by accident.
        original.showsEditButton = original.showsLockButton = original.showsDuplicateButton = true;
        original.showsResetButton = original.isCurrentlyLocked = original.isFreeFormAspect = true;
        original.showsDeleteButton = original.showsPanelTitle = false;
        original.createEditPanel();

        std::unique_ptr<SxFunItem> copy (original.clone());
        copy->copyFrom (original);

        EXPECT_EQ (copy->owner, &delegate);
        EXPECT_EQ (copy->document, app.document);
        EXPECT_EQ (copy->placementImageFileName, "Wreath.png");
        EXPECT_EQ (copy->center.x, 40.0f);
        EXPECT_EQ (copy->scale.y, 20.0f);
        EXPECT_EQ (copy->orientation, 0.5);
        EXPECT_TRUE (copy->isSelected);
        // The corners follow from centre and scale, so a copy that took those two without its
        // corners would still hold the ones of the 1 x 1 quad.
        EXPECT_EQ (copy->corners[0].x, original.corners[0].x);

        EXPECT_TRUE (copy->showsEditButton && copy->showsLockButton && copy->showsDuplicateButton);
        EXPECT_TRUE (copy->showsResetButton && copy->isCurrentlyLocked && copy->isFreeFormAspect);
        EXPECT_FALSE (copy->showsDeleteButton || copy->showsPanelTitle);

        // The original built a panel above, so the copy reports one too, but the call-out box does
        // not come along.
        EXPECT_TRUE (copy->hasEditPanel);
        EXPECT_EQ (copy->callOutBox, nullptr);

        // Copying into itself changes nothing.
        copy->isCurrentlyLocked = false;
        copy->copyFrom (*copy);
        EXPECT_FALSE (copy->isCurrentlyLocked);
    }

    TEST (SxFunItem, CloneIsADefaultObjectOfTheSameClass)
    {
        // clone has to be overridden in a derived class; the inherited one would produce a plain
        // SxFunItem. The caller owns the result.
        struct DerivedItem : public SxFunItem
        {
            SxFunItem* clone() const override   { return new DerivedItem(); }
        };

        DerivedItem derived;
        // Set on the source only: a clone that is still unlocked shows that state travels through
        // copyFrom and not through clone.
        derived.isCurrentlyLocked = true;
        std::unique_ptr<SxFunItem> copy (derived.clone());

        EXPECT_NE (dynamic_cast<DerivedItem*> (copy.get()), nullptr);
        EXPECT_FALSE (copy->isCurrentlyLocked);

        SxFunItem plain;
        std::unique_ptr<SxFunItem> plainCopy (plain.clone());
        // typeid applied to a reference to a polymorphic object reports the class of the object
        // itself, not the declared type.
        const SxFunItem& plainCopied = *plainCopy;
        EXPECT_EQ (typeid (plainCopied), typeid (SxFunItem));
    }

    //==============================================================================
    TEST (SxFunItem, DefaultSizeFollowsThePictureAspectAndTheCanvasUnit)
    {
        ItemTestAppComponent app;
        SxImageRgbaBytes canvasPicture (2048, 16);
        // The document merely points at this local picture, so the pointer has to be cleared again
        // before the test ends.
        app.document->documentImage = &canvasPicture;

        SxFunItem item;
        item.document = app.document;
        // The item owns its image by default, so the test does not release it.
        item.image = new SxImageRgbaBytes (400, 200);

        const auto size = item.getDefaultSize();
        // The 400 x 200 picture is twice as wide as high, so a width of 600 goes with a height of
        // 300. The result depends on the picture's proportions together with the canvas, not on
        // its 400 pixels alone.
        EXPECT_FLOAT_EQ (size.x, 600.0f);
        EXPECT_FLOAT_EQ (size.y, 300.0f);
        EXPECT_EQ (size.z, 1.0f);

        // Locals are destroyed in reverse order, so canvasPicture goes before app. Without this
        // line the document would be left with a dangling pointer while app is torn down.
        app.document->documentImage = nullptr;
    }

    TEST (SxFunItem, ToggleLockedAndPanelFit)
    {
        SxFunItem item;
        item.toggleLocked();
        EXPECT_TRUE (item.isCurrentlyLocked);
        item.toggleLocked();
        EXPECT_FALSE (item.isCurrentlyLocked);

        EXPECT_FALSE (item.fitsEditPanel());      // no application component

        struct Case { int height; bool fits; };

        // 470 is the lowest window height that is accepted: one pixel less is refused, and more is
        // fine.
        for (const auto& c : { Case { 470, true }, Case { 469, false }, Case { 900, true } })
        {
            // Lives for one pass, so each height is judged against an application component of its
            // own.
            ItemTestAppComponent app;
            app.setSize (800, c.height);
            EXPECT_EQ (item.fitsEditPanel(), c.fits) << c.height;
        }
    }
}
