#pragma once

#include "TumoRecall.h"
#include "UnitPage.h"

#include <ContinuousKnobSkins.h>
#include <LedButtonLnF.h>
#include <SwitchButtonLnF.h>
#include <VorlButton.h>
#include <VorlRotary.h>

#include <array>
#include <memory>

class CTumo;

/** The Tumo page: 39 knobs (pan and level of sixteen channels, seven monitor
    pots), 42 switch lamps and 13 LEDs. It talks through the persistent reader
    of the unit's role and compares switches as well as pots: lamps and LEDs
    that match the store are hidden during a recall. */
class VorlTumoEdit : public UnitPage
{
public:
    VorlTumoEdit();
    ~VorlTumoEdit() override;

    void resetPage() override;
    void handleUpdate() override;

    VorlRotary& knob (int index) const  { return *m_Knobs[static_cast<size_t> (index)]; }
    VorlButton& lamp (int index) const  { return *m_Lamps[static_cast<size_t> (index)]; }
    VorlButton& led (int index) const   { return *m_Leds[static_cast<size_t> (index)]; }

    /** The opened unit's role: 1 primary, 0 secondary; written by the main component. */
    int m_Primary = 0;

protected:
    bool hasStore() const override;
    void layout (bool large) override;
    void showPot (int index, const RecallEngine::PotView& view) override;
    void bindUnit() override;
    void sendStoredSwitches() override;

private:
    void showStoredSwitches();
    bool showSwitchDifferences (const CTumo& live, bool firstPass);
    /** The skin of a knob's family (grey, red, blue) in one view. */
    ImageKnobLnF* knobSkin (int index, bool large);

    CTumo* m_Store = nullptr;   // the current entry's stored object; not owned
    CTumo* m_Live = nullptr;    // the current entry's live object; not owned
    bool m_SwitchesResent = false;

    // Skins first: they outlive the widgets that use them.
    GreyKnobSmallLnF m_GreySmall;
    RedKnobSmallLnF m_RedSmall;
    BlueKnobSmallLnF m_BlueSmall;
    GreyKnobLargeLnF m_GreyLarge;
    RedKnobLargeLnF m_RedLarge;
    BlueKnobLargeLnF m_BlueLarge;
    VorlButtonSmallLnF m_SmallLampSkin;
    VorlButtonLargeLnF m_LargeLampSkin;
    VorlButtonSmallLedLnF m_SmallLedSkin;
    VorlButtonLargeLedLnF m_LargeLedSkin;

    std::array<std::unique_ptr<VorlRotary>, TumoRecall::kNumPots> m_Knobs;
    std::array<std::unique_ptr<VorlButton>, TumoRecall::kNumLamps> m_Lamps;
    std::array<std::unique_ptr<VorlButton>, TumoRecall::kNumLeds> m_Leds;

    JUCE_DECLARE_NON_COPYABLE (VorlTumoEdit)
};
