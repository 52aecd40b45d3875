/*
 * Paints a home-page rack tile from a VorlButtonWithRack's fields. It draws a fill chosen by
 * toggle, press and hover, then the front picture across the middle, the model word in the top
 * third, and name and role below. usesTwoColumns decides whether name and role share the bottom
 * line or sit on separate lines. The tile's image is copied into heldImage before drawing and
 * stays there until the next tile is drawn.
 */
#include "VorlButtonRackPresent.h"

#include "Fonts.h"
#include "StretchedPicture.h"
#include "VorlButtonWithRack.h"

VorlButtonRackPresent::VorlButtonRackPresent() = default;
VorlButtonRackPresent::~VorlButtonRackPresent() = default;

bool VorlButtonRackPresent::usesTwoColumns (const VorlButtonWithRack& tile)
{
    // Two columns are used only for a Fask model word, and then only when there is a name to show
    // or the tile is excluded, since an excluded tile shows "Excluded". contains compares with
    // case.
    return tile.modelText.contains ("Fask")
        && (tile.unitName.isNotEmpty() || tile.getToggleState());
}

// Text centred on a line at y: centred into an area of height zero.
static void drawLineCentredOn (juce::Graphics& g, const juce::String& text, float height,
                               float left, float right, float y)
{
    g.setFont (Fonts::sansSerif (height));
    g.drawText (text, juce::Rectangle<float> (left, y, right - left, 0.0f), juce::Justification::centred, true);
}

void VorlButtonRackPresent::drawDrawableButton (juce::Graphics& g, juce::DrawableButton& b,
                                                bool highlighted, bool down)
{
    // Any other kind of button gets nothing painted at all.
    auto* tile = dynamic_cast<VorlButtonWithRack*> (&b);
    if (tile == nullptr)
        return;

    heldImage = tile->image;

    // Excluded takes precedence over press and hover in the fill: a pressed excluded tile is still
    // 0xFFE1E1E1.
    const bool excluded = tile->getToggleState();
    const bool twoColumns = usesTwoColumns (*tile);
    const int width = tile->getWidth(), height = tile->getHeight();
    const float w = (float) width, h = (float) height;

    const juce::uint32 fill = excluded ? 0xFFE1E1E1 : down ? 0xFFF1F1F1 : highlighted ? 0xFFFEFEFE : 0xFFF9F9F9;
    g.setColour (juce::Colour (fill));
    g.fillRect (0, 0, width, height);

    // The black outline appears only while the tile is hovered or pressed.
    if (down || highlighted)
    {
        g.setColour (juce::Colour (0xFF000000));
        g.drawRect (0, 0, width, height, 1);
    }

    // From here on everything is drawn at half opacity for an excluded unit.
    const float base = tile->fontHeight;
    g.setFont (Fonts::sansSerif (base * 1.2f));
    g.setColour (juce::Colour (0xFF000000));
    g.setOpacity (excluded ? 0.5f : 1.0f);

    // The picture band starts at 19% of the height and spans 63% of it, so on a 100-pixel tile it
    // covers y 19 to 82.
    StretchedPicture::draw (g, heldImage, { 0.0f, (float) (0.19 * h), w, 0.63f * h });

    g.drawText (tile->modelText, juce::Rectangle<float> (0.0f, 0.0f, w, h / 3.0f),
                juce::Justification::centred, true);

    // In two columns the name takes the left half and sits on the role's line at h/1.17, about 85
    // on a 100-pixel tile. Otherwise it spans the full width at h/1.42, about 70.
    const float nameRight = twoColumns ? w * 0.5f : w;
    const float nameY = twoColumns ? h / 1.17f : h / 1.42f;
    if (excluded)
        drawLineCentredOn (g, "Excluded", base * 1.2f, 0.0f, nameRight, nameY);
    else
        drawLineCentredOn (g, tile->unitName, base, 0.0f, nameRight, nameY);

    // In two columns the role starts at w/2.4, so on a 240-wide tile it is centred in 100..240.
    drawLineCentredOn (g, tile->roleText, base * 0.8f, twoColumns ? w / 2.4f : 0.0f, w, h / 1.17f);
}
