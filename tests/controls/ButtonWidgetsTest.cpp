/*
 * Checks the popup rule in ButtonRules, the popup flag a rack tile records on each click, the
 * defaults each button constructor sets, and the image and text setters. A shared table of
 * modifier combinations drives both the pure rule check and the click check, so the two must
 * agree. The listener test sets the framework's global modifiers, waits for each asynchronous
 * click to arrive, and then restores the saved modifiers.
 */
#include "ButtonRules.h"
#include "TestSupport.h"
#include "TestWaits.h"
#include "VorlButton.h"
#include "VorlButtonWithImage.h"
#include "VorlButtonWithImage2.h"
#include "VorlButtonWithRack.h"
#include "VorlTextButton.h"

#include <gtest/gtest.h>

namespace
{
using juce::ModifierKeys;

// One modifier combination: a label for failure messages, the raw modifier flags, and whether a
// popup is expected.
struct PopupCase
{
    const char* what;
    int flags;
    bool popup;
};

// A popup is expected whenever ctrl or the right button is present; shift, alt and the middle
// button alone do not count. The command case relies on the command flag sharing ctrl's bit on
// this platform.
const std::vector<PopupCase> popupCases {
    { "plain left click", ModifierKeys::leftButtonModifier, false },
    { "right click", ModifierKeys::rightButtonModifier, true },
    { "ctrl and left click", ModifierKeys::leftButtonModifier | ModifierKeys::ctrlModifier, true },
    { "shift and left click", ModifierKeys::leftButtonModifier | ModifierKeys::shiftModifier, false },
    { "alt and left click", ModifierKeys::leftButtonModifier | ModifierKeys::altModifier, false },
    { "middle click", ModifierKeys::middleButtonModifier, false },
    { "shift and right click", ModifierKeys::rightButtonModifier | ModifierKeys::shiftModifier, true },
    { "command on Linux is ctrl", ModifierKeys::commandModifier | ModifierKeys::leftButtonModifier, true },
    { "no buttons at all", 0, false },
};

TEST (PopupRule, MaskIsCtrlOrRightButton)
{
    EXPECT_EQ (ButtonRules::popupModifierMask, ModifierKeys::ctrlModifier | ModifierKeys::rightButtonModifier);
    for (const auto& c : popupCases)
        EXPECT_EQ (ButtonRules::requestsPopup (c.flags), c.popup) << c.what;
}

// Exposes the framework's click hook the way a real click reaches it.
struct ClickableRack : VorlButtonWithRack
{
    using VorlButtonWithRack::VorlButtonWithRack;
    using VorlButtonWithRack::clicked;
};

TEST (RackTileClick, ClickRecordsPopupRequest)
{
    // ClickableRack only re-exports the protected clicked hook, so the test can call it with
    // chosen modifiers.
    ClickableRack tile ("Rack1", {});
    EXPECT_EQ (tile.popupRequested, 0);

    for (const auto& c : popupCases)
    {
        // Each case sets the flag again, so a stale value from the case before cannot pass.
        tile.clicked (ModifierKeys (c.flags));
        EXPECT_EQ (tile.popupRequested, c.popup ? 1 : 0) << c.what;
    }

    // Every click overwrites the last one's answer.
    tile.clicked (ModifierKeys (ModifierKeys::rightButtonModifier));
    tile.clicked (ModifierKeys (ModifierKeys::leftButtonModifier));
    EXPECT_EQ (tile.popupRequested, 0);
}

TEST (RackTileClick, ListenersSeeTheFlagOfTheirClick)
{
    struct Listener : juce::Button::Listener
    {
        std::vector<int> seen;
        void buttonClicked (juce::Button* b) override
        {
            // The cast holds only because this listener is attached to a VorlButtonWithRack alone.
            // Reading the flag here shows it is already set when listeners are told.
            seen.push_back (static_cast<VorlButtonWithRack*> (b)->popupRequested);
        }
    };

    VorlButtonWithRack tile ("Rack1", {});
    Listener listener;
    tile.addListener (&listener);

    // The global modifiers are saved and restored below, so the flags set here do not leak into
    // later tests.
    const auto saved = ModifierKeys::currentModifiers;
    for (int flags : { (int) ModifierKeys::rightButtonModifier, 0,
                       ModifierKeys::ctrlModifier | ModifierKeys::leftButtonModifier })
    {
        ModifierKeys::currentModifiers = ModifierKeys (flags);
        const auto clicks = listener.seen.size();
        tile.triggerClick();   // the click comes as a message: wait for it before the flags change
        const auto end = juce::Time::getMillisecondCounterHiRes() + TestWaits::mustHappenMs;
        // The loop pumps the message loop in 5 ms slices until a new click is recorded or
        // mustHappenMs passes.
        while (listener.seen.size() == clicks && juce::Time::getMillisecondCounterHiRes() < end)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
    ModifierKeys::currentModifiers = saved;
    tile.removeListener (&listener);

    // Right gives 1, no buttons gives 0, and ctrl with left gives 1.
    EXPECT_EQ (listener.seen, (std::vector<int> { 1, 0, 1 }));
}

TEST (ButtonWidgets, ConstructorsSetTheirFields)
{
    VorlButton button ("Pfl", 4);
    EXPECT_EQ (button.getName(), "Pfl");
    EXPECT_EQ (button.getButtonText(), "Pfl");
    EXPECT_EQ (button.buttonText, "Pfl");
    EXPECT_EQ (button.labelKind, 4);
    EXPECT_EQ (button.colourState, 0);
    EXPECT_EQ (button.lit, 0);
    // The test expects the stretched DrawableButton style.
    EXPECT_EQ (button.getStyle(), juce::DrawableButton::ImageStretched);

    const auto picture = TestSupport::solid (4, 4, juce::Colours::red);
    VorlButtonWithImage side ("Start", picture);
    EXPECT_EQ (side.state, 0);
    EXPECT_EQ (side.fontHeight, 20.0f);
    EXPECT_EQ (side.imageBeside, 0);
    EXPECT_EQ (side.image, picture);

    VorlButtonWithImage2 block ("EQ", picture);
    EXPECT_EQ (block.fill, juce::Colour (0xFF0F00F0));
    EXPECT_EQ (block.isLine, 0);
    EXPECT_EQ (block.isVertical, 0);
    EXPECT_EQ (block.isArrow, 1);
    EXPECT_EQ (block.keepColour, 0);
    EXPECT_EQ (block.state, 0);
    EXPECT_EQ (block.fontHeight, 20.0f);

    VorlButtonWithRack tile ("Rack3", picture);
    EXPECT_EQ (tile.fontHeight, 20.0f);
    EXPECT_TRUE (tile.modelText.isEmpty() && tile.unitName.isEmpty() && tile.roleText.isEmpty());
    EXPECT_EQ (tile.popupRequested, 0);

    VorlTextButton text ("OK");
    EXPECT_EQ (text.getButtonText(), "OK");
    EXPECT_EQ (text.fontHeight, 12.0f);

    text.setTooltip ("Close");   // the tooltip client comes with the button
    EXPECT_EQ (text.getTooltip(), "Close");
}

TEST (ButtonWidgets, SetImageReplacesOrClears)
{
    const auto first = TestSupport::solid (4, 4, juce::Colours::red);
    const auto second = TestSupport::solid (4, 4, juce::Colours::blue);
    VorlButtonWithRack tile ("Rack1", first);

    tile.setImage (first);
    EXPECT_EQ (tile.image, first);

    // Calling the setter through the base class reference must update the same image on the tile.
    VorlButtonWithImage& asSideButton = tile;     // pages use the side button's setter on tiles
    asSideButton.setImage (second);
    EXPECT_EQ (tile.image, second);

    // Passing an empty image clears the stored picture.
    tile.setImage ({});
    EXPECT_FALSE (tile.image.isValid());
}

TEST (ButtonWidgets, RackTextLines)
{
    VorlButtonWithRack tile ("Rack1", {});
    tile.setModelText ("Fask");
    tile.setUnitName ("Desk A");
    tile.setRoleText ("(Primary)");
    EXPECT_EQ (tile.getModelText(), "Fask");
    EXPECT_EQ (tile.unitName, "Desk A");
    EXPECT_EQ (tile.roleText, "(Primary)");
}
}
