#pragma once

#include "core/canvas/SxPlacement.h"
#include "core/layers/LayerRenderRequest.h"
#include "toolkit/base/SxCallbacks.h"

#include <juce_events/juce_events.h>

class FunStuffDelegate;
class AppDocumentView;
class SxCallOutBox;
class SxComponent;
class SxImageRgbaBytes;
class SxPanelComponent;
class SxPropertySet;

//==============================================================================
/**
    A picture placed on the card: a placement that names its picture file, holds the picture, carries the
    flags the canvas tools read (which buttons to show, locked, free-form aspect), saves and loads itself
    relative to the working picture, and opens an edit panel in a call-out beside itself on the canvas.

    Threads: getRenderImage (and the render operations of subclasses) run on render threads; everything else
    runs on the message thread. loadFromPropertySet and copyFrom must never run while the item renders: the
    layer that owns the item keeps the two apart (as the layer stack does for layers), so nothing here takes
    a lock.

    Ownership: the item owns its edit panel (and the panel its content), its call-out while open, and its
    picture when ownsImage is set. It does not own its owner, its document or the controls in editControls
    (the panel does).
*/
class SxFunItem : public SxPlacement,
                  public SxControlChangedCallback
{
public:
    /** Centre (0, 0), size 1 x 1, orientation 0, not selected; no owner. */
    SxFunItem();

    /** Ends an open call-out (releasing the modal state), then deletes the panel and an owned picture. */
    ~SxFunItem() override;

    using SxPlacement::saveToPropertySet;
    using SxPlacement::loadFromPropertySet;

    //==============================================================================
    /** Takes over other's placement, selection, owner, document, file name, picture and flags: an owned
        picture is cloned, a shared one shared. This item's own panel and call-out are dropped, and a new
        panel is built for it (createEditPanel). Copying an item into itself does nothing.
    */
    virtual void copyFrom (const SxFunItem& other);

    /** A new default object of the same class, owned by the caller. */
    virtual SxFunItem* clone() const;

    /** loadFromPropertySet with all-zero flags. */
    virtual void restoreFromPropertySet (SxPropertySet& set);

    /** Builds (or rebuilds) the edit panel: an SxPanelComponent of getEditPanelSize, framed with an empty
        title when showsPanelTitle, holding one content component that buildEditControls fills. Then
        hasEditPanel is set and updateEditPanel runs.
    */
    virtual void createEditPanel();

    /** (320, 320). */
    virtual SxPoint getEditPanelSize();

    /** Adds the edit controls to content (and to editControls for refreshing); nothing here. */
    virtual void buildEditControls (SxComponent* content);

    /** The size of a newly added item: 150 canvas size units high (getImageScaleUnit of the document), as
        wide as the picture's aspect ratio asks. Document and picture are set before this is called.
    */
    virtual SxPoint getDefaultSize();

    virtual void reservedHook14()                                   {}

    /** The tools call it on a click without a drag; nothing here. */
    virtual void itemClicked()                                      {}

    virtual void reservedHook16()                                   {}

    /** Posts an OpenEditMenuMessage for this item; the call-out opens when it is delivered, after the tool's
        mouse handling has finished.
    */
    virtual void openEditMenu();

    /** The open call-out's close report: the box is deleted (by a posted call, as the report comes from
        inside the box), callOutBox cleared and editPanelClosed called. Other senders are ignored.
    */
    void controlChanged (juce::Component* sender) override;

    /** With an edit panel, a document and an application component: opens the panel in a call-out that
        points at the item's rectangle on the canvas, modal without alert sound. Nothing while a call-out of
        this item is open.
    */
    virtual void showEditCallOut();

    virtual void toggleLocked();

    /** True when the application component is at least the edit panel's height + 150 high. */
    virtual bool fitsEditPanel();

    /** Called once after the call-out closed; nothing here. */
    virtual void editPanelClosed()                                  {}

    /** Refreshes every control of editControls, then takes the application's document when none is set. */
    virtual void updateEditPanel();

    virtual void reservedHook24()                                   {}

    /** Reads the keys of saveToPropertySet. The size and centre are carried from the saved working picture
        ("imageSize.x", "imageSize.y") to the current one by the smaller ratio, the centre kept centred;
        while either size is unknown (missing, 0 or not finite) they are kept as stored. A missing
        "isFreeFormAspect" reads as true. flags is not read. Corners are not recomputed.
    */
    virtual void loadFromPropertySet (SxPropertySet& set, PropertySetFlags* flags);

    /** Writes, in order: "placementImageFileName" (only when not empty), "imageSize.x" and "imageSize.y"
        (the working picture's size, 0 without one), "scaleX", "scaleY", "centerX", "centerY",
        "orientation", "isCurrentlyLocked", "isFreeFormAspect". flags is not read.
    */
    virtual void saveToPropertySet (SxPropertySet& set, PropertySetFlags* flags);

    /** "FunItem". */
    virtual juce::String getTypeName();

    /** The picture the layer draws; here the picture itself (may be null). Render thread. */
    virtual SxImageRgbaBytes* getRenderImage();

    //==============================================================================
    FunStuffDelegate* owner = nullptr;
    AppDocumentView* document = nullptr;
    juce::String placementImageFileName;

    SxImageRgbaBytes* image = nullptr;
    bool ownsImage = true;

    bool hasEditPanel = false;
    bool showsEditButton = false;
    bool showsLockButton = false;
    bool showsDeleteButton = true;
    bool showsDuplicateButton = false;
    bool showsResetButton = false;
    bool isCurrentlyLocked = false;
    bool showsPanelTitle = true;
    bool isFreeFormAspect = false;

    /** The content component while the panel is being built; the panel owns it afterwards. */
    SxComponent* editContent = nullptr;
    SxPanelComponent* editPanel = nullptr;
    SxCallOutBox* callOutBox = nullptr;

    /** Controls of the edit panel that updateEditPanel refreshes; owned by the panel. */
    juce::Array<SxComponent*> editControls;

protected:
    /** Drops the picture (released when owned). */
    void releaseImage() noexcept;

private:
    /** Ends an open call-out without a close report: modal state released, box deleted. */
    void closeEditCallOut();

    /** Ends the call-out and deletes the panel with its content and controls. */
    void destroyEditPanel();

    JUCE_DECLARE_WEAK_REFERENCEABLE (SxFunItem)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxFunItem)
};

//==============================================================================
/** Posted by openEditMenu: opens the item's call-out when delivered. Holds the item weakly, so an item
    deleted before delivery (its delete button, an undo, a preset load) is simply skipped. Message thread.
*/
class OpenEditMenuMessage : public juce::CallbackMessage
{
public:
    explicit OpenEditMenuMessage (SxFunItem* itemToOpen) : item (itemToOpen) {}

    void messageCallback() override;

private:
    juce::WeakReference<SxFunItem> item;
};
