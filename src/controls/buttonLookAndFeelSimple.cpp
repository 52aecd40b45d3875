/*
 * Paints framework TextButtons as rounded plates. drawButtonBackground fills the shape in the
 * button's colour and strokes its edge. drawButtonText writes bold text sized from the button's
 * height.
 */
#include "buttonLookAndFeelSimple.h"

#include "ButtonRules.h"
#include "Fonts.h"

buttonLookAndFeelSimple::buttonLookAndFeelSimple() = default;
buttonLookAndFeelSimple::~buttonLookAndFeelSimple() = default;

void buttonLookAndFeelSimple::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                    const juce::Colour& colour, bool highlighted, bool)
{
    const float w = (float) button.getWidth(), h = (float) button.getHeight();
    // The corner radius comes from ButtonRules using both dimensions, and all four corners are
    // rounded.
    const float corner = ButtonRules::cornerSize (w, h);

    juce::Path plate;
    plate.addRoundedRectangle (0.0f, 0.0f, w, h, corner, corner, true, true, true, true);

    g.setColour (colour);
    g.fillPath (plate);
    g.setColour (juce::Colour (0xFF000000));
    // Hover doubles the outline from 2 to 4 pixels; the press flag is ignored.
    g.strokePath (plate, juce::PathStrokeType (highlighted ? 4.0f : 2.0f,
                                               juce::PathStrokeType::mitered,
                                               juce::PathStrokeType::butt));
}

void buttonLookAndFeelSimple::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // The font height is 40% of the button's height, so a 30-pixel button gets 12. A disabled
    // button draws its text at half alpha.
    g.setFont (Fonts::arial ((float) button.getHeight() * 0.4f, "Bold"));
    g.setColour (juce::Colour (0xFF000000).withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));
    // The text is fitted into a single line across the whole button.
    g.drawFittedText (button.getButtonText(), 0, 0, button.getWidth(), button.getHeight(),
                      juce::Justification::centred, 1, 0.0f);
}
