#pragma once

// The small interfaces of the change and refresh protocols. Message thread.
//
// Header-only with empty inline bodies, so that core's Layer can derive from them without linking the
// toolkit. Implementers override only what they need.

namespace juce { class Component; class ComboBox; }
class SxComponent;
class GenericImageList;

//==============================================================================
/** The one interface through which a control reports a user change to its owner, with itself as sender
    (never during update). Owners tell controls apart by identity or by component name.
    Never owned or deleted through this interface.
*/
class SxControlChangedCallback
{
public:
    virtual void controlChanged (juce::Component* sender)    { (void) sender; }

protected:
    ~SxControlChangedCallback() = default;
};

//==============================================================================
/** A control or container that can refresh itself from the model it is bound to, without reporting a
    change, calling a listener or writing the model.
*/
class SxUpdateComponent
{
public:
    virtual ~SxUpdateComponent() = default;

    virtual void update()                                    {}
};

//==============================================================================
/** Told that a component it watches was dismissed. */
class SxModelInputCallback
{
public:
    virtual ~SxModelInputCallback() = default;

    virtual void inputDismissed (SxComponent* sender)        { (void) sender; }
};

//==============================================================================
/** The owner of a settings panel (a layer or a wizard); panels pass their controls' reports on unchanged. */
class SxUIComponentCallback
{
public:
    virtual ~SxUIComponentCallback() = default;

    virtual void controlChanged (juce::Component* sender)                       { (void) sender; }
    virtual void imageListItemChosen (GenericImageList* list, int index)        { (void) list; (void) index; }
};

//==============================================================================
/** Told by an image list which item the user chose. */
class GenericImageListCallback
{
public:
    virtual ~GenericImageListCallback() = default;

    virtual void imageListItemChosen (GenericImageList* list, int index)        { (void) list; (void) index; }
};

//==============================================================================
/** Told by a segmented control which segment the user clicked. Never deleted through this interface. */
class SegmentControllerCallback
{
public:
    virtual void segmentSelected (int index, juce::Component* sender)           { (void) index; (void) sender; }

protected:
    ~SegmentControllerCallback() = default;
};

//==============================================================================
/** A combo box's value changed (a layer forwards it to its controlChanged). */
class SxComboBoxCallback
{
public:
    virtual ~SxComboBoxCallback() = default;

    virtual void comboBoxValueChanged (juce::ComboBox* box)                     { (void) box; }
};

//==============================================================================
/** A base of Layer; declares nothing the program uses. */
class SxMainTabComponentCallback
{
public:
    virtual ~SxMainTabComponentCallback() = default;
};
