/*
 * Paints VorlTextButtons. fillFor and outlineFor pick the colours from toggle, hover and press.
 * The text is then drawn in black, centred over the whole button.
 */
#include "VorlTextButtonLNF.h"

#include "Fonts.h"
#include "VorlTextButton.h"

VorlTextButtonLNF::VorlTextButtonLNF() = default;
VorlTextButtonLNF::~VorlTextButtonLNF() = default;

// Press wins over toggle, and hover is ignored for the fill: a hovered toggled button stays
// 0xFFFFEF81.
juce::Colour VorlTextButtonLNF::fillFor (bool toggled, bool, bool down) noexcept
{
    if (down)
        return juce::Colour (0xFFE2DAA8);

    return juce::Colour (toggled ? 0xFFFFEF81 : 0xFFF3F3F3);
}

juce::Colour VorlTextButtonLNF::outlineFor (bool toggled, bool highlighted, bool down) noexcept
{
    // Hover and press both give a black outline; otherwise a toggled button gets a darker grey
    // outline than an untoggled one.
    if (down || highlighted)
        return juce::Colour (0xFF000000);

    return juce::Colour (toggled ? 0xFF595959 : 0xFFAAAAAA);
}

void VorlTextButtonLNF::drawDrawableButton (juce::Graphics& g, juce::DrawableButton& b,
                                            bool highlighted, bool down)
{
    auto* button = dynamic_cast<VorlTextButton*> (&b);
    // Other button types are not painted.
    if (button == nullptr)
        return;

    const bool toggled = button->getToggleState();
    const int width = button->getWidth(), height = button->getHeight();

    g.setColour (fillFor (toggled, highlighted, down));
    g.fillRect (0, 0, width, height);
    g.setColour (outlineFor (toggled, highlighted, down));
    g.drawRect (0, 0, width, height, 1);

    g.setFont (Fonts::sansSerif (button->fontHeight));
    g.setColour (juce::Colour (0xFF000000));
    g.drawText (button->getButtonText(), juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height),
                juce::Justification::centred, true);
}
