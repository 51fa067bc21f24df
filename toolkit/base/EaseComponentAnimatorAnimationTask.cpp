/*
 * Carries one component from its present bounds and alpha to a destination in timed steps. A reset
 * records the start and end values and, on request, puts a snapshot in the component's place;
 * useTimeslice then moves and fades whichever of the two is the target, and returns false when the
 * task is over. Every such ending goes through moveToFinalDestination, which gives the real
 * component its exact final state. The task deletes its snapshot at the next reset or at its own
 * destruction.
 */
#include "toolkit/base/EaseComponentAnimatorAnimationTask.h"

#include "toolkit/base/SxEasing.h"

#include <cmath>

EaseComponentAnimatorAnimationTask::EaseComponentAnimatorAnimationTask (juce::Component& componentToAnimate)
    : component (&componentToAnimate)
{
}

EaseComponentAnimatorAnimationTask::~EaseComponentAnimatorAnimationTask()
{
    deleteProxy();
}

void EaseComponentAnimatorAnimationTask::deleteProxy()
{
    // The proxy lives in the component's parent: a parent that deleted its children has freed it already.
    delete proxy.getComponent();
    proxy = nullptr;
}

juce::Component* EaseComponentAnimatorAnimationTask::getTarget() const noexcept
{
    if (proxy != nullptr)
        return proxy.getComponent();

    return component.getComponent();
}

double EaseComponentAnimatorAnimationTask::ease (double start, double end) const
{
    return computeEasedValue (easingType, (float) msElapsed, (float) start, (float) (end - start), (float) msTotal);
}

juce::Rectangle<int> EaseComponentAnimatorAnimationTask::getEasedBounds() const
{
    // Left and top drop their fraction while right and bottom round up, so a span from 10.8 to
    // 100.2 becomes 10 to 101 and no partly covered pixel is cut off.
    const auto left = (int) ease (startLeft, destination.getX());
    const auto top = (int) ease (startTop, destination.getY());
    const auto right = (int) std::ceil (ease (startRight, destination.getRight()));
    const auto bottom = (int) std::ceil (ease (startBottom, destination.getBottom()));

    return juce::Rectangle<int>::leftTopRightBottom (left, top, right, bottom);
}

void EaseComponentAnimatorAnimationTask::reset (juce::Rectangle<int> finalBounds, float finalAlpha, int milliseconds,
                                                bool useProxy, int newEasingType, double, double)
{
    auto* c = component.getComponent();

    if (c == nullptr)
        return;

    msElapsed = 0;
    msTotal = juce::jmax (1, milliseconds);
    destination = finalBounds;
    destAlpha = (double) finalAlpha;

    isMoving = finalBounds != c->getBounds();
    isChangingAlpha = finalAlpha != c->getAlpha();

    // Always from the real component, even while an earlier proxy is on screen.
    startLeft = c->getX();
    startTop = c->getY();
    startRight = c->getRight();
    startBottom = c->getBottom();
    startAlpha = c->getAlpha();

    easingType = newEasingType;

    deleteProxy();

    if (useProxy)
        proxy = new ProxyComponent (*c);

    // Kept apart from the proxy pointer, which can become null early: the component was hidden all
    // the same and its visibility must still be settled at the end.
    movesByProxy = useProxy;
    c->setVisible (! useProxy);
}

bool EaseComponentAnimatorAnimationTask::useTimeslice (int elapsedMilliseconds)
{
    auto* target = getTarget();

    if (target == nullptr)
    {
        moveToFinalDestination();
        return false;
    }

    msElapsed += elapsedMilliseconds;
    const auto progress = (double) msElapsed / (double) msTotal;

    // With 200 ms in total, 190 elapsed plus a step of 12 gives 1.01 and ends the task, so the
    // curve is not evaluated past its end.
    if (progress < 0.0 || progress >= 1.0)
    {
        moveToFinalDestination();
        return false;
    }

    if (isMoving)
    {
        const auto bounds = getEasedBounds();

        // Rounding can reach the destination early: a right edge growing to 200 is already there
        // at 199.2. A pure move ends here, while a fade still running goes on to the alpha step.
        if (bounds == destination)
        {
            if (! isChangingAlpha)
            {
                moveToFinalDestination();
                return false;
            }
        }
        else
        {
            target->setBounds (bounds);

            if (! isChangingAlpha)
                return true;
        }
    }

    if (isChangingAlpha)
    {
        target->setAlpha ((float) ease (startAlpha, destAlpha));
        return true;
    }

    moveToFinalDestination();
    return false;
}

void EaseComponentAnimatorAnimationTask::moveToFinalDestination()
{
    auto* c = component.getComponent();

    if (c == nullptr)
        return;

    c->setAlpha ((float) destAlpha);
    c->setBounds (destination);

    // A fade to 0 leaves the component hidden; a proxied animation to a higher alpha shows it
    // again.
    if (movesByProxy)
        c->setVisible (destAlpha > 0.0);
}

//==============================================================================
EaseComponentAnimatorAnimationTask::ProxyComponent::ProxyComponent (juce::Component& source)
{
    image = source.createComponentSnapshot (source.getLocalBounds(), true, 1.0f);

    setBounds (source.getBounds());
    setTransform (source.getTransform());
    setAlpha (source.getAlpha());
    setInterceptsMouseClicks (false, false);

    if (auto* parent = source.getParentComponent())
    {
        parent->addAndMakeVisible (this);
    }
    else if (source.isOnDesktop() && source.getPeer() != nullptr)
    {
        addToDesktop (source.getPeer()->getStyleFlags() | juce::ComponentPeer::windowIgnoresKeyPresses);
    }

    setVisible (true);
    // Takes the component's place in the stacking order, so siblings in front of it also cover the
    // snapshot.
    toBehind (&source);
}

void EaseComponentAnimatorAnimationTask::ProxyComponent::paint (juce::Graphics& g)
{
    g.setOpacity (1.0f);
    g.drawImage (image, 0, 0, getWidth(), getHeight(), 0, 0, image.getWidth(), image.getHeight());
}
