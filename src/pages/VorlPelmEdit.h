#pragma once

#include "PelmRecall.h"
#include "UnitPage.h"

#include <ContinuousKnobSkins.h>
#include <LedButtonLnF.h>
#include <SwitchButtonLnF.h>
#include <VorlButton.h>
#include <VorlRotary.h>

#include <array>
#include <memory>

class CPelm;

/** The Pelm page: 22 continuous knobs in three looks, 44 LED lamps, ten status
    buttons and the power lamp. It compares every switch: during a recall only
    the switches still to be brought into line stay on screen, and the unit
    counts as reset only when pots and switches all match. Start and Stop both
    send the stored switches. */
class VorlPelmEdit : public UnitPage
{
public:
    VorlPelmEdit();
    ~VorlPelmEdit() override;

    void resetPage() override;
    void handleUpdate() override;

    VorlRotary& knob (int index) const          { return *m_Knobs[(size_t) index]; }
    VorlButton& lamp (int index) const          { return *m_Lamps[(size_t) index]; }
    VorlButton& statusButton (int index) const  { return *m_StatusButtons[(size_t) index]; }
    VorlButton& powerLamp() const               { return *m_PowerLamp; }
    /** The lamp of that component name; null when there is none. */
    VorlButton* findLamp (const juce::String& name) const;

protected:
    bool hasStore() const override;
    void layout (bool large) override;
    void showPot (int index, const RecallEngine::PotView& view) override;
    void setBigKnobPot (int index) override;
    void bindUnit() override;
    void sendStoredSwitches() override;

private:
    void createKnobs();
    void createStatusButtons();
    void createLeds();

    /** Shows the switches on lamps and status buttons; true when all match. */
    bool compareSwitches (const CPelm* live);

    CPelm* m_Store = nullptr;   // the current entry's stored object; not owned
    CPelm* m_Live = nullptr;    // the current entry's live object; not owned

    // Skins first: they outlive the widgets that use them.
    std::unique_ptr<BlueKnobSmallLnF> m_BlueSmall;
    std::unique_ptr<BlueKnobLargeLnF> m_BlueLarge;
    std::unique_ptr<GreyKnobSmallLnF> m_GreySmall;
    std::unique_ptr<GreyKnobLargeLnF> m_GreyLarge;
    std::unique_ptr<RedKnobSmallLnF> m_RedSmall;
    std::unique_ptr<RedKnobLargeLnF> m_RedLarge;
    std::unique_ptr<VorlButtonSmallLedLnF> m_SmallLedSkin;
    std::unique_ptr<VorlButtonLargeLedLnF> m_LargeLedSkin;
    std::unique_ptr<VorlButtonSmallLnF> m_SmallButtonSkin;
    std::unique_ptr<VorlButtonLargeLnF> m_LargeButtonSkin;

    std::array<std::unique_ptr<VorlRotary>, PelmRecall::kNumPots> m_Knobs;
    std::array<std::unique_ptr<VorlButton>, PelmRecall::kNumLamps> m_Lamps;
    std::array<std::unique_ptr<VorlButton>, PelmRecall::kNumStatusButtons> m_StatusButtons;
    std::unique_ptr<VorlButton> m_PowerLamp;

    JUCE_DECLARE_NON_COPYABLE (VorlPelmEdit)
};
