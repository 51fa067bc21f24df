// The switches and names of the application component's operation table: the framework's answer and the
// product's, one row each, read through a component of any kind. Shared by the framework's and the
// product's table tests. Message thread (tests).
#pragma once

#include "framework/app/GenericAppComponentLayers.h"

#include <functional>
#include <ostream>

// One line of the table: a name, a way to ask a component for the value, and the two values
// expected from it. The fields are filled by position in rows(), and the last two share a type, so
// swapping them compiles and simply reverses what the tests expect.
struct OperationRow
{
    // A plain pointer that the row does not own. The names in rows() are string literals, which
    // live as long as the program; a name built at run time would have to outlive the row and its
    // copies.
    const char* name;
    // Returns a juce::var so that flags, numbers and texts fit the same column. The component is
    // passed at the call, so a row holds no reference to one and can be made before any component
    // exists.
    std::function<juce::var (GenericAppComponent&)> read;
    // For the two rows that isLayersOnly picks out, this is the answer of a
    // GenericAppComponentLayers; a bare component yields a void var there instead.
    juce::var frameworkDefault;
    // Often equal to the framework's value, as with getMaxImageDimension (4096 in both). Such a
    // row still guards against the product's answer drifting.
    juce::var productValue;

    // GoogleTest finds this operator when it prints a parameter, so a failing test shows the
    // operation's name. Without it the output would be a dump of the row's bytes.
    friend std::ostream& operator<< (std::ostream& os, const OperationRow& row)  { return os << row.name; }
};

namespace OperationTable
{
    // A row's name as a GoogleTest parameter name (letters and digits only).
    inline std::string parameterName (const char* name)
    {
        // Spaces and brackets are dropped, not replaced: "getHelpUrl (given)" becomes
        // "getHelpUrlgiven". Two names that differ in punctuation alone would therefore collide,
        // and GoogleTest refuses duplicate test names as well as empty ones.
        return juce::String (name).retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789").toStdString();
    }

    // A name generator to pass as the last argument of INSTANTIATE_TEST_SUITE_P, so tests are
    // listed by operation instead of by index.
    struct RowName
    {
        // A template, so it accepts GoogleTest's TestParamInfo for any parameter type that has a
        // name member convertible to const char*.
        template <typename Info>
        std::string operator() (const Info& info) const    { return parameterName (info.param.name); }
    };

    // A juce::var has no rectangle type, so bounds are compared as the text "x y width height": a
    // rectangle at the origin, 1300 wide and high, is written "0 0 1300 1300" in the table.
    inline juce::var rectangleText (juce::Rectangle<float> r)   { return r.toString(); }

    // Operations that GenericAppComponentLayers declares; null on a bare component.
    inline juce::var layersOnly (GenericAppComponent& c, const std::function<juce::var (GenericAppComponentLayers&)>& read)
    {
        // The pointer form of dynamic_cast gives null for a component of another kind rather than
        // throwing, so read runs only when the operation exists.
        if (auto* layers = dynamic_cast<GenericAppComponentLayers*> (&c))
            return read (*layers);

        // A void var, which isVoid() tells apart from an answer of false. A test that expects a
        // value must first make sure that the component has layers.
        return {};
    }

    // Builds a new table at each call, so callers may keep or change their copy. C and L are
    // reference types, which means the lambdas ask the caller's own component and never a copy of
    // it. Two rows record a fact about the answer instead of the answer itself: the archive stream
    // row whether the result is null, and the help row whether the text begins with https, so the
    // rest of that address can change without touching the table.
    inline std::vector<OperationRow> rows()
    {
        using C = GenericAppComponent&;
        using L = GenericAppComponentLayers&;

        // The columns are name, reader, framework value, product value. The getMaxLayerCount row,
        // for instance, expects 10 from the framework and -1 from the product. Write a value in
        // the type its reader returns (text, whole number or bool), since a var keeps the type it
        // was given. An operation declared by GenericAppComponentLayers has to be read through
        // layersOnly and also be named in isLayersOnly.
        return {
            { "getShareHashtag",                    [] (C c) { return juce::var (c.getShareHashtag()); },                   "", "#GLINTWOOD" },
            { "getPresetRefreshVersion",            [] (C c) { return juce::var (c.getPresetRefreshVersion()); },           -1, -1 },
            { "getDataResetVersion",                [] (C c) { return juce::var (c.getDataResetVersion()); },               -1, -1 },
            { "hasFullHeightSidePanel",             [] (C c) { return juce::var (c.hasFullHeightSidePanel()); },            false, false },
            { "getResourceArchiveName",             [] (C c) { return juce::var (c.getResourceArchiveName()); },            "Lumenfold", "Glintwood" },
            { "createResourceArchiveStream (none)", [] (C c) { return juce::var (c.createResourceArchiveStream() == nullptr); }, true, true },
            { "compressesPresetFiles",              [] (C c) { return juce::var (c.compressesPresetFiles()); },             false, false },
            { "usesIntegerThumbnailFit",            [] (C c) { return juce::var (c.usesIntegerThumbnailFit()); },           false, true },
            { "keepsRandomizeButtonWithLayers",     [] (C c) { return juce::var (c.keepsRandomizeButtonWithLayers()); },    false, true },
            { "showsRandomizeHintGlow",             [] (C c) { return juce::var (c.showsRandomizeHintGlow()); },            false, false },
            { "getRandomizeButtonText",             [] (C c) { return juce::var (c.getRandomizeButtonText()); },            "", "" },
            { "getRandomizeSpecialButtonText",      [] (C c) { return juce::var (c.getRandomizeSpecialButtonText()); },     "", "" },
            { "hasNewRecipeButton",                 [] (C c) { return juce::var (c.hasNewRecipeButton()); },                false, false },
            { "detectsHostFromParentProcess",       [] (C c) { return juce::var (c.detectsHostFromParentProcess()); },      false, false },
            { "skipsHostDetection",                 [] (C c) { return juce::var (c.skipsHostDetection()); },                false, false },
            { "isStrictHostRoundTrip",              [] (C c) { return juce::var (c.isStrictHostRoundTrip()); },             false, false },
            { "skipsExchangeFileWriteBack",         [] (C c) { return juce::var (c.skipsExchangeFileWriteBack()); },        false, false },
            { "usesLayers",                         [] (C c) { return juce::var (c.usesLayers()); },                        false, true },
            { "randomizesLayersAfterRandomPreset",  [] (C c) { return juce::var (c.randomizesLayersAfterRandomPreset()); }, false, false },
            { "usesStartupLayerSettings",           [] (C c) { return juce::var (c.usesStartupLayerSettings()); },          false, false },
            { "canOpenProjectFiles",                [] (C c) { return juce::var (c.canOpenProjectFiles()); },               false, false },
            { "hasNewProjectCommand",               [] (C c) { return juce::var (c.hasNewProjectCommand()); },              false, false },
            { "usesCategoryPresetManager",          [] (C c) { return juce::var (c.usesCategoryPresetManager()); },         false, true },
            { "hasProjectsCategory",                [] (C c) { return juce::var (c.hasProjectsCategory()); },               false, false },
            { "hasDockedPresetBar",                 [] (C c) { return juce::var (c.hasDockedPresetBar()); },                false, true },
            { "getMaxLayerCount",                   [] (C c) { return juce::var (c.getMaxLayerCount()); },                  10, -1 },
            { "hasCropButton",                      [] (C c) { return juce::var (c.hasCropButton()); },                     true, true },
            { "getAppName",                         [] (C c) { return juce::var (c.getAppName()); },                        "Lumenfold", "Glintwood" },
            { "getDataFolderName",                  [] (C c) { return juce::var (c.getDataFolderName()); },                 "Lumenfold", "Quil Glintwood" },
            { "getCompanyName",                     [] (C c) { return juce::var (c.getCompanyName()); },                    "Corvane", "Corvane" },
            { "getBundleIdentifier",                [] (C c) { return juce::var (c.getBundleIdentifier()); },               "com.Corvane.LumenfoldMac", "com.corvane.GlintwoodMac" },
            { "reservedTextA",                      [] (C c) { return juce::var (c.reservedTextA()); },                     "", "" },
            { "reservedTextB",                      [] (C c) { return juce::var (c.reservedTextB()); },                     "", "" },
            { "reservedTextC",                      [] (C c) { return juce::var (c.reservedTextC()); },                     "", "" },
            { "hasRevealPresetFolderCommand",       [] (C c) { return juce::var (c.hasRevealPresetFolderCommand()); },      false, false },
            { "paintsDocumentBackground",           [] (C c) { return juce::var (c.paintsDocumentBackground()); },          true, true },
            { "getProjectFileExtension",            [] (C c) { return juce::var (c.getProjectFileExtension()); },           "jhp", "jhp" },
            { "takeShowLoadingOverlay",             [] (C c) { return juce::var (c.takeShowLoadingOverlay()); },            true, true },
            { "getRenderFlagAfterLoad",             [] (C c) { return juce::var (c.getRenderFlagAfterLoad()); },            true, true },
            { "rendersPresetPreviews",              [] (C c) { return juce::var (c.rendersPresetPreviews()); },             false, false },
            { "hasManualRenderMode",                [] (C c) { return juce::var (c.hasManualRenderMode()); },               false, false },
            { "limitsOpenedImageSize",              [] (C c) { return juce::var (c.limitsOpenedImageSize()); },             false, false },
            { "getMaxImageDimension",               [] (C c) { return juce::var (c.getMaxImageDimension()); },              4096, 4096 },
            { "getHiResRenderBounds",               [] (C c) { return rectangleText (c.getHiResRenderBounds()); },          "0 0 3199 3199", "0 0 2247 2247" },
            { "getPreviewImageBounds",              [] (C c) { return rectangleText (c.getPreviewImageBounds()); },         "0 0 1300 1300", "0 0 1400 1400" },
            { "usesHighQualityDownscale",           [] (C c) { return juce::var (c.usesHighQualityDownscale()); },          false, false },
            { "softensWorkingImage",                [] (C c) { return juce::var (c.softensWorkingImage()); },               false, false },
            { "hasOriginalButton",                  [] (C c) { return juce::var (c.hasOriginalButton()); },                 true, true },
            { "hasToolPanel",                       [] (C c) { return juce::var (c.hasToolPanel()); },                      false, true },
            { "hasProductTips",                     [] (C c) { return juce::var (c.hasProductTips()); },                    false, false },
            { "hasProductTipsPage",                 [] (C c) { return juce::var (c.hasProductTipsPage()); },                false, false },
            { "getHelpUrl (given)",                 [] (C c) { return juce::var (c.getHelpUrl().startsWith ("https://")); }, false, true },
            { "hasPluginInstaller",                 [] (C c) { return juce::var (c.hasPluginInstaller()); },                false, false },
            { "rendersAllLayersAtFullSize",         [] (C c) { return juce::var (c.rendersAllLayersAtFullSize()); },        true, true },
            { "asksToSaveBeforeOpen",               [] (C c) { return layersOnly (c, [] (L l) { return juce::var (l.asksToSaveBeforeOpen()); }); }, false, false },
            { "reservedFlag",                       [] (C c) { return layersOnly (c, [] (L l) { return juce::var (l.reservedFlag()); }); },         true, true },
        };
    }

    // Tells a test which rows give a void var on a bare component, so that it can skip them or
    // expect void there. The list is kept by hand and has to match the rows that use layersOnly.
    inline bool isLayersOnly (const OperationRow& row)
    {
        // Going through juce::String compares the characters; comparing the two const char
        // pointers directly would compare addresses. The match is exact, including case, so
        // renaming one of these rows means changing it here too.
        return juce::String (row.name) == "asksToSaveBeforeOpen" || juce::String (row.name) == "reservedFlag";
    }
}
