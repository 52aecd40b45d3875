/*
 * Checks that the two display-only slider widgets start from known values. It also checks that
 * neither drags nor mouse-wheel moves can change them, while values set by the program still go
 * through. storedValue and liveValue are kept apart from the slider value, so setValue leaves both
 * alone.
 */
#include "TestSupport.h"
#include "VorlKnob.h"
#include "VorlRotary.h"

#include <gtest/gtest.h>

namespace
{
TEST (KnobWidgets, FreshKnobShowsZero)
{
    VorlKnob knob ("Meter");
    EXPECT_EQ (knob.getName(), "Meter");
    EXPECT_EQ (knob.getValue(), 0.0);
    EXPECT_EQ (knob.storedValue, 0);
    EXPECT_EQ (knob.liveValue, 0);
    EXPECT_EQ (knob.isCurrentPot, 0);
}

// 132 is kept by the default range, and it is also kept once the range is set to 23 to 238.
TEST (KnobWidgets, FreshRotaryHolds132)
{
    VorlRotary rotary ("Gain");
    EXPECT_EQ (rotary.getValue(), 132.0);     // sticks: the range holds it
    EXPECT_EQ (rotary.storedValue, 132);
    EXPECT_EQ (rotary.liveValue, 132);
    EXPECT_EQ (rotary.isCurrentPot, 0);
    EXPECT_EQ (rotary.sweepDegrees, 300.0f);

    // The pages' own range keeps the value too.
    rotary.setRange (23.0, 238.0, 1.0);
    EXPECT_EQ (rotary.getValue(), 132.0);
}

// snapValue hands back the current value of 40 whatever value and drag mode it is offered, so a
// gesture can never move the slider. A later setValue of 60 still changes the slider value while
// storedValue and liveValue stay at 7 and 9.
template <typename Widget>
void expectGesturesAreRefused()
{
    Widget w ("w");
    w.setRange (0.0, 255.0, 1.0);
    w.setValue (40.0, juce::dontSendNotification);
    w.storedValue = 7;
    w.liveValue = 9;

    for (auto mode : { juce::Slider::notDragging, juce::Slider::absoluteDrag, juce::Slider::velocityDrag })
        EXPECT_EQ (w.snapValue (200.0, mode), 40.0);

    // Values the program sets itself still go through.
    w.setValue (60.0, juce::dontSendNotification);
    EXPECT_EQ (w.getValue(), 60.0);
    EXPECT_EQ (w.storedValue, 7);
    EXPECT_EQ (w.liveValue, 9);
}

TEST (KnobWidgets, GesturesLeaveTheValueAlone)
{
    expectGesturesAreRefused<VorlKnob>();
    expectGesturesAreRefused<VorlRotary>();
}

TEST (KnobWidgets, MouseWheelDoesNotTurnTheKnob)
{
    // Builds a mouse event at the centre of a 58-pixel rotary and sends one upward wheel step
    // straight to mouseWheelMove.
    auto wheelOver = [] (juce::Slider& slider)
    {
        slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        slider.setRange (0.0, 255.0, 1.0);
        slider.setBounds (0, 0, 58, 58);

        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const juce::MouseEvent event (source, { 29.0f, 29.0f }, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                      &slider, &slider, juce::Time::getCurrentTime(), { 29.0f, 29.0f },
                                      juce::Time::getCurrentTime(), 1, false);
        juce::MouseWheelDetails wheel {};
        wheel.deltaY = 1.0f;
        slider.mouseWheelMove (event, wheel);
    };

    // The same wheel movement turns a plain slider...
    juce::Slider plain;
    plain.setRange (0.0, 255.0, 1.0);
    plain.setValue (132.0, juce::dontSendNotification);
    wheelOver (plain);
    // The plain slider has to move first; this shows the wheel event is real, so the unchanged
    // knobs below mean the wheel was refused.
    ASSERT_NE (plain.getValue(), 132.0);

    // ...but not the display-only knobs.
    VorlRotary rotary ("Gain");
    wheelOver (rotary);
    EXPECT_EQ (rotary.getValue(), 132.0);
    EXPECT_EQ (rotary.storedValue, 132);
    EXPECT_EQ (rotary.liveValue, 132);

    VorlKnob knob ("Meter");
    knob.setValue (3.0, juce::dontSendNotification);
    wheelOver (knob);
    EXPECT_EQ (knob.getValue(), 3.0);
}
}
