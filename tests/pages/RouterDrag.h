#pragma once

#include "OrderPelm.h"

/** Drags a block of the Audio Router dialog as the mouse would: a press on
    the block, one drag to where its top-left corner should go, a release.
    The events reach the dialog as they do through its mouse listening. */
inline void dragBlock (OrderPelm& dialog, AudioRouterModel::Block b, juce::Point<int> topLeft)
{
    auto& block = dialog.block (b);
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> grab (10.0f, 10.0f);
    const auto moved = grab + (topLeft - block.getPosition()).toFloat();
    const auto event = [&] (juce::Point<float> at, bool dragged)
    {
        return juce::MouseEvent (source, at, juce::ModifierKeys::leftButtonModifier, juce::MouseInputSource::defaultPressure,
                                 0.0f, 0.0f, 0.0f, 0.0f, &block, &block, now, grab, now, 1, dragged);
    };
    dialog.mouseDown (event (grab, false));
    dialog.mouseDrag (event (moved, true));
    // The block has moved under the pointer: the release is where the pointer now is on it.
    dialog.mouseUp (juce::MouseEvent (source, grab, juce::ModifierKeys(), juce::MouseInputSource::defaultPressure,
                                      0.0f, 0.0f, 0.0f, 0.0f, &block, &block, now, grab, now, 1, true));
}

/** A click on the dialog's own background. */
inline void clickBackground (OrderPelm& dialog)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> at (20.0f, 380.0f);
    const juce::MouseEvent e (source, at, juce::ModifierKeys::leftButtonModifier, juce::MouseInputSource::defaultPressure,
                              0.0f, 0.0f, 0.0f, 0.0f, &dialog, &dialog, now, at, now, 1, false);
    dialog.mouseDown (e);
    dialog.mouseUp (e);
}

/** A click handed to the dialog's window as the window system hands it over,
    so that the framework finds the component under the pointer. The dialog
    must be on the desktop. */
inline void clickThroughWindow (OrderPelm& dialog, juce::Point<int> at)
{
    auto* peer = dialog.getPeer();
    if (peer == nullptr)
        return;
    using Source = juce::MouseInputSource;
    const auto position = at.toFloat();
    const auto t = juce::Time::currentTimeMillis();
    peer->handleMouseEvent (Source::InputSourceType::mouse, position, juce::ModifierKeys(), Source::defaultPressure, 0.0f, t);
    peer->handleMouseEvent (Source::InputSourceType::mouse, position, juce::ModifierKeys::leftButtonModifier,
                            Source::defaultPressure, 0.0f, t + 10);
    peer->handleMouseEvent (Source::InputSourceType::mouse, position, juce::ModifierKeys(), Source::defaultPressure, 0.0f, t + 60);
}
