#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A flat text button of the dialogs, pages and home page; its text is its name
    until set otherwise. */
// The tooltip client comes with the framework's button.
class VorlTextButton : public juce::DrawableButton
{
public:
    explicit VorlTextButton (juce::String name);
    ~VorlTextButton() override;

    float fontHeight = 12.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VorlTextButton)
};
