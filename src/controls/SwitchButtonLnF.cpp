/*
 * Draws a VorlButton as a switch face chosen by its colourState, topped by a label overlay chosen
 * by its labelKind. Where no overlay applies and the skin allows it, the button's name is drawn as
 * text instead. The large skin loads overlays up to kind 6 and never draws text. The small skin
 * loads overlays up to kind 9 and does draw text.
 */
#include "SwitchButtonLnF.h"

#include "Fonts.h"
#include "StretchedPicture.h"
#include "VorlButton.h"

SwitchButtonLnF::Pictures SwitchButtonLnF::Pictures::fromArt (Art::View view, int lastLabelKind)
{
    Pictures p;
    for (size_t i = 0; i < p.faces.size(); ++i)
        p.faces[i] = Art::drawable (Art::switchFace ((Art::SwitchFace) i, view));

    // Slot 0 is never loaded, because overlayFor treats kinds below 1 as having no overlay.
    for (int kind = 1; kind <= lastLabelKind; ++kind)
        p.overlays[(size_t) kind] = Art::drawable (Art::switchOverlay (kind, view));

    return p;
}

SwitchButtonLnF::SwitchButtonLnF (Pictures p, int lastKind, bool drawName)
    : pictures (std::move (p)), lastLabelKind (lastKind), nameAsText (drawName)
{
}

SwitchButtonLnF::~SwitchButtonLnF() = default;

Art::SwitchFace SwitchButtonLnF::faceFor (int colourState) noexcept
{
    switch (colourState)
    {
        case 0:  return Art::SwitchFace::Grey;
        case 3:  return Art::SwitchFace::Yellow;
        case 5:  return Art::SwitchFace::Red;
        case 6:  return Art::SwitchFace::Marked;
        // Every unlisted state, such as 1, 2 or 4, shows the green face.
        default: return Art::SwitchFace::Green;
    }
}

const juce::Drawable* SwitchButtonLnF::overlayFor (int labelKind) const
{
    // This keeps the index within the kinds that fromArt loaded. For example, kind 8 on the large
    // skin gets no overlay, and since that skin's name text is off, only the face is drawn.
    if (labelKind < 1 || labelKind > lastLabelKind)
        return nullptr;

    return pictures.overlays[(size_t) labelKind].get();
}

void SwitchButtonLnF::drawDrawableButton (juce::Graphics& g, juce::DrawableButton& b, bool, bool)
{
    auto* button = dynamic_cast<VorlButton*> (&b);
    if (button == nullptr)
        return;

    const auto area = button->getLocalBounds().toFloat();
    StretchedPicture::draw (g, pictures.faces[(size_t) faceFor (button->colourState)].get(), area);

    if (auto* overlay = overlayFor (button->labelKind))
    {
        StretchedPicture::draw (g, overlay, area);
    }
    else if (nameAsText)
    {
        // A 90-pixel-wide button gets a 20-point font.
        g.setFont (Fonts::sansSerif (area.getWidth() / 4.5f));
        g.setColour (juce::Colour (0xFF000000));
        g.drawText (button->getName(), area, juce::Justification::centred, true);
    }
}

VorlButtonLargeLnF::VorlButtonLargeLnF()
    : SwitchButtonLnF (Pictures::fromArt (Art::View::Large, 6), 6, false)
{
}

VorlButtonSmallLnF::VorlButtonSmallLnF()
    : SwitchButtonLnF (Pictures::fromArt (Art::View::Regular, 9), 9, true)
{
}
