// An item for the edit-panel tests: it builds one control that counts its refreshes, and counts its own
// builds and closes.
#pragma once

#include "core/items/SxFunItem.h"
#include "toolkit/base/SxComponent.h"

class CountingControl : public SxComponent
{
public:
    void update() override      { ++updates; }

    int updates = 0;
};

class RecordingItem : public SxFunItem
{
public:
    SxFunItem* clone() const override               { return new RecordingItem(); }

    void buildEditControls (SxComponent* content) override
    {
        ++builds;
        contentSeen = content;
        control = new CountingControl();
        content->addAndMakeVisible (control);
        editControls.add (control);
    }

    void editPanelClosed() override                 { ++closes; }

    int builds = 0;
    int closes = 0;
    SxComponent* contentSeen = nullptr;
    CountingControl* control = nullptr;
};
