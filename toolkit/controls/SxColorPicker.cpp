/*
 * A colour chip that opens a colour selector in a call-out box or a dialog panel and passes the
 * picks on. While one is open, selector changes go into colour and boundColour and then to the
 * callback. Closing runs through controlChanged when the box closes itself, and through
 * closeDialogWithDone for the Done button or the narrow dialog's Escape. The picker owns the
 * selector across openings, so it is taken out of the panel before the panel goes, and components
 * still on the call stack are deleted one message later by retire.
 */
#include "toolkit/controls/SxColorPicker.h"

#include "core/app/AppServices.h"
#include "resources/pictures/InterfacePictures.h"
#include "toolkit/controls/SxCallOutBox.h"
#include "toolkit/controls/SxColorSelector.h"
#include "toolkit/dialogs/DropInDialog.h"
#include "toolkit/dialogs/SxDialogPanelComponent.h"

namespace
{
    constexpr int selectorSize = 300;

    // Applications up to this wide get the dialog as a full-height panel instead of a bubble.
    constexpr int narrowDialogWidth = 320;

    // Float levels to bytes truncate: 0.35 is 89, grey 0.2 is 51.
    const juce::Colour pressedVeil ((juce::uint8) 51, (juce::uint8) 51, (juce::uint8) 51, (juce::uint8) 89);
    const juce::Colour hoverVeil ((juce::uint8) 255, (juce::uint8) 255, (juce::uint8) 255, (juce::uint8) 89);
}

SxColorPicker::SxColorPicker (const juce::String& name, juce::Colour initialColour, juce::Colour outline, int,
                              bool useDialog)
    : WithComponentHooks<juce::Button> (name),
      dialogMode (useDialog),
      colour (initialColour),
      outlineColour (outline),
      selector (std::make_unique<SxColorSelector> (false))
{
    // The picker listens to itself, so clicks on the chip and on the Done button both arrive in
    // buttonClicked, which tells them apart by sender.
    addListener (this);
    repaint();
}

SxColorPicker::~SxColorPicker()
{
    // Deleted while open (its panel rebuilt after an undo): nothing may keep pointing at this picker.
    removeIntercept();

    if (auto* box = std::exchange (callOutBox, nullptr))
    {
        // Cleared before the box is hidden, so that its closing report cannot reach a picker that
        // is being destroyed.
        box->closeCallback = nullptr;

        if (auto* app = getAppServices())
            app->hideModalOverlay (box);

        delete box;
    }

    // The deletions queued by retire hold SafePointers too, so whatever is deleted here is null to
    // them and is not deleted twice.
    for (auto& component : retired)
        delete component.getComponent();

    if (dialogPanel != nullptr)
    {
        // The unique_ptr owns the selector, so it leaves the panel before the panel is deleted.
        detachSelector();
        delete std::exchange (dialogPanel, nullptr);
        doneButton = nullptr;
    }

    selector->removeChangeListener (this);
    selector.reset();
}

//==============================================================================
juce::Colour SxColorPicker::forSelector (juce::Colour c) const
{
    // JUCE compares before it forces alpha to 255, so without the alpha option the selector is always handed
    // an opaque colour: a pick equal in red, green and blue is then no change.
    return showAlpha ? c : c.withAlpha ((juce::uint8) 255);
}

// Shows a colour set from outside. Without a notification it does not come back as a pick, so
// boundColour and the callback are left alone.
void SxColorPicker::setColour (SxPixel newColour)
{
    colour = sxPixelToColour (newColour);
    selector->setCurrentColour (forSelector (colour), juce::dontSendNotification);
    repaint();
}

void SxColorPicker::update()
{
    // An unbound picker keeps the colour it has.
    if (boundColour != nullptr)
        setColour (*boundColour);
}

void SxColorPicker::setShowAlpha (bool show)
{
    // The open call-out points at the selector it holds; close it before the selector is replaced.
    if (callOutBox != nullptr && &callOutBox->getContent() == selector.get())
        callOutBox->dismiss();

    // Set after the dismissal, whose closing report still goes by the old value, and before
    // forSelector, which needs the new one.
    showAlpha = show;

    auto* parent = selector->getParentComponent();
    const auto bounds = selector->getBounds();
    const auto expression = ::getLayoutExpression (*selector);
    const auto current = selector->getCurrentColour();

    // Let a pending change go out before the old selector goes.
    selector->dispatchPendingMessages();
    selector->removeChangeListener (this);

    auto replacement = std::make_unique<SxColorSelector> (show);
    replacement->setCurrentColour (forSelector (current), juce::dontSendNotification);
    replacement->addChangeListener (this);

    if (parent != nullptr)
    {
        // Read before the removal, so the replacement takes the old selector's place among its
        // siblings.
        const auto index = parent->getIndexOfChildComponent (selector.get());
        parent->removeChildComponent (selector.get());
        parent->addAndMakeVisible (replacement.get(), index);
    }

    selector = std::move (replacement);

    // A selector placed by an expression gets the expression back and goes on following its
    // parent; otherwise its plain bounds are copied.
    if (expression.isNotEmpty())
        setLayoutExpression (*selector, expression);
    else
        selector->setBounds (bounds);
}

//==============================================================================
void SxColorPicker::buttonClicked (juce::Button* button)
{
    // doneButton is null while no dialog is open; the second test keeps a null sender from
    // matching it.
    if (button == doneButton && doneButton != nullptr)
    {
        closeDialogWithDone();
        return;
    }

    // Another sender while the dialog is open, or the chip while its bubble is open: nothing to do.
    if (button != this || doneButton != nullptr || callOutBox != nullptr || dialogPanel != nullptr)
        return;

    // Without an application there is no window to open the bubble in.
    auto* app = getAppServices();

    if (app == nullptr)
        return;

    // report sets this flag, and controlChanged repeats the last report only if it is set, so
    // opening and closing without a change reports nothing.
    reportedSinceOpening = false;

    if (dialogMode)
        openDialog (*app);
    else
        openCallOut (*app);
}

void SxColorPicker::openCallOut (AppServices& app)
{
    selector->setBounds (0, 0, selectorSize, selectorSize);
    // The picker is not removed as a listener on closing. Adding it again at the next opening has
    // no effect, as a broadcaster holds each listener once.
    selector->addChangeListener (this);

    auto* window = app.getOverlayHost().getTopLevelComponent();
    // The box expects the area in its parent's coordinates, and its parent is the window.
    const auto area = window->getLocalArea (this, getLocalBounds());

    callOutBox = new SxCallOutBox (*selector, area, window, false);
    callOutBox->closing = false;
    callOutBox->boxAlpha = 1.0f;
    // Works together with the intercept below: the box lets canvas events through although it is
    // modal, and the picker takes them in documentMouseUp as an eyedropper.
    callOutBox->documentPassthrough = true;
    callOutBox->closeCallback = this;

    if (auto* view = app.getDocumentView())
        view->setMouseInterceptCallback (this);

    app.showModalOverlay (callOutBox, false);
}

void SxColorPicker::openDialog (AppServices& services)
{
    auto& app = services.getOverlayHost();
    const auto appWidth = app.getWidth();
    const auto appHeight = app.getHeight();

    selector->setBounds (15, 15, appWidth - 30, appHeight - 30);
    selector->addChangeListener (this);

    // Remembered for closing and for keyPressed: the wide form sits in a modal box, the narrow one
    // is a plain child of the overlay host.
    wideDialog = appWidth > narrowDialogWidth;
    dialogPanel = new SxDialogPanelComponent();

    if (! wideDialog)
        app.addAndMakeVisible (dialogPanel);

    // An application of 1000 x 700 gets a 320 x 405 panel; one of 300 x 500 gets a panel of 300 x
    // 500.
    dialogPanel->setBounds (0, 0, juce::jmin (appWidth, narrowDialogWidth), wideDialog ? 405 : appHeight);
    dialogPanel->setTitle ("Select Color");
    dialogPanel->createFrame();
    dialogPanel->addAndMakeVisible (selector.get());
    // In the 320 x 405 panel the selector is 290 x 320 and leaves 40 px below it. The narrow form
    // leaves 95 px, which makes room for the Done button.
    setLayoutExpression (*selector, wideDialog ? "15, 45, left + parent.width - 30, top + parent.height - 85"
                                               : "15, 45, left + parent.width - 30, top + parent.height - 140");

    const auto normal = InterfacePictures::get ("alert_button_blue");
    const auto pressed = InterfacePictures::get ("alert_button_blue_pressed");
    const auto halfWidth = normal.getWidth() / 2;
    const auto halfHeight = normal.getHeight() / 2;

    doneButton = makeCaptionedPictureButton ("sxAlertDoneButton", normal, pressed, "doneLabel", "Done", 0.47f);
    dialogPanel->addAndMakeVisible (doneButton);
    // The button takes half the picture's size, so a 200 x 80 picture gives 100 x 40. It is
    // centred, with its lower edge 36 px above the panel's bottom.
    setLayoutExpression (*doneButton, "(parent.width / 2) - (width / 2), parent.height - " + juce::String (halfHeight)
                                        + " - 36, left + " + juce::String (halfWidth) + ", top + " + juce::String (halfHeight));
    doneButton->addListener (this);

    if (wideDialog)
    {
        // The box closes on Escape or a press outside, so Done is not shown here, but doneButton
        // stays set and still marks the dialog as open.
        doneButton->setVisible (false);

        const auto area = app.getLocalArea (this, getLocalBounds());
        callOutBox = new SxCallOutBox (*dialogPanel, area, &app, false);
        callOutBox->documentPassthrough = false;
        callOutBox->boxAlpha = 1.0f;
        callOutBox->closeCallback = this;
        services.showModalOverlay (callOutBox, false);
    }
    else
    {
        // No box catches Escape in the narrow form, so the picker listens to the panel's keys, and
        // the panel needs the focus to receive them.
        dialogPanel->addKeyListener (this);
        dialogPanel->setWantsKeyboardFocus (true);
        dialogPanel->grabKeyboardFocus();
    }
}

void SxColorPicker::closeDialogWithDone()
{
    removeIntercept();

    if (auto* box = std::exchange (callOutBox, nullptr))
    {
        // Closed here, not dismissed: hiding it must not report back.
        box->closing = true;
        box->closeCallback = nullptr;

        if (wideDialog)
            if (auto* app = getAppServices())
                app->hideModalOverlay (box);

        retire (box);
    }

    // The Done button is on the call stack: the panel goes one message later.
    detachSelector();
    retire (std::exchange (dialogPanel, nullptr));
    doneButton = nullptr;

    // A queued change goes out through changeListenerCallback first, so the final report below
    // comes last.
    selector->dispatchPendingMessages();
    reportedSinceOpening = false;

    // Done reports the current colour even when nothing was changed, unlike controlChanged.
    if (callback != nullptr)
        report (selector->getCurrentColour());
}

//==============================================================================
void SxColorPicker::controlChanged (juce::Component* sender)
{
    // callOutBox is null while nothing is open, so a null sender needs its own test.
    if (sender == nullptr || sender != callOutBox)
        return;

    removeIntercept();

    // The box is still on the call stack (this is its closing report): delete it one message later.
    retire (std::exchange (callOutBox, nullptr));

    if (dialogPanel != nullptr)
    {
        // Only the wide dialog gets here, as the narrow one has no box; the box's content is the
        // panel, and the selector has to survive it.
        detachSelector();
        retire (std::exchange (dialogPanel, nullptr));
        doneButton = nullptr;
    }

    // A change still queued goes out first; then the last report is repeated once, with the current colour.
    selector->dispatchPendingMessages();

    if (reportedSinceOpening)
        report (selector->getCurrentColour());

    reportedSinceOpening = false;
}

void SxColorPicker::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != selector.get())
        return;

    colour = selector->getCurrentColour();
    repaint();

    // Written before the report, so a callback that reads the bound value finds the new colour.
    if (boundColour != nullptr)
        *boundColour = colourToSxPixel (colour);

    report (colour);
}

void SxColorPicker::report (juce::Colour c)
{
    // With no callback the flag below stays unset, and closing has nothing to repeat.
    if (callback == nullptr)
        return;

    reportedSinceOpening = true;
    callback->colorPickerChanged (this, colourToSxPixel (showAlpha ? c : c.withAlpha ((juce::uint8) 255)));
}

//==============================================================================
void SxColorPicker::documentMouseUp (const juce::MouseEvent& e)
{
    auto* app = getAppServices();
    auto* view = app != nullptr ? app->getDocumentView() : nullptr;

    if (view == nullptr || callOutBox == nullptr)
        return;

    const auto position = e.getEventRelativeTo (&view->getViewComponent()).getPosition();
    SxPoint point;
    point.x = (float) position.x;
    point.y = (float) position.y;

    const auto inPicture = view->componentToImage (point);
    const auto* picture = app->getRenderedPicture();

    // The upper limits are exclusive: in a picture 100 px wide, 99.9 is inside and 100 is outside.
    // No rendered picture counts as a click outside.
    if (picture == nullptr || inPicture.x < 0.0f || inPicture.y < 0.0f
         || inPicture.x >= (float) picture->width || inPicture.y >= (float) picture->height)
    {
        // A click off the picture closes the bubble and picks nothing.
        callOutBox->dismiss();
        return;
    }

    // Takes the point in the view's coordinates; the converted one serves only the test above.
    const auto pixel = view->getImageColourAt (point);

    // A fully transparent pixel is no colour to take.
    if (getSxPixelAlpha (pixel) != 0)
        selector->setCurrentColour (forSelector (sxPixelToColour (pixel)), juce::sendNotification);
}

bool SxColorPicker::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // Only the narrow dialog listens: there Escape is its Done button.
    if (key.getKeyCode() != juce::KeyPress::escapeKey || doneButton == nullptr || wideDialog)
        return false;

    closeDialogWithDone();
    return true;
}

//==============================================================================
void SxColorPicker::removeIntercept()
{
    // Clears the view's callback only while it is still this picker, so an intercept set by
    // someone else stays in place.
    if (auto* app = getAppServices())
        if (auto* view = app->getDocumentView(); view != nullptr && view->getMouseInterceptCallback() == this)
            view->setMouseInterceptCallback (nullptr);
}

void SxColorPicker::detachSelector()
{
    // Removing a child does not delete it, so the selector stays ready for the next opening.
    if (auto* parent = selector->getParentComponent())
        parent->removeChildComponent (selector.get());
}

// Hides a component at once and deletes it from a later message, when the calls it is part of have
// returned. The list lets the destructor delete whatever is still waiting.
void SxColorPicker::retire (juce::Component* component)
{
    if (component == nullptr)
        return;

    // A box arrives here with closing already set, so hiding it does not dismiss it a second time.
    component->setVisible (false);

    juce::Component::SafePointer<juce::Component> pending (component);
    // Entries whose component is gone are dropped here, so the list does not grow with every
    // closing.
    retired.removeIf ([] (auto& p) { return p == nullptr; });
    retired.add (pending);

    juce::MessageManager::callAsync ([pending] { delete pending.getComponent(); });
}

//==============================================================================
void SxColorPicker::paintButton (juce::Graphics& g, bool isMouseOverButton, bool isButtonDown)
{
    const auto w = getWidth();
    const auto h = getHeight();

    // Only an alpha of exactly 0 gets the checkerboard, as filling with that colour would show
    // nothing. A partly transparent colour is painted over whatever lies behind.
    if (showAlpha && colour.getAlpha() == 0)
    {
        g.fillCheckerBoard (juce::Rectangle<float> (-1.0f, -1.0f, (float) w + 1.0f, (float) h + 1.0f), 2.0f, 2.0f,
                            juce::Colours::white, juce::Colours::black);
    }
    else
    {
        g.setColour (showAlpha ? colour : colour.withAlpha ((juce::uint8) 255));
        g.fillRect (getLocalBounds());
    }

    // A press wins over hover, so the two veils are never laid on top of each other.
    if (isButtonDown)
    {
        g.setColour (pressedVeil);
        g.fillRect (getLocalBounds());
    }
    else if (isMouseOverButton)
    {
        g.setColour (hoverVeil);
        g.fillRect (getLocalBounds());
    }

    // The black inner line sets the chip's colour off from a coloured outline; next to a black
    // outline it would only thicken the border to 2 px.
    if (outlineColour != juce::Colours::black)
    {
        g.setColour (juce::Colours::black);
        g.drawRect (1, 1, w - 2, h - 2, 1);
    }

    g.setColour (outlineColour);
    g.drawRect (0, 0, w, h, 1);
}
